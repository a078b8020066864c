#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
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

// Replaces target (no link any more at this point) with data.
bool Replace(const QString &target, const QByteArray &data, QString *error)
{
    const QByteArray finalName = QFile::encodeName(target);
    struct stat old;
    const bool exists = ::stat(finalName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(error, QStringLiteral("a folder has that name"));

    // A name of our own beside the target; created exclusively, so nothing else is overwritten.
    // A name too long to take a suffix gets a short hidden one in the same folder instead.
    const qsizetype slash = finalName.lastIndexOf('/');
    const QByteArray stem = finalName.size() - slash - 1 + 8 <= NAME_MAX ? finalName : finalName.left(slash + 1) + ".plk-new";
    int fd = -1;
    QByteArray tempName;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate() % 0xFFFFFF, 36);
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(error, SystemError(errno));
    }
    if (fd < 0)
        return Fail(error, QStringLiteral("no temporary file could be made beside it"));

    bool ok = true;
    // The new content keeps the permissions the old file had.
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    ok = WriteAll(fd, data, error);
    if (ok && ::fsync(fd) != 0)
        ok = Fail(error, SystemError(errno));
    if (::close(fd) != 0 && ok)
        ok = Fail(error, SystemError(errno));
    if (ok && ::rename(tempName.constData(), finalName.constData()) != 0)
        ok = Fail(error, SystemError(errno));
    if (!ok) {
        ::unlink(tempName.constData());
        return false;
    }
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
