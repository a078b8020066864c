#include "server/HttpServer.h"

#include "server/Pages.h"
#include "server/ScoreQuery.h"

// Boost.Beast rather than cpp-httplib: Beast's parser bounds the whole header block (and so the
// number of header lines) and the body, and its streams carry a deadline over the whole request,
// so a slow client cannot hold a connection open by trickling bytes; it is asynchronous, so
// thousands of kept-alive connections cost no thread each. The cpp-httplib in Debian (0.11) reads
// any number of header lines, times out only single reads, and ties a pool thread to each
// connection.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plk::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// Bounds of one request. The game's longest request (names and a game type's name of 256 bytes,
// each byte encoded as three) stays well below them.
constexpr size_t MaxHeaderBytes = 8 * 1024;
constexpr size_t MaxBodyBytes = 1024;
constexpr size_t MaxHeaderFields = 50;
constexpr size_t MaxBufferBytes = 16 * 1024;

// One log line, written with a single call so that the lines of several threads never mix. Bytes
// a client chose are escaped so that no request can forge a line.
void LogLine(const std::string &address, std::string_view method, std::string_view path, unsigned status,
             size_t bytes, std::chrono::steady_clock::duration took)
{
    // The time stamp changes once a second: each thread formats it then, not for every line.
    thread_local std::time_t stampedAt = -1;
    thread_local char stamp[32];
    const std::time_t now = std::time(nullptr);
    if (now != stampedAt) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        stampedAt = now;
    }
    std::string line;
    line.reserve(160);
    line += stamp;
    line += ' ';
    line += address;
    line += " \"";
    auto escaped = [&](std::string_view text) {
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\') {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                line += hex;
            } else {
                line += c;
            }
        }
    };
    escaped(method.substr(0, 16));
    line += ' ';
    // The path only: the query carries players' names and mail addresses.
    escaped(path.substr(0, 256));
    char tail[96];
    std::snprintf(tail, sizeof tail, "\" %u %zu %.1fms\n", status, bytes,
                  std::chrono::duration<double, std::milli>(took).count());
    line += tail;
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

std::string_view LastSegment(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool DigitsOnly(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

struct THttpServer::TImpl {
    TServerOptions Options;
    TScoreStore &Store;
    TScoreWriter &Writer;
    TRateLimit Limit;
    // Before the io_context: sessions it still holds at its end count themselves out here.
    std::atomic<size_t> Connections{0};
    std::atomic<bool> Stopping{false};
    net::io_context Io;
    tcp::acceptor Acceptor{Io};

    // Rendered pages, keyed by everything that shapes them. An entry serves while no write has
    // been committed here since it was made, and for at most a second, so that the writes of other
    // processes on a shared database show soon as well.
    struct TCachedPage {
        std::string Body;
        quint64 Generation = 0;
        std::chrono::steady_clock::time_point Made;
    };
    static constexpr size_t MaxCachedPages = 1024;
    std::mutex CacheMutex;
    std::unordered_map<std::string, TCachedPage> Cache;

    std::optional<std::string> CachedPage(const std::string &key)
    {
        std::lock_guard lock(CacheMutex);
        const auto it = Cache.find(key);
        if (it == Cache.end() || it->second.Generation != Store.Generation()
            || std::chrono::steady_clock::now() - it->second.Made > std::chrono::seconds(1))
            return std::nullopt;
        return it->second.Body;
    }
    void KeepPage(const std::string &key, const std::string &body, quint64 generation)
    {
        std::lock_guard lock(CacheMutex);
        if (Cache.size() >= MaxCachedPages)
            Cache.clear();
        Cache[key] = TCachedPage{body, generation, std::chrono::steady_clock::now()};
    }

    TImpl(TServerOptions o, TScoreStore &s, TScoreWriter &w)
        : Options(std::move(o)), Store(s), Writer(w), Limit(Options.Rate, Options.Burst)
    {
    }

    void Accept();
};

namespace {

using TResponse = http::response<http::string_body>;

class TSession : public std::enable_shared_from_this<TSession> {
public:
    TSession(tcp::socket socket, THttpServer::TImpl &server)
        : mStream(std::move(socket)), mServer(server)
    {
        beast::error_code ec;
        const auto peer = mStream.socket().remote_endpoint(ec);
        mPeer = ec ? std::string("-") : peer.address().to_string();
        ++mServer.Connections;
    }
    ~TSession() { --mServer.Connections; }

    void Start()
    {
        net::dispatch(mStream.get_executor(), beast::bind_front_handler(&TSession::Read, shared_from_this()));
    }

private:
    void Read()
    {
        mParser.emplace();
        mParser->header_limit(MaxHeaderBytes);
        mParser->body_limit(MaxBodyBytes);
        // One deadline for the whole request (and for the wait for the next one on a kept-alive
        // connection): a client that trickles its bytes is cut off all the same.
        mStream.expires_after(mServer.Options.RequestTimeout);
        http::async_read(mStream, mBuffer, *mParser, beast::bind_front_handler(&TSession::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, size_t)
    {
        mStarted = std::chrono::steady_clock::now();
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted
            || ec == net::error::connection_reset || ec == net::error::eof) {
            return Close();
        }
        if (ec == http::error::header_limit)
            return Refuse(http::status::request_header_fields_too_large, "Request header too large");
        if (ec == http::error::body_limit)
            return Refuse(http::status::payload_too_large, "Request too large");
        if (ec == http::error::buffer_overflow)
            return Refuse(http::status::payload_too_large, "Request too large");
        if (ec)
            return Refuse(http::status::bad_request, "Bad request");
        Handle(mParser->get());
    }

    void Refuse(http::status status, const char *text)
    {
        mMethod = "-";
        mPath = "-";
        mAddress = mPeer;
        mKeepAlive = false;
        mHead = false;
        Send(status, "text/plain; charset=us-ascii", std::string(text) + "\n");
    }

    std::string ClientAddress(const http::request<http::string_body> &req) const
    {
        if (mServer.Options.BehindProxy && (mPeer == "127.0.0.1" || mPeer == "::1")) {
            const auto it = req.find("X-Real-IP");
            beast::error_code ec;
            const auto named = it == req.end() ? net::ip::address()
                                               : net::ip::make_address(std::string(it->value().substr(0, 64)), ec);
            if (it != req.end() && !ec)
                return named.to_string();
        }
        return mPeer;
    }

    void Handle(const http::request<http::string_body> &req)
    {
        const std::string_view target(req.target().data(), req.target().size());
        const size_t mark = target.find('?');
        const std::string_view path = target.substr(0, mark);
        const std::string_view query = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
        mMethod = std::string(req.method_string());
        mPath = std::string(path);
        mKeepAlive = req.keep_alive() && !mServer.Stopping;
        mHead = req.method() == http::verb::head;
        mAddress = ClientAddress(req);

        if (size_t(std::distance(req.begin(), req.end())) > MaxHeaderFields)
            return Text(http::status::request_header_fields_too_large, "Too many header fields");
        if (req.method() != http::verb::get && req.method() != http::verb::head)
            return Text(http::status::method_not_allowed, "Only GET");
        if (path.empty() || path.front() != '/')
            return Text(http::status::bad_request, "Bad request");
        if (!mServer.Limit.Allow(mAddress))
            return Text(http::status::too_many_requests, "Too many requests");

        const std::string_view script = LastSegment(path);
        if (script == "Writescore.php") {
            // A result is stored by GET alone, as the game sends it; HEAD changes nothing.
            if (mHead)
                return Text(http::status::method_not_allowed, "Only GET");
            return WriteScore(query);
        }
        if (script == "Showscore.php")
            return ShowScore(query, false);
        if (script == "scores.json")
            return ShowScore(query, true);
        if (script == "health") {
            if (mServer.Store.Healthy())
                return Text(http::status::ok, "OK");
            return Text(http::status::service_unavailable, "Database unavailable");
        }
        return Text(http::status::not_found, "Not found");
    }

    void WriteScore(std::string_view query)
    {
        TScoreParse parsed = ParseScoreQuery(query);
        if (!parsed.Score)
            return Text(http::status::bad_request, parsed.Error.toStdString());
        // The answer waits for the commit; the work guard keeps the server running meanwhile.
        auto self = shared_from_this();
        auto guard = net::make_work_guard(mServer.Io);
        const bool queued = mServer.Writer.Submit(
            std::move(*parsed.Score), QString::fromStdString(mAddress), [self, guard](TWriteOutcome outcome) {
                net::post(self->mStream.get_executor(), [self, outcome = std::move(outcome)] {
                    self->Text(http::status(outcome.HttpStatus), outcome.Status.toStdString());
                });
            });
        if (!queued)
            Text(http::status::service_unavailable, "Busy, try again later");
    }

    void ShowScore(std::string_view query, bool json)
    {
        const std::optional<QString> game = PageGameId(query);
        if (!game || game->isEmpty())
            return Text(http::status::bad_request, "Game missing");
        // The status text the game puts in the address: at most 30 characters, as it shows them.
        // The game sends the status as a query value: blanks as '+', the rest percent-encoded.
        const std::optional<QString> status = QueryValue(query, "Status", 4 * 30, true);
        if (!status && query.find("Status=") != std::string_view::npos)
            return Text(http::status::bad_request, "Bad status");
        const std::optional<QString> cfg = QueryValue(query, "Cfg", MaxGameCfgDigits);
        if (cfg && (!DigitsOnly(*cfg) || cfg->isEmpty()))
            return Text(http::status::bad_request, "Bad board configuration");
        int page = 1;
        if (const std::optional<QString> p = QueryValue(query, "Page", 8)) {
            bool ok = false;
            page = p->toInt(&ok);
            if (!ok || page < 1 || page > MaxPage || !DigitsOnly(*p))
                return Text(http::status::bad_request, "Bad page");
        }
        const QString shownStatus = json ? QString() : status.value_or(QString()).left(30);
        const char *type = json ? "application/json" : "text/html; charset=utf-8";
        const std::string key = (json ? "J\n" : "H\n") + game->toStdString() + '\n' + cfg.value_or(QString()).toStdString()
            + '\n' + std::to_string(page) + '\n' + shownStatus.toStdString();
        if (std::optional<std::string> body = mServer.CachedPage(key))
            return Send(http::status::ok, type, std::move(*body));
        // Taken before reading: a write committed meanwhile makes the entry stale at once.
        const quint64 generation = mServer.Store.Generation();
        TScoreBoard board;
        if (!LoadScoreBoard(mServer.Store, *game, cfg.value_or(QString()), page, &board))
            return Text(http::status::service_unavailable, "Database unavailable");
        std::string body = (json ? RenderJson(board) : RenderHtml(board, shownStatus)).toStdString();
        mServer.KeepPage(key, body, generation);
        Send(http::status::ok, type, std::move(body));
    }

    void Text(http::status status, std::string text)
    {
        // Plain ASCII: the game shows the body in its result page's address as it is.
        Send(status, "text/plain; charset=us-ascii", std::move(text));
    }

    void Send(http::status status, const char *type, std::string body)
    {
        mResponse = TResponse{status, 11};
        mResponse.set(http::field::server, "plinkora-scores");
        mResponse.set(http::field::content_type, type);
        mResponse.set(http::field::cache_control, "no-store");
        mResponse.set("X-Content-Type-Options", "nosniff");
        mResponse.set("Content-Security-Policy",
                      "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
        mResponse.set("Referrer-Policy", "no-referrer");
        if (status == http::status::too_many_requests)
            mResponse.set(http::field::retry_after, "1");
        mResponse.keep_alive(mKeepAlive);
        mBodyBytes = body.size();
        mResponse.body() = std::move(body);
        mResponse.prepare_payload();
        if (mHead)
            mResponse.body().clear();
        mStream.expires_after(mServer.Options.RequestTimeout);
        http::async_write(mStream, mResponse, beast::bind_front_handler(&TSession::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, size_t)
    {
        LogLine(mPeer == mAddress || mAddress.empty() ? mPeer : mAddress, mMethod, mPath, mResponse.result_int(),
                mBodyBytes, std::chrono::steady_clock::now() - mStarted);
        if (ec || !mKeepAlive)
            return Close();
        Read();
    }

    void Close()
    {
        beast::error_code ignored;
        mStream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        mStream.close();
    }

    beast::tcp_stream mStream;
    beast::flat_buffer mBuffer{MaxBufferBytes};
    std::optional<http::request_parser<http::string_body>> mParser;
    TResponse mResponse;
    THttpServer::TImpl &mServer;
    std::string mPeer, mAddress, mMethod, mPath;
    bool mKeepAlive = false, mHead = false;
    size_t mBodyBytes = 0;
    std::chrono::steady_clock::time_point mStarted = std::chrono::steady_clock::now();
};

} // namespace

void THttpServer::TImpl::Accept()
{
    Acceptor.async_accept(net::make_strand(Io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !Acceptor.is_open())
            return;
        if (!ec) {
            if (Connections.load() >= Options.MaxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<TSession>(std::move(socket), *this)->Start();
            }
        }
        Accept();
    });
}

THttpServer::THttpServer(TServerOptions options, TScoreStore &store, TScoreWriter &writer)
    : d(std::make_unique<TImpl>(std::move(options), store, writer))
{
}

THttpServer::~THttpServer() = default;

bool THttpServer::Listen(std::string *error)
{
    beast::error_code ec;
    const auto address = net::ip::make_address(d->Options.Host, ec);
    if (ec) {
        *error = "not an address: " + d->Options.Host;
        return false;
    }
    const tcp::endpoint endpoint(address, d->Options.Port);
    d->Acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        d->Acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        d->Acceptor.bind(endpoint, ec);
    if (!ec)
        d->Acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    return true;
}

unsigned short THttpServer::Port() const
{
    beast::error_code ec;
    return d->Acceptor.local_endpoint(ec).port();
}

void THttpServer::Run()
{
    // SIGTERM: stop taking connections, answer what is in progress (a result being written is
    // answered after its commit), then return.
    net::signal_set stopSignals(d->Io, SIGTERM, SIGINT);
    net::steady_timer grace(d->Io);
    std::chrono::steady_clock::time_point until;
    // Done when the last connection has its answer; idle kept-alive connections are not waited
    // for beyond a short grace.
    std::function<void()> check = [this, &grace, &until, &check] {
        if (d->Connections.load() == 0 || std::chrono::steady_clock::now() >= until) {
            d->Io.stop();
            return;
        }
        grace.expires_after(std::chrono::milliseconds(20));
        grace.async_wait([&check](beast::error_code e) {
            if (!e)
                check();
        });
    };
    stopSignals.async_wait([this, &until, &check](beast::error_code ec, int) {
        if (ec)
            return;
        d->Stopping = true;
        beast::error_code ignored;
        d->Acceptor.close(ignored);
        until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        check();
    });
    d->Accept();
    int threads = d->Options.Threads;
    if (threads <= 0)
        threads = int(std::max(2u, 2 * std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back([this] { d->Io.run(); });
    d->Io.run();
    for (std::thread &t : pool)
        t.join();
}

} // namespace plk::server
