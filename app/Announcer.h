// Has a screen reader speak messages unasked, on behalf of one widget: the
// board panel tells each move and new game through it, and what it says of
// itself when it gets the focus.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <array>

class QWidget;

class TAnnouncer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kStandIns = 2;

    // Speaks for `owner`, whose child it becomes; create it before anything
    // about `owner` changes. To assistive technology `owner` is then a group
    // of its child widgets followed by the announcer's stand-ins.
    explicit TAnnouncer(QWidget *owner);
    ~TAnnouncer() override;

    // The announcer speaking for `owner`, or null.
    static TAnnouncer *Of(const QObject *owner);

    // Has a screen reader speak `message` at once.
    void Announce(const QString &message);
    // What a screen reader hears of the owner when it gets the focus.
    void SetSummary(const QString &summary);
    const QString &Summary() const { return summary_; }

    // The stand-ins that take turns carrying announcements where the toolkit
    // cannot (none where it announces); created on first use, owned by the
    // accessibility registry until the announcer goes.
    static int StandIns();
    QAccessibleInterface *StandIn(int index);
    // The stand-in that holds the focus for a screen reader, or -1 while the
    // owner has it itself.
    int Speaking() const;

signals:
    // Every message Announce is given, whether or not a screen reader
    // listens; the game's tests hear through it what one would be told.
    // The summary said on getting the focus is not one of them.
    void announced(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *owner_;
    QString summary_;
    std::array<QAccessible::Id, kStandIns> standIns_{};
    // The stand-in that spoke last, or -1 before the first announcement.
    int current_ = -1;
    bool speaking_ = false;
};
