#pragma once
// The save folder holds the game types (*.plk), the score lists and the picture folders.

#include <QString>
#include <QStringList>

namespace plk {

class TSysComp;

// The save folder when the settings name none: the program's folder, or the user's data folder
// when the program's folder cannot be written (an installed game); a data folder made new
// receives the game types found in gamesFolder.
QString DefaultSavePath(const QString &gamesFolder);

// Whether a game type name, from wherever it came (the settings, the remote control, the game
// menu), stays inside the save folder: it becomes part of the game type's and the score list's
// file names.
bool IsSafeGameTypeName(const QString &name);

// The names of the game types in folder, without ".plk", in no particular order.
QStringList GameTypeNames(const QString &folder);

// The save folder the settings name ("Savepath"), or DefaultSavePath(gamesFolder) when they
// name none, or an empty or relative one (that would make / or the working folder the save
// folder); it ends in a separator.
QString StoredSavePath(const TSysComp &sysComp, const QString &gamesFolder);

// Copies the game types (*.plk) of gamesFolder into folder, keeping any it has.
void SeedSaveFolder(const QString &folder, const QString &gamesFolder);

} // namespace plk
