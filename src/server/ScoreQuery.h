#pragma once
// Reading the requests the game sends to its web score service: the Writescore query of one
// finished game, and the plain key=value queries of the pages. Everything here treats its input as
// hostile: anything but the game's own form is refused with a short reason, never a crash.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace plk::server {

// Limits of what a result may carry. The game cuts a player's name to 30 and a mail address to 50
// characters when they are entered; a game type's name is a stored string of at most 256 bytes.
constexpr int MaxPlayerLength = 30;
constexpr int MaxMailLength = 50;
constexpr int MaxGameIdBytes = 256;
// Three int32 numbers written one after the other.
constexpr int MaxGameCfgDigits = 30;

// One finished game as the service keeps it; texts already decoded from the game's Windows-1252.
struct TSubmittedScore {
    QString Player;
    QString Mail; // empty when the player gave none
    qint32 Points = 0;
    qint32 StonesLeft = 0;
    qint32 Time = 0;
    qint32 BestMove = 0;
    QString DateText; // exactly as sent: it is what the checksum covers
    double Date = 0;  // days since 30 December 1899
    QString GameId;
    QString GameCfg; // the digits of columns, rows and colours
    quint32 GameStat = 0;
    qint32 Bonus = 0;
};

struct TScoreParse {
    std::optional<TSubmittedScore> Score;
    // Why the query was refused: a short text for the player, at most 30 characters.
    QString Error;
};

// Reads the query of a Writescore request (the part after '?', still encoded) and checks it:
// the seven fields and their ranges, the date text, the checksum over date text and points, the
// configuration's digits, the optional bonus.
TScoreParse ParseScoreQuery(std::string_view query);

// The value of key in a query of key=value pairs joined by '&' (empty pairs, such as the one the
// result page's address starts with, are passed over). Values are percent-decoded as the game's
// addresses carry them: %XX is a Windows-1252 byte, '+' stays a plus sign unless plusIsSpace (the
// status text, which the game encodes as a form value). Nothing when the key is
// missing, a value is badly encoded or decodes to more than maxBytes bytes or to control bytes.
std::optional<QString> QueryValue(std::string_view query, std::string_view key, int maxBytes = 256,
                                  bool plusIsSpace = false);

// The game type's name in the result page's address, "&GameID=NAME&Status=TEXT": the game sends
// the name unencoded, so it may hold '&' itself and reaches up to the last "&Status=". Otherwise
// as QueryValue.
std::optional<QString> PageGameId(std::string_view query);

// Percent-decodes text; '+' becomes a blank only when plusIsSpace. Nothing on a broken escape.
std::optional<QByteArray> PercentDecode(std::string_view text, bool plusIsSpace);
// Every byte but letters and digits as %XX (Windows-1252): for the service's own links.
QByteArray PercentEncode(const QString &text);

} // namespace plk::server
