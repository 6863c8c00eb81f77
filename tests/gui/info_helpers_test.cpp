// The shared helpers: message box, year, links and the version text.
#include "AboutInfo.h"
#include "GuiTestSupport.h"
#include "UrlRecorder.h"

#include <QMessageBox>
#include <QPushButton>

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
    EXPECT_EQ(AboutInfo::CurrentYear(), QDate::currentDate().year());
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
