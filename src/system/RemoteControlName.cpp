#include "system/RemoteControlName.h"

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

} // namespace plk
