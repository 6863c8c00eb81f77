// The board's black panel, parent of the sixteen tile pictures. It is the
// window's one keyboard stop: it turns arrow keys into slides and tells a
// screen reader what each move did.
#pragma once

#include "BoardModel.h"

#include <QAccessible>
#include <QWidget>
#include <array>

class TBoardPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBoardPanel(QWidget *parent);
    ~TBoardPanel() override;

    // What a screen reader hears when the board gets the focus: where the
    // blank is and the move count.
    void SetSummary(const QString &summary);
    // Has a screen reader speak `message` at once, without the player asking.
    void Announce(const QString &message);

    // The two stand-ins that take turns carrying announcements; created on
    // first use, owned by the accessibility registry until the panel goes.
    QAccessibleInterface *Announcer(int index);
    // The stand-in that holds the focus for a screen reader, or -1 while
    // the board has it itself.
    int SpeakingAnnouncer() const;

signals:
    void arrowPressed(kostickovna::Arrow arrow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::array<QAccessible::Id, 2> announcers_{};
    // The stand-in that spoke last, or -1 before the first announcement.
    int current_ = -1;
    bool speaking_ = false;
};
