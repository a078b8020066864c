#pragma once
// The designer's batch side: --check, --unpack and --pack work without a display, so game types
// can be checked and built by scripts and by the build itself.

#include <QStringList>
#include <QTextStream>

namespace plk {

// Runs a command-line request. Returns the exit status, or -1 when the arguments ask for no batch
// work (the window then opens). Problems go to err, one line each.
int RunDesignerCommandLine(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace plk
