// Helpers for driving real widgets on the offscreen platform.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <functional>
#include <vector>

namespace kostickovna::testing {

// Calls `handle` with the next modal widget as soon as one is open; meant to
// be armed before the call that blocks in a modal loop.
inline void WhenModalShown(std::function<void(QWidget *)> handle)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handle] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        handle(modal);
    });
    timer->start();
}

// Lets every running timer under `root` expire now, as if its time had
// passed, and runs what they trigger; nothing waits on the clock. Anything
// the window drops after a delay (a status message with a time-out) is gone
// afterwards.
inline void ExpireTimersNow(QObject *root)
{
    for (int round = 0; round < 3; ++round) {
        for (QTimer *timer : root->findChildren<QTimer *>())
            if (timer->isActive())
                timer->start(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

// Closes every message box that opens while it lives, noting its text and
// the window it belongs to.
class MessageBoxCloser {
public:
    struct Seen {
        QString text;
        QWidget *parent;
    };
    MessageBoxCloser()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.push_back({box->text(), box->parentWidget()});
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }
    std::vector<Seen> seen;

private:
    QTimer timer_;
};

// Clicks `action` the way a player does: its title in the menu bar, then
// the pointer glides onto the item in the menu that opens, and clicks it.
// The glide matters: Qt 6.8's menus take a press only once the pointer
// has moved since it opened (more than six motions, or farther than the drag
// distance from where the pointer last was), so a click that jumps straight
// onto the item just closes the menu.
inline void ClickMenuItem(QMenuBar *bar, QMenu *menu, QAction *action)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    const QRect item = menu->actionGeometry(action);
    const QPoint from(item.left() + 1, item.center().y());
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(menu, from + (item.center() - from) * step / kSteps);
    QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
}

// Fails a test that leaves a window behind; tests own what they open. The
// check runs in the destructor, after the derived fixture's members are gone.
class WidgetTest : public ::testing::Test {
protected:
    ~WidgetTest() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList left = QApplication::topLevelWidgets();
        for (QWidget *widget : left)
            ADD_FAILURE() << "left behind: " << widget->metaObject()->className() << " "
                          << widget->objectName().toStdString();
    }
};

}  // namespace kostickovna::testing
