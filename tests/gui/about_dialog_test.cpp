// The About dialog, built in code: its controls, the ways to close it, the
// year, the link, and opening it from the main window.
#include "AboutInfo.h"
#include "GameWindow.h"
#include "UrlRecorder.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <ctime>

namespace kostickovna::testing {
namespace {

class AboutDialogTest : public WidgetTest {
protected:
    std::unique_ptr<QDialog> Build(int year = 2026,
                                   const QString &version = QStringLiteral("2024.4.1.0"))
    {
        return AboutInfo::BuildAboutDialog(QString::fromUtf8("Kostičkovna"), version,
                                           QStringLiteral("freeware"), year);
    }
    // findChild searches by object name and gives nullptr when no label has that name, so callers
    // that dereference the result rely on the name being present.
    static QLabel *Label(QDialog &dialog, const char *name)
    {
        return dialog.findChild<QLabel *>(QString::fromLatin1(name));
    }
    // Builds the dialog into `shown`, shows it and returns its link; null,
    // with a failure, when it is never exposed.
    QLabel *ShownLink()
    {
        // The dialog is kept in the fixture rather than returned, so it stays alive after the
        // helper returns and tests can still ask whether it is visible.
        shown = Build();
        shown->show();
        // ADD_FAILURE is non-fatal because fatal gtest assertions can only be used in void
        // functions; the caller's ASSERT_NE on the null result then stops the test.
        if (!QTest::qWaitForWindowExposed(shown.get())) {
            ADD_FAILURE() << "the About dialog was not exposed";
            return nullptr;
        }
        return Label(*shown, "La_URL");
    }

    // Owned here and destroyed with the fixture, or earlier by reset() where a test needs a fresh
    // dialog.
    std::unique_ptr<QDialog> shown;
};

// Expected object name, caption and top-left position of one label.
struct Control {
    const char *name;
    const char *caption;  // nullptr: checked elsewhere
    int left, top;
};

// Listed in the dialog's child order, which the test checks by index: 13 labels, with the Ok
// button as the 14th child kept out of the table.
const Control kControls[] = {
    {"La_Titul", "Kostičkovna", 48, 16},
    {"La_VerzeProgramu", "Verze programu:", 48, 72},
    {"La_CisloVerze", "2024.4.1.0", 188, 72},
    {"La_Licence", "Licence produktu:", 48, 96},
    {"La_StavLicence", "freeware", 188, 96},
    {"La_AutorProgramu", "Autor programu:", 48, 120},
    {"La_Autor", AboutInfo::kAuthorText, 188, 120},
    {"La_HotLine", "HotLine:", 48, 144},
    {"La_Telefon", AboutInfo::kTelephoneText, 188, 144},
    {"La_Copyright", "Copyright:", 48, 168},
    {"La_AutorskaPrava", nullptr, 188, 168},
    {"La_DomovskaStranka", "Domovská stránka:", 48, 192},
    {"La_URL", AboutInfo::kHomePage, 188, 192},
};

TEST_F(AboutDialogTest, ControlsStandInTheirOrderWithTheirCaptionsAndPositions)
{
    auto dialog = Build();
    const QList<QWidget *> children = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // 14 means the 13 labels of kControls plus the Ok button, with no other direct child.
    ASSERT_EQ(children.size(), 14);
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Control &c = kControls[i];
        SCOPED_TRACE(c.name);
        // QList indexes with signed qsizetype, hence the cast from the unsigned loop counter.
        auto *label = qobject_cast<QLabel *>(children[static_cast<qsizetype>(i)]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->objectName(), QString::fromLatin1(c.name));
        // A null caption skips the text check; only La_AutorskaPrava has one, because its text
        // depends on the year.
        if (c.caption) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(label->pos(), QPoint(c.left, c.top));
        EXPECT_FALSE(label->autoFillBackground());
        // At least the size hint wide, so no caption is cut off.
        EXPECT_GE(label->width(), label->sizeHint().width());
        // The title and link are left out because they carry their own font and colour; every
        // other label must inherit the dialog's.
        if (c.name != std::string("La_Titul") && c.name != std::string("La_URL")) {
            EXPECT_EQ(label->font(), dialog->font());
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      dialog->palette().color(QPalette::WindowText));
        }
    }
    auto *ok = qobject_cast<QPushButton *>(children[13]);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->objectName(), QStringLiteral("Tl_Ok"));
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
    // QRect right() and bottom() are inclusive, so the next two lines check the edges after them:
    // 380 + 75 = 455 and 236 + 25 = 261.
    EXPECT_EQ(ok->geometry(), QRect(380, 236, 75, 25));
    EXPECT_EQ(ok->geometry().bottom() + 1, 261);
    EXPECT_EQ(ok->geometry().right() + 1, 455);
    // Neither default nor autoDefault, so Return presses Ok only while Ok has the focus.
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
}

TEST_F(AboutDialogTest, DialogIsAFixedWhiteBoxWithOnlyACloseButton)
{
    auto dialog = Build();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("O programu"));
    EXPECT_EQ(dialog->size(), QSize(500, 285));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(dialog->autoFillBackground());
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Only the close box may be offered; minimize and maximize must be absent.
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(AboutDialogTest, TitleIsLargeBoldItalicNavyAndTheLinkUnderlinedMaroonWithAHand)
{
    auto dialog = Build();
    QLabel *title = Label(*dialog, "La_Titul");
    EXPECT_EQ(title->font().pointSize(), 24);
    EXPECT_TRUE(title->font().bold());
    EXPECT_TRUE(title->font().italic());
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    QLabel *link = Label(*dialog, "La_URL");
    EXPECT_TRUE(link->font().underline());
    EXPECT_FALSE(link->font().bold());
    EXPECT_FALSE(link->font().italic());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutDialogTest, AnEmptyVersionShowsAnEmptyValue)
{
    // A null version must give an empty value label and must not disturb its caption.
    auto dialog = Build(2026, QString());
    EXPECT_EQ(Label(*dialog, "La_CisloVerze")->text(), QString());
    EXPECT_EQ(Label(*dialog, "La_VerzeProgramu")->text(), QStringLiteral("Verze programu:"));
}

TEST_F(AboutDialogTest, CopyrightYearIsNeverBelowTheFirstYear)
{
    struct Case {
        int clockYear;
        const char *shown;
    };
    // A clock year at or before 2024, even 2023, gives the single year 2024; a later year gives a
    // range, e.g. 2025 gives "© 2024–2025 ". Each text ends in a space before the holder.
    const Case cases[] = {
        {2023, "© 2024 "},
        {2024, "© 2024 "},
        {2025, "© 2024–2025 "},
        {2031, "© 2024–2031 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clockYear);
        auto dialog = Build(c.clockYear);
        EXPECT_EQ(Label(*dialog, "La_AutorskaPrava")->text(),
                  QString::fromUtf8(c.shown) + QString::fromUtf8(AboutInfo::kCopyrightHolder));
    }
}

TEST_F(AboutDialogTest, ClickingTheLinkOpensItsCurrentCaptionAndKeepsTheDialogOpen)
{
    UrlRecorder browser;
    QLabel *link = ShownLink();
    ASSERT_NE(link, nullptr);

    // Two clicks must open the address twice, and after setText the third click opens the new
    // caption, so the link opens whatever text it shows at the time.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    link->setText(QStringLiteral("https://jinde.example/"));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

    ASSERT_EQ(browser.opened.size(), 3);
    EXPECT_EQ(browser.opened[0], QUrl(QString::fromLatin1(AboutInfo::kHomePage)));
    EXPECT_EQ(browser.opened[1], QUrl(QString::fromLatin1(AboutInfo::kHomePage)));
    EXPECT_EQ(browser.opened[2], QUrl(QStringLiteral("https://jinde.example/")));
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(AboutDialogTest, TheFocusedLinkOpensOnReturnTheNumberPadsEnterAndSpaceOnly)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // Key_Enter with KeypadModifier is how the number pad's Enter arrives; the last two cases must
    // open nothing.
    const Case cases[] = {
        {"Return", Qt::Key_Return, {}, true},
        {"number pad's Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, {}, true},
        {"a letter", Qt::Key_A, {}, false},
        {"Down", Qt::Key_Down, {}, false},
    };
    UrlRecorder browser;
    QLabel *link = ShownLink();
    ASSERT_NE(link, nullptr);
    // The focus is given as if by Tab, and the assertion makes sure the label accepts it before
    // any key is sent.
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so each case sees only what its own key opened.
        browser.opened.clear();
        QTest::keyClick(link, c.key, c.modifiers);
        EXPECT_EQ(browser.opened,
                  c.opens ? QVector<QUrl>{QUrl(QString::fromLatin1(AboutInfo::kHomePage))}
                          : QVector<QUrl>{});
        EXPECT_TRUE(shown->isVisible());
    }
}

TEST_F(AboutDialogTest, APressReleasedOffTheLinkOrAnotherButtonOpensNothing)
{
    UrlRecorder browser;
    QLabel *link = ShownLink();
    ASSERT_NE(link, nullptr);

    // Pressed on the link, dragged off it and let go: no click.
    QTest::mousePress(link, Qt::LeftButton, {}, link->rect().center());
    // Released 40 and 30 pixels past the bottom-right corner, outside the label, so the press and
    // release do not form a click.
    QTest::mouseRelease(link, Qt::LeftButton, {}, link->rect().bottomRight() + QPoint(40, 30));
    // Right and middle clicks on the link must not open it either.
    QTest::mouseClick(link, Qt::RightButton, {}, link->rect().center());
    QTest::mouseClick(link, Qt::MiddleButton, {}, link->rect().center());
    EXPECT_TRUE(browser.opened.isEmpty()) << browser.opened.size() << " address(es) opened";

    // The link still works afterwards.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(browser.opened.size(), 1);
}

TEST_F(AboutDialogTest, ALinkNoHandlerCanOpenChangesNothing)
{
    UrlRecorder nothingForHttps(QStringLiteral("mailto"));  // keeps a real browser from starting
    // Removes any https handler, so the link's address has nowhere to go and OpenLink must report
    // failure.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), nullptr, nullptr);
    QLabel *link = ShownLink();
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(AboutInfo::OpenLink(link->text()));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_TRUE(shown->isVisible());
    // A failed open must leave no modal widget behind, and the dialog stays shown.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutDialogTest, HoveringTheLinkHidesItsUnderlineUntilThePointerLeaves)
{
    QLabel *link = ShownLink();
    ASSERT_NE(link, nullptr);
    // Moves go to the QWindow rather than the widget, so they take the platform path that produces
    // enter and leave events.
    QWindow *handle = shown->windowHandle();
    // Saved so the test can check that hovering changes only the underline and not the colour.
    const QColor colour = link->palette().color(QPalette::WindowText);

    // The pointer enters the dialog away from the link first: offscreen, the
    // first move into a window enters only the window, not the widget under it.
    QTest::mouseMove(handle, QPoint(10, 270));
    QTest::mouseMove(handle, link->geometry().center());
    // Hover changes arrive through events, hence the wait of up to 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->font().underline(); }, 2000));
    EXPECT_EQ(link->palette().color(QPalette::WindowText), colour);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(handle, QPoint(10, 270));
    EXPECT_TRUE(QTest::qWaitFor([&] { return link->font().underline(); }, 2000));

    // A fresh dialog starts underlined whatever the last one did.
    QTest::mouseMove(handle, link->geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->font().underline(); }, 2000));
    // The hovered dialog is destroyed before a new one is built.
    shown.reset();
    // The temporary dialog lives until the end of the full expression, so the label is read while
    // it still exists.
    EXPECT_TRUE(Label(*Build(), "La_URL")->font().underline());
}

// Runs ShowAbout and closes the dialog with `close` once it is up.
void ShowAndClose(const std::function<void(QDialog *)> &close)
{
    // Set only inside the callback, so a dialog that never came up fails the check after ShowAbout
    // instead of passing unnoticed.
    bool closed = false;
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        // An ASSERT failing here returns only from the lambda, and `close` is then skipped.
        ASSERT_NE(dialog, nullptr);
        close(dialog);
        closed = true;
    });
    AboutInfo::ShowAbout(QString::fromUtf8("Kostičkovna"), QStringLiteral("2024.4.1.0"),
                         QStringLiteral("freeware"));
    EXPECT_TRUE(closed);
}

TEST_F(AboutDialogTest, OkEscapeAndTheCloseBoxEachCloseItAndItIsDestroyed)
{
    struct Case {
        const char *name;
        std::function<void(QDialog *)> close;
    };
    const Case cases[] = {
        {"Ok",
         [](QDialog *d) {
             QTest::mouseClick(d->findChild<QPushButton *>("Tl_Ok"), Qt::LeftButton);
         }},
        {"Escape", [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](QDialog *d) { d->windowHandle()->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShowAndClose(c.close);
        // Deletions scheduled with deleteLater happen only when DeferredDelete events are
        // processed; until then a closed dialog would still be a top-level widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
}

// Key presses through the dialog's window, as the desktop delivers them, to
// whichever control has the focus.
TEST_F(AboutDialogTest, ReturnAndEnterPressTheFocusedOkAndOpenTheFocusedLink)
{
    struct Case {
        const char *name;
        bool onLink;  // reached with Tab; otherwise Ok, which has the focus at first
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Return on Ok", false, Qt::Key_Return, {}},
        {"number pad's Enter on Ok", false, Qt::Key_Enter, Qt::KeypadModifier},
        {"Return on the link", true, Qt::Key_Return, {}},
        {"number pad's Enter on the link", true, Qt::Key_Enter, Qt::KeypadModifier},
    };
    const QVector<QUrl> homePage{QUrl(QString::fromLatin1(AboutInfo::kHomePage))};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UrlRecorder browser;
        QString focused;
        // Starts true so that, if the callback never runs, the EXPECT_FALSE below fails.
        bool okIsDefault = true;
        bool stillOpen = false;
        ShowAndClose([&](QDialog *d) {
            QWindow *window = d->windowHandle();
            if (c.onLink)
                QTest::keyClick(window, Qt::Key_Tab);
            // The focus is read before the key is sent, to prove which control received it.
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            QTest::keyClick(window, c.key, c.modifiers);
            okIsDefault = d->findChild<QPushButton *>("Tl_Ok")->isDefault();
            // Return on the link leaves the dialog open, so reject() closes it and ShowAndClose
            // can return.
            stillOpen = d->isVisible();
            if (stillOpen)
                d->reject();
        });
        EXPECT_EQ(focused, c.onLink ? QStringLiteral("La_URL") : QStringLiteral("Tl_Ok"));
        // Return or Enter on Ok closes the dialog; on the link it keeps the dialog open and opens
        // the home page once.
        EXPECT_EQ(stillOpen, c.onLink);
        EXPECT_EQ(browser.opened, c.onLink ? homePage : QVector<QUrl>{});
        // Ok answers Return only while it has the focus; it is never the
        // dialog's default button.
        EXPECT_FALSE(okIsDefault);
    }
}

// This year by the local calendar, from the C library.
int LocalYearNow()
{
    const std::time_t now = std::time(nullptr);
    // localtime counts years from 1900, e.g. tm_year 126 gives 2026; it returns a pointer to
    // shared static storage, read here at once.
    return std::localtime(&now)->tm_year + 1900;
}

using AboutFromTheWindowTest = GameWindowTest;

TEST_F(AboutFromTheWindowTest, OProgramuShowsTheProgramsOwnVersionAndThisYear)
{
    // The year is read before the dialog opens, to be compared with the year read after it closes.
    const int yearBefore = LocalYearNow();
    QString version, title, licence, copyright;
    QWidget *parent = nullptr;
    // Each label is read while the modal is up, and then Escape closes it.
    WhenModalShown([&](QWidget *modal) {
        version = modal->findChild<QLabel *>("La_CisloVerze")->text();
        title = modal->findChild<QLabel *>("La_Titul")->text();
        licence = modal->findChild<QLabel *>("La_StavLicence")->text();
        copyright = modal->findChild<QLabel *>("La_AutorskaPrava")->text();
        parent = modal->parentWidget();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Choose("HMenu_Napoveda", "HMenu_Oprogramu");
    // Waits up to 5000 ms, until the callback has filled in the version.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !version.isEmpty(); }, 5000));
    EXPECT_EQ(version, QStringLiteral("2024.4.1.0"));
    EXPECT_EQ(title, QString::fromUtf8("Kostičkovna"));
    EXPECT_EQ(licence, QStringLiteral("freeware"));
    // The dialog must be parented to the game window.
    EXPECT_EQ(parent, &window);
    // The copyright runs to this year, read before and after the dialog was
    // open in case the year turned meanwhile.
    const auto expected = [](int year) {
        const QString holder = QString::fromUtf8(AboutInfo::kCopyrightHolder);
        // Up to 2024 gives a single year; after that a range, e.g. 2026 gives "© 2024–2026 "
        // followed by the holder.
        return year <= 2024 ? QString::fromUtf8("© 2024 ") + holder
                            : QString::fromUtf8("© 2024–%1 ").arg(year) + holder;
    };
    EXPECT_TRUE(copyright == expected(yearBefore) || copyright == expected(LocalYearNow()))
        << copyright.toStdString();
}

}  // namespace
}  // namespace kostickovna::testing
