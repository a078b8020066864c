#include "system/RemoteControlName.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace plk {

QString RemoteControlServiceName(const QString &programFile)
{
    QString base = QFileInfo(programFile).fileName();
    const qsizetype dot = base.indexOf(u'.');
    if (dot >= 0)
        base.truncate(dot);
    QString escaped;
    const QByteArray bytes = base.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        // A name element must not begin with a digit.
        if (letter || c == '-' || (digit && i > 0))
            escaped += QLatin1Char(c);
        else
            escaped += QStringLiteral("_%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toUpper();
    }
    if (escaped.isEmpty())
        escaped = QStringLiteral("_");
    return kRemoteServicePrefix + escaped;
}

bool AskRunningGameToOpen(const QDBusConnection &bus, const QString &serviceName, const QString &gameName)
{
    QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (!busInterface || !busInterface->isServiceRegistered(serviceName).value())
        return false;
    QDBusMessage open = QDBusMessage::createMethodCall(serviceName, kRemoteTopicPath, kRemoteInterface,
                                                       QStringLiteral("Execute"));
    open << QStringLiteral("OPENGAME") + gameName;
    // Only a running game, never one the bus would start.
    open.setAutoStartService(false);
    // The game answers once the new game is dealt, or after its player answered whether to give
    // up the game in progress: the caller does not wait for that, only for the request to leave.
    if (!bus.send(open))
        return false;
    // Messages leave in order: once this answer is back, the request has gone out too, and a
    // caller that ends now does not take it along.
    busInterface->isServiceRegistered(serviceName);
    return true;
}

} // namespace plk
