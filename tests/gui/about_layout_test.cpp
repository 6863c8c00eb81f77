// The About dialog at one font resolution per process, as a player with a
// larger font setting gets it: every text whole, nothing overlapping, and at
// the default 96 dpi exactly the layout it always had.
#include "AboutInfo.h"
#include "GuiTestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <ostream>
#include <string>
#include <vector>

// QRect and QSize print through the shared printers of GuiTestSupport.h.

namespace kostickovna::testing {
namespace {

// The font resolution this process runs at: --font-dpi=N, 96 by default.
int kDpi = 96;

const char *const kNames[] = {"La_VerzeProgramu", "La_Licence",   "La_AutorProgramu",
                              "La_HotLine",       "La_Copyright", "La_DomovskaStranka"};
const char *const kValues[] = {"La_CisloVerze", "La_StavLicence",   "La_Autor",
                               "La_Telefon",    "La_AutorskaPrava", "La_URL"};

class AboutLayoutTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // A long version text, as a build number can make it.
        dialog = AboutInfo::BuildAboutDialog(QString::fromUtf8("Kostičkovna"),
                                             QStringLiteral("2024.12.31.65535"),
                                             QStringLiteral("freeware"), 2026);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override { dialog.reset(); }

    QLabel *Label(const char *name) const
    {
        auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
    QPushButton *Ok() const { return dialog->findChild<QPushButton *>(QStringLiteral("Tl_Ok")); }

    std::unique_ptr<QDialog> dialog;
};

TEST_F(AboutLayoutTest, RunsAtItsFontResolution)
{
    // Otherwise every other check here would be about the wrong font.
    EXPECT_EQ(dialog->logicalDpiY(), kDpi);
    EXPECT_EQ(dialog->devicePixelRatio(), 1.0);
}

TEST_F(AboutLayoutTest, NoTwoControlsOverlap)
{
    const QList<QWidget *> controls = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(controls.size(), 14);
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " "
                << ::testing::PrintToString(controls[i]->geometry()) << " and "
                << controls[j]->objectName().toStdString() << " "
                << ::testing::PrintToString(controls[j]->geometry());
}

TEST_F(AboutLayoutTest, EveryTextIsWholeAndInsideTheDialog)
{
    const QRect client = dialog->rect();
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(client.contains(label->geometry()))
            << ::testing::PrintToString(label->geometry()) << " in "
            << ::testing::PrintToString(client);
        // The label is as large as its text needs, in its own font.
        const QSize text = label->fontMetrics().size(0, label->text());
        EXPECT_GE(label->width(), text.width()) << label->text().toStdString();
        EXPECT_GE(label->height(), text.height()) << label->text().toStdString();
    }

    QPushButton *ok = Ok();
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(client.contains(ok->geometry())) << ::testing::PrintToString(ok->geometry());
    // The caption fits the area the style draws it in.
    QStyleOptionButton option;
    option.initFrom(ok);
    option.text = ok->text();
    const QRect contents = ok->style()->subElementRect(QStyle::SE_PushButtonContents, &option, ok);
    const QSize caption = ok->fontMetrics().size(Qt::TextShowMnemonic, ok->text());
    EXPECT_GE(contents.width(), caption.width()) << ::testing::PrintToString(contents);
    EXPECT_GE(contents.height(), caption.height()) << ::testing::PrintToString(contents);
}

TEST_F(AboutLayoutTest, NamesAndValuesKeepTheirColumnsAndRows)
{
    int widestName = 0;
    int previousBottom = Label("La_Titul")->geometry().bottom();
    const int valueLeft = Label(kValues[0])->x();
    for (std::size_t row = 0; row < std::size(kNames); ++row) {
        SCOPED_TRACE(kNames[row]);
        QLabel *name = Label(kNames[row]);
        QLabel *value = Label(kValues[row]);
        EXPECT_EQ(name->x(), 48);
        EXPECT_EQ(value->x(), valueLeft);
        EXPECT_EQ(value->y(), name->y());
        EXPECT_GT(name->y(), previousBottom);
        previousBottom = std::max(name->geometry().bottom(), value->geometry().bottom());
        widestName = std::max(widestName, name->geometry().right() + 1);
    }
    // The values never stand left of their usual column, and move right of
    // it only as far as the widest name needs, with a little room.
    EXPECT_GE(valueLeft, 188);
    if (valueLeft > 188) {
        EXPECT_LE(valueLeft - widestName, 16) << "widest name ends at " << widestName;
    }
    EXPECT_GT(Ok()->y(), previousBottom);
    if (kDpi >= 288) {
        // Here a line is taller than the usual 24-pixel row pitch, so each
        // row must take its own height.
        EXPECT_GT(Label(kNames[0])->height(), 24);
    }
    // The dialog only grows.
    EXPECT_GE(dialog->width(), 500);
    EXPECT_GE(dialog->height(), 285);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "fixed size";
}

struct Placement {
    const char *name;
    int left, top;
};

// Registered at 96 dpi only (see main).
class AtTheDefaultFontTest : public AboutLayoutTest {
public:
    void TestBody() override;
};

void AtTheDefaultFontTest::TestBody()
{
    const Placement placements[] = {
        {"La_Titul", 48, 16},      {"La_VerzeProgramu", 48, 72},   {"La_CisloVerze", 188, 72},
        {"La_Licence", 48, 96},    {"La_StavLicence", 188, 96},    {"La_AutorProgramu", 48, 120},
        {"La_Autor", 188, 120},    {"La_HotLine", 48, 144},        {"La_Telefon", 188, 144},
        {"La_Copyright", 48, 168}, {"La_AutorskaPrava", 188, 168}, {"La_DomovskaStranka", 48, 192},
        {"La_URL", 188, 192},
    };
    for (const Placement &p : placements)
        EXPECT_EQ(Label(p.name)->pos(), QPoint(p.left, p.top))
            << p.name << " at " << Label(p.name)->x() << "," << Label(p.name)->y();
    EXPECT_EQ(Ok()->geometry(), QRect(380, 236, 75, 25));
    EXPECT_EQ(dialog->size(), QSize(500, 285));
}

}  // namespace
}  // namespace kostickovna::testing

int main(int argc, char **argv)
{
    using kostickovna::testing::AboutLayoutTest;
    using kostickovna::testing::AtTheDefaultFontTest;
    ::testing::InitGoogleTest(&argc, argv);
    const std::string dpiFlag = "--font-dpi=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with(dpiFlag))
            kostickovna::testing::kDpi = std::stoi(argv[i] + dpiFlag.size());
    // Only the default font has a pixel-exact layout to keep.
    if (kostickovna::testing::kDpi == 96)
        ::testing::RegisterTest("AboutLayoutTest",
                                "AtTheDefaultFontEveryControlStandsWhereItAlwaysHas", nullptr,
                                nullptr, __FILE__, __LINE__,
                                []() -> AboutLayoutTest * { return new AtTheDefaultFontTest; });
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // A larger font setting as people with low vision use it: fonts grow,
    // the screen is not scaled.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", QByteArray::number(kostickovna::testing::kDpi));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
