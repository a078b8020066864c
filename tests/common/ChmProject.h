#pragma once
// The tests' compiled help file, made when the test runs from the project in
// tests/help/data/chmproject (three pages in two folders with links between them, a picture and a
// contents file; help.hhp names them, the start page, the contents file and the title) by our own
// writer of compiled help (ChmWriter.h), which stores the files uncompressed as CHMLIB reads them.

#include "common/ChmWriter.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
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

// The options and files of a help project file (help.hhp): "[OPTIONS]" lines key=value, then the
// files of "[FILES]", one a line.
struct TChmProject {
    QByteArray Title, DefaultTopic, ContentsFile, CompiledFile;
    QList<QByteArray> Files;
};

inline TChmProject ReadChmProject(const QString &hhp)
{
    TChmProject project;
    QFile file(hhp);
    if (!file.open(QIODevice::ReadOnly))
        return project;
    QByteArray section;
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            section = line;
        } else if (section == "[FILES]" && !line.isEmpty()) {
            project.Files.append(line);
        } else if (section == "[OPTIONS]" && line.contains('=')) {
            const QByteArray key = line.left(line.indexOf('='));
            const QByteArray value = line.mid(line.indexOf('=') + 1);
            if (key == "Title")
                project.Title = value;
            else if (key == "Default topic")
                project.DefaultTopic = value;
            else if (key == "Contents file")
                project.ContentsFile = value;
            else if (key == "Compiled file")
                project.CompiledFile = value;
        }
    }
    return project;
}

// Copies the project into folder, draws its picture and compiles it there. The path of the help
// file, or empty with why when that failed.
inline QString MakeChm(const QString &projectFolder, const QString &folder, QString *why)
{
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
    const TChmProject project = ReadChmProject(folder + QStringLiteral("/help.hhp"));
    if (project.CompiledFile.isEmpty() || project.Files.isEmpty()) {
        *why = QStringLiteral("help.hhp names no compiled file or no files");
        return QString();
    }
    // The project file, the contents file and the pages, each under its path in the archive.
    QList<std::pair<QByteArray, QByteArray>> files;
    QList<QByteArray> names = project.Files;
    if (!names.contains(project.ContentsFile))
        names.append(project.ContentsFile);
    for (const QByteArray &name : names) {
        QFile f(folder + QLatin1Char('/') + QString::fromUtf8(name));
        if (!f.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("cannot read ") + f.fileName();
            return QString();
        }
        files.append({'/' + QByteArray(name).replace('\\', '/'), f.readAll()});
    }
    files.append({"/#SYSTEM", ChmSystemFile(project.ContentsFile, project.DefaultTopic, project.Title)});
    const QString chm = folder + QLatin1Char('/') + QString::fromUtf8(project.CompiledFile);
    QSaveFile out(chm);
    if (!out.open(QIODevice::WriteOnly) || out.write(WriteChmImage(files)) < 0 || !out.commit()) {
        *why = QStringLiteral("cannot write ") + chm;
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
