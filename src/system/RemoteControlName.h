#pragma once
// Where a running game offers its remote control on the D-Bus session bus. The game serves it
// (shell/DdeServer); the game type designer, and a second start of the game given a game type
// file, call it to have the running game open a game type.

#include <QDBusConnection>
#include <QString>

namespace plk {

inline const QString kRemoteServicePrefix = QStringLiteral("net.tarnwick.dde.");
inline const QString kRemoteTopicPath = QStringLiteral("/ddeServer");
inline const QString kRemoteInterface = QStringLiteral("net.tarnwick.Dde");

// The bus name for a program file: the prefix, then the file name up to its first full stop.
// Letters, digits and "-" stay; every other byte of its UTF-8 form (a leading digit too)
// becomes "_" and two upper-case hex digits, so different names give different bus names.
QString RemoteControlServiceName(const QString &programFile);

// Asks the game that serves serviceName on bus to open the game type gameName of its save folder
// (OPENGAME), without waiting for the game to be dealt. False when no game serves that name or
// the request could not be sent.
bool AskRunningGameToOpen(const QDBusConnection &bus, const QString &serviceName, const QString &gameName);

} // namespace plk
