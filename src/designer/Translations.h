#pragma once
// The designer's own texts in the user's language, through Qt's translations: the designer is a
// Qt program of its own and not bound to the game's numbered text table.

#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace plk {

// The languages the designer's texts are translated into (besides English, the texts in the code).
QStringList DesignerLanguages();

// Installs on app the designer's translation that fits locale, and Qt's own (its standard buttons
// and dialogs) when the system has it installed. Returns the translations it installed, by name;
// English and a language without a translation install none.
QStringList InstallDesignerTranslations(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace plk
