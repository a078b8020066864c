#pragma once
// The program's first start on an account: the steps taken once, while the settings have no
// version yet.

#include <QString>

namespace plk {

class TLangSupport;
class TSysComp;

// Whether the settings were never made: no version marker yet.
bool IsFirstStart(const TSysComp &sysComp);

// The language file that suits the desktop's language best, kept in the settings; "" when there
// is none.
QString SearchLanguage(TSysComp &sysComp, TLangSupport &langSupport);

// Marks the settings as made, chooses the language (the caller sets it), puts a link named
// linkName with linkComment on the desktop and leaves the program's path for the game designer.
void RunFirstStart(TSysComp &sysComp, TLangSupport &langSupport, const QString &linkName, const QString &linkComment);

} // namespace plk
