#include "designer/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace plk {

QStringList DesignerLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("nl"),
            QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("pl")};
}

QStringList InstallDesignerTranslations(QCoreApplication &app, const QLocale &locale)
{
    QStringList installed;
    // The user's languages in their order of preference (LANGUAGE, then the locale): the first
    // one we have wins, and English, the texts in the code, ends the search.
    QLocale chosen(QLocale::English);
    for (const QString &name : locale.uiLanguages()) {
        const QLocale candidate(name);
        if (candidate.language() == QLocale::English || candidate.language() == QLocale::C)
            break;
        if (DesignerLanguages().contains(QLocale::languageToCode(candidate.language()))) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.language() == QLocale::English)
        return installed;
    // The build compiles the translations into the program (":/i18n", made by lrelease).
    auto *own = new QTranslator(&app);
    if (own->load(chosen, QStringLiteral("plinkora-designer"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && QCoreApplication::installTranslator(own)) {
        installed << QStringLiteral("plinkora-designer_") + QLocale::languageToCode(chosen.language());
        // Qt's own texts only beside ours: a window half in one language and half in another
        // reads worse than English throughout.
        auto *qt = new QTranslator(&app);
        if (qt->load(chosen, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(qt))
            installed << QStringLiteral("qtbase_") + QLocale::languageToCode(chosen.language());
        else
            delete qt;
    } else {
        delete own;
    }
    return installed;
}

} // namespace plk
