/*
 * Turns the text of a contents file into a tree of entries in one forward pass. ParseSitemap jumps
 * from one '<' to the next and lets ReadTag take the tag apart and move the position behind it.
 * Lists decide where entries go, objects start and finish an entry, and parameters fill it in
 * between. Values pass through DecodeEntities on their way into the entry, and broken markup is
 * passed over, not reported.
 */
#include "help/Sitemap.h"

#include <QHash>

namespace plk {

namespace {

struct TTag {
    QString Name; // lower case
    bool Closing = false;
    QHash<QString, QString> Attributes; // names in lower case; the first of a name wins
};

// One pass over the text, so what an entity yields is not decoded again: "&amp;lt;" becomes
// "&lt;", not "<".
QString DecodeEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An entity is short: its ';' is looked for only a few characters ahead.
        qsizetype semi = -1;
        // The ';' may stand at most ten characters after the '&', which leaves room for the
        // longest code point in hex, "&#x10FFFF;".
        for (qsizetype j = i + 1; c == QLatin1Char('&') && j < text.size() && j <= i + 10; ++j) {
            if (text[j] == QLatin1Char(';')) {
                semi = j;
                break;
            }
        }
        if (semi < 0) {
            out += c;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        char32_t code = 0;
        if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("apos"))
            code = '\'';
        else if (name == QLatin1String("nbsp"))
            code = 0xA0;
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // Both "&#x41;" (hex digits after two characters) and "&#65;" (decimal digits after
            // one) give 'A'.
            const uint v = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Surrogates and values past the last code point are no characters. Zero is refused
            // too, as code 0 means "not recognised" below.
            if (ok && v > 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF))
                code = v;
        }
        // Only the '&' is copied here; the following rounds copy the rest, so an unknown entity
        // stays as written.
        if (code == 0) {
            out += c;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        // The loop's own step then moves past the ';'.
        i = semi;
    }
    return out;
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// Reads the tag that starts at text[at] == '<'; at ends behind it. False for anything that is no
// tag (a lone '<', a comment, a declaration), which is skipped.
bool ReadTag(const QString &text, qsizetype &at, TTag &tag)
{
    const qsizetype n = text.size();
    if (text.mid(at, 4) == QLatin1String("<!--")) {
        const qsizetype end = text.indexOf(QLatin1String("-->"), at + 4);
        // A comment that is never closed takes the rest of the text with it.
        at = end < 0 ? n : end + 3;
        return false;
    }
    qsizetype i = at + 1;
    // The caller hands in the same tag each time, so what the previous one held must go.
    tag = TTag();
    if (i < n && text[i] == QLatin1Char('/')) {
        tag.Closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && IsNameChar(text[i]))
        ++i;
    tag.Name = text.mid(nameStart, i - nameStart).toLower();
    // Attributes up to the closing '>', which a quoted value may hold.
    while (i < n && text[i] != QLatin1Char('>')) {
        // Skips spaces, slashes and stray quotes, so the key read below has at least one
        // character.
        if (!IsNameChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype keyStart = i;
        while (i < n && IsNameChar(text[i]))
            ++i;
        const QString key = text.mid(keyStart, i - keyStart).toLower();
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
                const QChar quote = text[i];
                const qsizetype end = text.indexOf(quote, i + 1);
                // Without its closing quote a value runs to the end of the text.
                const qsizetype stop = end < 0 ? n : end;
                value = text.mid(i + 1, stop - i - 1);
                i = end < 0 ? n : end + 1;
            } else {
                const qsizetype valueStart = i;
                // A slash does not end an unquoted value, so a path such as a/b.htm stays whole.
                while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        if (!tag.Attributes.contains(key))
            tag.Attributes.insert(key, value);
    }
    // The position has moved on even when the result is false, which is what lets the caller's
    // loop end.
    at = i < n ? i + 1 : n;
    return !tag.Name.isEmpty();
}

} // namespace

std::vector<TSitemapEntry> ParseSitemap(const QString &html, const TSitemapLimits &limits)
{
    std::vector<TSitemapEntry> root;
    // The lists entries go into, outermost first. Only the innermost grows while deeper ones are
    // open, so the pointers into their parents stay valid.
    std::vector<std::vector<TSitemapEntry> *> levels{&root};
    // Per open <UL>: whether it opened a level of its own (it follows an entry, within the depth).
    std::vector<bool> opened;
    // Counted over all levels together, so the limit holds for the whole tree.
    int entries = 0;
    bool inObject = false;
    TSitemapEntry current;

    qsizetype at = 0;
    TTag tag;
    while (at < html.size()) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), at);
        if (lt < 0)
            break;
        at = lt;
        if (!ReadTag(html, at, tag))
            continue;
        if (tag.Name == QLatin1String("ul")) {
            if (!tag.Closing) {
                // A list before any entry at its level has no parent to hang from. In "<ul> A <ul>
                // B" the first list therefore opens no level and A lands in the root, while the
                // second makes B a child of A.
                const bool deeper = int(levels.size()) < limits.MaxDepth && !levels.back()->empty();
                if (deeper)
                    levels.push_back(&levels.back()->back().Children);
                opened.push_back(deeper);
            } else if (!opened.empty()) {
                // Only a level that its own list opened is removed, so the root stays however many
                // closing tags follow.
                if (opened.back())
                    levels.pop_back();
                opened.pop_back();
            }
        } else if (tag.Name == QLatin1String("object")) {
            if (!tag.Closing) {
                // Parameters of objects of another type are ignored.
                inObject = tag.Attributes.value(QStringLiteral("type")).trimmed().compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                current = TSitemapEntry();
            } else if (inObject) {
                inObject = false;
                if (current.Name.isEmpty())
                    current.Name = current.Local;
                if (!current.Name.isEmpty() && entries < limits.MaxEntries) {
                    levels.back()->push_back(std::move(current));
                    ++entries;
                }
                // The entry may have been moved from and must be made anew before it is used
                // again.
                current = TSitemapEntry();
            }
        } else if (tag.Name == QLatin1String("param") && inObject && !tag.Closing) {
            const QString name = tag.Attributes.value(QStringLiteral("name")).trimmed();
            // The first cut bounds the decoding work, the second the result: with a limit of 1000,
            // at most 8000 raw characters are decoded and 1000 kept.
            const QString value = DecodeEntities(tag.Attributes.value(QStringLiteral("value")).left(limits.MaxText * 8)).trimmed().left(limits.MaxText);
            if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && current.Name.isEmpty())
                current.Name = value;
            else if (name.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0 && current.Local.isEmpty())
                current.Local = value;
        }
    }
    return root;
}

} // namespace plk
