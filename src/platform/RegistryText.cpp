// The regedit export text form of a hive: the lexer that reads it line by line as an import
// does, and the writer. Kept apart from the file on disk because the fuzzer, the tests and the
// single-value reads hand it bytes without touching the disk; the hostile-input rules of the
// format all live here.

#include "platform/Registry.h"

#include "platform/Hex.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace plk {

namespace {

constexpr char kHeader4[] = "REGEDIT4";
constexpr char kHeader5[] = "Windows Registry Editor Version 5.00";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c)
{
    return HexDigitValue(char32_t(static_cast<unsigned char>(c)));
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool IsAscii(QByteArrayView s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}


// QString::fromUtf8 drops a byte order mark at the start, but a name or text may begin with that
// character; it must come back as it went out.
QString FromUtf8(QByteArrayView s)
{
    if (!s.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(s);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(s);
}

// Undoes \\ and \" of a quoted text.
QByteArray Unescape(QByteArrayView raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size())
            ++i;
        out += raw[i];
    }
    return out;
}

void AppendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
}

// A name or text as the file holds it, quoted and possibly escaped.
struct TQuoted {
    QByteArrayView Raw;
    bool Escaped = false;

    QString Text() const { return Escaped ? FromUtf8(Unescape(Raw)) : FromUtf8(Raw); }
};

enum class TDataForm { Quoted, Dword, Hex };

struct TEntry {
    bool IsSection = false;
    QByteArrayView Path; // section: the full key path as written
    TQuoted Name; // value: "" for @
    TDataForm Form = TDataForm::Quoted;
    quint32 Type = kRegSz;
    TQuoted Text; // quoted data
    QByteArrayView Digits; // dword digits, or the hex list with its line continuations
};

// Walks the entries of a hive file as an import reads it, line by line. Everything it hands out
// has been checked, so decoding an entry cannot fail. A line it does not understand is skipped
// and counted: it costs only itself (and the values of a section whose own line is skipped).
class THiveLexer {
public:
    explicit THiveLexer(QByteArrayView text) : FText(text), FSize(text.size()) {}
    bool Next(TEntry &e);
    // Lines left out so far; a missing header counts as one.
    int Skipped() const { return FSkipped; }

private:
    // Marks the line holding position i as not understood.
    bool Fail(qsizetype i)
    {
        FFailAt = i;
        return false;
    }
    char At(qsizetype i) const { return FText[i]; }
    qsizetype SkipSpaces(qsizetype i, qsizetype end) const
    {
        while (i < end && IsSpace(At(i)))
            ++i;
        return i;
    }
    bool AtLineEnd(qsizetype i) const
    {
        return i >= FSize || At(i) == '\n' || (At(i) == '\r' && (i + 1 >= FSize || At(i + 1) == '\n'));
    }
    qsizetype AfterLineEnd(qsizetype i) const
    {
        if (i < FSize && At(i) == '\r')
            ++i;
        if (i < FSize && At(i) == '\n')
            ++i;
        return i;
    }
    // A backslash at the end of a line continues a hex list on the next; -1 when there is none.
    qsizetype Continuation(qsizetype i) const
    {
        if (i >= FSize || At(i) != '\\')
            return -1;
        i = SkipSpaces(i + 1, FSize);
        if (i >= FSize || !AtLineEnd(i))
            return -1;
        return SkipSpaces(AfterLineEnd(i), FSize);
    }
    // Reads a quoted text starting at the opening quote; returns the position after the closing one.
    qsizetype Quoted(qsizetype i, qsizetype end, TQuoted &q) const;
    bool ValidPath(QByteArrayView path) const;
    bool Value(qsizetype b, qsizetype e, qsizetype next, TEntry &entry);
    bool HexList(qsizetype i, TEntry &entry);

    QByteArrayView FText;
    qsizetype FSize;
    qsizetype FPos = 0;
    bool FHeader = false;
    bool FInSection = false;
    qsizetype FFailAt = 0;
    int FSkipped = 0;
};

qsizetype THiveLexer::Quoted(qsizetype i, qsizetype end, TQuoted &q) const
{
    const qsizetype start = ++i;
    q.Escaped = false;
    while (i < end) {
        const char c = At(i);
        if (c == '"') {
            q.Raw = FText.sliced(start, i - start);
            return i + 1;
        }
        if (c == '\\') {
            // regedit escapes these two and nothing else.
            if (i + 1 >= end || (At(i + 1) != '\\' && At(i + 1) != '"'))
                return -1;
            q.Escaped = true;
            i += 2;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return -1;
        ++i;
    }
    return -1;
}

bool THiveLexer::ValidPath(QByteArrayView path) const
{
    // "[-key]" deletes a key when a file is imported; a hive file holds no such orders.
    if (path.isEmpty() || path[0] == '-')
        return false;
    int depth = 1;
    char prev = '\\';
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c == '\\') {
            if (prev == '\\' || ++depth > kRegMaxKeyDepth)
                return false;
        }
        prev = c;
    }
    return prev != '\\';
}

bool THiveLexer::Next(TEntry &e)
{
    while (FPos < FSize) {
        const qsizetype lineStart = FPos;
        const void *nl = std::memchr(FText.data() + lineStart, '\n', size_t(FSize - lineStart));
        const qsizetype eol = nl ? static_cast<const char *>(nl) - FText.data() : FSize;
        const qsizetype next = eol < FSize ? eol + 1 : FSize;
        qsizetype end = eol;
        if (end > lineStart && At(end - 1) == '\r')
            --end;
        const qsizetype b = SkipSpaces(lineStart, end);
        qsizetype t = end;
        while (t > b && IsSpace(At(t - 1)))
            --t;
        if (b == t || At(b) == ';') {
            FPos = next;
            continue;
        }
        const QByteArrayView line = FText.sliced(b, t - b);
        if (!FHeader) {
            FHeader = true;
            if (line == QByteArrayView(kHeader4) || line == QByteArrayView(kHeader5)) {
                FPos = next;
                continue;
            }
            // A file that lost its first line is still read.
            ++FSkipped;
        }
        // Not text at all: the line goes, the rest of the file stays.
        // Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
        if (!line.isValidUtf8()) {
            ++FSkipped;
            FPos = next;
            continue;
        }
        if (line[0] == '[') {
            const QByteArrayView path = line.size() >= 2 && line.back() == ']' ? line.sliced(1, line.size() - 2) : QByteArrayView();
            if (!ValidPath(path)) {
                // Its values cannot be placed anywhere: they are left out with it.
                FInSection = false;
                ++FSkipped;
                FPos = next;
                continue;
            }
            e.IsSection = true;
            e.Path = path;
            FInSection = true;
            FPos = next;
            return true;
        }
        if (FInSection && Value(b, t, next, e))
            return true;
        // FPos after the line (or the lines of a hex list) that could not be understood.
        ++FSkipped;
        const qsizetype failed = FInSection ? qMax(FFailAt, lineStart) : lineStart;
        const void *failedEnd = std::memchr(FText.data() + failed, '\n', size_t(FSize - failed));
        FPos = failedEnd ? static_cast<const char *>(failedEnd) - FText.data() + 1 : FSize;
    }
    if (!FHeader) {
        // Nothing at all, not even a header: an empty file reads as no values.
        FHeader = true;
    }
    return false;
}

bool THiveLexer::Value(qsizetype b, qsizetype t, qsizetype next, TEntry &e)
{
    e.IsSection = false;
    qsizetype i = b;
    if (At(i) == '@') {
        e.Name = TQuoted();
        ++i;
    } else if (At(i) == '"') {
        i = Quoted(i, t, e.Name);
        if (i < 0)
            return Fail(b);
    } else {
        return Fail(b);
    }
    i = SkipSpaces(i, t);
    if (i >= t || At(i) != '=')
        return Fail(b);
    i = SkipSpaces(i + 1, t);
    if (i >= t)
        return Fail(b);

    const QByteArrayView rest = FText.sliced(i, t - i);
    if (At(i) == '"') {
        const qsizetype after = Quoted(i, t, e.Text);
        if (after != t)
            return Fail(b);
        e.Form = TDataForm::Quoted;
        e.Type = kRegSz;
        FPos = next;
        return true;
    }
    if (rest.size() > 6 && QByteArrayView(rest.data(), 6).compare("dword:", Qt::CaseInsensitive) == 0) {
        const QByteArrayView digits = rest.sliced(6);
        if (digits.size() > 8)
            return Fail(b);
        for (char c : digits)
            if (HexValue(c) < 0)
                return Fail(b);
        e.Form = TDataForm::Dword;
        e.Type = kRegDword;
        e.Digits = digits;
        FPos = next;
        return true;
    }
    if (rest.size() >= 4 && QByteArrayView(rest.data(), 3).compare("hex", Qt::CaseInsensitive) == 0) {
        i += 3;
        quint32 type = kRegBinary;
        if (At(i) == '(') {
            ++i;
            int digits = 0;
            type = 0;
            while (i < t && HexValue(At(i)) >= 0) {
                if (++digits > 8)
                    return Fail(b);
                type = (type << 4) | quint32(HexValue(At(i)));
                ++i;
            }
            if (digits == 0 || i >= t || At(i) != ')')
                return Fail(b);
            ++i;
        }
        if (i >= t || At(i) != ':')
            return Fail(b);
        e.Form = TDataForm::Hex;
        e.Type = type;
        return HexList(i + 1, e);
    }
    // Includes "name"=-, which deletes a value when a file is imported.
    return Fail(b);
}

bool THiveLexer::HexList(qsizetype i, TEntry &e)
{
    const qsizetype start = i;
    i = SkipSpaces(i, FSize);
    if (const qsizetype c = Continuation(i); c >= 0) {
        i = c;
    } else if (AtLineEnd(i)) {
        e.Digits = FText.sliced(start, i - start);
        FPos = AfterLineEnd(i);
        return true;
    }
    for (;;) {
        int digits = 0;
        while (i < FSize && HexValue(At(i)) >= 0) {
            if (++digits > 2)
                return Fail(i);
            ++i;
        }
        if (digits == 0)
            return Fail(i);
        i = SkipSpaces(i, FSize);
        if (AtLineEnd(i))
            break;
        if (At(i) != ',')
            return Fail(i);
        i = SkipSpaces(i + 1, FSize);
        if (const qsizetype c = Continuation(i); c >= 0)
            i = c;
    }
    e.Digits = FText.sliced(start, i - start);
    FPos = AfterLineEnd(i);
    return true;
}

TRegValue DecodeValue(const TEntry &e)
{
    TRegValue v;
    v.Name = e.Name.Text();
    v.Type = e.Type;
    switch (e.Form) {
    case TDataForm::Quoted:
        v.Data = TRegValue::String(QString(), e.Text.Text()).Data;
        break;
    case TDataForm::Dword: {
        quint32 n = 0;
        for (char c : e.Digits)
            n = (n << 4) | quint32(HexValue(c));
        v.Data = QByteArray(4, '\0');
        qToLittleEndian<quint32>(n, v.Data.data());
        break;
    }
    case TDataForm::Hex: {
        // The lexer has checked the list: runs of one or two digits between separators.
        int acc = -1;
        for (char c : e.Digits) {
            const int h = HexValue(c);
            if (h >= 0) {
                acc = acc < 0 ? h : (acc << 4) | h;
            } else if (acc >= 0) {
                v.Data += char(acc);
                acc = -1;
            }
        }
        if (acc >= 0)
            v.Data += char(acc);
        break;
    }
    }
    return v;
}

// Undoes a UTF-8 or UTF-16 byte order mark and checks the text is UTF-8; false when it is not.
bool PrepareText(QByteArrayView in, QByteArray &converted, QByteArrayView &out)
{
    if (in.size() >= 3 && in.first(3) == QByteArrayView("\xEF\xBB\xBF")) {
        in = in.sliced(3);
    } else if (in.size() >= 2 && in.first(2) == QByteArrayView("\xFF\xFE")) {
        // How regedit itself saves a file (Windows Registry Editor Version 5.00).
        in = in.sliced(2);
        if (in.size() % 2)
            return false;
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder.decode(in);
        if (decoder.hasError())
            return false;
        converted = text.toUtf8();
        out = converted;
        return true;
    }
    // UTF-8 is checked line by line: a line that is not goes, the others stay.
    out = in;
    return true;
}

enum class TPathMatch { None, Exact, Below };

// Compares a section's path with a path already folded and UTF-8 encoded.
TPathMatch MatchPath(QByteArrayView path, const QByteArray &folded)
{
    QByteArray foldedPath;
    if (!IsAscii(path)) {
        foldedPath = FoldRegName(FromUtf8(path)).toUtf8();
        path = foldedPath;
    }
    const qsizetype n = folded.size();
    if (path.size() < n || (path.size() > n && path[n] != '\\'))
        return TPathMatch::None;
    if (foldedPath.isNull()) {
        for (qsizetype i = 0; i < n; ++i)
            if (AsciiLower(path[i]) != folded[i])
                return TPathMatch::None;
    } else if (path.first(n) != QByteArrayView(folded)) {
        return TPathMatch::None;
    }
    return path.size() == n ? TPathMatch::Exact : TPathMatch::Below;
}

bool SameName(const TQuoted &name, const QByteArray &folded)
{
    if (!name.Escaped && IsAscii(name.Raw)) {
        if (name.Raw.size() != folded.size())
            return false;
        for (qsizetype i = 0; i < folded.size(); ++i)
            if (AsciiLower(name.Raw[i]) != folded[i])
                return false;
        return true;
    }
    return FoldRegName(name.Text()).toUtf8() == folded;
}

// A string value goes out quoted when quoting gives back exactly its bytes; otherwise (line
// breaks, tabs, zero characters inside, no terminator) as hex(1):, which regedit also reads.
bool QuotableText(const QByteArray &data, QString &text)
{
    if (data.size() < 2 || data.size() % 2 || data.back() != 0 || data[data.size() - 2] != 0)
        return false;
    const qsizetype n = data.size() / 2 - 1;
    text.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = qFromLittleEndian<quint16>(data.constData() + 2 * i);
        if (c < 0x20)
            return false;
        text[i] = QChar(c);
    }
    return text.isValidUtf16();
}

void AppendHexList(QByteArray &out, const QByteArray &data, qsizetype column)
{
    static const char kDigits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            // regedit breaks its lines before they pass 80 columns.
            if (column > 75) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
}

void AppendValue(QByteArray &out, const TRegValue &v)
{
    const qsizetype lineStart = out.size();
    if (v.Name.isEmpty()) {
        out += '@';
    } else {
        out += '"';
        AppendEscaped(out, v.Name);
        out += '"';
    }
    out += '=';
    QString text;
    if (v.Type == kRegSz && QuotableText(v.Data, text)) {
        out += '"';
        AppendEscaped(out, text);
        out += '"';
    } else if (v.Type == kRegDword && v.Data.size() == 4) {
        out += "dword:";
        out += QByteArray::number(qFromLittleEndian<quint32>(v.Data.constData()), 16).rightJustified(8, '0');
    } else {
        out += v.Type == kRegBinary ? QByteArray("hex:") : "hex(" + QByteArray::number(v.Type, 16) + "):";
        AppendHexList(out, v.Data, out.size() - lineStart);
    }
    out += '\n';
}

// path holds the key's full path; it is lengthened for each subkey and cut back again, so deep
// keys with long names cost no more than their own section lines.
// Names no line can hold (which only code that filled a tree by hand can have made) are left
// out with what they hold, so that whatever is written can be read again.
void AppendKey(QByteArray &out, const TRegKey &key, QByteArray &path, int depth)
{
    // A key with subkeys and no values is implied by its subkeys' sections.
    if (!key.Values.isEmpty() || key.Subkeys.empty()) {
        out += '[';
        out += path;
        out += "]\n";
        for (const TRegValue &v : key.Values)
            if (v.Name.isEmpty())
                AppendValue(out, v);
        for (const TRegValue &v : key.Values)
            if (!v.Name.isEmpty() && IsValidRegValueName(v.Name))
                AppendValue(out, v);
        out += '\n';
    }
    if (depth >= kRegMaxKeyDepth)
        return;
    const qsizetype length = path.size();
    for (const auto &sub : key.Subkeys) {
        if (!IsValidRegKeyName(sub->Name))
            continue;
        path += '\\';
        path += sub->Name.toUtf8();
        AppendKey(out, *sub, path, depth + 1);
        path.truncate(length);
    }
}

} // namespace

bool TRegHive::Parse(QByteArrayView bytes, int *skipped)
{
    FTop = TRegKey();
    if (skipped)
        *skipped = 0;
    QByteArray converted;
    QByteArrayView text;
    if (!PrepareText(bytes, converted, text))
        return false;

    // A file may name a key in many sections and a value many times (the last one counts), so
    // both are found through tables here rather than by searching, which a hostile file with many
    // thousands of them would make slow.
    QHash<std::pair<const TRegKey *, QString>, TRegKey *> keys;
    QHash<std::pair<const TRegKey *, QString>, qsizetype> values;
    THiveLexer lexer(text);
    TEntry e;
    TRegKey *current = nullptr;
    while (lexer.Next(e)) {
        if (e.IsSection) {
            current = &FTop;
            for (qsizetype from = 0; from <= e.Path.size();) {
                qsizetype to = e.Path.sliced(from).indexOf('\\');
                to = to < 0 ? e.Path.size() : from + to;
                QString name = FromUtf8(e.Path.sliced(from, to - from));
                from = to + 1;
                auto id = std::make_pair(static_cast<const TRegKey *>(current), FoldRegName(name));
                auto found = keys.constFind(id);
                if (found != keys.constEnd()) {
                    current = *found;
                } else {
                    current = current->AddSubkey(std::move(name));
                    keys.insert(id, current);
                }
            }
        } else {
            TRegValue v = DecodeValue(e);
            auto id = std::make_pair(static_cast<const TRegKey *>(current), FoldRegName(v.Name));
            auto found = values.constFind(id);
            if (found != values.constEnd()) {
                current->Values[*found] = std::move(v);
            } else {
                values.insert(id, current->Values.size());
                current->Values.append(std::move(v));
            }
        }
    }
    if (skipped)
        *skipped = lexer.Skipped();
    return true;
}

QByteArray TRegHive::Serialize() const
{
    QByteArray out(kHeader4);
    out += "\n\n";
    for (const auto &root : FTop.Subkeys) {
        // A root's name cannot begin with '-', which would read as the deletion of a key.
        if (!IsValidRegKeyName(root->Name) || root->Name.startsWith(QLatin1Char('-')))
            continue;
        QByteArray path = root->Name.toUtf8();
        AppendKey(out, *root, path, 1);
    }
    return out;
}

std::optional<TRegValue> FindRegValue(QByteArrayView bytes, QStringView rootName, QStringView keyPath,
                                      QStringView name, bool *readable, bool *keyExists)
{
    if (readable)
        *readable = false;
    if (keyExists)
        *keyExists = false;
    QByteArray converted;
    QByteArrayView text;
    if (!PrepareText(bytes, converted, text))
        return std::nullopt;

    QList<QStringView> names;
    const bool validPath = SplitRegKeyPath(keyPath, names);
    QString full = rootName.toString();
    if (!keyPath.isEmpty()) {
        full += QLatin1Char('\\');
        full += keyPath;
    }
    const QByteArray foldedPath = FoldRegName(full).toUtf8();
    const QByteArray foldedName = FoldRegName(name).toUtf8();

    THiveLexer lexer(text);
    TEntry e;
    std::optional<TEntry> found;
    bool exists = false;
    bool inKey = false;
    while (lexer.Next(e)) {
        if (e.IsSection) {
            const TPathMatch m = validPath ? MatchPath(e.Path, foldedPath) : TPathMatch::None;
            inKey = m == TPathMatch::Exact;
            exists = exists || m != TPathMatch::None;
        } else if (inKey && SameName(e.Name, foldedName)) {
            found = e; // the last one counts
        }
    }
    if (readable)
        *readable = true;
    if (keyExists)
        *keyExists = exists;
    if (!found)
        return std::nullopt;
    return DecodeValue(*found);
}

} // namespace plk
