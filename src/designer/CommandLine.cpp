#include "designer/CommandLine.h"

namespace plk {

int RunDesignerCommandLine(const QStringList &, QTextStream &, QTextStream &)
{
    return -1;
}

} // namespace plk
