#pragma once
// One HTTP GET whose request line carries the address's path and query byte for byte, sent once,
// driven by the Qt event loop (no thread, no polling).
//
// Why libcurl and not QtNetwork: the score record is percent-encoded by the game (a full stop as
// %2E, a hyphen as %2D, a tilde as %7E), and QUrl turns such escapes of unreserved characters back
// into the characters before QNetworkAccessManager sends them; and QNetworkAccessManager resends a
// GET on its own when a connection ends in certain ways (a server that closes without a length
// header among them), so that one press could record a game twice. libcurl with CURLOPT_PATH_AS_IS
// sends the path as given, and on a fresh connection that is never reused it makes no second
// attempt.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace plk {

class THttpGet : public QObject {
    Q_OBJECT
public:
    explicit THttpGet(QObject *parent = nullptr);
    ~THttpGet() override;

    // Starts a GET of address (an absolute http or https address, already encoded; its bytes go
    // out as they are) with the extra header lines given ("Name: value"). Redirects are followed
    // only to the same scheme, host and port; at most maxRedirects of them. Only the first keep
    // bytes of the final answer's body are kept, the rest is read and dropped. Finished follows
    // unless the request cannot start (false). A running request is aborted first.
    bool Get(const QByteArray &address, const QList<QByteArray> &headers, qsizetype keep, int maxRedirects = 20);
    // Ends the running request at once, without Finished.
    void Abort();
    bool Running() const { return FEasy != nullptr; }

    // After Finished: whether an HTTP answer arrived (any status), its status and the start of its
    // body.
    bool Answered() const { return FAnswered; }
    int Status() const { return FStatus; }
    const QByteArray &Body() const { return FBody; }
    // Why no answer came, for diagnostics; empty when one did.
    const QString &Failure() const { return FFailure; }

signals:
    void Finished();

private:
    struct TWatch {
        QSocketNotifier *Read = nullptr;
        QSocketNotifier *Write = nullptr;
    };
    friend struct THttpGetCallbacks;
    bool StartRequest(const QByteArray &address);
    void Watch(int fd, int what);
    void Unwatch(int fd);
    void Act(int fd, int events);
    void TakeDone();
    void Finish(bool answered, const QString &failure);
    void DropEasy();

    void *FMulti = nullptr;
    void *FEasy = nullptr;
    void *FHeaderList = nullptr;
    QTimer FTimer;
    QHash<int, TWatch> FWatches;
    QByteArray FAddress;
    QByteArray FOrigin;
    qsizetype FKeep = 0;
    int FRedirectsLeft = 0;
    bool FAnswered = false;
    int FStatus = 0;
    QByteArray FBody;
    QString FFailure;
};

} // namespace plk
