// Program entry: the main window deals the first game while it is created, then the remote
// control is offered on the session bus and the loop runs until the window closes, Quit is
// pressed or a signal asks the program to end. A game type file named on the command line (a
// file manager's "Open with") is played: by the game already running, or by this one.

#include "shell/DdeServer.h"
#include "shell/GameTypeArgument.h"
#include "shell/Main.h"
#include "shell/QuitSignals.h"
#include "system/SysInfo.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plinkora! divo razududuro"));
    const QString program = QCoreApplication::applicationFilePath();
    // What Qt left of the arguments: one game type file, or none.
    if (argc > 1) {
        plk::TSysComp settings;
        settings.SetProgRoot(plk::kPlinkoraProgRoot);
        if (plk::TakeGameTypeArgument(QString::fromLocal8Bit(argv[1]), settings, QDBusConnection::sessionBus(),
                                      plk::TDdeServer::ServiceNameFor(program)) == plk::TGameTypeArgument::HandedOver)
            return 0;
    }
    int result = 0;
    // From the very start: a signal during the first deal ends the program as well.
    plk::TQuitOnSignals quitOnSignals;
    {
        plk::TfrmMain window;
        // Hidden until the player asks for it; it is refreshed whenever a game is recorded.
        window.CreateScoreWindow();
        // Declared after the window, so it leaves the bus before the window goes.
        plk::TDdeServer ddeServer(&window);
        QString why;
        if (!ddeServer.Register(QDBusConnection::sessionBus(), plk::TDdeServer::ServiceNameFor(program), &why)) {
            // The game is played just the same, only without remote control.
            std::fprintf(stderr, "%s: no remote control: %s\n", qPrintable(QFileInfo(program).fileName()), qPrintable(why));
            std::fflush(stderr);
        }
        // A signal that came while the window was being made has already ended its loops.
        if (!quitOnSignals.Requested())
            result = app.exec();
    }
    return result;
}
