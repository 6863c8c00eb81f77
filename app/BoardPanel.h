// The board's black panel, parent of the sixteen tile pictures. It is the
// window's one keyboard stop: it turns arrow keys into slides and tells a
// screen reader what each move did.
#pragma once

#include "BoardModel.h"

#include <QWidget>

class TAnnouncer;

class TBoardPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBoardPanel(QWidget *parent);

    // What a screen reader hears when the board gets the focus: where the
    // blank is and the move count.
    void SetSummary(const QString &summary);
    // Has a screen reader speak `message` at once, without the player asking.
    void Announce(const QString &message);

signals:
    void arrowPressed(kostickovna::Arrow arrow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A child of the panel.
    TAnnouncer *announcer_;
};
