#pragma once
// "plinkora FILE.plk": file managers offer game type files to the game. The game type goes into
// the save folder (unless it lies there already) and is played, by the game already running,
// told over its remote control, or by this start.

#include <QDBusConnection>
#include <QString>

namespace plk {

class TSysComp;

// Copies the game type file into saveFolder under a name of its own (the file's name up to its
// first full stop, or that with " 2", " 3", ... when another game type has the name), unless the
// same game type is there already. The name the game lists it under; "" with the reason in error
// when the file is no game type file or cannot be copied.
QString PutGameTypeIntoSaveFolder(const QString &file, const QString &saveFolder, QString *error = nullptr);

enum class TGameTypeArgument {
    PlayHere, // this start plays it (the settings name it as the last game), or nothing to do
    HandedOver, // the running game was told to open it: this start ends
};

// Puts the file into the save folder the settings name; when a game serves serviceName on the
// bus, tells it OPENGAME, else makes it the last game for this start. A file that cannot be
// taken is reported in a message box and the game starts as usual.
TGameTypeArgument TakeGameTypeArgument(const QString &file, TSysComp &settings, const QDBusConnection &bus,
                                       const QString &serviceName);

} // namespace plk
