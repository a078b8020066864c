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

QString DefaultSavePath(const QString &programFolder, const QString &gamesFolder)
{
    if (QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString folder = TSysServices().getSpecialFolder(sfLocalAppData) + QStringLiteral("/plinkora");
    // A new save folder starts with the game types installed with the program.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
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
