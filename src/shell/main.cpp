// Program entry: the main window deals the first game while it is created, then the remote
// control is offered on the session bus and the loop runs until the window closes.

#include "shell/DdeServer.h"
#include "shell/Main.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plinkora! divo razududuro"));
    int result = 0;
    {
        plk::TfrmMain window;
        // Hidden until the player asks for it; it is refreshed whenever a game is recorded.
        window.CreateScoreWindow();
        // Declared after the window, so it leaves the bus before the window goes.
        plk::TDdeServer ddeServer(&window);
        const QString program = QCoreApplication::applicationFilePath();
        QString why;
        if (!ddeServer.Register(QDBusConnection::sessionBus(), plk::TDdeServer::ServiceNameFor(program), &why)) {
            // The game is played just the same, only without remote control.
            std::fprintf(stderr, "%s: no remote control: %s\n", qPrintable(QFileInfo(program).fileName()), qPrintable(why));
            std::fflush(stderr);
        }
        result = app.exec();
    }
    return result;
}
