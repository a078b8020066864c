#pragma once
// Which games of a score list were played with a hint. The score file keeps its layout, which
// other copies of the game read: the marks live in a small file of their own beside it
// ("<score file>.hints"), one line per marked game: its date-time value and its points.

#include "gametype/ScoreList.h"

#include <QString>
#include <vector>

namespace plk {

struct THintMark {
    TDateTime Date = 0;
    qint32 Points = 0;
};

QString HintMarksFile(const QString &scoreFile);
// The marks beside the score file; none when the file is missing or damaged (lines that do not
// read as a mark are passed over; a file beyond 64 KB is not read).
std::vector<THintMark> ReadHintMarks(const QString &scoreFile);
// Marks the game of this row; the file is replaced atomically and keeps the latest 100 marks.
// False when it could not be written.
bool AddHintMark(const QString &scoreFile, const TScoreEntry &entry);
bool HasHintMark(const std::vector<THintMark> &marks, const TScoreEntry &entry);

} // namespace plk
