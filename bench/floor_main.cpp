// The toolkit's floor for the start-up benchmark: the least a Qt Widgets main
// window with a menu bar of two menus and a status bar costs to appear. The
// game's start-up time and memory are read against it, so the figures say
// what the game itself adds on whatever machine runs the benchmark.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addMenu(QStringLiteral("Hra"));
    window.menuBar()->addMenu(QStringLiteral("Nápověda"));
    window.statusBar();
    window.show();
    return app.exec();
}
