#pragma once
// What is wrong with a game type document before it is saved. An error is what would make the
// game turn the file into its built-in game (or lose part of it on the way); a warning is what
// the game takes but a player would not want (missing pictures, a text cut short).

#include "gametype/GameTypeFile.h"

#include <QList>
#include <QString>

namespace plk {

struct TGameTypeProblem {
    enum TLevel { Error, Warning } Level;
    qint32 Field; // the TPlkTag of the record to fix
    QString Message;
};

QList<TGameTypeProblem> CheckGameType(const TGameTypeFile &doc);

// True when any problem is an error.
bool HasErrors(const QList<TGameTypeProblem> &problems);

} // namespace plk
