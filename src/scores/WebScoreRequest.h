#pragma once
// One publication's exchange with a web score service: the score record sent to the service's
// write script, the wait for its answer, and the result page that answer leads to. The score
// window asks and shows what came of it; THttpGet (libcurl) carries the request.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace plk {

class THttpGet;

class TWebScoreRequest : public QObject {
    Q_OBJECT
public:
    explicit TWebScoreRequest(QObject *parent = nullptr);
    ~TWebScoreRequest() override;

    // Sends a score record (see ScoreRecord) to the write script below base and waits up to
    // timeoutMs for the answer; Answered or Failed follows. False, with neither, when base is no
    // usable score service address or the request cannot start. A running exchange is ended first.
    bool Send(const QString &base, const QString &gameName, const QString &record, int timeoutMs);
    // Ends the running exchange at once, with neither signal.
    void Abort();
    bool Running() const;

signals:
    // The service answered, whatever its status. page: the result page with the status text the
    // answer began with; empty when that address would lead away from the service.
    void Answered(const QUrl &page);
    // No answer: refused, cut off, redirected elsewhere, or not within the wait.
    void Failed();

private:
    void Finish();

    THttpGet *FGet = nullptr;
    QTimer FTimer;
    QString FBase;
    QString FGameName;
};

} // namespace plk
