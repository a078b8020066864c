#pragma once
// The score list of a game type: the ten best results, a spill row, and statistics over every
// recorded game; stored in the game type's ".pks" file.

#include "engine/EngineTypes.h"

#include <QString>
#include <array>
#include <functional>

namespace plk {

struct TScoreEntry {
    qint32 Points = 0; // never negative; 0 marks an empty row
    QString Player;
    QString Mail;
    TDateTime Date = 0;
    qint32 StonesLeft = 0;
    qint32 Time = 0;
    qint32 BestMove = 0;
};

struct TScoreList {
    qint32 GamesPlayed = 0;
    qint32 SumStones = 0;
    qint32 SumTime = 0;
    qint32 SumStonesLeft = 0;
    qint32 GamesUnfinished = 0;
    // Rows 0..9: the ten best, best first; row 10: the spill row.
    std::array<TScoreEntry, 11> Entries;
};

// What recording a game needs of its host, the game type.
struct TScoreHost {
    int Rows = 0;
    int Columns = 0;
    QString *UserName = nullptr; // at most 30 characters
    QString *UserMail = nullptr; // at most 50 characters
    QString AnonymousName;       // text 605
    QString DamagedMessage;      // text 606
    QString ScoreFile;
    // Asks the player for name and mail (both filled in beforehand); true when confirmed.
    std::function<bool(QString &name, QString &mail)> AskPlayer;
    std::function<TDateTime()> Now;
};

// All statistics 0, every row empty (StonesLeft = Rows x Columns, Date = now). The file is not touched.
void ClearScores(TScoreList &list, int rows, int columns, TDateTime now);
// Records one game and returns the row it took (0..10) or -1. Other copies of the game may have
// recorded games since this list was read, so the result is added, under the score file's lock,
// to the list as the file holds it now, and the file is replaced; list then holds that merged
// list. The player is asked (without the lock held) before the file is looked at.
// Throws EPlkError when the result cannot be stored: the file cannot be written or locked, or it
// exists but cannot be read (it is never replaced then). list holds the result all the same.
// When another program holds the lock for seconds, the result is saved as soon as it lets go
// (while the program runs), and a message says so. A file found damaged is moved aside and
// reported with host.DamagedMessage first, naming the copy's suffix where it differs from the
// ".damaged" the message names. The statistics stop at the top of their range.
int AddScore(TScoreList &list, const TScoreHost &host, qint32 points, qint32 stonesLeft, qint32 time,
             qint32 bestMove, bool finished);
// The row (0..10) a result of points would take in list as it stands, or -1 for none: what
// AddScore decides on before it asks the player.
int ScoreRow(const TScoreList &list, qint32 points);

enum class TScoreFileRead {
    Ok,
    Missing,
    Damaged, // the content is no score list: it may be moved aside
    Unreadable, // no regular file, or it cannot be opened or read: it is left alone
};
// A score file is a few KB (49 bytes + 11 rows of at most 544); anything near this size is not one.
constexpr qint64 MaxScoreFileSize = 4 * 1024 * 1024;
// The same reading over bytes already in memory (the file reader and the fuzzer share it).
TScoreFileRead ReadScoreData(const QByteArray &data, TScoreList &list);
// The bytes WriteScoreFile stores: always the current format.
QByteArray ScoreFileData(const TScoreList &list);
// Reads the current or the older format into list; values the file does not reach stay as they
// were, a number it ends inside takes the bytes there. Damaged: larger than MaxScoreFileSize, or
// a text length outside 0..256. error, when given, says why the file could not be read.
TScoreFileRead ReadScoreFile(const QString &fileName, TScoreList &list, QString *error = nullptr);
// The list at game type construction: read from the score file when it exists, else cleared.
// A damaged file is reported with damagedMessage (through ShowErrorMessage) and moved aside
// under a name of its own (see MoveScoreFileAside); values read before the damage stay, the rest
// stays empty. A file that cannot be read is reported and left where it is; the list is cleared.
void LoadScoreList(const TScoreHost &host, const QString &damagedMessage, TScoreList &list);
// Moves a damaged score file out of the way without replacing any earlier copy: to its name +
// ".damaged", or, when that is taken, ".damaged-2", ".damaged-3" and so on. The name it got, or
// empty when it could not be moved (it then stays where it is).
QString MoveScoreFileAside(const QString &fileName);
// Replaces the file atomically with the list in the current format. A symbolic link in its place
// that leads out of the file's folder is replaced by the file, never written through. False when
// it cannot be written; error then says why.
bool WriteScoreFile(const QString &fileName, const TScoreList &list, QString *error = nullptr);

} // namespace plk
