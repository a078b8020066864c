#include "gametype/ScoreList.h"

#include "gametype/FileElements.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <filesystem>
#include <system_error>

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

// A file we cannot read would greet the player with the same message at every game, so it
// goes out of the way; kept rather than deleted in case someone wants the results back.
void MoveAside(const QString &fileName)
{
    const std::filesystem::path from(QFile::encodeName(fileName).toStdString());
    const std::filesystem::path to(QFile::encodeName(fileName + QStringLiteral(".damaged")).toStdString());
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec)
        QFile::remove(fileName);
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
    list.Entries[10] = EmptyEntry(context.Rows, context.Columns, Now(context));

    list.GamesPlayed = WrapAdd(list.GamesPlayed, 1);
    list.SumStones = WrapAdd(list.SumStones, qint64(context.Rows) * context.Columns);
    list.SumStonesLeft = WrapAdd(list.SumStonesLeft, stonesLeft);
    if (!finished)
        list.GamesUnfinished = WrapAdd(list.GamesUnfinished, 1);
    list.SumTime = WrapAdd(list.SumTime, time);

    // Equal points go below the earlier result: the first to reach a score keeps the place.
    int row = -1;
    for (int i = 0; i < int(list.Entries.size()); ++i)
        if (list.Entries[i].Points < points) {
            row = i;
            break;
        }

    if (row >= 0) {
        QString spareName;
        QString spareMail;
        QString &userName = context.UserName ? *context.UserName : spareName;
        QString &userMail = context.UserMail ? *context.UserMail : spareMail;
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

    QString error;
    if (!WriteScoreFile(context.ScoreFile, list, &error))
        throw EPlkError(QStringLiteral("Cannot create file \"%1\". The score list could not be saved: %2")
                            .arg(QDir::toNativeSeparators(context.ScoreFile), error));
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

TScoreFileRead ReadScoreFile(const QString &fileName, TScoreList &list)
{
    // Only a plain file: a pipe or a device would block or never end.
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > MaxScoreFileSize)
        return TScoreFileRead::Damaged;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TScoreFileRead::Damaged;
    // The size may have changed since it was looked at; never hold more than the cap.
    const QByteArray data = file.read(MaxScoreFileSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > MaxScoreFileSize)
        return TScoreFileRead::Damaged;
    file.close();
    return ReadScoreData(data, list);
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
    // A crash or a full disk leaves the old list instead of half a new one.
    return WriteFileAtomically(fileName, ScoreFileData(list), error);
}

void LoadScoreList(const TScoreContext &context, const QString &damagedMessage, TScoreList &list)
{
    list = TScoreList();
    if (!QFileInfo::exists(context.ScoreFile)) {
        ClearScores(list, context.Rows, context.Columns, Now(context));
        return;
    }
    if (ReadScoreFile(context.ScoreFile, list) == TScoreFileRead::Ok)
        return;
    MoveAside(context.ScoreFile);
    ShowErrorMessage(damagedMessage);
}

} // namespace plk
