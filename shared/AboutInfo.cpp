// Message box, version text, year, links and the About dialog.
#include "AboutInfo.h"

#include "AccessibleFactory.h"
#include "Announcement.h"
#include "VersionRecord.h"
#include "WindowFrame.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace AboutInfo {

namespace {

// A box or dialog that, once closed, keeps its modal loop supplied with
// messages until it is shown again or gone. Windows' event dispatcher can
// miss the end of a modal loop asked for from inside a nested
// processEvents() (a key handler that pumps events, as QTest's clicks do),
// and wait for the next message before the loop sees it is over; where
// nothing else comes (an idle offscreen screen), it waits for ever. One
// message is not enough: the nested call, still running, may take it.
template <typename Box> class WakesItsLoopWhenClosed : public Box {
public:
    using Box::Box;

    void done(int result) override
    {
        Box::done(result);
        wake_.start(10);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        wake_.stop();
        Box::showEvent(event);
    }

private:
    QTimer wake_;
};

using InfoBox = WindowFrame::CentredOverMainWindow<WakesItsLoopWhenClosed<QMessageBox>>;
using AboutDialog = WindowFrame::CentredOverMainWindow<WakesItsLoopWhenClosed<QDialog>>;

}  // namespace

void ShowInfo(const QString &text)
{
    InfoBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                WindowFrame::MainWindow());
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // The game's own box, centred over the game, even where the desktop's
    // Qt theme offers a message box of its own (KDE Plasma's does).
    box.setOption(QMessageBox::Option::DontUseNativeDialog);
#endif
    box.exec();
}

QString GetProgramVersion()
{
    return QString::fromStdString(kostickovna::ReadRunningProgramVersion());
}

quint16 CurrentYearAt(const QDateTime &instant, const QTimeZone &zone)
{
    return static_cast<quint16>(instant.toTimeZone(zone).date().year());
}

quint16 CurrentYear()
{
    return CurrentYearAt(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
}

bool OpenLink(const QString &address)
{
    if (address.isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    return QDesktopServices::openUrl(url);
}

QString CopyrightText(int shownYear)
{
    const QString holder = QString::fromUtf8(kCopyrightHolder);
    if (shownYear <= kCopyrightFirstYear)
        return QStringLiteral("© %1 %2").arg(kCopyrightFirstYear).arg(holder);
    return QStringLiteral("© %1–%2 %3").arg(kCopyrightFirstYear).arg(shownYear).arg(holder);
}

namespace {

// Routes the link label's enter, leave and click events to its handlers;
// Enter, Return and Space on the focused link count as a click.
class LinkEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label)
            return false;
        switch (event->type()) {
        case QEvent::Enter: La_URLMouseEnter(label); break;
        case QEvent::Leave: La_URLMouseLeave(label); break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton
                && label->rect().contains(mouse->position().toPoint()))
                La_URLClick(label);
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                La_URLClick(label);
                return true;
            }
            break;
        }
        default: break;
        }
        return false;
    }
};

// The home-page label is a link to assistive technology, and pressing it
// opens the page as a click does.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            La_URLClick(static_cast<QLabel *>(widget()));
    }
};

// The link's own class, so it is known as a link from the moment it exists
// and before the toolkit's plain label interface is considered.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Has a screen reader speak the dialog's rows once the dialog first has the
// focus, after what the focus itself says. Orca reads a focused dialog's
// description twice, so where the toolkit announces, the rows are announced
// instead of being the description.
class RowsOnFirstActivation : public QObject {
public:
    RowsOnFirstActivation(QDialog *dialog, QString rows)
        : QObject(dialog), dialog_(dialog), rows_(std::move(rows))
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == dialog_ && event->type() == QEvent::WindowActivate) {
            dialog_->removeEventFilter(this);
            // The focus moves to the button after this event; the rows follow.
            QMetaObject::invokeMethod(
                this, [this] { Announcement::Send(dialog_, rows_); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QDialog *dialog_;
    QString rows_;
};

QAccessibleInterface *LinkAccessibleFactory(const QString &, QObject *object)
{
    if (auto *link = qobject_cast<LinkLabel *>(object))
        return new LinkAccessible(link);
    return nullptr;
}

void SetUnderline(QLabel *label, bool underline)
{
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
}

template <typename Label = QLabel>
Label *AddLabel(QDialog *dialog, const char *name, const QString &caption)
{
    auto *label = new Label(caption, dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    return label;
}

// The layout at the default font: left column 48, values 140 further right,
// the title at the top, rows 24 apart, the button 20 below the rows, a
// 500-pixel-wide client area with 45 to the right of the button and 24 below
// it. A larger font only ever pushes things right or down, just as far as the
// texts need, and the dialog grows around them.
constexpr int kLeft = 48;
constexpr int kValueOffset = 140;
constexpr int kTitleTop = 16;
constexpr int kTitleStep = 56;
constexpr int kRowStep = 24;
constexpr int kButtonGap = 20;
constexpr int kMinWidth = 500;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonRight = 45;
constexpr int kButtonBottom = 24;
// Least room between a name and its value, below the title, and between the
// widest text and the dialog's right edge.
constexpr int kMinGap = 8;
constexpr int kRightMargin = kLeft;

// One row of the dialog: a caption and the value it labels.
struct AboutRow {
    QLabel *name;
    QLabel *value;
};

// Where the title and the rows end: the top of the line below the last row,
// and the right edge of the widest text.
struct TextExtent {
    int bottom;
    int right;
};

// The empty dialog: its title, frame and colours.
std::unique_ptr<QDialog> NewAboutDialog()
{
    // Parented to the main window so the window manager keeps it above and
    // centred over it; it is still destroyed right after its one showing.
    auto dialog = std::make_unique<AboutDialog>(
        WindowFrame::MainWindow(),
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setWindowTitle(QStringLiteral("O programu"));
    // White by design, so its text is dark whatever the desktop's palette:
    // background and text are set as a pair. The button keeps the desktop's
    // own pair of face and caption.
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
    return dialog;
}

// The program's name at the top left, large, bold, italic and navy.
QLabel *AddTitle(QDialog *dialog, const QString &title)
{
    QLabel *titleLabel = AddLabel(dialog, "La_Titul", title);
    titleLabel->move(kLeft, kTitleTop);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleLabel->setFont(titleFont);
    QPalette titlePalette = titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    titleLabel->setPalette(titlePalette);
    titleLabel->adjustSize();
    return titleLabel;
}

// The home-page value as a link: dark red and underlined under a pointing
// hand, its events routed to the La_URL handlers, reached with Tab.
void MakeLink(QLabel *link)
{
    link->setCursor(Qt::PointingHandCursor);
    SetUnderline(link, true);
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    link->setPalette(linkPalette);
    link->installEventFilter(new LinkEvents(link));
    // Measured again in its own font.
    link->adjustSize();
    link->setFocusPolicy(Qt::TabFocus);
}

// The six rows in order, each caption the buddy of its value, and the
// dialog's description for a screen reader. Placed once all are measured.
std::vector<AboutRow> AddRows(QDialog *dialog, const QString &title, const QString &version,
                              const QString &licence, int shownYear)
{
    struct Row {
        const char *nameLabel;
        const char *nameCaption;
        const char *valueLabel;
        QString value;
    };
    const Row rows[] = {
        {"La_VerzeProgramu", "Verze programu:", "La_CisloVerze", version},
        {"La_Licence", "Licence produktu:", "La_StavLicence", licence},
        {"La_AutorProgramu", "Autor programu:", "La_Autor", QString::fromUtf8(kAuthorText)},
        {"La_HotLine", "HotLine:", "La_Telefon", QString::fromUtf8(kTelephoneText)},
        {"La_Copyright", "Copyright:", "La_AutorskaPrava", CopyrightText(shownYear)},
        {"La_DomovskaStranka", "Domovská stránka:", "La_URL", QString::fromUtf8(kHomePage)},
    };
    std::vector<AboutRow> added;
    // A screen reader speaks the title and every row when the dialog opens,
    // from its description or announced. Each caption labels its value, so
    // neither is read again on its own.
    QStringList description{title};
    for (const Row &row : rows) {
        QLabel *name = AddLabel(dialog, row.nameLabel, QString::fromUtf8(row.nameCaption));
        // The last row's value is the home-page link.
        QLabel *value = nullptr;
        if (&row == &rows[std::size(rows) - 1]) {
            value = AddLabel<LinkLabel>(dialog, row.valueLabel, row.value);
            MakeLink(value);
        } else {
            value = AddLabel(dialog, row.valueLabel, row.value);
        }
        name->setBuddy(value);
        description << name->text() + QLatin1Char(' ') + row.value;
        added.push_back({name, value});
    }
    if (Announcement::ByToolkit())
        new RowsOnFirstActivation(dialog, description.join(QLatin1Char('\n')));
    else
        dialog->setAccessibleDescription(description.join(QLatin1Char('\n')));
    return added;
}

// A push button that Return and the number pad's Enter press while it has
// the focus, as Space does. It stays out of the dialog's default-button
// logic, so it never becomes the default and Return elsewhere (on the link)
// is not taken from the widget that has the focus.
class FocusedReturnButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// The Ok button, which closes the dialog. Not the dialog's default button.
QPushButton *AddOkButton(QDialog *dialog)
{
    auto *ok = new FocusedReturnButton(QStringLiteral("Ok"), dialog);
    ok->setObjectName(QStringLiteral("Tl_Ok"));
    ok->setAutoDefault(false);
    ok->setDefault(false);
    // Escape already rejects a QDialog, which makes this its cancel button.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

// The rows below the title, the values in a column right of the widest name.
TextExtent PlaceRows(const QLabel *titleLabel, const std::vector<AboutRow> &rows)
{
    int valueLeft = kLeft + kValueOffset;
    for (const auto &[name, value] : rows)
        valueLeft = std::max(valueLeft, kLeft + name->width() + kMinGap);

    int top = std::max(kTitleTop + kTitleStep, titleLabel->geometry().bottom() + 1 + kMinGap);
    int right = titleLabel->geometry().right() + 1;
    for (const auto &[name, value] : rows) {
        name->move(kLeft, top);
        value->move(valueLeft, top);
        right = std::max(right, value->geometry().right() + 1);
        top += std::max({kRowStep, name->height(), value->height()});
    }
    return {top, right};
}

// The button at the bottom right below the texts, and the dialog's fixed
// size around them all.
void PlaceButtonAndFit(QDialog *dialog, QPushButton *ok, const TextExtent &texts)
{
    // The button keeps its size unless its caption needs more room: a line's
    // height to each side of it, a quarter of a line above and below.
    const QFontMetrics metrics = ok->fontMetrics();
    const int buttonWidth =
        std::max(kButtonWidth, metrics.horizontalAdvance(ok->text()) + 2 * metrics.height());
    const int buttonHeight = std::max(kButtonHeight, metrics.height() * 3 / 2);
    const int width =
        std::max({kMinWidth, texts.right + kRightMargin, kLeft + buttonWidth + kButtonRight});
    const int buttonTop = texts.bottom + kButtonGap;
    ok->setGeometry(width - kButtonRight - buttonWidth, buttonTop, buttonWidth, buttonHeight);

    dialog->setFixedSize(width, buttonTop + buttonHeight + kButtonBottom);
}

}  // namespace

std::unique_ptr<QDialog> BuildAboutDialog(const QString &title, const QString &version,
                                          const QString &licence, int currentYear)
{
    // Before any label exists.
    AccessibleFactory::InstallOnce<LinkAccessibleFactory>();

    const int shownYear = std::max(currentYear, kCopyrightFirstYear);
    std::unique_ptr<QDialog> dialog = NewAboutDialog();
    const QLabel *titleLabel = AddTitle(dialog.get(), title);
    const std::vector<AboutRow> rows = AddRows(dialog.get(), title, version, licence, shownYear);
    QPushButton *ok = AddOkButton(dialog.get());
    // The dialog opens with the focus on the button; the link is reached
    // with Tab.
    ok->setFocus();
    PlaceButtonAndFit(dialog.get(), ok, PlaceRows(titleLabel, rows));
    return dialog;
}

void ShowAbout(const QString &title, const QString &version, const QString &licence)
{
    // Owned here, so it is destroyed after the showing on every path.
    const std::unique_ptr<QDialog> dialog =
        BuildAboutDialog(title, version, licence, CurrentYear());
    dialog->exec();
}

void La_URLClick(QLabel *sender)
{
    OpenLink(sender->text());
}

void La_URLMouseEnter(QLabel *sender)
{
    SetUnderline(sender, false);
}

void La_URLMouseLeave(QLabel *sender)
{
    SetUnderline(sender, true);
}

}  // namespace AboutInfo

#include "AboutInfo.moc"
