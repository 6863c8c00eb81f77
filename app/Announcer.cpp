// Screen-reader announcements: the toolkit's own where it has them, else
// two stand-ins that take turns.
#include "Announcer.h"

#include "AccessibleFactory.h"
#include "Announcement.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Without the toolkit's own announcements (Announcement::ByToolkit()) there
// is no way to have a screen reader speak a message unasked: a
// change to the focused object's name or description reaches Orca as an
// object reference it cannot speak, a second focus event for the focused
// object is ignored, and QAccessible::Alert is dropped. What is spoken is a
// focus change to an object whose name is the message. So the owner lists
// two childless stand-ins, invisible to the keyboard, and each announcement
// renames one and reports the focus on it; they take turns, so even the same
// message twice in a row (a move taken back) is a change of focus. The real
// keyboard focus stays on the owner throughout. Where the toolkit carries
// announcements itself the stand-ins are not made.
class StandInAccessible : public QAccessibleInterface {
public:
    StandInAccessible(TAnnouncer *announcer, QWidget *owner, int index)
        : announcer_(announcer), owner_(owner), index_(index)
    {}

    bool isValid() const override { return !owner_.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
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
    // No place on screen, so a screen reader's review of the window, which
    // reads what is shown line by line by position, never reads a message as
    // a line of the owner; the focus change is spoken all the same.
    QRect rect() const override { return QRect(); }
    // A filler, whose role a screen reader does not speak after the message.
    QAccessible::Role role() const override { return QAccessible::Whitespace; }
    // Shown only while it holds the message just told, so a screen reader
    // reading the owner or the window never reads old messages.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.focused = owner_ && announcer_->Speaking() == index_;
        s.invisible = !s.focused;
        return s;
    }

private:
    // The announcer deletes its stand-ins before it goes.
    TAnnouncer *announcer_;
    QPointer<QWidget> owner_;
    int index_;
    QString name_;
};

// The owner to assistive technology: a named group of its child widgets
// (the board's sixteen tiles), followed by the stand-ins if there are any.
class OwnerAccessible : public QAccessibleWidget {
public:
    OwnerAccessible(QWidget *owner, TAnnouncer *announcer)
        : QAccessibleWidget(owner, QAccessible::Grouping), announcer_(announcer)
    {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + TAnnouncer::StandIns();
    }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index >= widgets && index < widgets + TAnnouncer::StandIns())
            return announcer_->StandIn(index - widgets);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        for (int i = 0; i < TAnnouncer::StandIns(); ++i)
            if (child == announcer_->StandIn(i))
                return widgets + i;
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // A child of the owner, so it lasts as long as this interface is asked.
    TAnnouncer *announcer_;
};

QAccessibleInterface *OwnerAccessibleFactory(const QString &, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    if (TAnnouncer *announcer = TAnnouncer::Of(object))
        return new OwnerAccessible(static_cast<QWidget *>(object), announcer);
    return nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget *owner) : QObject(owner), owner_(owner)
{
    AccessibleFactory::InstallOnce<OwnerAccessibleFactory>();
    owner->installEventFilter(this);
}

TAnnouncer::~TAnnouncer()
{
    for (QAccessible::Id id : standIns_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

TAnnouncer *TAnnouncer::Of(const QObject *owner)
{
    return owner->findChild<TAnnouncer *>(QString(), Qt::FindDirectChildrenOnly);
}

int TAnnouncer::StandIns()
{
    return Announcement::ByToolkit() ? 0 : kStandIns;
}

QAccessibleInterface *TAnnouncer::StandIn(int index)
{
    QAccessible::Id &id = standIns_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new StandInAccessible(this, owner_, index));
    return QAccessible::accessibleInterface(id);
}

void TAnnouncer::Announce(const QString &message)
{
    emit announced(message);
    // Nothing listens unless assistive technology is running, and nothing
    // is told before the owner shows (the start-up shuffle).
    if (!QAccessible::isActive() || !owner_->isVisible())
        return;
    if (Announcement::ByToolkit()) {
        Announcement::Send(owner_, message);
        return;
    }
    current_ = current_ == 0 ? 1 : 0;
    speaking_ = true;
    QAccessibleInterface *standIn = StandIn(current_);
    standIn->setText(QAccessible::Name, message);
    QAccessibleEvent focus(standIn, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void TAnnouncer::SetSummary(const QString &summary)
{
    summary_ = summary;
    // A screen reader reads the description of the object that gets the
    // focus. Orca reads a focused panel's description twice, and speaks
    // each change of it beside the move's own announcement, so where the
    // toolkit announces, the summary is announced on getting the focus.
    if (!Announcement::ByToolkit())
        owner_->setAccessibleDescription(summary);
}

int TAnnouncer::Speaking() const
{
    return speaking_ && owner_->hasFocus() ? current_ : -1;
}

bool TAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    // The owner itself has the focus again, after a dialog or another window.
    if (watched == owner_ && event->type() == QEvent::FocusIn) {
        speaking_ = false;
        // Where the toolkit announces, the summary follows the focus change
        // it tells after this event, unless a box has opened since. Not
        // back from the menu: what was chosen there (About) may open only
        // after this, and the summary would be said over it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (Announcement::ByToolkit() && QAccessible::isActive() && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (owner_->hasFocus() && !QApplication::activeModalWidget())
                        Announcement::Send(owner_, summary_);
                },
                Qt::QueuedConnection);
    }
    return false;
}
