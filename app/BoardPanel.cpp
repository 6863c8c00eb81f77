// Board panel: arrow keys, the focus and spoken moves.
#include "BoardPanel.h"

#include "Announcer.h"

#include <QKeyEvent>

TBoardPanel::TBoardPanel(QWidget *parent) : QWidget(parent), announcer_(new TAnnouncer(this))
{
    setAccessibleName(QStringLiteral("Hrací plocha"));
    // The window's only stop for Tab, so it has the focus whenever the
    // window is active; it draws no focus frame, so the mouse game looks as
    // it always has.
    setFocusPolicy(Qt::StrongFocus);
}

void TBoardPanel::SetSummary(const QString &summary)
{
    announcer_->SetSummary(summary);
}

void TBoardPanel::Announce(const QString &message)
{
    announcer_->Announce(message);
}

void TBoardPanel::keyPressEvent(QKeyEvent *event)
{
    // Bare arrows only (the number pad's too); anything else goes on to
    // the window.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left: emit arrowPressed(kostickovna::Arrow::Left); return;
        case Qt::Key_Right: emit arrowPressed(kostickovna::Arrow::Right); return;
        case Qt::Key_Up: emit arrowPressed(kostickovna::Arrow::Up); return;
        case Qt::Key_Down: emit arrowPressed(kostickovna::Arrow::Down); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

bool TBoardPanel::focusNextPrevChild(bool next)
{
    // The board is the window's only stop for Tab, so Tab leaves the focus
    // where it is; say the board again, as a move to it would.
    const bool moved = QWidget::focusNextPrevChild(next);
    if (hasFocus())
        Announce(QStringLiteral("Hrací plocha. %1").arg(announcer_->Summary()));
    return moved;
}
