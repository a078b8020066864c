#pragma once
// The names of the values the program keeps in its settings (below kPlinkoraProgRoot; a section
// name is given where a value lies in a key of its own).

#include <QString>

namespace plk {

inline const QString kSavePath = QStringLiteral("Savepath");
inline const QString kUseSmallWindow = QStringLiteral("Kleines Fenster verwenden");
inline const QString kShowTooltips = QStringLiteral("Tooltip zeigen");
// The group a click would take is outlined (key H); off unless the player switched it on.
inline const QString kShowGroup = QStringLiteral("Gruppe zeigen");
inline const QString kNoTiledGameBack = QStringLiteral("No Tiled Game Back");
inline const QString kBackTileIndex = QStringLiteral("Backtile-Index");
inline const QString kPlaySounds = QStringLiteral("Klänge abspielen");
// Hiding the game (Esc) or minimising its window pauses it; off unless the player chose it.
inline const QString kPauseWhenHidden = QStringLiteral("Pause wenn versteckt");
inline const QString kWindowLeft = QStringLiteral("Links");
inline const QString kWindowTop = QStringLiteral("Oben");
inline const QString kSettingsVersion = QStringLiteral("Version");
inline const QString kLanguage = QStringLiteral("Programmsprache");
inline const QString kLastUser = QStringLiteral("Last User");
inline const QString kLastUserMail = QStringLiteral("Last User (Mail)");
// In the section of the picture folder's name.
inline const QString kUserPicturesIndex = QStringLiteral("User-Bilder-Index");
inline const QString kGamesSection = QStringLiteral("Games");
inline const QString kLastGame = QStringLiteral("Letzter Spieltyp");
// Where the game designer finds the game.
inline const QString kDesignerSection = QStringLiteral("Divu Dudivove");
inline const QString kDesignerFindsMe = QStringLiteral("WoDumichfindest");
inline const QString kScoreLeft = QStringLiteral("Score-Left");
inline const QString kScoreTop = QStringLiteral("Score-Top");
inline const QString kBigScoreWindow = QStringLiteral("Grosses Score-Fenster");
// The main window's zoom in percent (100 to 300 in steps of 25); none stored until the player
// chooses one.
inline const QString kZoom = QStringLiteral("Zoom");

} // namespace plk
