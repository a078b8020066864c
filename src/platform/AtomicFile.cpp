// Why not QSaveFile: it writes beside the file and renames too, but a write killed half-way
// leaves its temporary file behind for good, it has no way to keep a link in a folder others may
// write from leading the write elsewhere, and its temporary file carries no lock by which a later
// writer could tell a live write from a dead one. Ours are marked, locked while written, swept.

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plk {

namespace {

QString SystemError(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The target of one symbolic link, made absolute against the link's folder; empty when path is
// no link.
QString ReadLink(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(encoded.constData(), buffer, sizeof buffer);
    if (n <= 0 || n >= ssize_t(sizeof buffer))
        return QString();
    const QString target = QFile::decodeName(QByteArray(buffer, int(n)));
    return QDir::cleanPath(QDir(QFileInfo(path).absolutePath()).absoluteFilePath(target));
}

bool IsLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The file a write through fileName would land on, every link on the way followed (as many hops
// as the kernel allows); empty when the links go round in circles.
QString FinalFile(const QString &fileName)
{
    QString current = QFileInfo(fileName).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        if (!IsLink(current))
            return current;
        current = ReadLink(current);
        if (current.isEmpty())
            return QString();
    }
    return QString();
}

bool IsInside(const QString &file, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The target itself may not exist yet; its folder must.
    const QString parent = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    if (root.isEmpty() || parent.isEmpty())
        return false;
    return parent == root || parent.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

bool WriteAll(int fd, const QByteArray &data, QString *error)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(error, SystemError(errno));
        if (n == 0)
            return Fail(error, QStringLiteral("it could not be written completely (the disk may be full)"));
        p += n;
        left -= n;
    }
    return true;
}

// Temporary files end in this mark and six letters or digits.
constexpr char kTempMark[] = ".plk-tmp-";
constexpr int kTempTailLength = 6;
constexpr qsizetype kTempMarkLength = qsizetype(sizeof kTempMark) - 1 + kTempTailLength;
// A temporary file this old that nobody holds was left by a write that was killed.
constexpr int kStaleSeconds = 60;

QByteArray TempTail()
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray tail(kTempTailLength, '0');
    for (char &c : tail)
        c = digits[QRandomGenerator::global()->bounded(36)];
    return tail;
}

bool IsTempName(const char *name)
{
    const size_t length = std::strlen(name);
    const size_t mark = sizeof kTempMark - 1;
    if (length < mark + kTempTailLength)
        return false;
    const char *tail = name + length - kTempTailLength;
    if (std::memcmp(tail - mark, kTempMark, mark) != 0)
        return false;
    for (int i = 0; i < kTempTailLength; ++i)
        if (!((tail[i] >= '0' && tail[i] <= '9') || (tail[i] >= 'a' && tail[i] <= 'z')))
            return false;
    return true;
}

// Removes our own temporary files in folder that a killed write left behind: older than a
// minute, and no writer holds them. Only regular files of our own user are touched.
void RemoveStaleTemporaries(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - st.st_mtime > kStaleSeconds
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Replaces target (no link any more at this point) with data.
bool Replace(const QString &target, const QByteArray &data, QString *error)
{
    const QByteArray finalName = QFile::encodeName(target);
    struct stat old;
    const bool exists = ::stat(finalName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(error, QStringLiteral("a folder has that name"));

    // A name of our own beside the target, created exclusively so that nothing else is
    // overwritten, and marked as ours so that one left by a kill can be found and removed later.
    // A name too long to take the mark gets a short hidden one in the same folder instead.
    const qsizetype slash = finalName.lastIndexOf('/');
    const QByteArray folder = finalName.left(slash + 1);
    const QByteArray stem = finalName.size() - slash - 1 + kTempMarkLength <= NAME_MAX ? finalName : folder + ".plk-new";
    int fd = -1;
    QByteArray tempName;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = stem + kTempMark + TempTail();
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(error, SystemError(errno));
    }
    if (fd < 0)
        return Fail(error, QStringLiteral("no temporary file could be made beside it"));
    // Held until the file is in its place: a writer that takes longer than a sweep waits is
    // still seen as alive.
    ::flock(fd, LOCK_EX | LOCK_NB);

    bool ok = true;
    // The new content keeps the permissions the old file had.
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    ok = WriteAll(fd, data, error);
    if (ok && ::fsync(fd) != 0)
        ok = Fail(error, SystemError(errno));
    if (ok && ::rename(tempName.constData(), finalName.constData()) != 0)
        ok = Fail(error, SystemError(errno));
    if (::close(fd) != 0 && ok)
        ok = Fail(error, SystemError(errno));
    if (!ok) {
        ::unlink(tempName.constData());
        return false;
    }
    RemoveStaleTemporaries(folder);
    return true;
}

} // namespace

bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString *error)
{
    const QString target = FinalFile(fileName);
    if (target.isEmpty())
        return Fail(error, QStringLiteral("its symbolic links lead round in a circle"));
    return Replace(target, data, error);
}

bool WriteFileAtomicallyInside(const QString &folder, const QString &fileName, const QByteArray &data, QString *error)
{
    const QString own = QFileInfo(fileName).absoluteFilePath();
    const QString target = FinalFile(own);
    // Renaming over the link replaces the link itself.
    return Replace(!target.isEmpty() && IsInside(target, folder) ? target : own, data, error);
}

} // namespace plk
