#pragma once
// The tests' compiled help file, made when the test runs by a free compiler of compiled help
// (chmcmd, from the Free Pascal utilities) from the project in tests/help/data/chmproject: three
// pages in two folders with links between them, a picture and a contents file.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace plk::test {

// The picture on the first page, drawn here rather than kept as a binary file.
inline QImage ChmTestPicture()
{
    QImage image(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 40) : qRgb(20, 60, 220));
    image.setPixel(0, 0, qRgb(255, 255, 0));
    return image;
}

// Copies the project into folder, draws its picture and compiles it there. The path of the help
// file, or empty with why when no compiler is installed or it failed.
inline QString MakeChm(const QString &projectFolder, const QString &folder, QString *why)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (compiler.isEmpty()) {
        *why = QStringLiteral("chmcmd is not installed (Debian package fp-utils-3.2.2)");
        return QString();
    }
    QDirIterator it(projectFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = folder + QLatin1Char('/') + QDir(projectFolder).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        QFile::remove(to);
        if (!QFile::copy(from, to)) {
            *why = QStringLiteral("cannot copy ") + from;
            return QString();
        }
    }
    QDir().mkpath(folder + QStringLiteral("/images"));
    if (!ChmTestPicture().save(folder + QStringLiteral("/images/tile.png"), "PNG")) {
        *why = QStringLiteral("cannot write the picture");
        return QString();
    }
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(folder);
    chmcmd.setProcessChannelMode(QProcess::MergedChannels);
    chmcmd.start(compiler, {QStringLiteral("help.hhp")});
    if (!chmcmd.waitForFinished(60000) || chmcmd.exitStatus() != QProcess::NormalExit || chmcmd.exitCode() != 0) {
        *why = QStringLiteral("chmcmd failed: ") + QString::fromLocal8Bit(chmcmd.readAll());
        return QString();
    }
    const QString chm = folder + QStringLiteral("/PlinkNG.chm");
    if (!QFileInfo::exists(chm)) {
        *why = QStringLiteral("chmcmd made no PlinkNG.chm: ") + QString::fromLocal8Bit(chmcmd.readAll());
        return QString();
    }
    return chm;
}

// The help file with its first directory listing chunk emptied of entries and naming itself as
// the next chunk: a reader that follows the chain goes round for ever without finding anything.
inline QByteArray CircularChm(QByteArray image)
{
    auto le = [&image](qsizetype at, int width) {
        quint64 v = 0;
        for (int i = width - 1; i >= 0; --i)
            v = v << 8 | quint8(image.at(at + i));
        return qint64(v);
    };
    auto put32 = [&image](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = char(v >> (8 * i));
    };
    // The directory header's place, then its length, the chunk size and the first listing chunk.
    const qsizetype directory = qsizetype(le(0x48, 8));
    const qint64 chunkLength = le(directory + 16, 4);
    const qint64 first = le(directory + 32, 4);
    const qsizetype chunk = qsizetype(directory + le(directory + 8, 4) + first * chunkLength);
    if (image.mid(chunk, 4) != "PMGL")
        return QByteArray();
    put32(chunk + 4, quint32(chunkLength - 20)); // free space: all of it, so no entries
    put32(chunk + 16, quint32(first)); // next chunk: itself
    return image;
}

} // namespace plk::test
