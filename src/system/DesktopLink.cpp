#include "system/DesktopLink.h"

#include "platform/AtomicFile.h"
#include "system/SysInfo.h"
#include "system/SysServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plk {

namespace {

// Puts the program icon into the user's icon theme folder, so that desktop entries can name it;
// returns that name, or "" when it cannot be placed there.
QString InstallUserIcon()
{
    const QString folder = TSysServices().getSpecialFolder(sfLocalAppData) + QStringLiteral("/icons/hicolor/256x256/apps");
    const QString file = folder + QStringLiteral("/plinkora.png");
    if (QFileInfo::exists(file))
        return QStringLiteral("plinkora");
    QFile source(QStringLiteral(":/plk/icons/Mainicon-256.png"));
    if (!QDir().mkpath(folder) || !source.open(QIODevice::ReadOnly))
        return QString();
    return WriteFileAtomically(file, source.readAll()) ? QStringLiteral("plinkora") : QString();
}

} // namespace

QString DesktopFolder(const TSysComp &sysComp)
{
    QString folder = sysComp.getSpecialFolder(sfCommonDesktop);
    if (folder.isEmpty())
        folder = sysComp.getSpecialFolder(sfDesktop);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/Desktop");
    return folder;
}

void CreateDesktopLink(TSysComp &sysComp, const QString &name, const QString &comment)
{
    sysComp.CreateLnk(QCoreApplication::applicationFilePath(), QString(), name, comment, DesktopFolder(sysComp), InstallUserIcon());
}

} // namespace plk
