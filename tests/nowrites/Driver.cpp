// Preloaded into the real game for the no-writes check: once the game's
// window is up it chooses "Nová" and then "Konec", as a player would, so one
// run covers a start, a new game and a close. It links nothing of the game.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

QAction *FindAction(const char *name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *action = window->findChild<QAction *>(QString::fromLatin1(name)))
            return action;
    return nullptr;
}

void Drive()
{
    QTimer::singleShot(200, [] {
        QAction *newGame = FindAction("HMenu_NovaHra");
        QAction *quit = FindAction("HMenu_Konec");
        if (!newGame || !quit) {
            qCritical("no-writes driver: the game's menu was not found");
            QCoreApplication::exit(97);
            return;
        }
        newGame->trigger();
        quit->trigger();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Drive)
