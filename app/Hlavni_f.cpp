// Main window: builds the board, menu and status bar, and hands tile clicks
// and menu commands to the rules.
#include "Hlavni_f.h"

#include "AboutInfo.h"
#include "DesktopLook.h"
#include "PictureIcons.h"
#include "TickCount.h"
#include "WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int kPitch = 80;
constexpr int kBoardPixels = 320;
constexpr int kPanelPixels = 321;
constexpr int kStatusBarHeight = 23;
constexpr int kClientHeight = 339;

constexpr char kHelpText[] =
    "Cílem hry je vzestupné setřídění kostiček v řadách počínaje levým horním polem. "
    "Kostičky se přesouvají výběrem a kliknutím myši. Může se přesouvat pouze ta kostička, "
    "která bezprostředně sousedí s prázdným polem ve vodorovném nebo svislém směru, tzn. může "
    "se na ně přesunout.";

// The window icon at the given sizes the artwork generator draws, each an
// image of its own, so a window manager or task switcher shows a drawn size
// rather than an enlarged small one. They are read when the window hands
// them to the window manager and not kept: all eight took half a megabyte.
QIcon WindowIcon(std::initializer_list<int> sides)
{
    QList<IconDrawing> drawings;
    for (int side : sides)
        drawings.append({QStringLiteral(":/icons/%1x%1.png").arg(side), QSize(side, side)});
    return PictureIcon(drawings, KeepDrawings::No);
}

// Hands the window every icon size once its first frame is on screen:
// decoding and sending them all took several milliseconds of start-up.
class FullIconAfterFirstFrame : public QObject {
public:
    explicit FullIconAfterFirstFrame(QWidget *window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && window_->windowHandle()
            && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // After the exposure's painting.
            QTimer::singleShot(0, window_, [window = window_] {
                window->setWindowIcon(WindowIcon({16, 22, 24, 32, 48, 64, 128, 256}));
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window_;
};

}  // namespace

THlavni::THlavni(QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                      | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                      | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Hlavni"));
    setWindowTitle(QStringLiteral("Kostičkovna"));
    setWindowIcon(WindowIcon({32, 64}));
    // The button face behind the menu and status bars, in the desktop's
    // colour scheme, also after the player changes it.
    DesktopLook::Follow(this);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(11);
    setFont(windowFont);

    CreateImageList();
    CreateBoard();
    CreateMenu();
    CreateStatusBar();
    // Menu bar plus a fixed 320×339 client area; nothing can resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen();
    // The window manager's frame is asked for now, its answer read when the
    // window is shown.
    WindowFrame::Request(this);

    FormCreate();
}

void THlavni::CreateImageList()
{
    // Each with its @2x companion, so it stays crisp on a screen that scales;
    // read when a menu first draws it.
    for (int entry = 0; entry < 7; ++entry)
        ImageList1.push_back(MenuPicture(QStringLiteral("imagelist%1").arg(entry)));
}

void THlavni::CreateBoard()
{
    // The panel is a pixel larger than the board and runs under the status
    // bar; the client area clips what lies below it.
    auto *client = new QWidget(this);
    client->setFixedSize(kBoardPixels, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    Panel1 = new TBoardPanel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kPanelPixels, kPanelPixels);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    Panel1->setAutoFillBackground(true);

    for (int k = 1; k <= kostickovna::kTileCount; ++k) {
        const QString picture =
            k < kostickovna::kTileCount ? QStringLiteral("tile%1").arg(k) : QStringLiteral("blank");
        auto *tile = new TTileImage(QStringLiteral("Image%1").arg(k), k, picture, Panel1);
        tile->move(kPitch * ((k - 1) % 4), kPitch * ((k - 1) / 4));
        connect(tile, &TTileImage::clicked, this, [this, tile] { Image1Click(tile); });
        Images[static_cast<std::size_t>(k - 1)] = tile;
    }
    connect(Panel1, &TBoardPanel::arrowPressed, this, &THlavni::SlideByArrow);
}

QMenu *THlavni::AddMenu(const char *name, const QString &caption)
{
    QMenu *menu = MainMenu1->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *THlavni::AddMenuItem(QMenu *menu, const char *name, const QString &caption, int icon,
                              const QKeySequence &shortcut, void (THlavni::*handler)())
{
    QAction *item = menu->addAction(ImageList1[static_cast<std::size_t>(icon)], caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, handler);
    return item;
}

QAction *THlavni::AddSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

void THlavni::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // Captions as they stand, without mnemonics; F2 and F1 with no modifier.
    HMenu_Hra = AddMenu("HMenu_Hra", QStringLiteral("Hra"));
    HMenu_NovaHra = AddMenuItem(HMenu_Hra, "HMenu_NovaHra", QStringLiteral("Nová"), 0,
                                QKeySequence(Qt::Key_F2), &THlavni::HMenu_NovaHraClick);
    N1 = AddSeparator(HMenu_Hra, "N1");
    HMenu_Konec = AddMenuItem(HMenu_Hra, "HMenu_Konec", QStringLiteral("Konec"), 1, {},
                              &THlavni::HMenu_KonecClick);

    HMenu_Napoveda = AddMenu("HMenu_Napoveda", QStringLiteral("Nápověda"));
    HMenu_Nanvod = AddMenuItem(HMenu_Napoveda, "HMenu_Nanvod", QStringLiteral("Nápověda"), 3,
                               QKeySequence(Qt::Key_F1), &THlavni::HMenu_NanvodClick);
    N2 = AddSeparator(HMenu_Napoveda, "N2");
    HMenu_Oprogramu = AddMenuItem(HMenu_Napoveda, "HMenu_Oprogramu", QStringLiteral("O programu"),
                                  4, {}, &THlavni::HMenu_OprogramuClick);
}

void THlavni::CreateStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
}

void THlavni::CentreOnScreen()
{
    if (const QScreen *target = screen())
        move(target->availableGeometry().center() - rect().center());
}

void THlavni::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Before the first mapping, where the window manager tells the frame it
    // will draw: the frame, not the client area, centred on the work area.
    if (!event->spontaneous() && !framePlaced_) {
        framePlaced_ = true;
        windowHandle()->installEventFilter(new FullIconAfterFirstFrame(this));
        if (const QScreen *target = screen()) {
            const QRect area = target->availableGeometry();
            // Else the window manager is asked to centre the frame it adds.
            if (WindowFrame::CentreOn(this, area, area) || WindowFrame::CentreByGravity(this, area))
                WindowFrame::WatchPlacement(this, area, area);
        }
    }
}

void THlavni::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Mapped now; the window manager may read where the frame goes.
    if (visible)
        WindowFrame::FinishCentring(this);
}

void THlavni::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The board has one size. A title bar drawn by the toolkit itself (Qt's
    // own on GNOME's Wayland session) maximises on its button or a double
    // click whatever the window's size limits, and mutter grants it: the
    // window is put straight back.
    constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kLarger))
        setWindowState(windowState() & ~kLarger);
}

void THlavni::FormCreate()
{
    model_.Fill(Images);
    NewGame();
}

bool THlavni::event(QEvent *event)
{
    // QMainWindow turns every status tip, even an empty one from hovering a
    // menu, into a status-bar message that would wipe the move counter.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void THlavni::Image1Click(QObject *Sender)
{
    // The rules decide what the click does; they call TellMove back when it
    // slid tiles.
    if (auto *tile = qobject_cast<TTileImage *>(Sender))
        model_.Image1Click(*tile);
}

void THlavni::SlideByArrow(kostickovna::Arrow arrow)
{
    // Exactly a click on the tile the key slides.
    if (kostickovna::Tile *tile = model_.TileForArrow(arrow))
        Image1Click(dynamic_cast<TTileImage *>(tile));
}

QString THlavni::BoardSummary() const
{
    return QStringLiteral("Prázdné pole, řádek %1, sloupec %2. %3")
        .arg(model_.BlankRow())
        .arg(model_.BlankCol())
        .arg(StatusBar1->currentMessage().trimmed());
}

void THlavni::TellMove(std::int32_t fromRow, std::int32_t fromCol)
{
    // The tile now in the blank's old cell, or for a slide of several tiles
    // the blank's new cell.
    if (std::abs(fromRow - model_.BlankRow()) + std::abs(fromCol - model_.BlankCol()) > 1) {
        Panel1->Announce(BoardSummary());
        return;
    }
    const auto *tile = dynamic_cast<const TTileImage *>(model_.Board(fromRow, fromCol));
    Panel1->Announce(QStringLiteral("%1, řádek %2, sloupec %3. %4")
                         .arg(tile->accessibleName())
                         .arg(fromRow)
                         .arg(fromCol)
                         .arg(StatusBar1->currentMessage().trimmed()));
}

void THlavni::HMenu_OprogramuClick()
{
    AboutInfo::ShowAbout(QStringLiteral("Kostičkovna"), AboutInfo::GetProgramVersion(),
                         QStringLiteral("freeware"));
}

void THlavni::HMenu_NanvodClick()
{
    AboutInfo::ShowInfo(QString::fromUtf8(kHelpText));
}

void THlavni::HMenu_KonecClick()
{
    close();
}

void THlavni::HMenu_NovaHraClick()
{
    NewGame();
}

void THlavni::NewGame()
{
    // "Nová" during a shuffle only has the running one go on; the call that
    // started it tells the new game once, when the board is final.
    const bool shuffleRunning = model_.IsShuffling();
    model_.NewGame();
    if (!shuffleRunning)
        Panel1->Announce(QStringLiteral("Nová hra. %1").arg(BoardSummary()));
}

void THlavni::SetStatusText(const std::string &text)
{
    const QString shown = QString::fromStdString(text);
    StatusBar1->showMessage(shown);
    // Screen readers read the bar by its name and hear when it changes.
    StatusBar1->setAccessibleName(shown);
    // The text changes after every move and every new game, and so does
    // what the board says of itself.
    Panel1->SetSummary(BoardSummary());
}

void THlavni::ShowInfo(const std::string &text)
{
    AboutInfo::ShowInfo(QString::fromStdString(text));
}

std::uint32_t THlavni::TickCount()
{
    return kostickovna::SystemTickCount();
}

void THlavni::ProcessEvents()
{
    // Nothing can reach a window that is not shown, so the shuffle of a
    // window still being built lets nothing through: what is queued by then
    // waits for the event loop, as it would for a window without a shuffle.
    if (isVisible())
        QCoreApplication::processEvents();
}
