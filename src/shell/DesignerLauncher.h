#pragma once
// The game type designer, started from the game menu to make a new game type from the one being
// played.

#include <QString>
#include <QStringList>

namespace plk {

// The designer's program file: beside the game (an installed game), in its own folder of the
// build tree, or on the PATH; "" when there is none.
QString DesignerProgram();

// The arguments that open the designer on a new game type made from the game type file, or from
// the built-in game when there is no file.
QStringList DesignerNewFromArguments(const QString &gameTypeFile);

// Starts the designer with the arguments, never through a shell; false when it cannot be found
// or started.
bool StartDesigner(const QStringList &args);

} // namespace plk
