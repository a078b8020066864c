/*
 * Drives one libcurl transfer at a time from the Qt event loop through libcurl's multi-socket
 * interface. Get sets up the shared state and StartRequest adds a transfer; libcurl then says
 * through the Socket and Timer callbacks which descriptors and timeout it waits for, and Watch and
 * FTimer turn these into Qt signals. Those signals lead to Act, which lets libcurl work and then
 * has TakeDone collect the result. TakeDone either starts the next request for a redirect or ends
 * in Finish, which emits Finished. The multi handle outlives single requests, while the easy
 * handle is replaced for each one.
 */
#include "scores/HttpGet.h"

#include <QSocketNotifier>

#include <curl/curl.h>

#include <mutex>

namespace plk {

namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// scheme://host:port of an address, lower case, the port filled in from the scheme; empty when
// the address is none.
QByteArray Origin(const QByteArray &address)
{
    CURLU *url = curl_url();
    QByteArray origin;
    if (url && curl_url_set(url, CURLUPART_URL, address.constData(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char *scheme = nullptr;
        char *host = nullptr;
        char *port = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
            && curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK
            && curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = QByteArray(scheme).toLower() + "://" + QByteArray(host).toLower() + ':' + QByteArray(port);
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(url);
    return origin;
}

} // namespace

// libcurl's callbacks, with access to the request they belong to.
struct THttpGetCallbacks {
    // A descriptor's wishes can change during a transfer, so Watch is called again for one it
    // already knows.
    static int Socket(CURL *, curl_socket_t fd, int what, void *self, void *)
    {
        auto *get = static_cast<THttpGet *>(self);
        if (what == CURL_POLL_REMOVE)
            get->Unwatch(fd);
        else
            get->Watch(fd, what);
        return 0;
    }
    // A negative timeout means that no timer is wanted. Zero still goes through FTimer, so libcurl
    // is entered from the event loop and not from inside its own callback. The cap of 24 hours,
    // 86400000 ms, fits an int.
    static int Timer(CURLM *, long timeoutMs, void *self)
    {
        auto *get = static_cast<THttpGet *>(self);
        if (timeoutMs < 0)
            get->FTimer.stop();
        else
            get->FTimer.start(int(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }
    // The full count is returned even when bytes are dropped, because libcurl takes a smaller one
    // as a write error and ends the transfer. With FKeep 10 and 8 bytes held, a block of 5 adds 2
    // and returns 5.
    static size_t Write(char *data, size_t size, size_t count, void *self)
    {
        auto *get = static_cast<THttpGet *>(self);
        const qsizetype bytes = qsizetype(size * count);
        const qsizetype room = get->FKeep - get->FBody.size();
        if (room > 0)
            get->FBody.append(data, qMin(room, bytes));
        return size * count;
    }
};

THttpGet::THttpGet(QObject *parent) : QObject(parent)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
}

// The easy handle leaves the multi handle before that is cleaned up, and the header list goes last
// because the transfer refers to it.
THttpGet::~THttpGet()
{
    DropEasy();
    if (FMulti)
        curl_multi_cleanup(static_cast<CURLM *>(FMulti));
    if (FHeaderList)
        curl_slist_free_all(static_cast<curl_slist *>(FHeaderList));
}

bool THttpGet::Get(const QByteArray &address, const QList<QByteArray> &headers, qsizetype keep, int maxRedirects)
{
    Abort();
    InitCurlOnce();
    FAnswered = false;
    FStatus = 0;
    FBody.clear();
    FFailure.clear();
    FKeep = keep;
    FRedirectsLeft = maxRedirects;
    FOrigin = Origin(address);
    if (FOrigin.isEmpty())
        return false;
    if (!FMulti) {
        CURLM *multi = curl_multi_init();
        if (!multi)
            return false;
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &THttpGetCallbacks::Socket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &THttpGetCallbacks::Timer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        FMulti = multi;
    }
    // Abort has already removed the transfer that used the old list. libcurl does not copy a
    // header list, so the new one is kept for redirects too.
    if (FHeaderList)
        curl_slist_free_all(static_cast<curl_slist *>(FHeaderList));
    curl_slist *list = nullptr;
    for (const QByteArray &header : headers)
        list = curl_slist_append(list, header.constData());
    FHeaderList = list;
    return StartRequest(address);
}

bool THttpGet::StartRequest(const QByteArray &address)
{
    CURL *easy = curl_easy_init();
    if (!easy)
        return false;
    FAddress = address;
    curl_easy_setopt(easy, CURLOPT_URL, FAddress.constData());
    // The path and query go out exactly as the game encoded them.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, so that each can be held to the service's own origin.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // A fresh connection, closed after the answer: libcurl retries a request only on a reused
    // connection that died, so the record is never sent a second time.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // Straight to the service, as before: no proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist *>(FHeaderList));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &THttpGetCallbacks::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Adding the handle makes libcurl ask for a short timeout, and that timer sets the transfer
    // going. On failure FEasy is not yet set, so the handle is released here.
    if (curl_multi_add_handle(static_cast<CURLM *>(FMulti), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return false;
    }
    FEasy = easy;
    return true;
}

void THttpGet::Abort()
{
    DropEasy();
    FTimer.stop();
}

void THttpGet::DropEasy()
{
    if (!FEasy)
        return;
    CURL *easy = static_cast<CURL *>(FEasy);
    // Cleared first, so Running is already false if libcurl calls back while the handle is being
    // removed.
    FEasy = nullptr;
    curl_multi_remove_handle(static_cast<CURLM *>(FMulti), easy);
    curl_easy_cleanup(easy);
}

void THttpGet::Watch(int fd, int what)
{
    TWatch &watch = FWatches[fd];
    // A notifier is created when its direction is first wanted, then only switched on or off.
    // Going from reading and writing to reading alone keeps the write notifier, disabled.
    auto notifier = [this, fd](QSocketNotifier *&slot, QSocketNotifier::Type type, int event, bool wanted) {
        if (!slot && wanted) {
            slot = new QSocketNotifier(fd, type, this);
            connect(slot, &QSocketNotifier::activated, this, [this, fd, event] { Act(fd, event); });
        }
        if (slot)
            slot->setEnabled(wanted);
    };
    notifier(watch.Read, QSocketNotifier::Read, CURL_CSELECT_IN, what & CURL_POLL_IN);
    notifier(watch.Write, QSocketNotifier::Write, CURL_CSELECT_OUT, what & CURL_POLL_OUT);
}

void THttpGet::Unwatch(int fd)
{
    // An unknown descriptor gives two null pointers, and nothing happens.
    const TWatch watch = FWatches.take(fd);
    // The notifier may be the one whose signal is being delivered now.
    for (QSocketNotifier *notifier : {watch.Read, watch.Write}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
}

void THttpGet::Act(int fd, int events)
{
    if (!FMulti)
        return;
    int running = 0;
    // The Socket, Timer and Write callbacks can run inside this call.
    curl_multi_socket_action(static_cast<CURLM *>(FMulti), fd, events, &running);
    TakeDone();
}

void THttpGet::TakeDone()
{
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(static_cast<CURLM *>(FMulti), &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != FEasy)
            continue;
        CURL *easy = static_cast<CURL *>(FEasy);
        const CURLcode result = message->data.result;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const char *redirect = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect);
        // Copied because the text belongs to the easy handle, which DropEasy frees; the result and
        // status are read before that for the same reason.
        const QByteArray next = redirect ? QByteArray(redirect) : QByteArray();
        DropEasy();
        if (result != CURLE_OK || status <= 0) {
            Finish(false, QString::fromUtf8(curl_easy_strerror(result)));
            return;
        }
        if (status >= 300 && status < 400 && !next.isEmpty()) {
            // The record goes to the game type's own service only.
            if (Origin(next) != FOrigin) {
                Finish(false, QStringLiteral("redirected to another host, port or scheme"));
                return;
            }
            // With a limit of 2, the count goes 2, 1, 0: two redirects are followed and the third
            // fails.
            if (FRedirectsLeft-- <= 0) {
                Finish(false, QStringLiteral("too many redirects"));
                return;
            }
            FBody.clear();
            if (!StartRequest(next))
                Finish(false, QStringLiteral("the redirect could not be followed"));
            return;
        }
        FStatus = int(status);
        Finish(true, QString());
        return;
    }
}

void THttpGet::Finish(bool answered, const QString &failure)
{
    FTimer.stop();
    FAnswered = answered;
    FFailure = failure;
    // Emitted last, after the results are stored, and the callers return straight after it, so a
    // slot can read them or call Get again.
    emit Finished();
}

} // namespace plk
