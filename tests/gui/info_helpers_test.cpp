// The shared helpers: message box, year, links and the version text.
#include "AboutInfo.h"
#include "GuiTestSupport.h"
#include "UrlRecorder.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimeZone>

#include <cstdint>
#include <ctime>
#include <optional>

// KOSTICKOVNA_LIBFAKETIME: libfaketime's path, "" when the build found none.

namespace kostickovna::testing {
namespace {

using InfoHelpersTest = WidgetTest;

TEST_F(InfoHelpersTest, ShowInfoShowsTheTextUnchangedWithOneOkButtonAndReturnsWhenClosed)
{
    const QString text = QString::fromUtf8("Hra je dokončená.");
    bool inspected = false;
    WhenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), QCoreApplication::applicationName());
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // Else a desktop's Qt theme with a message box of its own (KDE
        // Plasma's) shows that one, neither centred nor the game's.
        EXPECT_TRUE(box->testOption(QMessageBox::Option::DontUseNativeDialog));
#endif
        inspected = true;
        box->buttons().first()->click();
    });
    AboutInfo::ShowInfo(text);
    EXPECT_TRUE(inspected);
}

TEST(CurrentYear, FollowsTheLocalCalendarNotUtc)
{
    struct Case {
        const char *instantUtc;
        int offsetSeconds;
        int year;
    };
    const Case cases[] = {
        {"2024-12-31T23:30:00Z", 2 * 3600, 2025},  // already new year east of UTC
        {"2024-12-31T23:30:00Z", 0, 2024},
        {"2025-01-01T03:00:00Z", -5 * 3600, 2024},  // still old year west of UTC
        {"2023-06-01T12:00:00Z", 3600, 2023},  // no lower bound here
        {"2031-01-01T00:00:00Z", 0, 2031},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.instantUtc);
        const QDateTime instant =
            QDateTime::fromString(QString::fromLatin1(c.instantUtc), Qt::ISODate);
        ASSERT_TRUE(instant.isValid());
        EXPECT_EQ(AboutInfo::CurrentYearAt(instant, QTimeZone(c.offsetSeconds)), c.year);
    }
    // A named zone: Kiritimati greets the new year fourteen hours before UTC.
    const QTimeZone kiritimati("Pacific/Kiritimati");
    ASSERT_TRUE(kiritimati.isValid());
    EXPECT_EQ(
        AboutInfo::CurrentYearAt(
            QDateTime::fromString(QStringLiteral("2024-12-31T10:30:00Z"), Qt::ISODate), kiritimati),
        2025);
}

// Zones without summer time, so the offset is the same at every instant used.
struct Zone {
    const char *tz;
    int offsetSeconds;
};
const Zone kZones[] = {
    {"UTC", 0},
    {"Pacific/Kiritimati", 14 * 3600},
    {"Etc/GMT+12", -12 * 3600},  // the sign of Etc zones is reversed: UTC−12
    {"Asia/Kathmandu", 5 * 3600 + 45 * 60},
    {"America/Lima", -5 * 3600},
};

// The year a calendar `offsetSeconds` east of UTC shows at `utcSeconds`,
// worked out with the C library's UTC calendar alone.
int LocalYear(std::int64_t utcSeconds, int offsetSeconds)
{
    const std::time_t shifted = static_cast<std::time_t>(utcSeconds + offsetSeconds);
    return std::gmtime(&shifted)->tm_year + 1900;
}

// The real CurrentYear() in a child process with zone `tz` and, when
// `fakedUtcSeconds` is given, a clock that reads that instant.
int ChildYear(const char *tz, std::optional<std::int64_t> fakedUtcSeconds)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
    if (fakedUtcSeconds) {
        env.insert(QStringLiteral("LD_PRELOAD"), QString::fromUtf8(KOSTICKOVNA_LIBFAKETIME));
        env.insert(QStringLiteral("FAKETIME_FMT"), QStringLiteral("%s"));
        env.insert(QStringLiteral("FAKETIME"), QStringLiteral("@%1").arg(*fakedUtcSeconds));
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        // The sanitizer build wants its runtime first; the preload is harmless.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS"))
                       + QStringLiteral(":verify_asan_link_order=0"));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    // The build puts the probe beside this program.
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/year_probe"), {});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        ADD_FAILURE() << "year probe: " << child.readAllStandardError().toStdString();
        return -1;
    }
    return child.readAllStandardOutput().trimmed().toInt();
}

TEST(CurrentYear, InAChildItFollowsTheZoneItIsGivenAtInstantsAroundNewYear)
{
    ASSERT_STRNE(KOSTICKOVNA_LIBFAKETIME, "")
        << "libfaketime is missing; tools/install-deps installs the faketime package";
    // Half an hour before midnight UTC on New Year's Eve, and hours either
    // side: east of UTC the new year has begun, west of it not yet.
    for (const std::int64_t instant : {std::int64_t{1735641000},  // 2024-12-31 10:30 UTC
                                       std::int64_t{1735687800},  // 2024-12-31 23:30 UTC
                                       std::int64_t{1735711200}}) {  // 2025-01-01 06:00 UTC
        for (const Zone &zone : kZones) {
            SCOPED_TRACE(::testing::Message() << zone.tz << " at " << instant);
            EXPECT_EQ(ChildYear(zone.tz, instant), LocalYear(instant, zone.offsetSeconds));
        }
    }
}

TEST(CurrentYear, InAChildItFollowsTheZoneItIsGivenNow)
{
    for (const Zone &zone : kZones) {
        SCOPED_TRACE(zone.tz);
        const int before = LocalYear(std::time(nullptr), zone.offsetSeconds);
        const int shown = ChildYear(zone.tz, std::nullopt);
        const int after = LocalYear(std::time(nullptr), zone.offsetSeconds);
        EXPECT_TRUE(shown == before || shown == after)
            << "shown " << shown << ", local year " << before << " to " << after;
    }
}

TEST(OpenLink, HandsTheAddressToTheDesktopAndReportsSuccess)
{
    UrlRecorder browser;
    EXPECT_TRUE(AboutInfo::OpenLink(QStringLiteral("https://kostickovna.example/")));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://kostickovna.example/")));
}

TEST(OpenLink, AnEmptyOrMalformedAddressOpensNothing)
{
    UrlRecorder browser;
    for (const char *address : {"", "https://exa mple.example/%zz", "relative/path"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(AboutInfo::OpenLink(QString::fromLatin1(address)));
    }
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(GetProgramVersion, ReadsTheRecordLinkedIntoThisExecutable)
{
    EXPECT_EQ(AboutInfo::GetProgramVersion(), QStringLiteral("2024.4.1.0"));
}

}  // namespace
}  // namespace kostickovna::testing
