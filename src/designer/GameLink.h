#pragma once
// "Try it in the game": the designer puts the game type being edited into the game's save folder
// and has the game play it, the running game through its remote control (OPENGAME on the session
// bus), or a game it starts when none runs.
//
// The game is found through the path its first start leaves in its settings ("Divu Dudivove",
// "WoDumichfindest"), else beside the designer, else on the PATH; its save folder through its
// own settings, read the way the game reads them. Both are the user's files, but read as any
// input: a value that names no program or no folder gives the next choice or a clear error.

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

namespace plk {

class TSysComp;

// Where the game is and where it keeps its game types.
struct TGameLocation {
    QString Program; // the game's program file, absolute
    QString SaveFolder; // ends in "/"
};

// The game's program file: "" with the reason in error when none can be found.
QString FindGameProgram(const TSysComp &settings, QString *error = nullptr);
// The game and its save folder; false with the reason in error when either cannot be found.
bool FindGame(TGameLocation &where, QString *error = nullptr);
bool FindGame(const TSysComp &settings, TGameLocation &where, QString *error = nullptr);

// Whether the game can open a game type of this name from its save folder and list it in its
// game menu: a plain file name (the game's own check), not "default" (the built-in game), no full
// stop (the menu lists a file up to its first one), short enough for a file name. "" when it
// can; otherwise the reason, for a message.
QString GameNameProblem(const QString &gameName);

// The file a game type of that name has in the save folder (whether or not it exists yet).
QString GameTypeFileIn(const TGameLocation &where, const QString &gameName);

enum class TTryOutcome {
    Failed, // nothing was written, or the file was written but the game could not be reached
    OpenedInRunningGame, // the running game was asked to open it
    StartedGame, // no game ran: one was started, and it opens the game type
};

// Writes plkBytes (a whole game type file, as the document would be saved) atomically as
// <gameName>.plk into the game's save folder, replacing a file of that name, then makes the game
// play it. gameName is the name the game lists it under (the document's file name without
// ".plk" suits). The caller asks before it replaces a file it did not write (GameTypeFileIn
// tells which). False with the reason in error, for a message; a failed write leaves the previous
// file as it was. outcome, when given, tells what happened.
bool TryInGame(const QByteArray &plkBytes, const QString &gameName, QString *error = nullptr,
               TTryOutcome *outcome = nullptr);

// The same with the game and the bus given (tests, and callers that found the game already).
// A game is started with no arguments, in its own folder, never through a shell; it opens the
// game type because the game's settings now name it as the last game played.
bool TryInGame(const TGameLocation &where, TSysComp &settings, const QDBusConnection &bus, const QByteArray &plkBytes,
               const QString &gameName, QString *error = nullptr, TTryOutcome *outcome = nullptr);

} // namespace plk
