#pragma once
// Where the service keeps its results: SQLite (one file) by default, PostgreSQL for hosts whose
// service runs on several machines or in several processes.
//
// Qt SQL is the database layer: one interface with bound parameters over both databases, drivers
// that Debian ships (libqt6sql6-sqlite, libqt6sql6-psql), and the Qt Core the service already takes
// for the game's own text and checksum helpers. libpqxx and libsqlite3 would mean two interfaces
// and two sets of queries for the same few statements. A Qt SQL connection may be used only by the
// thread that opened it, so every thread opens its own (see TScoreStore::Connection).

#include "server/ScoreQuery.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plk::server {

struct TDatabaseAddress {
    enum TKind { Sqlite, Postgres } Kind = Sqlite;
    QString Path; // SQLite: the file
    QString Host, User, Password, Name;
    int Port = 5432;
};

// "sqlite:PATH" or "postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME"; nothing and a reason otherwise.
std::optional<TDatabaseAddress> ParseDatabaseAddress(const QString &text, QString *error);

// One stored result as the pages and the administration show it.
struct TScoreRow {
    qint64 Id = 0;
    QString GameId, GameCfg, Player, Mail;
    qint32 Points = 0, StonesLeft = 0, Time = 0, BestMove = 0, Bonus = 0;
    QString DateText;
    double Date = 0;
    QString Address;
    qint64 Received = 0; // seconds since 1970 (UTC)
    qint64 Rank = 0;     // in the pages: the place within its board configuration
};

struct TConfigCount {
    QString GameCfg;
    qint64 Results = 0;
};

// The answer to one result sent by a game.
struct TWriteOutcome {
    int HttpStatus = 200;
    QString Status; // at most 30 characters, shown to the player
};

// The newest version of the schema this program knows; migrations up to it run at start.
int SchemaVersion();

class TScoreStore {
public:
    explicit TScoreStore(TDatabaseAddress address);
    ~TScoreStore();

    const TDatabaseAddress &Address() const { return mAddress; }

    // Opens the calling thread's connection and brings the schema to the newest version. Several
    // processes may start at once on one database: the migration runs under the database's lock.
    bool Prepare(QString *error);

    // Stores a batch of results in one transaction and answers each after the commit. Runs on the
    // calling thread's connection. On a failed commit every result of the batch is answered 503.
    std::vector<TWriteOutcome> WriteBatch(const std::vector<std::pair<TSubmittedScore, QString>> &results);

    // Reads for the pages; on a database failure they return nothing and set *failed.
    std::vector<TConfigCount> Configurations(const QString &gameId, int limit, bool *failed);
    std::vector<TScoreRow> Best(const QString &gameId, const QString &gameCfg, int offset, int limit, bool *failed);
    std::vector<TScoreRow> Newest(const QString &gameId, int limit, bool *failed);
    bool Healthy();

    // Administration.
    std::vector<TScoreRow> List(const QString &gameId, qint64 afterId, int limit, bool *failed);
    bool Delete(qint64 id, bool *found, QString *error);
    // kind: "player" or "address".
    bool Block(const QString &kind, const QString &value, bool block, QString *error);
    std::vector<std::pair<QString, QString>> Blocks(bool *failed);

    // Counts every commit of a batch, so that cached pages can tell they are stale.
    quint64 Generation() const { return mGeneration.load(std::memory_order_acquire); }

    // The calling thread's own connection (opened on first use).
    QSqlDatabase Connection(QString *error = nullptr);

    // Drops the statements WriteBatch keeps; called by the writing thread before it ends.
    void FinishWriting();

private:
    struct TWriteStatements;
    bool Migrate(QSqlDatabase &db, QString *error);
    QString Begin() const;
    TWriteStatements *WriteStatements(const QSqlDatabase &db);

    TDatabaseAddress mAddress;
    // WriteBatch's statements, prepared on its connection once rather than for every batch.
    std::unique_ptr<TWriteStatements> mWrite;
    QString mConnectionPrefix;
    std::atomic<quint64> mGeneration{0};
};

// Groups the results that arrive while the previous commit runs into the next transaction, so
// that a durable commit (fsync) is paid once per batch rather than once per result. Each result is
// answered through its callback only after the commit that holds it.
class TScoreWriter {
public:
    using TDone = std::function<void(TWriteOutcome)>;
    explicit TScoreWriter(TScoreStore &store, size_t maxQueued = 4096, size_t maxBatch = 256);
    ~TScoreWriter();
    // False when the queue is full (the caller answers 503).
    bool Submit(TSubmittedScore score, QString address, TDone done);
    // Finishes what is queued, then stops the thread.
    void Stop();

private:
    struct TJob {
        TSubmittedScore Score;
        QString Address;
        TDone Done;
    };
    void Run();

    TScoreStore &mStore;
    size_t mMaxQueued, mMaxBatch;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<TJob> mQueue;
    bool mStopping = false;
    std::thread mThread;
};

} // namespace plk::server
