#include "system/SaveFolder.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"
#include "system/SysServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plk {

QString DefaultSavePath(const QString &gamesFolder)
{
    return DefaultSavePath(QCoreApplication::applicationDirPath(), gamesFolder);
}

bool IsInstalledProgram(const QString &gamesFolder)
{
    // The shipped game types' folder lies in <prefix>/share/plinkora; in the build tree and in a
    // copy of the program on its own there is no such folder.
    const QString shared = QDir::cleanPath(gamesFolder + QStringLiteral("/.."));
    return QFileInfo(shared).fileName() == QLatin1String("plinkora") && QFileInfo(shared).isDir();
}

QString DefaultSavePath(const QString &programFolder, const QString &gamesFolder)
{
    // An installed program's folder is shared by every user and holds programs only, even when
    // the one who runs it may write there (root, a prefix in the home folder).
    if (!IsInstalledProgram(gamesFolder) && QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString folder = TSysServices().getSpecialFolder(sfLocalAppData) + QStringLiteral("/plinkora");
    // A save folder without any game type, new or not, starts with those installed with the
    // program; one that has game types is the player's and is left as it is.
    if (QDir().mkpath(folder) && GameTypeNames(folder).isEmpty())
        SeedSaveFolder(folder, gamesFolder);
    return folder;
}

QString StoredSavePath(const TSysComp &sysComp, const QString &gamesFolder)
{
    return StoredSavePath(sysComp, QCoreApplication::applicationDirPath(), gamesFolder);
}

QString StoredSavePath(const TSysComp &sysComp, const QString &programFolder, const QString &gamesFolder)
{
    QString path = sysComp.ReadRegStr(QString(), kSavePath, QString());
    if (path.isEmpty() || QDir::isRelativePath(path))
        path = DefaultSavePath(programFolder, gamesFolder);
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

void SeedSaveFolder(const QString &folder, const QString &gamesFolder)
{
    const QDir source(gamesFolder);
    for (const QString &name : source.entryList({QStringLiteral("*.plk")}, QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        QByteArray bytes;
        // Game types are small; anything huge is not one of ours.
        if (QFileInfo::exists(target) || ReadRegularFile(source.filePath(name), 64 << 20, bytes) != TFileRead::Ok)
            continue;
        WriteFileAtomically(target, bytes);
    }
}

QStringList GameTypeNames(const QString &folder)
{
    // Regular files and links to them only: a pipe or a device named like a game is none.
    QStringList names = QDir(folder).entryList({QStringLiteral("*.plk")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (QString &name : names)
        name = name.section(QLatin1Char('.'), 0, 0);
    return names;
}

bool IsSafeGameName(const QString &name)
{
    // The name becomes part of the game type's and the score list's file paths.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace plk
