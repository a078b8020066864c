/*
 * Opens and reads regular files without waiting on pipes and without exceeding the caller's limit.
 * OpenRegularFile opens first and then checks the type on the descriptor, so the file checked is
 * the file read even if the name is replaced in between. ReadRegularFile builds on it and closes
 * the descriptor itself.
 */
#include "platform/FileRead.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plk {

namespace {

// Hands result back so that a failing branch sets code and text in one statement.
TFileRead Fail(TFileRead result, QString *error, const QString &why)
{
    if (error)
        *error = why;
    return result;
}

} // namespace

int OpenRegularFile(const QString &fileName, TFileRead &result, QString *error, qint64 *size)
{
    if (error)
        error->clear();
    if (fileName.isEmpty()) {
        result = Fail(TFileRead::Missing, error, QStringLiteral("no file name"));
        return -1;
    }
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st;
    if (fd < 0) {
        // Saved at once, because the stat below may overwrite errno.
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            result = Fail(TFileRead::Missing, error, QStringLiteral("it does not exist"));
        // A socket, a device without a driver behind it, or a pipe or device we may not open.
        else if (e == ENXIO || (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)))
            result = Fail(TFileRead::NotRegular, error, QStringLiteral("it is not a regular file"));
        else
            result = Fail(TFileRead::Failed, error, QString::fromLocal8Bit(std::strerror(e)));
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        result = Fail(TFileRead::Failed, error, QString::fromLocal8Bit(std::strerror(errno)));
    } else if (!S_ISREG(st.st_mode)) {
        result = Fail(TFileRead::NotRegular, error,
                      S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file"));
    } else {
        result = TFileRead::Ok;
        if (size)
            *size = qint64(st.st_size);
        // The only way out that leaves the descriptor open; it now belongs to the caller.
        return fd;
    }
    ::close(fd);
    return -1;
}

TFileRead ReadRegularFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString *error)
{
    bytes.clear();
    TFileRead result = TFileRead::Failed;
    qint64 size = 0;
    const int fd = OpenRegularFile(fileName, result, error, &size);
    if (fd < 0)
        return result;
    // Opening has set Ok. A read error leaves the loop without touching result, so it must be
    // Failed again by then.
    result = TFileRead::Failed;
    QString why;
    // A negative limit refuses even an empty file.
    if (maxBytes < 0 || size > maxBytes) {
        result = TFileRead::TooLarge;
        why = QStringLiteral("it is too large");
    } else {
        // One byte more than the size shows a file that grew meanwhile.
        bytes.resize(qsizetype(size) + 1);
        qsizetype have = 0;
        for (;;) {
            const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                why = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (got == 0) {
                bytes.truncate(have);
                result = TFileRead::Ok;
                break;
            }
            have += got;
            // A full buffer means the file grew. With size 10 and maxBytes 15 the buffer starts at
            // 11 bytes, then grows to min(22, 16) = 16; filling that too means TooLarge. The
            // buffer must grow here, since a read of 0 bytes would look like the end of the file.
            if (have == bytes.size()) {
                if (have > maxBytes) {
                    result = TFileRead::TooLarge;
                    why = QStringLiteral("it is too large");
                    break;
                }
                bytes.resize(qsizetype(qMin<qint64>(qint64(have) * 2, maxBytes + 1)));
            }
        }
    }
    ::close(fd);
    if (result != TFileRead::Ok) {
        bytes.clear();
        return Fail(result, error, why);
    }
    return result;
}

} // namespace plk
