// plinkora-scores: the web score service for game types that publish their results.
//   plinkora-scores --listen 127.0.0.1:8080 --database sqlite:PATH
//   plinkora-scores admin --database ... list|delete|block|unblock|blocks|export

#include "server/HttpServer.h"
#include "server/Pages.h"
#include "server/ScoreStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <optional>

using namespace plk::server;

namespace {

const char *const Usage =
    "Usage:\n"
    "  plinkora-scores --listen HOST:PORT --database DATABASE [options]\n"
    "  plinkora-scores admin --database DATABASE COMMAND\n"
    "\n"
    "DATABASE: sqlite:PATH (created with its schema on first start)\n"
    "          postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME (or PGPASSWORD, ~/.pgpass)\n"
    "\n"
    "Options of the service:\n"
    "  --rate-limit N[/BURST]   requests a second per client address (default 20/40; 0: none)\n"
    "  --threads N              network threads (default: two per processor)\n"
    "  --request-timeout SEC    time a client has for one request (default 10)\n"
    "  --behind-proxy           take the client's address from X-Real-IP when the peer is local\n"
    "\n"
    "Administration commands:\n"
    "  list [--game NAME] [--after ID] [--limit N]   results, oldest first, tab-separated\n"
    "  delete ID                                     removes one result\n"
    "  block player NAME | block address ADDRESS     refuses their results from now on\n"
    "  unblock player NAME | unblock address ADDRESS\n"
    "  blocks                                        the blocked players and addresses\n"
    "  export [--game NAME]                          every result as CSV\n";

int Fail(const QString &message)
{
    std::fprintf(stderr, "plinkora-scores: %s\n", qPrintable(message));
    return 2;
}

// A CSV cell; texts that a spreadsheet would take for a formula get a leading apostrophe, as the
// names come from anyone on the internet.
QString CsvCell(const QString &text)
{
    QString t = text;
    if (!t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.front()))
        t.prepend(QLatin1Char('\''));
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString Tabless(QString text)
{
    for (QChar &c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

int Admin(TScoreStore &store, const QStringList &args)
{
    if (args.isEmpty())
        return Fail(QStringLiteral("admin needs a command\n") + QLatin1String(Usage));
    const QString command = args.front();
    auto option = [&](const QString &name) -> std::optional<QString> {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size())
            return std::nullopt;
        return args[at + 1];
    };
    QTextStream out(stdout);
    if (command == QLatin1String("list") || command == QLatin1String("export")) {
        const QString game = option(QStringLiteral("--game")).value_or(QString());
        const bool csv = command == QLatin1String("export");
        bool ok = true;
        qint64 after = option(QStringLiteral("--after")).value_or(QStringLiteral("0")).toLongLong(&ok);
        if (!ok)
            return Fail(QStringLiteral("--after needs a number"));
        qint64 left = csv ? -1 : option(QStringLiteral("--limit")).value_or(QStringLiteral("100")).toLongLong(&ok);
        if (!ok)
            return Fail(QStringLiteral("--limit needs a number"));
        if (csv)
            out << "id,game,board,player,mail,points,tiles_left,time,best_move,bonus,date_text,date,address,received\n";
        else
            out << "id\tgame\tboard\tplayer\tmail\tpoints\ttiles left\ttime\tbest move\tbonus\tdate\taddress\n";
        // In pages of a thousand rows, so that an export of millions never holds them all.
        while (left != 0) {
            bool failed = false;
            const int take = left < 0 ? 1000 : int(std::min<qint64>(left, 1000));
            const std::vector<TScoreRow> rows = store.List(game, after, take, &failed);
            if (failed)
                return Fail(QStringLiteral("the database cannot be read"));
            for (const TScoreRow &r : rows) {
                if (csv)
                    out << r.Id << ',' << CsvCell(r.GameId) << ',' << CsvCell(r.GameCfg) << ',' << CsvCell(r.Player)
                        << ',' << CsvCell(r.Mail) << ',' << r.Points << ',' << r.StonesLeft << ',' << r.Time << ','
                        << r.BestMove << ',' << r.Bonus << ',' << r.DateText << ',' << DateDisplay(r.Date) << ','
                        << CsvCell(r.Address) << ',' << r.Received << '\n';
                else
                    out << r.Id << '\t' << Tabless(r.GameId) << '\t' << r.GameCfg << '\t' << Tabless(r.Player) << '\t'
                        << Tabless(r.Mail) << '\t' << r.Points << '\t' << r.StonesLeft << '\t' << TimeDisplay(r.Time)
                        << '\t' << r.BestMove << '\t' << r.Bonus << '\t' << DateDisplay(r.Date) << '\t' << r.Address
                        << '\n';
                after = r.Id;
            }
            if (left > 0)
                left -= qint64(rows.size());
            if (rows.size() < size_t(take))
                break;
        }
        return 0;
    }
    if (command == QLatin1String("delete")) {
        bool ok = false;
        const qint64 id = args.value(1).toLongLong(&ok);
        if (!ok || args.size() != 2)
            return Fail(QStringLiteral("delete needs the id of a result (see list)"));
        bool found = false;
        QString error;
        if (!store.Delete(id, &found, &error))
            return Fail(error);
        if (!found)
            return Fail(QStringLiteral("no result has the id %1").arg(id));
        out << "deleted " << id << '\n';
        return 0;
    }
    if (command == QLatin1String("block") || command == QLatin1String("unblock")) {
        const QString kind = args.value(1);
        if (args.size() != 3 || (kind != QLatin1String("player") && kind != QLatin1String("address")))
            return Fail(QStringLiteral("%1 player NAME, or %1 address ADDRESS").arg(command));
        QString error;
        if (!store.Block(kind, args[2], command == QLatin1String("block"), &error))
            return Fail(error);
        out << command << "ed " << kind << ' ' << args[2] << '\n';
        return 0;
    }
    if (command == QLatin1String("blocks")) {
        bool failed = false;
        for (const auto &[kind, value] : store.Blocks(&failed))
            out << kind << '\t' << Tabless(value) << '\n';
        return failed ? Fail(QStringLiteral("the database cannot be read")) : 0;
    }
    return Fail(QStringLiteral("unknown command %1\n").arg(command) + QLatin1String(Usage));
}

// "127.0.0.1:8080", "[::1]:8080".
bool ParseListen(const QString &text, TServerOptions *options)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535 || host.isEmpty())
        return false;
    options->Host = host.toStdString();
    options->Port = static_cast<unsigned short>(port);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool admin = !args.isEmpty() && args.front() == QLatin1String("admin");
    if (admin)
        args.removeFirst();
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }

    TServerOptions options;
    QString database;
    bool listenGiven = false;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == QLatin1String("--database")) {
            const auto v = value();
            if (!v)
                return Fail(QStringLiteral("--database needs a value"));
            database = *v;
        } else if (!admin && a == QLatin1String("--listen")) {
            const auto v = value();
            if (!v || !ParseListen(*v, &options))
                return Fail(QStringLiteral("--listen needs HOST:PORT, as in 127.0.0.1:8080"));
            listenGiven = true;
        } else if (!admin && a == QLatin1String("--rate-limit")) {
            const auto v = value();
            const QStringList parts = v ? v->split(QLatin1Char('/')) : QStringList();
            bool ok = !parts.isEmpty() && parts.size() <= 2;
            if (ok)
                options.Rate = parts[0].toDouble(&ok);
            options.Burst = std::max(1.0, options.Rate * 2);
            if (ok && parts.size() == 2)
                options.Burst = parts[1].toDouble(&ok);
            if (!ok || options.Rate < 0 || options.Burst < 1)
                return Fail(QStringLiteral("--rate-limit needs N or N/BURST"));
        } else if (!admin && a == QLatin1String("--threads")) {
            bool ok = false;
            const auto v = value();
            options.Threads = v ? v->toInt(&ok) : 0;
            if (!ok || options.Threads < 1 || options.Threads > 256)
                return Fail(QStringLiteral("--threads needs a number from 1 to 256"));
        } else if (!admin && a == QLatin1String("--request-timeout")) {
            bool ok = false;
            const auto v = value();
            const double seconds = v ? v->toDouble(&ok) : 0;
            if (!ok || seconds <= 0 || seconds > 3600)
                return Fail(QStringLiteral("--request-timeout needs seconds"));
            options.RequestTimeout = std::chrono::milliseconds(qint64(seconds * 1000));
        } else if (!admin && a == QLatin1String("--behind-proxy")) {
            options.BehindProxy = true;
        } else if (admin) {
            rest.append(a);
        } else {
            return Fail(QStringLiteral("unknown argument %1\n").arg(a) + QLatin1String(Usage));
        }
    }
    if (database.isEmpty())
        return Fail(QStringLiteral("--database is needed\n") + QLatin1String(Usage));
    QString error;
    const std::optional<TDatabaseAddress> address = ParseDatabaseAddress(database, &error);
    if (!address)
        return Fail(error);
    TScoreStore store(*address);
    if (!store.Prepare(&error))
        return Fail(QStringLiteral("cannot open the database: %1").arg(error));
    if (admin)
        return Admin(store, rest);
    if (!listenGiven)
        return Fail(QStringLiteral("--listen is needed\n") + QLatin1String(Usage));

    TScoreWriter writer(store);
    THttpServer server(options, store, writer);
    std::string reason;
    if (!server.Listen(&reason))
        return Fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(QString::fromStdString(options.Host))
                        .arg(options.Port)
                        .arg(QString::fromStdString(reason)));
    std::fprintf(stderr, "plinkora-scores: listening on %s port %u, database %s, schema version %d\n",
                 options.Host.c_str(), unsigned(server.Port()),
                 address->Kind == TDatabaseAddress::Sqlite ? "SQLite" : "PostgreSQL", SchemaVersion());
    server.Run();
    // Every result still queued is committed before the program ends.
    writer.Stop();
    std::fprintf(stderr, "plinkora-scores: stopped\n");
    return 0;
}
