// Helpers for driving real widgets on the offscreen platform.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <functional>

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

// Clicks `action` the way a player does: its title in the menu bar, then
// the item in the menu that opens.
inline void ClickMenuItem(QMenuBar *bar, QMenu *menu, QAction *action)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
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
