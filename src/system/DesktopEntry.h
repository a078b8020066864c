#pragma once
// Freedesktop desktop entries, the links of Linux desktops: the escaping and quoting they demand
// for writing, and just enough of a reader to follow the links we and file managers make.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace plk {

struct TDesktopEntry {
    QString Name;
    QString Comment;     // left out when empty
    QStringList Command; // the program and its arguments, unquoted
    QString Path;        // working folder; left out when empty
    QString Icon;        // left out when empty
};

// The file's text for an application entry; none when a value holds a control character that a
// desktop entry cannot carry (anything below a blank but tab, line feed and carriage return).
std::optional<QByteArray> FormatDesktopEntry(const TDesktopEntry &entry);

// A value of type string escaped for its line: backslash, tab, line breaks, and blanks at either
// end, which readers would strip.
std::optional<QString> EscapeDesktopString(const QString &value);
// The Exec value (before string escaping) for a command: every argument with a reserved
// character is quoted, and every '%' doubled so that none reads as a field code.
QString DesktopExecLine(const QStringList &command);

// The keys of a file's [Desktop Entry] group, string escapes undone; a key given twice keeps its
// first value. Empty for a file that holds no such group.
QHash<QString, QString> ReadDesktopEntry(const QString &fileName);
// The command of an Exec value whose string escapes are undone: quotes removed, "%%" back to '%',
// field codes ("%f", "%U", ...) dropped. None when a quote is not closed.
std::optional<QStringList> SplitDesktopExec(const QString &exec);

} // namespace plk
