#pragma once
// Every file the game reads comes from a folder anyone may have put something into: a named pipe,
// a socket or a device under a game's file name must never block or flood the game. Only a
// regular file (or a link to one) is read, and never more of it than its kind can sensibly hold.

#include <QByteArray>
#include <QString>

namespace plk {

enum class TFileRead {
    Ok,
    Missing, // nothing under that name (or a folder on the way is missing)
    NotRegular, // a folder, pipe, socket or device; or a link to one
    TooLarge, // larger than the reader takes
    Failed, // could not be opened or read (permissions, I/O error)
};

// Opens a regular file (or a link to one) for reading; opening never waits for a writer. The
// descriptor (close it) on success, with its size in size when given; -1 otherwise, result and
// error saying why (Missing, NotRegular or Failed).
int OpenRegularFile(const QString &fileName, TFileRead &result, QString *error = nullptr, qint64 *size = nullptr);

// Reads the whole file into bytes. Opening never waits for a writer, and a file that grows while
// it is read is cut off at maxBytes + 1 and reported TooLarge. error, when given, says why in a
// few words for a message (empty for Ok).
TFileRead ReadRegularFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString *error = nullptr);

} // namespace plk
