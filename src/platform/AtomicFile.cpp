#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace plk {

bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString *error)
{
    QSaveFile file(fileName);
    // Unbuffered, so a short write shows in write()'s count: commit() does not notice a failed
    // flush of buffered data and would put a cut-off file in place of the good one.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && file.write(data) != data.size()) {
        if (error)
            *error = file.error() != QFileDevice::NoError
                         ? file.errorString()
                         : QStringLiteral("it could not be written completely (the disk may be full)");
        file.cancelWriting();
        return false;
    }
    if (ok)
        ok = file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace plk
