#pragma once
// The save folder holds the game types (*.plk), the score lists and the picture folders.

#include <QString>
#include <QStringList>

namespace plk {

// The save folder when the settings name none: the program's folder, or the user's data folder
// when the program's folder cannot be written (an installed game); a data folder made new
// receives the game types found in gamesFolder.
QString DefaultSavePath(const QString &gamesFolder);

// The names of the game types in folder, without ".plk", in no particular order.
QStringList GameTypeNames(const QString &folder);

// Copies the game types (*.plk) of gamesFolder into folder, keeping any it has.
void SeedSaveFolder(const QString &folder, const QString &gamesFolder);

} // namespace plk
