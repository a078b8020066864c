#pragma once
// The save folder holds the game types (*.plk), the score lists and the picture folders.

#include <QString>

namespace plk {

// The save folder when the settings name none: the program's folder, or the user's data folder
// when the program's folder cannot be written (an installed game); a data folder made new
// receives the game types found in gamesFolder.
QString DefaultSavePath(const QString &gamesFolder);

// Copies the game types (*.plk) of gamesFolder into folder, keeping any it has.
void SeedSaveFolder(const QString &folder, const QString &gamesFolder);

} // namespace plk
