#include "platform/FileRead.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plk {

namespace {

TFileRead Fail(TFileRead result, QString *error, const QString &why)
{
    if (error)
        *error = why;
    return result;
}

} // namespace

TFileRead ReadRegularFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString *error)
{
    bytes.clear();
    if (error)
        error->clear();
    if (fileName.isEmpty())
        return Fail(TFileRead::Missing, error, QStringLiteral("no file name"));
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return Fail(TFileRead::Missing, error, QStringLiteral("it does not exist"));
        // A socket, or a device without a driver behind it.
        if (e == ENXIO)
            return Fail(TFileRead::NotRegular, error, QStringLiteral("it is not a regular file"));
        return Fail(TFileRead::Failed, error, QString::fromLocal8Bit(std::strerror(e)));
    }
    struct stat st;
    TFileRead result = TFileRead::Failed;
    QString why;
    if (::fstat(fd, &st) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        result = TFileRead::NotRegular;
        why = S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file");
    } else if (maxBytes < 0 || st.st_size > maxBytes) {
        result = TFileRead::TooLarge;
        why = QStringLiteral("it is too large");
    } else {
        // One byte more than the size shows a file that grew meanwhile.
        bytes.resize(qsizetype(st.st_size) + 1);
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
