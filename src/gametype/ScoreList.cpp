#include "gametype/ScoreList.h"

#include "gametype/FileElements.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/Errors.h"
#include "platform/FileLock.h"
#include "platform/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace plk {

namespace {

const QByteArray ScoreMagic = QByteArrayLiteral("PlinkoraNG-Score.Version1");
constexpr int MaxUserName = 30;
constexpr int MaxUserMail = 50;

// The statistics come from hostile files too; they wrap around instead of overflowing.
qint32 WrapAdd(qint32 a, qint64 b)
{
    return qint32(quint32(a) + quint32(quint64(b)));
}

TScoreEntry EmptyEntry(int rows, int columns, TDateTime now)
{
    TScoreEntry e;
    e.Date = now;
    e.StonesLeft = WrapAdd(0, qint64(rows) * columns);
    return e;
}

TDateTime Now(const TScoreContext &context)
{
    return context.Now ? context.Now() : TDateTime(0);
}

// A number the file ends inside takes the low bytes that are there and keeps its own high
// bytes, the way the game has always read cut-off files; one with no bytes left stays.
template <typename T>
void TakeBits(TByteReader &in, T &value)
{
    const qint64 present = qMin<qint64>(sizeof(T), in.Remaining());
    if (present <= 0)
        return;
    uchar bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    for (qint64 i = 0; i < present; ++i)
        in.ReadByte(bytes[i]);
    value = qFromLittleEndian<T>(bytes);
}

void Take(TByteReader &in, qint32 &value)
{
    TakeBits(in, value);
}

void Take(TByteReader &in, TDateTime &value)
{
    static_assert(sizeof(TDateTime) == sizeof(quint64));
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    TakeBits(in, bits);
    std::memcpy(&value, &bits, sizeof bits);
}

void AppendDouble(QByteArray &out, TDateTime value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    out.append(b, 8);
}

bool IsCurrentFormat(const QByteArray &data)
{
    TByteReader in(data);
    qint32 count;
    QByteArray magic;
    return in.ReadInt32(count) && count == ScoreMagic.size() && in.ReadBytes(count, magic) &&
           magic == ScoreMagic;
}

// The row a result of points takes once row 10 is emptied, or -1. Equal points go below the
// earlier result: the first to reach a score keeps the place.
int FindRow(const TScoreList &list, qint32 points)
{
    for (int i = 0; i < int(list.Entries.size()); ++i)
        if ((i == 10 ? 0 : list.Entries[i].Points) < points)
            return i;
    return -1;
}

QString UnreadableMessage(const QString &fileName, const QString &why)
{
    return QStringLiteral("Could not read the score file \"%1\" (%2). It is left as it is, and results of this game are "
                          "not saved until it can be read.")
        .arg(QDir::toNativeSeparators(fileName), why);
}

EPlkError NotSaved(const QString &fileName, const QString &why)
{
    return EPlkError(QStringLiteral("Cannot create file \"%1\". The score list could not be saved: %2")
                         .arg(QDir::toNativeSeparators(fileName), why));
}

// The list as the score file holds it, for a game type being set up or a result being added:
// Ok, a list cleared for a missing file, or the values read before damage (the file is then
// moved aside and the message noted in *damaged). Unreadable leaves list cleared and says why.
TScoreFileRead LoadFromFile(const TScoreContext &context, TScoreList &list, bool *damaged, QString *why)
{
    list = TScoreList();
    const TScoreFileRead read = ReadScoreFile(context.ScoreFile, list, why);
    switch (read) {
    case TScoreFileRead::Ok:
        break;
    case TScoreFileRead::Damaged:
        // A file we cannot understand would greet the player with the same message at every
        // game, so it goes out of the way; kept rather than deleted, for whoever wants it back.
        MoveScoreFileAside(context.ScoreFile);
        *damaged = true;
        break;
    case TScoreFileRead::Missing:
    case TScoreFileRead::Unreadable:
        ClearScores(list, context.Rows, context.Columns, Now(context));
        break;
    }
    return read;
}

} // namespace

void ClearScores(TScoreList &list, int rows, int columns, TDateTime now)
{
    list.GamesPlayed = 0;
    list.SumStones = 0;
    list.SumTime = 0;
    list.SumStonesLeft = 0;
    list.GamesUnfinished = 0;
    for (TScoreEntry &e : list.Entries)
        e = EmptyEntry(rows, columns, now);
}

int AddScore(TScoreList &list, const TScoreContext &context, qint32 points, qint32 stonesLeft, qint32 time,
             qint32 bestMove, bool finished)
{
    if (points < 0)
        points = 0;

    // The player is asked first, so that no lock is held while the player thinks; whether the
    // result earns a row is decided on the list as this copy knows it.
    QString spareName;
    QString spareMail;
    QString &userName = context.UserName ? *context.UserName : spareName;
    QString &userMail = context.UserMail ? *context.UserMail : spareMail;
    if (FindRow(list, points) >= 0) {
        if (userName.isEmpty())
            userName = context.AnonymousName;
        QString name = userName;
        QString mail = userMail;
        if (context.AskPlayer && context.AskPlayer(name, mail)) {
            userName = name.left(MaxUserName);
            userMail = mail.left(MaxUserMail);
        }
        if (userName.isEmpty())
            userName = context.AnonymousName;
    }

    // Other copies of the game may have recorded games meanwhile: add to what the file holds now.
    std::optional<TFileLock> lock;
    // The save folder itself is locked, so that no lock file is left beside the score files.
    lock.emplace(QFileInfo(context.ScoreFile).absolutePath(), TFileLock::Folder);
    QString failure;
    bool damaged = false;
    if (lock->IsLocked()) {
        // Without a file, or with a damaged one, the list read at the start is the best there is.
        TScoreList current;
        QString why;
        const TScoreFileRead read = LoadFromFile(context, current, &damaged, &why);
        if (read == TScoreFileRead::Ok)
            list = current;
        else if (read == TScoreFileRead::Unreadable)
            failure = QStringLiteral("the file there cannot be read (%1)").arg(why);
    } else {
        failure = lock->Error();
    }

    list.Entries[10] = EmptyEntry(context.Rows, context.Columns, Now(context));
    list.GamesPlayed = WrapAdd(list.GamesPlayed, 1);
    list.SumStones = WrapAdd(list.SumStones, qint64(context.Rows) * context.Columns);
    list.SumStonesLeft = WrapAdd(list.SumStonesLeft, stonesLeft);
    if (!finished)
        list.GamesUnfinished = WrapAdd(list.GamesUnfinished, 1);
    list.SumTime = WrapAdd(list.SumTime, time);

    const int row = FindRow(list, points);
    if (row >= 0) {
        for (int i = 9; i >= row; --i)
            list.Entries[i + 1] = list.Entries[i];
        TScoreEntry &e = list.Entries[row];
        e.Points = points;
        e.Player = userName;
        e.Mail = userMail;
        e.Date = Now(context);
        e.StonesLeft = stonesLeft;
        e.Time = time;
        e.BestMove = bestMove;
    }

    if (failure.isEmpty())
        WriteScoreFile(context.ScoreFile, list, &failure);
    // Messages wait until the lock is free again: other copies must not wait for the player.
    lock.reset();
    if (damaged)
        ShowErrorMessage(context.DamagedMessage);
    if (!failure.isEmpty())
        throw NotSaved(context.ScoreFile, failure);
    return row;
}

TScoreFileRead ReadScoreData(const QByteArray &data, TScoreList &list)
{
    const bool current = IsCurrentFormat(data);
    TByteReader in(data);
    if (current)
        in.Skip(4 + ScoreMagic.size());

    Take(in, list.GamesPlayed);
    Take(in, list.SumStones);
    Take(in, list.SumTime);
    Take(in, list.SumStonesLeft);
    Take(in, list.GamesUnfinished);

    for (TScoreEntry &e : list.Entries) {
        Take(in, e.Points);
        // A count cut short leaves a few bytes that belong to no field; the file is over there.
        TElementRead read = ReadString(in, e.Player);
        if (read == TElementRead::Ok && current)
            read = ReadString(in, e.Mail);
        if (read == TElementRead::Damaged)
            return TScoreFileRead::Damaged;
        if (read == TElementRead::CutShort)
            return TScoreFileRead::Ok;
        Take(in, e.Date);
        Take(in, e.StonesLeft);
        Take(in, e.Time);
        Take(in, e.BestMove);
    }
    return TScoreFileRead::Ok;
}

TScoreFileRead ReadScoreFile(const QString &fileName, TScoreList &list, QString *error)
{
    // Only a plain file: a pipe or a device would block or never end.
    QByteArray data;
    switch (ReadRegularFile(fileName, MaxScoreFileSize, data, error)) {
    case TFileRead::Ok:
        return ReadScoreData(data, list);
    case TFileRead::Missing:
        return TScoreFileRead::Missing;
    case TFileRead::TooLarge:
        return TScoreFileRead::Damaged;
    case TFileRead::NotRegular:
    case TFileRead::Failed:
        break;
    }
    return TScoreFileRead::Unreadable;
}

QByteArray ScoreFileData(const TScoreList &list)
{
    QByteArray out;
    out.reserve(49 + 11 * 96);
    AppendInt32(out, qint32(ScoreMagic.size()));
    out.append(ScoreMagic);
    AppendInt32(out, list.GamesPlayed);
    AppendInt32(out, list.SumStones);
    AppendInt32(out, list.SumTime);
    AppendInt32(out, list.SumStonesLeft);
    AppendInt32(out, list.GamesUnfinished);
    for (const TScoreEntry &e : list.Entries) {
        AppendInt32(out, e.Points);
        WriteString(out, e.Player);
        WriteString(out, e.Mail);
        AppendDouble(out, e.Date);
        AppendInt32(out, e.StonesLeft);
        AppendInt32(out, e.Time);
        AppendInt32(out, e.BestMove);
    }
    return out;
}

bool WriteScoreFile(const QString &fileName, const TScoreList &list, QString *error)
{
    // A crash or a full disk leaves the old list instead of half a new one; a link somebody put
    // in the file's place does not carry our writes out of the save folder.
    return WriteFileAtomicallyInside(QFileInfo(fileName).absolutePath(), fileName, ScoreFileData(list), error);
}

void LoadScoreList(const TScoreContext &context, const QString &damagedMessage, TScoreList &list)
{
    bool damaged = false;
    QString why;
    if (LoadFromFile(context, list, &damaged, &why) == TScoreFileRead::Unreadable)
        ShowErrorMessage(UnreadableMessage(context.ScoreFile, why));
    if (damaged)
        ShowErrorMessage(damagedMessage);
}

QString MoveScoreFileAside(const QString &fileName)
{
    const QByteArray from = QFile::encodeName(fileName);
    for (int n = 1; n < 1000; ++n) {
        const QString aside = fileName + QStringLiteral(".damaged") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        // Never over an earlier copy, even one that appears while we look.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return QString();
        // A file system without that kind of rename: a second name, then the first goes.
        if (::link(from.constData(), QFile::encodeName(aside).constData()) == 0) {
            ::unlink(from.constData());
            return aside;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

} // namespace plk
