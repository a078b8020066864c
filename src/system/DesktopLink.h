#pragma once
// A link to the game on the user's desktop, with the program's icon.

#include <QString>

namespace plk {

class TSysComp;

// The folder desktop links go into: a desktop shared by all users where there is one, else the
// user's own.
QString DesktopFolder(const TSysComp &sysComp);

// Writes the link (a desktop entry named name, with comment) into DesktopFolder; throws
// EPlkError when the folder cannot take it.
void CreateDesktopLink(TSysComp &sysComp, const QString &name, const QString &comment);

} // namespace plk
