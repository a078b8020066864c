#include "system/DesktopEntry.h"

#include "platform/FileRead.h"

#include <QFile>

#include <algorithm>

namespace plk {

namespace {

// Characters that make an Exec argument need quotes.
constexpr QStringView kReservedInExec = u" \t\n\"'\\><~|&;$*?#()`";
// Characters that need a backslash inside a quoted Exec argument.
constexpr QStringView kEscapedInQuotes = u"\"`$\\";
// Links are small; a file far larger than any desktop entry is not one, and is not read whole.
constexpr qint64 kMaxEntrySize = 1 << 20;

bool IsForbiddenControl(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7F;
}

QString QuoteExecArgument(const QString &arg)
{
    const bool needsQuotes =
        arg.isEmpty() || std::any_of(arg.begin(), arg.end(), [](QChar c) { return kReservedInExec.contains(c); });
    QString out;
    if (needsQuotes)
        out += u'"';
    for (const QChar c : arg) {
        if (needsQuotes && kEscapedInQuotes.contains(c))
            out += u'\\';
        out += c;
        // Readers expand field codes before or after removing quotes, depending on the
        // launcher; a doubled '%' reads as one '%' either way.
        if (c == u'%')
            out += u'%';
    }
    if (needsQuotes)
        out += u'"';
    return out;
}

QString UnescapeDesktopString(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        // Not a string escape: left as it stands, for the Exec quoting rules to deal with.
        default: out += c; out += next; break;
        }
    }
    return out;
}

// "%%" becomes '%'; other field codes expand to nothing here, as for a launch without files.
// An argument that was nothing but field codes goes away.
std::optional<QString> ExpandFieldCodes(const QString &arg)
{
    QString out;
    bool hadCode = false;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        if (arg[i] != u'%' || i + 1 == arg.size()) {
            out += arg[i];
            continue;
        }
        if (arg[++i] == u'%')
            out += u'%';
        else
            hadCode = true;
    }
    if (hadCode && out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QString> EscapeDesktopString(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (IsForbiddenControl(c))
            return std::nullopt;
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\t': out += u"\\t"; break;
        case u'\r': out += u"\\r"; break;
        case u' ':
            // Readers drop blanks next to '=' and at the end of the line.
            if (i == 0 || i + 1 == value.size())
                out += u"\\s";
            else
                out += c;
            break;
        default: out += c; break;
        }
    }
    return out;
}

QString DesktopExecLine(const QStringList &command)
{
    QStringList quoted;
    quoted.reserve(command.size());
    for (const QString &arg : command)
        quoted += QuoteExecArgument(arg);
    return quoted.join(u' ');
}

std::optional<QByteArray> FormatDesktopEntry(const TDesktopEntry &entry)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    const auto add = [&text](QStringView key, const QString &value) {
        const std::optional<QString> escaped = EscapeDesktopString(value);
        if (escaped) {
            text += key;
            text += u'=';
            text += *escaped;
            text += u'\n';
        }
        return escaped.has_value();
    };
    if (!add(u"Name", entry.Name))
        return std::nullopt;
    // A comment that only repeats the name tells nothing, and validators say so.
    if (!entry.Comment.isEmpty() && entry.Comment != entry.Name && !add(u"Comment", entry.Comment))
        return std::nullopt;
    if (!add(u"Exec", DesktopExecLine(entry.Command)))
        return std::nullopt;
    if (!entry.Path.isEmpty() && !add(u"Path", entry.Path))
        return std::nullopt;
    if (!entry.Icon.isEmpty() && !add(u"Icon", entry.Icon))
        return std::nullopt;
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

QHash<QString, QString> ReadDesktopEntry(const QString &fileName)
{
    QHash<QString, QString> keys;
    QByteArray bytes;
    if (ReadRegularFile(fileName, kMaxEntrySize, bytes) != TFileRead::Ok)
        return keys;
    const QString text = QString::fromUtf8(bytes);
    bool inEntry = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first group counts; "[Desktop Entry]" has to be that group.
            if (inEntry || !keys.isEmpty())
                break;
            if (line != u"[Desktop Entry]")
                break;
            inEntry = true;
            continue;
        }
        if (!inEntry)
            break;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (!keys.contains(key))
            keys.insert(key, UnescapeDesktopString(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

std::optional<QStringList> SplitDesktopExec(const QString &exec)
{
    QStringList command;
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        if (exec[i] == u' ' || exec[i] == u'\t') {
            ++i;
            continue;
        }
        QString arg;
        if (exec[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = exec[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\' && i < n && kEscapedInQuotes.contains(exec[i]))
                    arg += exec[i++];
                else
                    arg += c;
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (i < n && exec[i] != u' ' && exec[i] != u'\t')
                arg += exec[i++];
        }
        if (const std::optional<QString> expanded = ExpandFieldCodes(arg))
            command += *expanded;
    }
    return command;
}

} // namespace plk
