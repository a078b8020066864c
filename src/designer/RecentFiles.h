#pragma once
// The designer's list of recently opened game type files, kept in a small text file beside the
// game's settings, one absolute path a line, newest first. The file is replaced atomically and
// read as hostile: anything but a sensible path is dropped.

#include <QString>
#include <QStringList>

namespace plk {

class TRecentFiles {
public:
    static constexpr int MaxEntries = 10;

    // The file under $XDG_CONFIG_HOME/plinkora (fileName given: that one, for tests).
    explicit TRecentFiles(const QString &fileName = QString());

    const QString &FileName() const { return FFileName; }
    QStringList Load() const;
    // Puts path first; false (with the reason in error) when the list could not be written.
    bool Add(const QString &path, QString *error = nullptr);
    bool Remove(const QString &path, QString *error = nullptr);

private:
    bool Store(const QStringList &list, QString *error);
    QString FFileName;
};

} // namespace plk
