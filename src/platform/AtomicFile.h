#pragma once
// Files the game writes replace their old content atomically: a crash or a full disk during the
// write leaves the previous file as it was.

#include <QByteArray>
#include <QString>

namespace plk {

// Writes data to a temporary file beside fileName, flushes it and renames it over fileName.
// False (with the reason in error, when given) when anything fails; the old file is then untouched.
bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString *error = nullptr);

} // namespace plk
