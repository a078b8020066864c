#pragma once
// The result page (HTML) and its JSON form: the best results of each board configuration of a
// game type, one configuration page by page, and the newest results.

#include "server/ScoreStore.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace plk::server {

constexpr int BestPerConfiguration = 10;
constexpr int ResultsPerPage = 25;
constexpr int MaxConfigurations = 20;
constexpr int NewestShown = 10;
constexpr int MaxPage = 100000;

struct TBoardSection {
    TConfigCount Config;
    std::vector<TScoreRow> Rows;
};

// What one page shows. With Cfg empty: the best rows of every configuration; otherwise one page
// of that configuration's results.
struct TScoreBoard {
    QString GameId;
    QString Cfg;
    int Page = 1;
    bool HasNextPage = false;
    std::vector<TBoardSection> Sections;
    std::vector<TScoreRow> Newest;
};

// Reads what the page shows; false on a database failure.
bool LoadScoreBoard(TScoreStore &store, const QString &gameId, const QString &cfg, int page, TScoreBoard *board);

// Every text is escaped; mail addresses are never shown. Links are relative to the page, so the
// service can live below any base address.
QByteArray RenderHtml(const TScoreBoard &board, const QString &status);
QByteArray RenderJson(const TScoreBoard &board);
// A small page for a refused page request (unknown game type form and such).
QByteArray RenderMessageHtml(const QString &title, const QString &text);

QString HtmlEscape(const QString &text);
// "2026-12-17 15:20" for a date-time value (days since 30 December 1899, local to the player).
QString DateDisplay(double date);
// "1:05" or "1:02:03".
QString TimeDisplay(qint32 seconds);

} // namespace plk::server
