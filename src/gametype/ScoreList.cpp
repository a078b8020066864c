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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <thread>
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

// The statistics only count up: at the top of their range they stay there rather than turn
// negative.
qint32 SaturatingAdd(qint32 a, qint64 b)
{
    return qint32(std::clamp<qint64>(qint64(a) + b, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// How long a result waits for another program that holds the score list's lock before it is
// handed to a thread that waits for as long as it takes.
constexpr int kScoreLockWaitMs = 3000;

TScoreEntry EmptyEntry(int rows, int columns, TDateTime now)
{
    TScoreEntry e;
    e.Date = now;
    e.StonesLeft = WrapAdd(0, qint64(rows) * columns);
    return e;
}

TDateTime Now(const TScoreHost &host)
{
    return host.Now ? host.Now() : TDateTime(0);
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
TScoreFileRead LoadFromFile(const TScoreHost &host, TScoreList &list, bool *damaged, QString *why, QString *aside)
{
    list = TScoreList();
    const TScoreFileRead read = ReadScoreFile(host.ScoreFile, list, why);
    switch (read) {
    case TScoreFileRead::Ok:
        break;
    case TScoreFileRead::Damaged:
        // A file we cannot understand would greet the player with the same message at every
        // game, so it goes out of the way; kept rather than deleted, for whoever wants it back.
        *aside = MoveScoreFileAside(host.ScoreFile);
        *damaged = true;
        break;
    case TScoreFileRead::Missing:
    case TScoreFileRead::Unreadable:
        ClearScores(list, host.Rows, host.Columns, Now(host));
        break;
    }
    return read;
}

// The damaged-file message as it fits the copy made: it names ".damaged", which the copy may not
// have got when earlier copies took that name.
QString DamagedMessageFor(QString message, const QString &scoreFile, const QString &aside)
{
    if (aside.isEmpty() || !aside.startsWith(scoreFile))
        return message;
    const QString suffix = aside.mid(scoreFile.size());
    const QString named = QStringLiteral(".damaged");
    if (suffix != named && message.contains(QLatin1Char('"') + named + QLatin1Char('"')))
        return message.replace(QLatin1Char('"') + named + QLatin1Char('"'), QLatin1Char('"') + suffix + QLatin1Char('"'));
    if (!message.contains(suffix))
        message += QStringLiteral(" (%1)").arg(QFileInfo(aside).fileName());
    return message;
}

// One recorded game, all its values taken when it ended.
struct TResult {
    int Rows = 0;
    int Columns = 0;
    qint32 Points = 0;
    qint32 StonesLeft = 0;
    qint32 Time = 0;
    qint32 BestMove = 0;
    bool Finished = true;
    QString Player;
    QString Mail;
    TDateTime Now = 0;
};

// Enters the result into the list: the statistics, and its row when it earns one (the row, or -1).
int EnterResult(TScoreList &list, const TResult &r)
{
    list.Entries[10] = EmptyEntry(r.Rows, r.Columns, r.Now);
    list.GamesPlayed = SaturatingAdd(list.GamesPlayed, 1);
    list.SumStones = SaturatingAdd(list.SumStones, qint64(r.Rows) * r.Columns);
    list.SumStonesLeft = SaturatingAdd(list.SumStonesLeft, r.StonesLeft);
    if (!r.Finished)
        list.GamesUnfinished = SaturatingAdd(list.GamesUnfinished, 1);
    list.SumTime = SaturatingAdd(list.SumTime, r.Time);

    const int row = FindRow(list, r.Points);
    if (row >= 0) {
        for (int i = 9; i >= row; --i)
            list.Entries[i + 1] = list.Entries[i];
        TScoreEntry &e = list.Entries[row];
        e.Points = r.Points;
        e.Player = r.Player;
        e.Mail = r.Mail;
        e.Date = r.Now;
        e.StonesLeft = r.StonesLeft;
        e.Time = r.Time;
        e.BestMove = r.BestMove;
    }
    return row;
}

// Another program sat on the score list's lock for longer than a player should wait: a thread of
// its own waits in the kernel's queue for the lock (no polling) and then adds the result to the
// list as the file holds it at that moment. A file that is damaged or unreadable by then is left
// alone, as at any recording.
void SaveWhenFree(const QString &scoreFile, const TResult &result)
{
    std::thread([scoreFile, result] {
        const QByteArray folder = QFile::encodeName(QFileInfo(scoreFile).absolutePath());
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0) {
            TScoreList current;
            TScoreFileRead read = ReadScoreFile(scoreFile, current);
            if (read == TScoreFileRead::Missing) {
                ClearScores(current, result.Rows, result.Columns, result.Now);
                read = TScoreFileRead::Ok;
            }
            if (read == TScoreFileRead::Ok) {
                EnterResult(current, result);
                WriteScoreFile(scoreFile, current);
            }
        }
        ::close(fd);
    }).detach();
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

int ScoreRow(const TScoreList &list, qint32 points)
{
    return FindRow(list, qMax(points, 0));
}

int AddScore(TScoreList &list, const TScoreHost &host, qint32 points, qint32 stonesLeft, qint32 time,
             qint32 bestMove, bool finished)
{
    if (points < 0)
        points = 0;

    // The player is asked first, so that no lock is held while the player thinks; whether the
    // result earns a row is decided on the list as this copy knows it.
    QString spareName;
    QString spareMail;
    QString &userName = host.UserName ? *host.UserName : spareName;
    QString &userMail = host.UserMail ? *host.UserMail : spareMail;
    if (FindRow(list, points) >= 0) {
        if (userName.isEmpty())
            userName = host.AnonymousName;
        QString name = userName;
        QString mail = userMail;
        if (host.AskPlayer && host.AskPlayer(name, mail)) {
            userName = name.left(MaxUserName);
            userMail = mail.left(MaxUserMail);
        }
        if (userName.isEmpty())
            userName = host.AnonymousName;
    }

    // Other copies of the game may have recorded games meanwhile: add to what the file holds now.
    std::optional<TFileLock> lock;
    // The save folder itself is locked, so that no lock file is left beside the score files.
    lock.emplace(QFileInfo(host.ScoreFile).absolutePath(), TFileLock::Folder, kScoreLockWaitMs);
    QString failure;
    bool damaged = false;
    QString aside;
    if (lock->IsLocked()) {
        // Without a file, or with a damaged one, the list read at the start is the best there is.
        TScoreList current;
        QString why;
        const TScoreFileRead read = LoadFromFile(host, current, &damaged, &why, &aside);
        if (read == TScoreFileRead::Ok)
            list = current;
        else if (read == TScoreFileRead::Unreadable)
            failure = QStringLiteral("the file there cannot be read (%1)").arg(why);
    } else if (!lock->Busy()) {
        failure = lock->Error();
    }

    TResult result;
    result.Rows = host.Rows;
    result.Columns = host.Columns;
    result.Points = points;
    result.StonesLeft = stonesLeft;
    result.Time = time;
    result.BestMove = bestMove;
    result.Finished = finished;
    result.Player = userName;
    result.Mail = userMail;
    result.Now = Now(host);
    const int row = EnterResult(list, result);

    const bool busy = lock->Busy();
    if (busy)
        SaveWhenFree(host.ScoreFile, result);
    else if (failure.isEmpty())
        WriteScoreFile(host.ScoreFile, list, &failure);
    // Messages wait until the lock is free again: other copies must not wait for the player.
    lock.reset();
    if (damaged)
        ShowErrorMessage(DamagedMessageFor(host.DamagedMessage, host.ScoreFile, aside));
    if (busy)
        ShowErrorMessage(QStringLiteral("Another program is using the score file \"%1\". The result of this game is kept and "
                                        "saved to it as soon as the file is free again (unless the game ends first).")
                             .arg(QDir::toNativeSeparators(host.ScoreFile)));
    if (!failure.isEmpty())
        throw NotSaved(host.ScoreFile, failure);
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

void LoadScoreList(const TScoreHost &host, const QString &damagedMessage, TScoreList &list)
{
    bool damaged = false;
    QString why;
    QString aside;
    if (LoadFromFile(host, list, &damaged, &why, &aside) == TScoreFileRead::Unreadable)
        ShowErrorMessage(UnreadableMessage(host.ScoreFile, why));
    if (damaged)
        ShowErrorMessage(DamagedMessageFor(damagedMessage, host.ScoreFile, aside));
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
