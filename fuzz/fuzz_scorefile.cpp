// Arbitrary bytes into the score file reader. Beyond not crashing, hanging or reading past the
// input: no text holds more than 256 characters, whatever reads without damage is stored and read
// again unchanged, and recording a game into whatever was read ranks it as the list says.

#include "gametype/FileElements.h"
#include "gametype/ScoreList.h"
#include "platform/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool SameEntry(const plk::TScoreEntry &a, const plk::TScoreEntry &b)
{
    return a.Points == b.Points && a.Player == b.Player && a.Mail == b.Mail &&
           std::memcmp(&a.Date, &b.Date, sizeof a.Date) == 0 && a.StonesLeft == b.StonesLeft && a.Time == b.Time &&
           a.BestMove == b.BestMove;
}

bool SameList(const plk::TScoreList &a, const plk::TScoreList &b)
{
    if (a.GamesPlayed != b.GamesPlayed || a.SumStones != b.SumStones || a.SumTime != b.SumTime ||
        a.SumStonesLeft != b.SumStonesLeft || a.GamesUnfinished != b.GamesUnfinished)
        return false;
    for (size_t i = 0; i < a.Entries.size(); ++i)
        if (!SameEntry(a.Entries[i], b.Entries[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    plk::TScoreList list;
    const plk::TScoreFileRead result = plk::ReadScoreData(bytes, list);
    for (const plk::TScoreEntry &e : list.Entries)
        if (e.Player.size() > plk::MaxFileString || e.Mail.size() > plk::MaxFileString)
            abort();
    if (result != plk::TScoreFileRead::Ok)
        return 0;

    plk::TScoreList again;
    if (plk::ReadScoreData(plk::ScoreFileData(list), again) != plk::TScoreFileRead::Ok || !SameList(again, list))
        abort();

    // The last four bytes are the points of a game recorded into the list. The file goes to a
    // folder that does not exist, so the write fails without touching the disk.
    qint32 points = 0;
    if (size >= 4)
        std::memcpy(&points, data + size - 4, 4);
    plk::TScoreList before = list;
    before.Entries[10] = plk::TScoreEntry();
    QString name;
    QString mail;
    int asked = 0;
    plk::TScoreHost context;
    context.Rows = list.SumStones;
    context.Columns = list.SumTime;
    context.UserName = &name;
    context.UserMail = &mail;
    context.AnonymousName = QStringLiteral("[Anonymous]");
    context.ScoreFile = QStringLiteral("/nonexistent-plinkora-folder/game.pks");
    context.AskPlayer = [&asked](QString &, QString &) {
        ++asked;
        return true;
    };
    bool thrown = false;
    try {
        plk::AddScore(list, context, points, 1, 2, 3, true);
    } catch (const plk::EPlkError &) {
        thrown = true;
    }
    if (!thrown)
        abort();
    const qint32 taken = qMax(points, 0);
    int row = -1;
    for (int i = 0; i < 11; ++i)
        if (before.Entries[i].Points < taken) {
            row = i;
            break;
        }
    if (asked != (row >= 0 ? 1 : 0))
        abort();
    if (row >= 0 && (list.Entries[row].Points != taken || list.Entries[row].Player != QStringLiteral("[Anonymous]")))
        abort();
    for (int i = 0; i < row; ++i)
        if (!SameEntry(list.Entries[i], before.Entries[i]))
            abort();
    for (int i = qMax(row, 0) + 1; row >= 0 && i < 11; ++i)
        if (!SameEntry(list.Entries[i], before.Entries[i - 1]))
            abort();
    return 0;
}
