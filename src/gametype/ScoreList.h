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

// What recording a game needs from its game type.
struct TScoreContext {
    int Rows = 0;
    int Columns = 0;
    QString *UserName = nullptr; // at most 30 characters
    QString *UserMail = nullptr; // at most 50 characters
    QString AnonymousName;       // text 605
    QString ScoreFile;
    // Asks the player for name and mail (both filled in beforehand); true when confirmed.
    std::function<bool(QString &name, QString &mail)> AskPlayer;
    std::function<TDateTime()> Now;
};

// All statistics 0, every row empty (StonesLeft = Rows x Columns, Date = now). The file is not touched.
void ClearScores(TScoreList &list, int rows, int columns, TDateTime now);
// Records one game and rewrites the score file; returns the row taken (0..10) or -1.
// Throws EPlkError when the file cannot be written (the list already holds the result).
int AddScore(TScoreList &list, const TScoreContext &context, qint32 points, qint32 stonesLeft, qint32 time,
             qint32 bestMove, bool finished);

enum class TScoreFileRead { Ok, Damaged };
// A score file is a few KB (49 bytes + 11 rows of at most 544); anything near this size is not one.
constexpr qint64 MaxScoreFileSize = 4 * 1024 * 1024;
// The same reading over bytes already in memory (the file reader and the fuzzer share it).
TScoreFileRead ReadScoreData(const QByteArray &data, TScoreList &list);
// The bytes WriteScoreFile stores: always the current format.
QByteArray ScoreFileData(const TScoreList &list);
// Reads the current or the older format into list; values the file does not reach stay as they
// were, a number it ends inside takes the bytes there. Damaged: the file could not be opened, is
// no plain file, is larger than MaxScoreFileSize, or holds a text length outside 0..256.
TScoreFileRead ReadScoreFile(const QString &fileName, TScoreList &list);
// The list at game type construction: read from the score file when it exists, else cleared.
// A damaged file is reported with text 606 (through ShowErrorMessage, text given by the caller)
// and moved aside to its name + ".damaged", replacing an older one; values read before the
// damage stay, the rest stays empty.
void LoadScoreList(const TScoreContext &context, const QString &damagedMessage, TScoreList &list);
// Replaces the file atomically with the list in the current format. False when it cannot be
// written; error then says why.
bool WriteScoreFile(const QString &fileName, const TScoreList &list, QString *error = nullptr);

} // namespace plk
