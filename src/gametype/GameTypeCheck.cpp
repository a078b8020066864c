#include "gametype/GameTypeCheck.h"

namespace plk {

QList<TGameTypeProblem> CheckGameType(const TGameTypeFile &)
{
    return {};
}

bool HasErrors(const QList<TGameTypeProblem> &problems)
{
    for (const TGameTypeProblem &p : problems)
        if (p.Level == TGameTypeProblem::Error)
            return true;
    return false;
}

} // namespace plk
