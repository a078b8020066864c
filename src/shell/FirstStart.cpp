#include "shell/FirstStart.h"

#include "i18n/LangSupp.h"
#include "platform/Errors.h"
#include "system/DesktopLink.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace plk {

bool IsFirstStart(const TSysComp &sysComp)
{
    return sysComp.ReadRegInt(QString(), kSettingsVersion, -1) == -1;
}

QString SearchLanguage(TSysComp &sysComp, TLangSupport &langSupport)
{
    const QString best = langSupport.FigureOutBestLangFile();
    try {
        if (!best.isEmpty())
            sysComp.SaveRegStr(QString(), kLanguage, best);
    } catch (const EPlkError &) {
        // The language still applies to this run.
    }
    return best;
}

void RunFirstStart(TSysComp &sysComp, TLangSupport &langSupport, const QString &linkName, const QString &linkComment)
{
    try {
        sysComp.SaveRegInt(QString(), kSettingsVersion, 1);
        SearchLanguage(sysComp, langSupport);
    } catch (const EPlkError &) {
        // Settings that cannot be written only cost the first-start niceties.
    }
    // Where there is no desktop (servers, minimal desktops) there is nothing to link onto.
    if (QFileInfo(DesktopFolder(sysComp)).isDir()) {
        try {
            CreateDesktopLink(sysComp, linkName, linkComment);
        } catch (const EPlkError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        }
    }
    try {
        // Lets the game designer find the game.
        sysComp.SaveRegStr(kDesignerSection, kDesignerFindsMe, QCoreApplication::applicationFilePath());
    } catch (const EPlkError &) {
    }
}

} // namespace plk
