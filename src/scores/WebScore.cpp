/*
 * Builds the web addresses that publish one score and show its result page, and checks addresses
 * before they are used. ScoreRecord turns a publication into encoded query text with a checksum,
 * and WriteScoreAddress puts the base and script name in front of it. ShowScoreAddress does the
 * same for the result page, taking a status such as StatusText cuts from a reply. AddressUrl and
 * AddressBytes then escape what an address may not carry, leaving existing escapes alone, so text
 * encoded earlier is not encoded twice. Nothing here keeps state: the one shared object is the
 * constant checksum table.
 */
#include "scores/WebScore.h"

#include "platform/Ansi.h"
#include "platform/Hex.h"

#include <cmath>

namespace plk {

namespace {

bool IsAsciiLetterOrDigit(unsigned char b)
{
    // Compares ASCII ranges directly, so the answer does not depend on the locale and bytes from
    // 128 up are refused.
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}

// Writes the high half of the byte first, in upper case: a comma, 0x2C, becomes "%2C". The byte
// must be unsigned, or the shift could give an index outside the 16 digits.
void AppendEscape(QByteArray &out, unsigned char b)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[b >> 4];
    out += hex[b & 15];
}

// Bytes an address carries as they are: the unreserved ones and the delimiters of RFC 3986
// (without '#', which would start a fragment that is never sent).
bool StaysInAddress(unsigned char b, bool inQuery)
{
    if (IsAsciiLetterOrDigit(b))
        return true;
    switch (b) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=': return true;
    // Square brackets enclose an IPv6 host, so they pass only before the query starts.
    case '[':
    case ']': return !inQuery;
    // The percent sign ends up here too. EscapedAddress must therefore recognise existing escapes
    // before it asks this function.
    default: return false;
    }
}

} // namespace

const TCrc32Table Crc32Table = {
    0x00000000, 0x77073096, 0xEE0E612C, 0x990951BA, 0x076DC419, 0x706AF48F, 0xE963A535, 0x9E6495A3, 0x0EDB8832,
    0x79DCB8A4, 0xE0D5E91E, 0x97D2D988, 0x09B64C2B, 0x7EB17CBD, 0xE7B82D07, 0x90BF1D91, 0x1DB71064, 0x6AB020F2,
    0xF3B97148, 0x84BE41DE, 0x1ADAD47D, 0x6DDDE4EB, 0xF4D4B551, 0x83D385C7, 0x136C9856, 0x646BA8C0, 0xFD62F97A,
    0x8A65C9EC, 0x14015C4F, 0x63066CD9, 0xFA0F3D63, 0x8D080DF5, 0x3B6E20C8, 0x4C69105E, 0xD56041E4, 0xA2677172,
    0x3C03E4D1, 0x4B04D447, 0xD20D85FD, 0xA50AB56B, 0x35B5A8FA, 0x42B2986C, 0xDBBBC9D6, 0xACBCF940, 0x32D86CE3,
    0x45DF5C75, 0xDCD60DCF, 0xABD13D59, 0x26D930AC, 0x51DE003A, 0xC8D75180, 0xBFD06116, 0x21B4F4B5, 0x56B3C423,
    0xCFBA9599, 0xB8BDA50F, 0x2802B89E, 0x5F058808, 0xC60CD9B2, 0xB10BE924, 0x2F6F7C87, 0x58684C11, 0xC1611DAB,
    0xB6662D3D, 0x76DC4190, 0x01DB7106, 0x98D220BC, 0xEFD5102A, 0x71B18589, 0x06B6B51F, 0x9FBFE4A5, 0xE8B8D433,
    0x7807C9A2, 0x0F00F934, 0x9609A88E, 0xE10E9818, 0x7F6A0DBB, 0x086D3D2D, 0x91646C97, 0xE6635C01, 0x6B6B51F4,
    0x1C6C6162, 0x856530D8, 0xF262004E, 0x6C0695ED, 0x1B01A57B, 0x8208F4C1, 0xF50FC457, 0x65B0D9C6, 0x12B7E950,
    0x8BBEB8EA, 0xFCB9887C, 0x62DD1DDF, 0x15DA2D49, 0x8CD37CF3, 0xFBD44C65, 0x4DB26158, 0x3AB551CE, 0xA3BC0074,
    0xD4BB30E2, 0x4ADFA541, 0x3DD895D7, 0xA4D1C46D, 0xD3D6F4FB, 0x4369E96A, 0x346ED9FC, 0xAD678846, 0xDA60B8D0,
    0x44042D73, 0x33031DE5, 0xAA0A4C5F, 0xDD0D7CC9, 0x5005713C, 0x270241AA, 0xBE0B1010, 0xC90C2086, 0x5768B525,
    0x206F85B3, 0xB966D409, 0xCE61E49F, 0x5EDEF90E, 0x29D9C998, 0xB0D09822, 0xC7D7A8B4, 0x59B33D17, 0x2EB40D81,
    0xB7BD5C3B, 0xC0BA6CAD, 0xEDB88320, 0x9ABFB3B6, 0x03B6E20C, 0x74B1D29A, 0xEAD54739, 0x9DD277AF, 0x04DB2615,
    0x73DC1683, 0xE3630B12, 0x94643B84, 0x0D6D6A3E, 0x7A6A5AA8, 0xE40ECF0B, 0x9309FF9D, 0x0A00AE27, 0x7D079EB1,
    0xF00F9344, 0x8708A3D2, 0x1E01F268, 0x6906C2FE, 0xF762575D, 0x806567CB, 0x196C3671, 0x6E6B06E7, 0xFED41B76,
    0x89D32BE0, 0x10DA7A5A, 0x67DD4ACC, 0xF9B9DF6F, 0x8EBEEFF9, 0x17B7BE43, 0x60B08ED5, 0xD6D6A3E8, 0xA1D1937E,
    0x38D8C2C4, 0x4FDFF252, 0xD1BB67F1, 0xA6BC5767, 0x3FB506DD, 0x48B2364B, 0xD80D2BDA, 0xAF0A1B4C, 0x36034AF6,
    0x41047A60, 0xDF60EFC3, 0xA867DF55, 0x316E8EEF, 0x4669BE79, 0xCB61B38C, 0xBC66831A, 0x256FD2A0, 0x5268E236,
    0xCC0C7795, 0xBB0B4703, 0x220216B9, 0x5505262F, 0xC5BA3BBE, 0xB2BD0B28, 0x2BB45A92, 0x5CB36A04, 0xC2D7FFA7,
    0xB5D0CF31, 0x2CD99E8B, 0x5BDEAE1D, 0x9B64C2B0, 0xEC63F226, 0x756AA39C, 0x026D930A, 0x9C0906A9, 0xEB0E363F,
    0x72076785, 0x05005713, 0x95BF4A82, 0xE2B87A14, 0x7BB12BAE, 0x0CB61B38, 0x92D28E9B, 0xE5D5BE0D, 0x7CDCEFB7,
    0x0BDBDF21, 0x86D3D2D4, 0xF1D4E242, 0x68DDB3F8, 0x1FDA836E, 0x81BE16CD, 0xF6B9265B, 0x6FB077E1, 0x18B74777,
    0x88085AE6, 0xFF0F6A70, 0x66063BCA, 0x11010B5C, 0x8F659EFF, 0xF862AE69, 0x616BFFD3, 0x166CCF45, 0xA00AE278,
    0xD70DD2EE, 0x4E048354, 0x3903B3C2, 0xA7672661, 0xD06016F7, 0x4969474D, 0x3E6E77DB, 0xAED16A4A, 0xD9D65ADC,
    0x40DF0B66, 0x37D83BF0, 0xA9BCAE53, 0xDEBB9EC5, 0x47B2CF7F, 0x30B5FFE9, 0xBDBDF21C, 0xCABAC28A, 0x53B39330,
    0x24B4A3A6, 0xBAD03605, 0xCDD70693, 0x54DE5729, 0x23D967BF, 0xB3667A2E, 0xC4614AB8, 0x5D681B02, 0x2A6F2B94,
    0xB40BBE37, 0xC30C8EA1, 0x5A05DF1B, 0x2D02EF8D,
};

// Commas separate the fields of a score record, so free text loses its own: "Doe, Jane" becomes
// "Doe Jane".
QString StripCommas(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(','));
    return out;
}

// Encodes a single query value, not a whole address: delimiters are escaped as well, and a space
// becomes a plus sign. "R&D x" gives "R%26D+x". Calling it on text that is already encoded would
// escape its percent signs again.
QString UrlEncode(const QString &text)
{
    const QByteArray bytes = ToAnsi(text);
    QByteArray out;
    // An escaped byte takes three characters, so this covers the longest result without growing
    // the buffer.
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (IsAsciiLetterOrDigit(b))
            out += c;
        else if (b == ' ')
            out += '+';
        else
            AppendEscape(out, b);
    }
    return QString::fromLatin1(out);
}

// Advances a running checksum without the usual inversions. Callers start with 0xFFFFFFFF and
// invert the final value, which lets TableCrc32 feed its data in pieces. For a single zero byte
// the index is 0xFF, so 0x2D02EF8D ^ 0x00FFFFFF gives 0x2DFD1072, and inverting that gives
// 0xD202EF8D. A count of zero returns the value unchanged.
quint32 UpdateCrc32(quint32 value, const char *bytes, qsizetype count, const TCrc32Table &table)
{
    for (qsizetype i = 0; i < count; ++i)
        value = table[(value ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (value >> 8);
    return value;
}

// Runs the table's own contents through the checksum, using that same table for the calculation,
// so that a changed entry shows up in the result.
quint32 TableCrc32(const TCrc32Table &table)
{
    quint32 value = 0xFFFFFFFF;
    for (quint32 entry : table) {
        // The bytes are taken out by shifting, lowest first, so the result is the same on any
        // processor: 0x77073096 is fed as 96, 30, 07, 77.
        const char le[4] = {char(entry & 0xFF), char((entry >> 8) & 0xFF), char((entry >> 16) & 0xFF),
                            char(entry >> 24)};
        value = UpdateCrc32(value, le, 4, table);
    }
    return ~value;
}

// Checks the table before each use. On a mismatch it returns 0 and fills in the complaint, if one
// was passed; on success the complaint is left untouched, so the caller must pass it in empty to
// tell the two apart.
quint32 StringCrc32(const QString &text, QString *complaint, const TCrc32Table &table)
{
    const quint32 check = TableCrc32(table);
    if (check != Crc32TableCheck) {
        // The expected value is written out in this text as well, so it has to change together
        // with Crc32TableCheck.
        if (complaint)
            *complaint = QStringLiteral("CRC32 Table CRC32 is %1, expecting $6FCF9E13")
                             .arg(QString::number(check, 16).toUpper().rightJustified(8, QLatin1Char('0')));
        return 0;
    }
    const QByteArray bytes = ToAnsi(text);
    return ~UpdateCrc32(0xFFFFFFFF, bytes.constData(), bytes.size(), table);
}

// Gives the day number with its fraction in up to 15 significant digits and no trailing zeros, for
// instance "45000.75".
QString DateText(TDateTime date)
{
    // Printed without the locale, so its separator is a full stop already; a comma would only
    // come from a locale, and the service reads a full stop.
    QString text = QString::number(date, 'g', 15);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// Joins seven fields with commas and appends the named parameters. A complaint about the table
// does not stop it: the record is still complete, with 0 as its checksum.
QString ScoreRecord(const TPublication &p, QString *complaint)
{
    const TScoreEntry &e = p.Entry;
    const QString date = DateText(e.Date);
    // The checksum covers the date text directly followed by the points: "45000.5" and 120 are
    // summed as "45000.5120". The same date string goes into the record below, so both must come
    // from one DateText call.
    const quint32 checksum = StringCrc32(date + QString::number(e.Points), complaint);
    const QString mail = e.Mail.isEmpty() ? QStringLiteral("%20") : e.Mail;
    QString record = QStringList{UrlEncode(StripCommas(e.Player)),
                                 UrlEncode(StripCommas(mail)),
                                 QString::number(e.Points),
                                 QString::number(e.StonesLeft),
                                 QString::number(e.Time),
                                 QString::number(e.BestMove),
                                 date}
                         .join(QLatin1Char(','));
    record += QStringLiteral("&GameID=") + p.GameName;
    // The three numbers follow each other without a separator: 10 columns, 8 rows and 5 colours
    // give "1085".
    record += QStringLiteral("&GameCfg=") + QString::number(p.Columns) + QString::number(p.Rows)
        + QString::number(p.Colors);
    record += QStringLiteral("&GameStat=") + QString::number(checksum);
    // A bonus of zero or less leaves the parameter out altogether.
    if (p.Bonus > 0)
        record += QStringLiteral("&Bonus=") + QString::number(p.Bonus);
    return record;
}

// The record is appended as it stands, because its values are already encoded and its ampersands
// have to keep separating parameters. The base must end with a slash.
QString WriteScoreAddress(const QString &base, const QString &scoreRecord)
{
    return base + WriteScoreScript + QStringLiteral("?Score=") + scoreRecord;
}

QString ShowScoreAddress(const QString &base, const QString &gameName, const QString &status)
{
    // The status comes from the network: encoded as a query value, it can add no parameter of
    // its own nor end the address.
    return base + ShowScoreScript + QStringLiteral("?&GameID=") + gameName + QStringLiteral("&Status=") + UrlEncode(status);
}

QString StatusText(const QByteArray &body)
{
    // Cuts the bytes before decoding them. The minimum is needed because first() must not be asked
    // for more bytes than the body holds.
    return FromAnsi(QByteArrayView(body).first(qMin<qsizetype>(body.size(), MaxStatusLength)));
}

namespace {

// Escapes a whole address while keeping its structure, unlike UrlEncode, which treats its input as
// one value.
QByteArray EscapedAddress(const QString &address)
{
    const QByteArray bytes = ToAnsi(address);
    QByteArray out;
    out.reserve(bytes.size() * 3);
    bool inQuery = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Once set this stays set, as a later question mark is just part of the query.
        if (b == '?')
            inQuery = true;
        // A percent sign followed by two hex digits is an existing escape and is kept, so "%2C"
        // does not turn into "%252C"; the digits pass on the next rounds. Any other percent sign,
        // as in "50%" at the end, becomes "%25". The length test comes first so that nothing is
        // read past the end.
        if (b == '%' && i + 2 < bytes.size() && HexDigitValue(static_cast<unsigned char>(bytes[i + 1])) >= 0 && HexDigitValue(static_cast<unsigned char>(bytes[i + 2])) >= 0)
            out += char(b);
        else if (StaysInAddress(b, inQuery))
            out += char(b);
        else
            AppendEscape(out, b);
    }
    return out;
}

} // namespace

// Strict parsing rejects a malformed address instead of repairing it, and the caller gets an empty
// QUrl.
QUrl AddressUrl(const QString &address)
{
    const QUrl url = QUrl::fromEncoded(EscapedAddress(address), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// Returns the escaped bytes themselves, not QUrl's own rendering of them; parsing serves only as
// the check. An address that does not parse gives an empty array.
QByteArray AddressBytes(const QString &address)
{
    const QByteArray bytes = EscapedAddress(address);
    return QUrl::fromEncoded(bytes, QUrl::StrictMode).isValid() ? bytes : QByteArray();
}

bool UsableBaseAddress(const QUrl &base)
{
    // The script names are appended directly: without its final slash the base would name
    // another script.
    return base.isValid() && (base.scheme() == QLatin1String("http") || base.scheme() == QLatin1String("https"))
        && !base.host().isEmpty() && base.toEncoded().endsWith('/');
}

// Compares the encoded forms as a plain prefix, and the base itself counts as below. This relies
// on the final slash that UsableBaseAddress demands: a base path "/scores/" does not match
// "/scores2/", which "/scores" would.
bool LiesBelow(const QUrl &address, const QUrl &base)
{
    return address.isValid() && UsableBaseAddress(base) && address.toEncoded().startsWith(base.toEncoded());
}

} // namespace plk
