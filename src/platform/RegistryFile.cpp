// A hive kept on disk: every read takes the file anew, every write takes the lock beside it, reads,
// changes and replaces the file atomically, and a file that could not be read whole is kept aside
// before it is replaced. Kept apart from the text form and the key tree because this is the only
// part that touches the disk, waits for other programs or leaves anything behind.

#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/FileRead.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace plk {

namespace {

// After a writer found the lock taken for its whole wait, the writers of the next few seconds
// only look briefly: a program that sits on the lock must not cost a second for every value.
class TBusyLocks {
public:
    int WaitFor(const QString &fileName)
    {
        const std::lock_guard<std::mutex> guard(FMutex);
        const auto it = FBusyUntil.constFind(fileName);
        return it != FBusyUntil.constEnd() && std::chrono::steady_clock::now() < *it ? 50 : kLockWaitMs;
    }
    void Note(const QString &fileName, bool busy)
    {
        const std::lock_guard<std::mutex> guard(FMutex);
        if (busy)
            FBusyUntil.insert(fileName, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        else
            FBusyUntil.remove(fileName);
    }

private:
    std::mutex FMutex;
    QHash<QString, std::chrono::steady_clock::time_point> FBusyUntil;
};

// Which version of the file stands on disk: every write replaces it by a new file, so the inode
// and the change time tell whether another writer finished something while we waited.
using TFileStamp = std::tuple<ino_t, time_t, long, off_t>;

TFileStamp FileStamp(const QString &fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_ctim.tv_sec, st.st_ctim.tv_nsec, st.st_size};
}

// Writers that keep taking the lock in turn (two games and the designer saving at once) each
// get on; only one that keeps it while the file stands still sits on it. Without this, a writer
// the others kept overtaking for a whole wait under a loaded machine gave its value up.
constexpr int kContendedWaitMs = 10000;

TBusyLocks &BusyLocks()
{
    static TBusyLocks locks;
    return locks;
}

TFileRead ReadHiveBytes(const QString &fileName, QByteArray &bytes)
{
    return ReadRegularFile(fileName, kRegMaxHiveBytes, bytes);
}

// What a file read from disk gives.
THiveRead ParseHive(TFileRead read, const QByteArray &bytes, TRegHive &hive)
{
    if (read == TFileRead::Missing)
        return THiveRead::Missing;
    int skipped = 0;
    if (read != TFileRead::Ok || !hive.Parse(bytes, &skipped))
        return THiveRead::Unreadable;
    return skipped > 0 ? THiveRead::Partly : THiveRead::Ok;
}

// Copies the open file from to a new file named aside; false (nothing left behind) on failure.
bool CopyOpenFile(int from, const QString &aside)
{
    const QByteArray name = QFile::encodeName(aside);
    const int to = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (to < 0)
        return false;
    bool ok = true;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (const char *p = buffer; ok && got > 0;) {
            const ssize_t put = ::write(to, p, size_t(got));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            p += put;
            got -= put;
        }
        if (!ok)
            break;
    }
    if (::close(to) != 0)
        ok = false;
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

enum class TKeptAside {
    Kept, // kept under the name given
    Nothing, // gone meanwhile, or no regular file: nothing in it to keep
    Failed, // a regular file that could be neither linked nor copied
};

// Keeps a hive file that was not read whole under a name of its own before it is replaced. Only
// a regular file is kept, opened as every reader opens it: a pipe, socket or device in its place
// holds nothing to keep, and opening a pipe to copy it would wait for a writer for ever.
TKeptAside KeepAside(const QString &fileName, QString &kept, QString &why)
{
    TFileRead opened = TFileRead::Failed;
    const int fd = OpenRegularFile(fileName, opened, &why);
    if (fd < 0) {
        if (opened == TFileRead::Missing)
            why.clear(); // gone meanwhile
        return opened == TFileRead::Failed ? TKeptAside::Failed : TKeptAside::Nothing;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(fileName);
    TKeptAside result = TKeptAside::Failed;
    for (int n = 0; n < 100; ++n) {
        QString aside = fileName + QStringLiteral(".unreadable-") + stamp;
        if (n > 0)
            aside += QLatin1Char('-') + QString::number(n);
        // A second name for the same file costs nothing, whatever its size; a copy of what was
        // opened where the file system has no such names or refuses one for a file of another user.
        if (::link(from.constData(), QFile::encodeName(aside).constData()) == 0) {
            kept = aside;
            result = TKeptAside::Kept;
            break;
        }
        if (errno == EEXIST || QFileInfo::exists(aside))
            continue;
        if (CopyOpenFile(fd, aside)) {
            kept = aside;
            result = TKeptAside::Kept;
        } else {
            why = QStringLiteral("no copy of it could be made");
        }
        break;
    }
    ::close(fd);
    return result;
}

// Says a word about a settings file only once a run, however often it is written.
bool FirstWordAbout(const QString &fileName)
{
    static std::mutex mutex;
    static QSet<QString> told;
    const std::lock_guard<std::mutex> guard(mutex);
    if (told.contains(fileName))
        return false;
    told.insert(fileName);
    return true;
}

void Say(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
    std::fflush(stderr);
}


} // namespace

THiveFile::THiveFile(QString fileName, QString rootName)
    : FFileName(std::move(fileName)), FRootName(std::move(rootName))
{
}

THiveRead THiveFile::Load(TRegHive &hive) const
{
    hive = TRegHive(FRootName);
    QByteArray bytes;
    const TFileRead read = ReadHiveBytes(FFileName, bytes);
    return ParseHive(read, bytes, hive);
}

std::optional<TRegValue> THiveFile::ReadValue(QStringView keyPath, QStringView name) const
{
    QByteArray bytes;
    if (ReadHiveBytes(FFileName, bytes) != TFileRead::Ok)
        return std::nullopt;
    return FindRegValue(bytes, FRootName, keyPath, name);
}

bool THiveFile::KeyExists(QStringView keyPath) const
{
    QByteArray bytes;
    if (ReadHiveBytes(FFileName, bytes) != TFileRead::Ok)
        return false;
    bool exists = false;
    FindRegValue(bytes, FRootName, keyPath, QStringView(), nullptr, &exists);
    return exists;
}

TRegResult THiveFile::Modify(const TChange &change, QString *error) const
{
    if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        return TRegResult::NoKey;
    std::optional<TFileLock> taken;
    TFileStamp seen = FileStamp(FFileName);
    for (int waited = 0;;) {
        const int wait = BusyLocks().WaitFor(FFileName);
        taken.emplace(FFileName + QStringLiteral(".lock"), TFileLock::LockFile, wait);
        waited += wait;
        if (!taken->Busy() || waited >= kContendedWaitMs)
            break;
        const TFileStamp now = FileStamp(FFileName);
        if (now == seen)
            break;
        seen = now;
    }
    const TFileLock &lock = *taken;
    BusyLocks().Note(FFileName, lock.Busy());
    if (!lock.IsLocked()) {
        if (error)
            *error = lock.Error();
        return lock.Busy() ? TRegResult::Busy : TRegResult::NoKey;
    }
    TRegHive hive(FRootName);
    QByteArray bytes;
    const TFileRead read = ReadHiveBytes(FFileName, bytes);
    const THiveRead loaded = ParseHive(read, bytes, hive);
    const TRegResult result = change(hive);
    if (result != TRegResult::Done)
        return result;
    if (loaded == THiveRead::Ok && hive.Serialize() == bytes)
        return TRegResult::Done;
    return Store(hive, loaded, error);
}

TRegResult THiveFile::Store(const TRegHive &hive, THiveRead loaded, QString *error) const
{
    if (loaded == THiveRead::Unreadable || loaded == THiveRead::Partly) {
        QString kept;
        QString why;
        switch (KeepAside(FFileName, kept, why)) {
        case TKeptAside::Kept: {
            // The only word the user gets that the file was not what it should be.
            const QString what = loaded == THiveRead::Partly
                ? QStringLiteral("lines of the settings file %1 could not be read and were left out").arg(FFileName)
                : QStringLiteral("the settings file %1 could not be read; its settings start anew").arg(FFileName);
            Say(QStringLiteral("%1; the file as it was is kept as %2").arg(what, kept));
            break;
        }
        case TKeptAside::Nothing:
            // A pipe or device: replaced by a real settings file, with nothing of it to keep.
            if (!why.isEmpty() && FirstWordAbout(FFileName))
                Say(QStringLiteral("the settings file %1 could not be read (%2); it is replaced, nothing of it could be kept")
                        .arg(FFileName, why));
            break;
        case TKeptAside::Failed:
            // Left as it is: what a person wrote there is never replaced without a copy.
            if (FirstWordAbout(FFileName))
                Say(QStringLiteral("the settings file %1 could not be read, nor kept aside (%2); settings are not saved")
                        .arg(FFileName, why));
            if (error)
                *error = QStringLiteral("the unreadable file %1 could not be kept aside").arg(FFileName);
            return TRegResult::Failed;
        }
    }
    return WriteFileAtomically(FFileName, hive.Serialize(), error) ? TRegResult::Done : TRegResult::Failed;
}

TRegResult THiveFile::SetValue(QStringView keyPath, const TRegValue &value, QString *error) const
{
    if (!IsValidRegValueName(value.Name)) {
        if (error)
            *error = QStringLiteral("a value name cannot hold control characters");
        return TRegResult::Failed;
    }
    QList<QStringView> names;
    if (!SplitRegKeyPath(keyPath, names))
        return TRegResult::NoKey;
    return Modify(
        [&](TRegHive &hive) {
            TRegKey *key = hive.CreateKey(keyPath);
            if (!key)
                return TRegResult::NoKey;
            key->SetValue(value);
            return TRegResult::Done;
        },
        error);
}

TRegResult THiveFile::DeleteValue(QStringView keyPath, QStringView name, QString *error) const
{
    return Modify(
        [&](TRegHive &hive) {
            TRegKey *key = hive.Key(keyPath);
            return key && key->DeleteValue(name) ? TRegResult::Done : TRegResult::NotFound;
        },
        error);
}

TRegResult THiveFile::CreateKey(QStringView keyPath, QString *error) const
{
    QList<QStringView> names;
    if (!SplitRegKeyPath(keyPath, names))
        return TRegResult::NoKey;
    return Modify([&](TRegHive &hive) { return hive.CreateKey(keyPath) ? TRegResult::Done : TRegResult::NoKey; },
                  error);
}

TRegResult THiveFile::DeleteKey(QStringView keyPath, QString *error) const
{
    return Modify([&](TRegHive &hive) { return hive.DeleteKey(keyPath) ? TRegResult::Done : TRegResult::NotFound; },
                  error);
}

} // namespace plk
