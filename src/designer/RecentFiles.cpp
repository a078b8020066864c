/*
 * Keeps a newest-first list of paths in a text file, with no copy in memory. Add and Remove each
 * load the file, change the list and write it back whole. SensiblePath filters on reading and
 * again on writing.
 */
#include "designer/RecentFiles.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "system/SysInfo.h"

#include <QDir>
#include <QFileInfo>

namespace plk {

namespace {

// A list of ten paths never needs more; a larger file is someone else's.
constexpr qint64 kMaxListBytes = 64 * 1024;
constexpr int kMaxPathLength = 4096;

// A line break is a control character too: let through, it would split one entry into two lines.
bool SensiblePath(const QString &path)
{
    if (path.isEmpty() || path.size() > kMaxPathLength || !QDir::isAbsolutePath(path))
        return false;
    for (QChar c : path)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

TRecentFiles::TRecentFiles(const QString &fileName) : FFileName(fileName)
{
    if (FFileName.isEmpty())
        FFileName = QFileInfo(TSysComp::UserHiveFileName()).path() + QStringLiteral("/designer-recent.txt");
}

QStringList TRecentFiles::Load() const
{
    QByteArray bytes;
    // Any result but Ok gives an empty list, so a following Add writes a file holding just its own
    // path.
    if (ReadRegularFile(FFileName, kMaxListBytes, bytes) != TFileRead::Ok)
        return {};
    QStringList list;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString path = QString::fromUtf8(line).trimmed();
        if (SensiblePath(path) && !list.contains(path))
            list << path;
        if (list.size() == MaxEntries)
            break;
    }
    return list;
}

bool TRecentFiles::Add(const QString &path, QString *error)
{
    QStringList list = Load();
    // Removing first avoids a duplicate: A, B, C with C added becomes C, A, B. A new path on a
    // full list makes 11 entries, and the cut to MaxEntries drops the oldest.
    list.removeAll(path);
    list.prepend(path);
    return Store(list.mid(0, MaxEntries), error);
}

bool TRecentFiles::Remove(const QString &path, QString *error)
{
    QStringList list = Load();
    list.removeAll(path);
    return Store(list, error);
}

bool TRecentFiles::Store(const QStringList &list, QString *error)
{
    QByteArray bytes;
    for (const QString &path : list)
        if (SensiblePath(path))
            bytes += path.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(FFileName).path());
    return WriteFileAtomically(FFileName, bytes, error);
}

} // namespace plk
