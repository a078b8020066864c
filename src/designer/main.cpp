// The game type designer: batch requests first, then the editor window.

#include "designer/CommandLine.h"
#include "designer/DesignerWindow.h"
#include "designer/Translations.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    {
        // Batch work needs no display: a core application is enough.
        QCoreApplication probe(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int status = plk::RunDesignerCommandLine(args, out, err);
        if (status >= 0)
            return status;
    }
    QApplication app(argc, argv);
    // The window speaks the user's language; batch output above stays English for scripts.
    plk::InstallDesignerTranslations(app);
    return plk::RunDesignerWindow(app, args);
}
