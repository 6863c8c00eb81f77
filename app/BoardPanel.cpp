// Board panel: arrow keys and spoken moves.
#include "BoardPanel.h"

#include "AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

// Qt 6.4 gives no way to have a screen reader speak a message unasked: a
// change to the focused object's name or description reaches Orca as an
// object reference it cannot speak, a second focus event for the focused
// object is ignored, and QAccessible::Alert is dropped. What is spoken is a
// focus change to an object whose name is the message. So the board owns
// two childless stand-ins, invisible to the keyboard, and each announcement
// renames one and reports the focus on it; they take turns, so even the same
// message twice in a row (a move taken back) is a change of focus. The real
// keyboard focus stays on the board throughout.
class AnnouncerAccessible : public QAccessibleInterface {
public:
    AnnouncerAccessible(TBoardPanel *board, int index) : board_(board), index_(index) {}

    bool isValid() const override { return !board_.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return board_ ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? name_ : QString();
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Name)
            name_ = text;
    }
    QRect rect() const override
    {
        return board_ ? QRect(board_->mapToGlobal(QPoint(0, 0)), board_->size()) : QRect();
    }
    // A filler, whose role a screen reader does not speak after the message.
    QAccessible::Role role() const override { return QAccessible::Whitespace; }
    // Shown only while it holds the message just told, so a screen reader
    // reading the board or the window never reads old messages.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.focused = board_ && board_->SpeakingAnnouncer() == index_;
        s.invisible = !s.focused;
        return s;
    }

private:
    QPointer<TBoardPanel> board_;
    int index_;
    QString name_;
};

// The board to assistive technology: a named group of the sixteen tiles,
// followed by the two stand-ins.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(TBoardPanel *board) : QAccessibleWidget(board, QAccessible::Grouping)
    {}

    int childCount() const override { return QAccessibleWidget::childCount() + 2; }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index >= widgets && index < widgets + 2)
            return Board()->Announcer(index - widgets);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        for (int i = 0; i < 2; ++i)
            if (child == Board()->Announcer(i))
                return widgets + i;
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    TBoardPanel *Board() const { return static_cast<TBoardPanel *>(widget()); }
};

QAccessibleInterface *BoardAccessibleFactory(const QString &, QObject *object)
{
    if (auto *board = qobject_cast<TBoardPanel *>(object))
        return new BoardAccessible(board);
    return nullptr;
}

}  // namespace

TBoardPanel::TBoardPanel(QWidget *parent) : QWidget(parent)
{
    AccessibleFactory::InstallOnce<BoardAccessibleFactory>();
    setAccessibleName(QStringLiteral("Hrací plocha"));
    // The window's only stop for Tab, so it has the focus whenever the
    // window is active; it draws no focus frame, so the mouse game looks as
    // it always has.
    setFocusPolicy(Qt::StrongFocus);
}

TBoardPanel::~TBoardPanel()
{
    for (QAccessible::Id id : announcers_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *TBoardPanel::Announcer(int index)
{
    QAccessible::Id &id = announcers_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new AnnouncerAccessible(this, index));
    return QAccessible::accessibleInterface(id);
}

void TBoardPanel::SetSummary(const QString &summary)
{
    setAccessibleDescription(summary);
}

void TBoardPanel::Announce(const QString &message)
{
    // Nothing listens unless assistive technology is running, and nothing
    // is told before the window shows (the start-up shuffle).
    if (!QAccessible::isActive() || !isVisible())
        return;
    current_ = current_ == 0 ? 1 : 0;
    speaking_ = true;
    QAccessibleInterface *announcer = Announcer(current_);
    announcer->setText(QAccessible::Name, message);
    QAccessibleEvent focus(announcer, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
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

int TBoardPanel::SpeakingAnnouncer() const
{
    return speaking_ && hasFocus() ? current_ : -1;
}

void TBoardPanel::focusInEvent(QFocusEvent *event)
{
    // The board itself has the focus again, after a dialog or another window.
    speaking_ = false;
    QWidget::focusInEvent(event);
}

bool TBoardPanel::focusNextPrevChild(bool next)
{
    // The board is the window's only stop for Tab, so Tab leaves the focus
    // where it is; say the board again, as a move to it would.
    const bool moved = QWidget::focusNextPrevChild(next);
    if (hasFocus())
        Announce(QStringLiteral("Hrací plocha. %1").arg(accessibleDescription()));
    return moved;
}
