// The game's main window: the board of sixteen tile pictures on a black
// panel, the move counter in the status bar, and the menu.
#pragma once

#include "BoardModel.h"
#include "BoardPanel.h"
#include "TileImage.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <vector>

class QAction;
class QMenu;

class THlavni : public QMainWindow, private kostickovna::BoardView {
    Q_OBJECT
public:
    explicit THlavni(QWidget *parent = nullptr);

    // Read access for tests and accessibility; the rules own all changes.
    const kostickovna::BoardModel &Model() const { return model_; }

public slots:
    void Image1Click(QObject *Sender);
    void HMenu_OprogramuClick();
    void HMenu_NanvodClick();
    void HMenu_KonecClick();
    void HMenu_NovaHraClick();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void setVisible(bool visible) override;

private:
    void FormCreate();
    void CreateImageList();
    void CreateBoard();
    void CreateMenu();
    QMenu *AddMenu(const char *name, const QString &caption);
    QAction *AddMenuItem(QMenu *menu, const char *name, const QString &caption, int icon,
                         const QKeySequence &shortcut, void (THlavni::*handler)());
    QAction *AddSeparator(QMenu *menu, const char *name);
    void CreateStatusBar();
    void CentreOnScreen();

    void NewGame();
    void SlideByArrow(kostickovna::Arrow arrow);
    // The blank's cell and the move count, as the board tells them.
    QString BoardSummary() const;

    // BoardView
    void SetStatusText(const std::string &text) override;
    void ShowInfo(const std::string &text) override;
    std::uint32_t TickCount() override;
    void ProcessEvents() override;
    // Tells a screen reader the move just made, the blank having stood at
    // [fromRow, fromCol].
    void TellMove(std::int32_t fromRow, std::int32_t fromCol) override;

    std::vector<QIcon> ImageList1;
    TBoardPanel *Panel1 = nullptr;
    // Image1 … Image16 in home order, as the board model takes them.
    std::array<kostickovna::Tile *, kostickovna::kTileCount> Images{};
    QMenuBar *MainMenu1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *HMenu_Hra = nullptr;
    QAction *HMenu_NovaHra = nullptr;
    QAction *N1 = nullptr;
    QAction *HMenu_Konec = nullptr;
    QMenu *HMenu_Napoveda = nullptr;
    QAction *HMenu_Nanvod = nullptr;
    QAction *N2 = nullptr;
    QAction *HMenu_Oprogramu = nullptr;

    // The frame is centred, and the full icon arranged for, once, before
    // the window first appears.
    bool framePlaced_ = false;

    kostickovna::BoardModel model_{*this};
};
