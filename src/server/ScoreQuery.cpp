#include "server/ScoreQuery.h"

#include "platform/Ansi.h"
#include "scores/WebScore.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <limits>

namespace plk::server {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool HasControlBytes(const QByteArray &bytes)
{
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            return true;
    }
    return false;
}

// Windows-1252 text without control characters: the five bytes Windows-1252 leaves unassigned
// come through as C1 controls, which some terminals take for escape sequences (the
// administration command prints names) and which no page may hold.
std::optional<QString> PlainText(const QByteArray &bytes)
{
    if (HasControlBytes(bytes))
        return std::nullopt;
    QString text = FromAnsi(bytes);
    for (QChar c : text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            return std::nullopt;
    return text;
}

// What the game's text encoder can produce, plus the unreserved marks an HTTP client or proxy may
// have decoded on the way (%2E to '.', %2D to '-').
bool EncodedFieldByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '%'
        || c == '.' || c == '-' || c == '_' || c == '~';
}

// A decimal int32 as QString::number writes it: no sign, no leading zeros.
std::optional<qint32> ParseCount(std::string_view text, qint32 least = 0)
{
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    qint64 value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < least || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

std::optional<quint32> ParseUnsigned32(std::string_view text)
{
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    quint64 value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(value);
}

// A text field of the record: the game's encoding, then Windows-1252.
std::optional<QString> DecodeTextField(std::string_view field, int maxLength)
{
    for (char c : field)
        if (!EncodedFieldByte(c))
            return std::nullopt;
    const auto bytes = PercentDecode(field, true);
    if (!bytes || bytes->size() > maxLength)
        return std::nullopt;
    return PlainText(*bytes);
}

// The first day a date-time value may name (1 January 1990) and the last (31 December 9999): a
// date outside them is no moment a game was played.
constexpr double FirstDate = 32874;
constexpr double LastDate = 2958465;

std::optional<double> ParseDateText(std::string_view text)
{
    if (text.empty() || text.size() > 32)
        return std::nullopt;
    int stops = 0;
    for (char c : text) {
        if (c == '.')
            ++stops;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (stops > 1 || text.front() == '.' || text.back() == '.')
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray(text.data(), qsizetype(text.size())).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < FirstDate || value > LastDate + 1)
        return std::nullopt;
    // Only the text the game prints for this value: anything else (leading zeros, trailing zeros
    // in the fraction, more digits) would let one result be stored under several date texts.
    if (DateText(value).toLatin1() != QByteArray(text.data(), qsizetype(text.size())))
        return std::nullopt;
    return value;
}

std::string_view StripPrefix(std::string_view text, std::string_view prefix, bool *ok)
{
    *ok = text.substr(0, prefix.size()) == prefix;
    return *ok ? text.substr(prefix.size()) : text;
}

TScoreParse Refuse(const char *reason)
{
    return TScoreParse{std::nullopt, QString::fromLatin1(reason)};
}

} // namespace

std::optional<QByteArray> PercentDecode(std::string_view text, bool plusIsSpace)
{
    QByteArray out;
    out.reserve(qsizetype(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray PercentEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (char c : ToAnsi(text)) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::optional<QString> QueryValue(std::string_view query, std::string_view key, int maxBytes, bool plusIsSpace)
{
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=') {
            const auto bytes = PercentDecode(pair.substr(key.size() + 1), plusIsSpace);
            if (!bytes || bytes->size() > maxBytes)
                return std::nullopt;
            return PlainText(*bytes);
        }
        if (pair == key)
            return QString();
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<QString> PageGameId(std::string_view query)
{
    size_t start = query.substr(0, 7) == "GameID=" ? 7 : query.find("&GameID=");
    if (start == std::string_view::npos)
        return std::nullopt;
    if (start != 7)
        start += 8;
    const size_t status = query.rfind("&Status=");
    const size_t end = status != std::string_view::npos && status >= start ? status : query.find('&', start);
    const std::string_view value = query.substr(start, end == std::string_view::npos ? end : end - start);
    const auto bytes = PercentDecode(value, false);
    if (!bytes || bytes->size() > MaxGameIdBytes)
        return std::nullopt;
    return PlainText(*bytes);
}

TScoreParse ParseScoreQuery(std::string_view query)
{
    bool ok = false;
    std::string_view rest = StripPrefix(query, "Score=", &ok);
    if (!ok)
        return Refuse("Score missing");
    const size_t recordEnd = rest.find('&');
    if (recordEnd == std::string_view::npos)
        return Refuse("Game missing");
    const std::string_view record = rest.substr(0, recordEnd);
    rest = rest.substr(recordEnd + 1);

    // The seven fields; the texts among them carry no commas (the game strips them).
    std::string_view fields[7];
    size_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t comma = record.find(',', start);
        const size_t end = comma == std::string_view::npos ? record.size() : comma;
        if (count == 7)
            return Refuse("Wrong number of fields");
        fields[count++] = record.substr(start, end - start);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count != 7)
        return Refuse("Wrong number of fields");

    TSubmittedScore s;
    const auto player = DecodeTextField(fields[0], MaxPlayerLength);
    if (!player || player->trimmed().isEmpty())
        return Refuse("Bad player name");
    s.Player = *player;
    const auto mail = DecodeTextField(fields[1], MaxMailLength);
    if (!mail)
        return Refuse("Bad mail address");
    // The game sends "%20" (encoded once more) when the player gave no address.
    s.Mail = *mail == QLatin1String("%20") ? QString() : *mail;

    const auto points = ParseCount(fields[2], 1);
    if (!points)
        return Refuse("Bad points");
    s.Points = *points;
    const auto stonesLeft = ParseCount(fields[3]);
    if (!stonesLeft)
        return Refuse("Bad tiles left");
    s.StonesLeft = *stonesLeft;
    const auto time = ParseCount(fields[4]);
    if (!time)
        return Refuse("Bad time");
    s.Time = *time;
    const auto bestMove = ParseCount(fields[5]);
    if (!bestMove)
        return Refuse("Bad best move");
    s.BestMove = *bestMove;
    const auto date = ParseDateText(fields[6]);
    if (!date)
        return Refuse("Bad date");
    s.Date = *date;
    s.DateText = QString::fromLatin1(fields[6].data(), qsizetype(fields[6].size()));

    // GameID is sent unencoded, so a game type's name may itself hold '&': it reaches up to the
    // last "&GameCfg=".
    rest = StripPrefix(rest, "GameID=", &ok);
    if (!ok)
        return Refuse("Game missing");
    const size_t cfgAt = rest.rfind("&GameCfg=");
    if (cfgAt == std::string_view::npos)
        return Refuse("Board configuration missing");
    const auto gameBytes = PercentDecode(rest.substr(0, cfgAt), false);
    const auto gameId = gameBytes && !gameBytes->isEmpty() && gameBytes->size() <= MaxGameIdBytes
        ? PlainText(*gameBytes)
        : std::nullopt;
    if (!gameId)
        return Refuse("Bad game name");
    s.GameId = *gameId;
    rest = rest.substr(cfgAt + 1);

    std::string_view pairs[3];
    count = 0;
    start = 0;
    while (true) {
        const size_t amp = rest.find('&', start);
        const size_t end = amp == std::string_view::npos ? rest.size() : amp;
        if (count == 3)
            return Refuse("Unexpected parameter");
        pairs[count++] = rest.substr(start, end - start);
        if (amp == std::string_view::npos)
            break;
        start = amp + 1;
    }

    const std::string_view cfg = StripPrefix(pairs[0], "GameCfg=", &ok);
    bool digits = cfg.size() >= 3 && cfg.size() <= size_t(MaxGameCfgDigits);
    for (char c : cfg)
        digits = digits && c >= '0' && c <= '9';
    if (!digits)
        return Refuse("Bad board configuration");
    s.GameCfg = QString::fromLatin1(cfg.data(), qsizetype(cfg.size()));

    if (count < 2)
        return Refuse("Checksum missing");
    const std::string_view stat = StripPrefix(pairs[1], "GameStat=", &ok);
    if (!ok)
        return Refuse("Checksum missing");
    const auto checksum = ParseUnsigned32(stat);
    if (!checksum)
        return Refuse("Bad checksum");
    s.GameStat = *checksum;

    if (count == 3) {
        const std::string_view bonus = StripPrefix(pairs[2], "Bonus=", &ok);
        const auto value = ok ? ParseCount(bonus, 1) : std::nullopt;
        if (!ok)
            return Refuse("Unexpected parameter");
        if (!value)
            return Refuse("Bad bonus");
        s.Bonus = *value;
    }

    // The game's own checksum over the date text and the points, the same table and steps. The
    // table is this program's constant: it is checked once, not for every request as the game
    // checks it before its one publication. The date text is the game's digits and full stop, so
    // its bytes are the ones the game sums.
    static const bool tableSound = TableCrc32(Crc32Table) == Crc32TableCheck;
    const QByteArray summed = s.DateText.toLatin1() + QByteArray::number(s.Points);
    if (!tableSound || ~UpdateCrc32(0xFFFFFFFF, summed.constData(), summed.size()) != s.GameStat)
        return Refuse("Checksum wrong");
    return TScoreParse{std::move(s), QString()};
}

} // namespace plk::server
