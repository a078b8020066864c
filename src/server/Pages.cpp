/*
 * Reads a game's results from the store into a TScoreBoard and turns that board into a web page or
 * a JSON document. LoadScoreBoard has to run first, since the renderers work from the filled board
 * and never query the store. Whether Cfg is empty decides the shape in all three: several boards
 * with their best rows, or one board page by page. Texts stay raw in the board and are escaped
 * once, at the point where they enter the HTML.
 */
#include "server/Pages.h"

#include "server/ScoreQuery.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace plk::server {

namespace {

// Plain, small and readable on a phone: the tables scroll sideways inside their box rather than
// the page; no scripts, no outside resources (the page's policy forbids both).
const char *const Style =
    "body{font-family:system-ui,sans-serif;margin:0 auto;padding:0.5em;max-width:60em;line-height:1.4;"
    "color:#222;background:#fafafa}"
    "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.5em}"
    ".status{font-size:1.2em;font-weight:bold;padding:0.5em;background:#e8f0fe;border-radius:4px}"
    ".scroll{overflow-x:auto}"
    "table{border-collapse:collapse;min-width:100%}"
    "th,td{padding:0.25em 0.5em;text-align:right;border-bottom:1px solid #ddd;white-space:nowrap}"
    "th.p,td.p{text-align:left;white-space:normal}"
    "nav a{margin-right:1em}";

// The result is ready for an href attribute: the separators are already written as &amp; and
// PercentEncode leaves only letters, digits and %XX, so callers must not escape it again. An empty
// cfg gives the link to all boards, and page 1 is left out because it is the default.
QByteArray Link(const QString &gameId, const QString &cfg, int page)
{
    QByteArray link = "Showscore.php?&amp;GameID=" + PercentEncode(gameId);
    if (!cfg.isEmpty())
        link += "&amp;Cfg=" + PercentEncode(cfg);
    if (page > 1)
        link += "&amp;Page=" + QByteArray::number(page);
    return link;
}

// The two flags add optional columns, and each is tested once for the head and once for every row.
// Both places must stay in step, or the cells shift under the wrong headings.
void AppendTable(QString &html, const std::vector<TScoreRow> &rows, bool ranked, bool showCfg)
{
    html += QStringLiteral("<div class=\"scroll\"><table><thead><tr>");
    if (ranked)
        html += QStringLiteral("<th>#</th>");
    html += QStringLiteral("<th class=\"p\">Player</th><th>Points</th><th>Tiles left</th><th>Time</th>"
                           "<th>Best move</th><th>Bonus</th><th>Date</th>");
    if (showCfg)
        html += QStringLiteral("<th>Board</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (const TScoreRow &r : rows) {
        html += QStringLiteral("<tr>");
        if (ranked)
            html += QStringLiteral("<td>%1</td>").arg(r.Rank);
        // All values go into one arg() call, which fills the markers in a single pass. With
        // chained calls a player named "%2" would have the points put into the name.
        html += QStringLiteral("<td class=\"p\">%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td>"
                               "<td>%7</td>")
                    .arg(HtmlEscape(r.Player), QString::number(r.Points), QString::number(r.StonesLeft),
                         TimeDisplay(r.Time), QString::number(r.BestMove), QString::number(r.Bonus),
                         DateDisplay(r.Date));
        if (showCfg)
            html += QStringLiteral("<td>%1</td>").arg(HtmlEscape(r.GameCfg));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table></div>");
}

// Texts go in unescaped because QJsonDocument does the quoting; HtmlEscape here would show up as
// literal entities in the client. The time stays a number of seconds, while the date is the
// display text and is empty for a value DateDisplay rejects.
QJsonObject RowJson(const TScoreRow &r, bool ranked)
{
    QJsonObject o{{QStringLiteral("player"), r.Player},
                  {QStringLiteral("points"), r.Points},
                  {QStringLiteral("tilesLeft"), r.StonesLeft},
                  {QStringLiteral("time"), r.Time},
                  {QStringLiteral("bestMove"), r.BestMove},
                  {QStringLiteral("bonus"), r.Bonus},
                  {QStringLiteral("date"), DateDisplay(r.Date)},
                  {QStringLiteral("board"), r.GameCfg}};
    if (ranked)
        o.insert(QStringLiteral("rank"), r.Rank);
    return o;
}

QString PageHead(const QString &title)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1</title><style>%2</style></head><body>")
        .arg(HtmlEscape(title), QLatin1String(Style));
}

} // namespace

// Both kinds of quotes are replaced as well, so the result fits inside a quoted attribute as well
// as between tags. Applying it twice would turn &amp; into &amp;amp;.
QString HtmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default:
            // Control characters have no place in a page (and make it invalid).
            out += (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) ? QChar(0xFFFD) : c;
        }
    }
    return out;
}

QString DateDisplay(double date)
{
    // NaN, infinities and values outside about the years 1 to 9999 give an empty text, before
    // anything is converted to an integer.
    if (!std::isfinite(date) || date < -693593 || date > 2958466)
        return QString();
    // The whole part counts days and the fraction is the time of day: 46373.75 gives 64800
    // seconds, shown as "2026-12-17 18:00". Using floor keeps the fraction from going negative for
    // dates before the base day.
    double days = std::floor(date);
    qint64 seconds = qint64(std::llround((date - days) * 86400.0));
    // Rounding can reach a full day: a fraction of 0.999999 is 86399.9 seconds and rounds to
    // 86400. Without the carry this would print as 24:00 on the old day instead of 00:00 on the
    // next.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QDate day = QDate(1899, 12, 30).addDays(qint64(days));
    return QStringLiteral("%1 %2:%3")
        .arg(day.toString(Qt::ISODate))
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

// The hour part appears only from 3600 on: 3599 gives "59:59" and 3600 gives "1:00:00". Hours are
// not padded or wrapped at 24.
QString TimeDisplay(qint32 seconds)
{
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Expects a fresh board, because sections are appended and HasNextPage is set only for a single
// configuration. Pages count from 1. One failure flag is handed to every store call and looked at
// only at the end, so after false the board may be partly filled and should not be shown.
bool LoadScoreBoard(TScoreStore &store, const QString &gameId, const QString &cfg, int page, TScoreBoard *board)
{
    bool failed = false;
    board->GameId = gameId;
    board->Cfg = cfg;
    board->Page = page;
    if (cfg.isEmpty()) {
        for (const TConfigCount &c : store.Configurations(gameId, MaxConfigurations, &failed))
            board->Sections.push_back(
                TBoardSection{c, store.Best(gameId, c.GameCfg, 0, BestPerConfiguration, &failed)});
    } else {
        // One more row than shown tells whether a next page exists.
        std::vector<TScoreRow> rows =
            store.Best(gameId, cfg, (page - 1) * ResultsPerPage, ResultsPerPage + 1, &failed);
        // Page 3 skips 50 rows and asks for 26: if all 26 come back, the last one is dropped and a
        // next page exists. Exactly 25 rows mean this is the last page.
        board->HasNextPage = rows.size() > size_t(ResultsPerPage);
        if (board->HasNextPage)
            rows.pop_back();
        // The total is not queried for a single configuration, so 0 is a placeholder; neither
        // renderer outputs it when Cfg is set.
        board->Sections.push_back(TBoardSection{TConfigCount{cfg, 0}, std::move(rows)});
    }
    board->Newest = store.Newest(gameId, NewestShown, &failed);
    return !failed;
}

QByteArray RenderHtml(const TScoreBoard &board, const QString &status)
{
    const QString game = HtmlEscape(board.GameId);
    // PageHead escapes its title itself, so it gets the raw name and not the escaped one used in
    // the heading.
    QString html = PageHead(board.GameId + QStringLiteral(" – scores"));
    html += QStringLiteral("<h1>%1</h1>").arg(game);
    if (!status.isEmpty())
        html += QStringLiteral("<p class=\"status\">%1</p>").arg(HtmlEscape(status));
    if (board.Cfg.isEmpty()) {
        if (board.Sections.empty())
            html += QStringLiteral("<p>No results yet.</p>");
        for (const TBoardSection &s : board.Sections) {
            html += QStringLiteral("<h2>Board %1 (%2 %3)</h2>")
                        .arg(HtmlEscape(s.Config.GameCfg), QString::number(s.Config.Results),
                             s.Config.Results == 1 ? QStringLiteral("result") : QStringLiteral("results"));
            AppendTable(html, s.Rows, true, false);
            // The link appears only when rows were held back, for instance 10 shown of 37. The
            // single arg() call matters here too: an encoded slash in the link, %2F, would be
            // taken for marker %2 by a second call.
            if (s.Config.Results > qint64(s.Rows.size()))
                html += QStringLiteral("<p><a href=\"%1\">All results of board %2</a></p>")
                            .arg(QString::fromLatin1(Link(board.GameId, s.Config.GameCfg, 1)),
                                 HtmlEscape(s.Config.GameCfg));
        }
    } else {
        html += QStringLiteral("<h2>Board %1, page %2</h2>").arg(HtmlEscape(board.Cfg), QString::number(board.Page));
        // A page number past the end lands here; the navigation still follows, so the reader can
        // go back.
        if (board.Sections.empty() || board.Sections.front().Rows.empty())
            html += QStringLiteral("<p>No results on this page.</p>");
        else
            AppendTable(html, board.Sections.front().Rows, true, false);
        html += QStringLiteral("<nav>");
        if (board.Page > 1)
            html += QStringLiteral("<a href=\"%1\">Previous page</a>")
                        .arg(QString::fromLatin1(Link(board.GameId, board.Cfg, board.Page - 1)));
        if (board.HasNextPage)
            html += QStringLiteral("<a href=\"%1\">Next page</a>")
                        .arg(QString::fromLatin1(Link(board.GameId, board.Cfg, board.Page + 1)));
        html += QStringLiteral("<a href=\"%1\">All boards</a></nav>")
                    .arg(QString::fromLatin1(Link(board.GameId, QString(), 1)));
    }
    if (!board.Newest.empty()) {
        html += QStringLiteral("<h2>Newest results</h2>");
        // These rows mix boards and are ordered by age, so they carry the board column and no
        // rank.
        AppendTable(html, board.Newest, false, true);
    }
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}

QByteArray RenderJson(const TScoreBoard &board)
{
    QJsonArray sections;
    for (const TBoardSection &s : board.Sections) {
        QJsonArray rows;
        for (const TScoreRow &r : s.Rows)
            rows.append(RowJson(r, true));
        QJsonObject o{{QStringLiteral("board"), s.Config.GameCfg}, {QStringLiteral("results"), rows}};
        // "results" is the array of rows, at most BestPerConfiguration here, while "count" is the
        // total stored for the board.
        if (board.Cfg.isEmpty())
            o.insert(QStringLiteral("count"), s.Config.Results);
        sections.append(o);
    }
    QJsonArray newest;
    for (const TScoreRow &r : board.Newest)
        newest.append(RowJson(r, false));
    QJsonObject root{{QStringLiteral("game"), board.GameId},
                     {QStringLiteral("boards"), sections},
                     {QStringLiteral("newest"), newest}};
    // The paging keys exist only in the single-board form, so a client has to expect them to be
    // absent otherwise.
    if (!board.Cfg.isEmpty()) {
        root.insert(QStringLiteral("page"), board.Page);
        root.insert(QStringLiteral("nextPage"), board.HasNextPage);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Takes plain text for both arguments and escapes it here; markup passed in would appear
// literally.
QByteArray RenderMessageHtml(const QString &title, const QString &text)
{
    QString html = PageHead(title);
    html += QStringLiteral("<h1>%1</h1><p>%2</p></body></html>\n").arg(HtmlEscape(title), HtmlEscape(text));
    return html.toUtf8();
}

} // namespace plk::server
