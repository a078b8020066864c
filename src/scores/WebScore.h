#pragma once
// What publishing a result on a web score service sends and opens, apart from any window or
// network: the text encoder, the checksum, the date text, the record of one result and the two
// addresses of the service.

#include "engine/EngineTypes.h"
#include "gametype/ScoreList.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>

namespace plk {

// The service's two scripts, appended directly to its base address (which ends in a slash).
inline const QString WriteScoreScript = QStringLiteral("Writescore.php");
inline const QString ShowScoreScript = QStringLiteral("Showscore.php");
// Sent as the request header "From" so that the service knows which program talks to it.
inline const QByteArray LocalProgramId = QByteArrayLiteral("PlinkNGV1");
// Only this much of the service's answer becomes the status text.
constexpr int MaxStatusLength = 30;

// The text with every comma removed: the record separates its fields with commas.
QString StripCommas(const QString &text);

// Encodes the text's Windows-1252 bytes: letters A-Z, a-z and digits stay, a space becomes '+',
// every other byte '%' and two upper-case hexadecimal digits.
QString UrlEncode(const QString &text);

// The standard CRC-32 (reflected polynomial 0xEDB88320), one entry per byte value.
using TCrc32Table = std::array<quint32, 256>;
extern const TCrc32Table Crc32Table;
// The CRC-32 of the table itself, its 1024 bytes taken little-endian: a damaged table shows.
constexpr quint32 Crc32TableCheck = 0x6FCF9E13;

// One table-driven step over count bytes; start with 0xFFFFFFFF and invert the end result.
quint32 UpdateCrc32(quint32 value, const char *bytes, qsizetype count, const TCrc32Table &table = Crc32Table);
// The CRC-32 of the table's 1024 little-endian bytes.
quint32 TableCrc32(const TCrc32Table &table);
// The CRC-32 of the text's Windows-1252 bytes. When the table fails its check the result is 0 and
// complaint (if given) receives the message to show; otherwise complaint is left alone.
quint32 StringCrc32(const QString &text, QString *complaint = nullptr, const TCrc32Table &table = Crc32Table);

// A date-time value as the record carries it: up to 15 significant digits, no trailing zeros, no
// exponent, and always a full stop as the decimal separator, whatever the user's locale.
QString DateText(TDateTime date);

// Everything one publication sends, taken before the request goes out.
struct TPublication {
    TScoreEntry Entry;
    qint32 Bonus = 0;
    // The game type's name as stored in its file; sent unencoded.
    QString GameName;
    // The board as the game type file gives it (before a user picture changed it).
    qint32 Columns = 0;
    qint32 Rows = 0;
    qint32 Colors = 0;
};

// Player,Mail,Points,StonesLeft,Time,BestMove,DateText&GameID=..&GameCfg=..&GameStat=..[&Bonus=..]
// complaint as with StringCrc32.
QString ScoreRecord(const TPublication &publication, QString *complaint = nullptr);
// base + "Writescore.php?Score=" + record.
QString WriteScoreAddress(const QString &base, const QString &scoreRecord);
// base + "Showscore.php?&GameID=" + game name + "&Status=" + status, the status encoded as
// UrlEncode does.
QString ShowScoreAddress(const QString &base, const QString &gameName, const QString &status);
// The service's answer as status text: its bytes as Windows-1252, at most the first 30.
QString StatusText(const QByteArray &body);

// An address text as the HTTP client and the browser are given it. The text's Windows-1252 bytes
// stay as they are where an address may carry them; every other byte (controls, blanks, '#',
// quotes, angle brackets, bytes above 127, a '%' that starts no escape) is percent-encoded, so
// that nothing in a game name or a status text can end the address early or turn a part of it
// into a fragment. Brackets stay only before the query (an IPv6 host). Invalid when the result
// is no address.
QUrl AddressUrl(const QString &address);
// The same address as the bytes that go on the wire, escapes kept exactly as written (%2E stays
// %2E); empty when AddressUrl finds no address in it.
QByteArray AddressBytes(const QString &address);
// Whether the publication can use the base address: http or https, with a host, ending in a slash.
bool UsableBaseAddress(const QUrl &base);
// Whether address still starts with the base address, both in the form AddressUrl gives them.
bool LiesBelow(const QUrl &address, const QUrl &base);

} // namespace plk
