// The toolkit's floor for the start-up benchmark: the least a Qt Widgets main
// window with a menu bar of two menus and a status bar costs to appear, with
// the game's client area (320×339, the status bar's 23 included), so that
// both draw into a buffer of one size. The game's start-up time and memory
// are read against it, so the figures say what the game itself adds on
// whatever machine runs the benchmark.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addMenu(QStringLiteral("Hra"));
    window.menuBar()->addMenu(QStringLiteral("Nápověda"));
    window.statusBar();
    auto *client = new QWidget;
    client->setFixedSize(320, 339 - 23);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
