// Main window: builds the board, menu and status bar, and hands tile clicks
// and menu commands to the rules.
#include "Hlavni_f.h"

#include "AboutInfo.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <chrono>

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

}  // namespace

QIcon LoadPicture(const QString &baseName)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/%1.png").arg(baseName));
    icon.addFile(QStringLiteral(":/%1@2x.png").arg(baseName));
    return icon;
}

THlavni::THlavni(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Hlavni"));
    setWindowTitle(QStringLiteral("Kostičkovna"));
    setWindowIcon(LoadPicture(QStringLiteral("icon")));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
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
    CenterOnScreen();

    FormCreate();
}

void THlavni::CreateImageList()
{
    for (int entry = 0; entry < 7; ++entry)
        ImageList1.push_back(LoadPicture(QStringLiteral("imagelist%1").arg(entry)));
}

void THlavni::CreateBoard()
{
    // The panel is a pixel larger than the board and runs under the status
    // bar; the client area clips what lies below it.
    auto *client = new QWidget(this);
    client->setFixedSize(kBoardPixels, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kPanelPixels, kPanelPixels);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    Panel1->setAutoFillBackground(true);

    for (int k = 1; k <= kostickovna::kTileCount; ++k) {
        const QString picture = k < kostickovna::kTileCount ? QStringLiteral("tile%1").arg(k)
                                                            : QStringLiteral("blank");
        auto *tile = new TTileImage(QStringLiteral("Image%1").arg(k), k,
                                    picture, Panel1);
        tile->move(kPitch * ((k - 1) % 4), kPitch * ((k - 1) / 4));
        connect(tile, &TTileImage::clicked, this, [this, tile] { Image1Click(tile); });
        Images[static_cast<std::size_t>(k - 1)] = tile;
    }
}

void THlavni::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    HMenu_Hra = MainMenu1->addMenu(QStringLiteral("Hra"));
    HMenu_Hra->setObjectName(QStringLiteral("HMenu_Hra"));
    HMenu_NovaHra = HMenu_Hra->addAction(ImageList1[0], QStringLiteral("Nová"));
    HMenu_NovaHra->setObjectName(QStringLiteral("HMenu_NovaHra"));
    HMenu_NovaHra->setShortcut(QKeySequence(Qt::Key_F2));
    connect(HMenu_NovaHra, &QAction::triggered, this, &THlavni::HMenu_NovaHraClick);
    N1 = HMenu_Hra->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    HMenu_Konec = HMenu_Hra->addAction(ImageList1[1], QStringLiteral("Konec"));
    HMenu_Konec->setObjectName(QStringLiteral("HMenu_Konec"));
    connect(HMenu_Konec, &QAction::triggered, this, &THlavni::HMenu_KonecClick);

    HMenu_Napoveda = MainMenu1->addMenu(QStringLiteral("Nápověda"));
    HMenu_Napoveda->setObjectName(QStringLiteral("HMenu_Napoveda"));
    HMenu_Nanvod = HMenu_Napoveda->addAction(ImageList1[3], QStringLiteral("Nápověda"));
    HMenu_Nanvod->setObjectName(QStringLiteral("HMenu_Nanvod"));
    HMenu_Nanvod->setShortcut(QKeySequence(Qt::Key_F1));
    connect(HMenu_Nanvod, &QAction::triggered, this, &THlavni::HMenu_NanvodClick);
    N2 = HMenu_Napoveda->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    HMenu_Oprogramu = HMenu_Napoveda->addAction(ImageList1[4], QStringLiteral("O programu"));
    HMenu_Oprogramu->setObjectName(QStringLiteral("HMenu_Oprogramu"));
    connect(HMenu_Oprogramu, &QAction::triggered, this, &THlavni::HMenu_OprogramuClick);
}

void THlavni::CreateStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
}

void THlavni::CenterOnScreen()
{
    if (const QScreen *target = screen())
        move(target->availableGeometry().center() - rect().center());
}

void THlavni::FormCreate()
{
    std::array<kostickovna::TileImage *, kostickovna::kTileCount> images{};
    std::copy(Images.begin(), Images.end(), images.begin());
    model_.Fill(images);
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
    if (auto *tile = qobject_cast<TTileImage *>(Sender))
        model_.Image1Click(*tile);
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
    model_.NewGame();
}

void THlavni::SetStatusText(const std::string &text)
{
    const QString shown = QString::fromStdString(text);
    StatusBar1->showMessage(shown);
    // Screen readers read the bar by its name and hear when it changes.
    StatusBar1->setAccessibleName(shown);
}

void THlavni::ShowInfo(const std::string &text)
{
    AboutInfo::ShowInfo(QString::fromStdString(text));
}

std::uint32_t THlavni::TickCount()
{
    // steady_clock counts from system start on Linux; only the low 32 bits
    // of the millisecond count seed the shuffle.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void THlavni::ProcessEvents()
{
    QCoreApplication::processEvents();
}
