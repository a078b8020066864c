#pragma once
// The save folder holds the game types (*.plk), the score lists and the picture folders.

#include <QString>
#include <QStringList>

namespace plk {

class TSysComp;

// The save folder when the settings name none: the program's folder (in the build tree, or a
// copy of the program on its own), or the user's data folder for an installed program (one whose
// shipped game types lie in <prefix>/share/plinkora/games, gamesFolder) or one whose folder cannot
// be written. A data folder without game types receives those found in gamesFolder.
QString DefaultSavePath(const QString &gamesFolder);
// The same for the game whose program lies in programFolder (the designer asks it for the game).
QString DefaultSavePath(const QString &programFolder, const QString &gamesFolder);

// Whether gamesFolder, the shipped game types' folder as the program finds it from its own
// folder, is that of an installed program: <prefix>/share/plinkora/games.
bool IsInstalledProgram(const QString &gamesFolder);

// The names of the game types in folder, without ".plk", in no particular order.
QStringList GameTypeNames(const QString &folder);

// The save folder the settings name ("Savepath"), or DefaultSavePath(gamesFolder) when they
// name none, or an empty or relative one (that would make / or the working folder the save
// folder); it ends in a separator.
QString StoredSavePath(const TSysComp &sysComp, const QString &gamesFolder);
QString StoredSavePath(const TSysComp &sysComp, const QString &programFolder, const QString &gamesFolder);

// A game name that stays a plain file name inside the save folder: no "/", "\", ".." nor control
// characters. Every name that becomes a game type's or score list's file name passes here,
// whatever its source: the settings, the remote control, the game menu, the designer.
bool IsSafeGameName(const QString &name);

// Copies the game types (*.plk) of gamesFolder into folder, keeping any it has.
void SeedSaveFolder(const QString &folder, const QString &gamesFolder);

} // namespace plk
