#pragma once
// The service's HTTP side: accepts connections, reads requests within fixed bounds, answers the
// game's two scripts, the JSON form and the health check, and logs one line per request.

#include "server/RateLimit.h"
#include "server/ScoreStore.h"

#include <chrono>
#include <memory>
#include <string>

namespace plk::server {

struct TServerOptions {
    std::string Host = "127.0.0.1";
    unsigned short Port = 8080;
    int Threads = 0; // 0: two per processor
    double Rate = 20;  // requests a second per address (0: no limit)
    double Burst = 40;
    std::chrono::milliseconds RequestTimeout{10000}; // a whole request, or an idle kept-alive connection
    size_t MaxConnections = 4096;
    // Behind a reverse proxy on this machine: the client's address is the proxy's X-Real-IP.
    bool BehindProxy = false;
};

class THttpServer {
public:
    THttpServer(TServerOptions options, TScoreStore &store, TScoreWriter &writer);
    ~THttpServer();
    // Binds the address; false and a reason when it cannot.
    bool Listen(std::string *error);
    // Serves until SIGTERM or SIGINT, then lets the requests in progress finish.
    void Run();
    // The port actually bound (for --listen ...:0).
    unsigned short Port() const;

    struct TImpl; // the connections reach the server's parts through it

private:
    std::unique_ptr<TImpl> d;
};

} // namespace plk::server
