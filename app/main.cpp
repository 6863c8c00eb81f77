// Starts the game: one main window, then the event loop until it closes.
#include "Hlavni_f.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    THlavni Hlavni;
    Hlavni.show();
    return app.exec();
}
