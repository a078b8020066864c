#pragma once
// Files the game writes replace their old content atomically: a crash or a full disk during the
// write leaves the previous file as it was.

#include <QByteArray>
#include <QString>

namespace plk {

// Writes data to a temporary file beside fileName, flushes it to the disk and renames it over
// fileName. Temporary files are named <name>.plk-tmp-<six letters or digits>; one that a killed
// write left behind (older than a minute, held by no writer) is removed when the folder is next
// written. When fileName is a symbolic link, the file it leads to is replaced and the link stays
// (settings kept in a linked dotfile folder stay there). False (with the reason in error, when
// given) when anything fails; the old file is then untouched and no temporary file is left.
bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString *error = nullptr);

// The same for a file of a folder other people may put links into: a link in fileName's place is
// followed only while it leads to a file inside folder. A link that leads out of it is itself
// replaced by a regular file, and whatever it pointed at is left alone.
bool WriteFileAtomicallyInside(const QString &folder, const QString &fileName, const QByteArray &data,
                               QString *error = nullptr);

} // namespace plk
