// Program entry: the main window deals the first game while it is created, then the loop runs
// until it closes.

#include "shell/Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plinkora! divo razududuro"));
    int result = 0;
    {
        plk::TfrmMain window;
        result = app.exec();
    }
    return result;
}
