// The designer's command line on its own, for builds without its windows (the core tests'
// build packs the shipped game types with it).

#include "designer/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = plk::RunDesignerCommandLine(args, out, err);
    if (status >= 0)
        return status;
    err << "plinkora-designer-batch: only --check, --unpack and --pack are known here\n";
    return 2;
}
