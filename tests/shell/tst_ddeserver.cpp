// The remote control on the session bus, driven as another program would drive it: through a
// connection of its own to a main window served in this process, and through the built program
// started as a child. The test runs on a bus of its own (dbus-run-session).

#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "platform/Resources.h"
#include "scores/Scores.h"
#include "MainFixture.h"
#include "common/NoHang.h"
#include "shell/DdeServer.h"
#include "shell/GameTypeArgument.h"
#include "shell/Main.h"
#include "shell/PopupText.h"
#include "system/SysInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <set>

using namespace plk;

namespace {

// Upper bound for anything to arrive over the bus; reached only when something is broken.
constexpr int kWait = 30000;
// Path, interface and item are the same for the server in this process and for a child program.
// Only the bus name differs, which is why Send, Exec and Item take just a service.
const QString kPath = QStringLiteral("/ddeServer");
const QString kInterface = QStringLiteral("net.tarnwick.Dde");
const QString kItem = QStringLiteral("ddeServerItem");

// Receives the advise notices of the item.
class TAdviseSink : public QObject {
    Q_OBJECT
public:
    // Items and Values run in parallel: entry i of both belongs to the i-th notice. The lists are
    // not cleared, so a test compares the whole sequence, and a notice too many or too few shows.
    QStringList Items;
    QStringList Values;
public Q_SLOTS:
    // The connection is made by the text SLOT(Advise(QString, QString)). Changing the parameters
    // here means changing that text too, since a mismatch is noticed only at run time.
    void Advise(const QString &item, const QString &value)
    {
        Items << item;
        Values << value;
    }
};

// A child program that is ended however the test ends.
struct TChild {
    QProcess Process;
    // Filled by the handler that StartChild connects, which holds a reference to this struct. A
    // TChild therefore has to stay where it is while its process runs.
    QByteArray Err;
    // The body runs while Process and Err still exist, so error output that arrives during the
    // wait can still be stored. Waiting after the kill matters because several tests start the
    // program under the same bus name, and the next one must not meet this child.
    ~TChild()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(kWait);
        }
    }
};

// Column counted from 0. On the default board of 8 columns the last tile lies at 175, so a tile is
// 25 wide and 175 / 25 gives column 7.
int Column(const TSpielfeld *b, const TStein *t)
{
    return t->Left() / b->Steinbreite();
}

// The tiles connected to t through neighbours of its type.
std::set<const TStein *> GroupOf(const TStein *t)
{
    // A flood fill: the set holds what has been reached, the vector what still has to be looked
    // at. The start tile is in the set from the beginning, so a neighbour cannot lead back to it.
    std::set<const TStein *> group{t};
    std::vector<const TStein *> todo{t};
    while (!todo.empty()) {
        const TStein *s = todo.back();
        todo.pop_back();
        for (TNeighbourSide side : {nbAbove, nbLeft, nbRight, nbBelow}) {
            const TStein *n = s->Neighbour(side);
            // The insert comes last in the condition, so only tiles that belong to the group get
            // into the set. Its second is true just the first time a tile is added. Each tile is
            // thus queued once, and the loop ends although neighbours point at each other.
            if (n && !n->IsAction() && n->MyType() == t->MyType() && group.insert(n).second)
                todo.push_back(n);
        }
    }
    return group;
}

// Position in child order (from 1) of the first tile that pred accepts; 0 when none does.
int PositionOf(const TSpielfeld *b, const std::function<bool(const TStein *)> &pred)
{
    // Counting from 1 gives the number that DOMOVE and ChildAt expect, so the result can be put
    // into a macro as it is. That leaves 0 free to mean "none".
    int n = 1;
    for (const TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t), ++n)
        if (pred(t))
            return n;
    return 0;
}

// PlayOneMove and the DOMOVE tests use this to choose a tile whose click counts as a move. A tile
// that fails it and is no action tile is the one that brings up "No luck there!".
bool Playable(const TStein *t)
{
    return t->UniNeighbours() > 0;
}

// Built from the window at the moment of the call, while the item keeps what the last macro left
// in it. After NEWGAME on a won game the two differ: the item still says GameWon, the window
// GameInProgress.
QString StatusItem(const TfrmMain &w)
{
    return w.GameStatus() + QLatin1String("\r\n");
}

// For a fresh one-colour board this gives "10;GameInProgress\r\n". The points are those of the
// moment, so a test that compares them with an earlier answer has to build this text before the
// board changes.
QString PointsItem(const TfrmMain &w)
{
    return QStringLiteral("%1;%2\r\n").arg(w.Spielfeld()->Points()).arg(w.GameStatus());
}

// The order of the lines matters as much as their content: the n-th line describes the tile that
// DOMOVE n plays. The number at its start is the tile's own and can differ from n.
QString StateItem(const TSpielfeld *b)
{
    QString s;
    for (const TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t))
        s += QStringLiteral("%1;%2;%3;%4\r\n").arg(t->Nummer()).arg(t->MyType()).arg(t->Left()).arg(t->Top());
    return s;
}

// The caption has to match as a whole and in case. The tests look for a game file created after
// the window, which tells whether the menu has been rebuilt since.
bool MenuHas(const TfrmMain &w, const QString &caption)
{
    for (QAction *a : w.popSelectGame->actions())
        if (a->text() == caption)
            return true;
    return false;
}

} // namespace

// Server and client live in the same thread, so a client must not block while it waits for a
// reply: the server could not produce it. Calls are therefore sent asynchronously and awaited with
// a running event loop. Each test builds a rig with Start, drives it through Exec, Item or Ask,
// and compares the replies with the window's own state.
class TestDdeServer : public QObject {
    Q_OBJECT

private:
    // Kept for the whole run, while FOuter is replaced before each test. Settings written in one
    // test are therefore still there in the next unless something overwrites or removes them.
    QTemporaryDir FHome;
    // The parent of the save folder rather than the save folder itself, so that a test can also
    // see files written beside it.
    std::unique_ptr<QTemporaryDir> FOuter;
    // Neither connection is usable before initTestCase has assigned the real ones. QDBusConnection
    // has no default constructor, hence the name given here.
    QDBusConnection FServerBus{QString()};
    QDBusConnection FClient{QString()};
    QString FService;
    // The hooks get the addresses of FAnswer and FAsked, so a test can set the answer to the
    // give-up question and read how often it was asked, even after the window has been built.
    bool FAnswer = true;
    int FAsked = 0;
    // Counts the boards created since init. Start itself accounts for the first, so a test of one
    // replaced board expects 2.
    int FBoards = 0;
    // Read when a board is created, so it has to be set before Start and also applies to the
    // boards that follow in the same test.
    bool FOneColour = false;
    // Read each time the window asks for the Shift key, so it can be changed between two macros.
    bool FShift = false;
    // Run once inside the next move (at its start) or the next deal step.
    std::function<void()> FDuringMove;
    std::function<void()> FDuringDeal;

    // Ends in a slash because callers append file names directly. Valid only after init has
    // created FOuter.
    QString SavePath() const { return FOuter->path() + QStringLiteral("/save/"); }

    // Runs a callback at most once, even when it causes the same event again.
    static void RunOnce(std::function<void()> &f)
    {
        if (!f)
            return;
        // The slot is emptied before the call. The callback waits on the event loop, where another
        // move or deal step may start and come back here; with the slot still filled it would run
        // inside itself. A moved-from function has no defined content, hence the explicit null.
        const std::function<void()> run = std::move(f);
        f = nullptr;
        run();
    }

    // Builds the hooks for a window under test: the quiet ones from the fixture, extended so that
    // each new board can be prepared and watched.
    TMainHost Hooks()
    {
        TMainHost h = plk::test::QuietHooks(&FAnswer, &FAsked);
        h.BoardCreated = [this](TSpielfeld *b) {
            ++FBoards;
            plk::test::QuickBoard(b);
            if (FOneColour) {
                // With a single colour and no action tiles the whole board is one group, so one
                // DOMOVE1 wins the game.
                b->SetNrOfColors(1);
                b->SetActionTiles(TActionTiles());
            }
            // The handler already set on the board is kept by value and called first, then the
            // test's callback. Replacing it outright would cut off whoever had set it.
            const TNotifyEvent moveStart = b->OnMoveStart;
            b->OnMoveStart = [this, moveStart](TObject *s) {
                if (moveStart)
                    moveStart(s);
                RunOnce(FDuringMove);
            };
            // The same chaining for the deal: the handler found here goes first, then FDuringDeal
            // runs while the animation has just begun.
            const TNotifyEvent animationStarted = b->OnAnimationStarted;
            b->OnAnimationStarted = [this, animationStarted](TObject *s) {
                if (animationStarted)
                    animationStarted(s);
                RunOnce(FDuringDeal);
            };
        };
        h.ShiftHeld = [this] { return FShift; };
        return h;
    }

    // The main window and its server on the bus; the server goes first.
    struct TRig {
        std::unique_ptr<TfrmMain> Window;
        std::unique_ptr<TDdeServer> Server;
        ~TRig()
        {
            // The server was given a plain pointer to the window, so it has to be gone before the
            // window is destroyed.
            Server.reset();
            Window.reset();
        }
        // Asked of the window each time, because NEWGAME and OPENGAME replace the board. A test
        // that keeps a board across such a macro holds it in a QPointer.
        TSpielfeld *Board() const { return Window->Spielfeld(); }
    };

    // realDialogs: the give-up question and the player dialog are the program's own.
    std::unique_ptr<TRig> Start(bool realDialogs = false)
    {
        auto rig = std::make_unique<TRig>();
        TMainHost hooks = Hooks();
        if (realDialogs) {
            hooks.ConfirmGiveUp = nullptr;
            hooks.AskPlayer = nullptr;
        }
        // The window comes first because the server is constructed with it. FOneColour and the
        // stored settings must be in place by now, since the first board is made on the way.
        rig->Window = std::make_unique<TfrmMain>(hooks);
        rig->Server = std::make_unique<TDdeServer>(rig->Window.get());
        QString why;
        // Only a warning: a server that could not register then shows as failing calls in the test
        // itself, with this text to explain them.
        if (!rig->Server->Register(FServerBus, FService, &why))
            qWarning("registration failed: %s", qPrintable(why));
        return rig;
    }

    // Returns at once, without waiting for the server. Several calls can thus be under way
    // together, and a test can check that one is still open. An empty service means the server of
    // this process.
    QDBusPendingCall Send(const QString &macro, const QString &service = QString())
    {
        QDBusMessage m = QDBusMessage::createMethodCall(service.isEmpty() ? FService : service, kPath, kInterface,
                                                        QStringLiteral("Execute"));
        m << macro;
        // The time limit covers the whole call, including any dialog the macro opens, because the
        // server may answer only after that dialog has closed.
        return FClient.asyncCall(m, kWait);
    }

    // True only for a proper reply in time; an error reply gives false just as a timeout does. The
    // wait keeps the event loop running, which is what lets the server in this thread handle the
    // call.
    static bool Wait(const QDBusPendingCall &call)
    {
        return QTest::qWaitFor([&] { return call.isFinished(); }, kWait) && !call.isError();
    }

    // Sends a macro and waits for its acknowledgement; dialogs that open meanwhile are closed,
    // and their texts noted.
    bool Exec(const QString &macro, QStringList *dialogs = nullptr, const QString &service = QString())
    {
        // A dialog runs its own loop inside the server's handler, so only a timer reaches it.
        QTimer closer;
        closer.setInterval(10);
        // Takes the pointer by value, so a null pointer simply means that nothing is noted. Each
        // tick deals with the active modal window; if another one opens after it, a later tick
        // closes that too.
        connect(&closer, &QTimer::timeout, this, [dialogs] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // A message box is noted by its text, another dialog by its object name. The expected
            // values in the command table follow the same split, for example "frmCfg" for
            // SHOWCONFIG.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (dialogs)
                    *dialogs << box->text();
                // A box without an OK button is ended with Cancel, so a question the test did not
                // plan for is turned down rather than agreed to.
                if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->done(QMessageBox::Cancel);
            } else {
                if (dialogs)
                    *dialogs << modal->objectName();
                modal->close();
            }
        });
        // Started before the macro is sent, so it is ticking when the handler enters its dialog.
        // The timer is local and ends with this method; a window that opens later is left alone.
        closer.start();
        const QDBusPendingCall call = Send(macro, service);
        return Wait(call);
    }

    // The item as a client reads it; "<error: ...>" when the request fails.
    QString Item(const QString &item = kItem, const QString &service = QString())
    {
        QDBusMessage m = QDBusMessage::createMethodCall(service.isEmpty() ? FService : service, kPath, kInterface,
                                                        QStringLiteral("Request"));
        m << item;
        // The typed reply also turns into an error when the answer does not hold a string, so a
        // wrong signature is reported and not read as an empty text.
        QDBusPendingReply<QString> reply = FClient.asyncCall(m, kWait);
        if (!QTest::qWaitFor([&] { return reply.isFinished(); }, kWait))
            return QStringLiteral("<no answer>");
        // The error's name is included so that a test can compare it exactly, as
        // unknownItemIsAnError does.
        return reply.isError() ? QStringLiteral("<error: %1>").arg(reply.error().name()) : reply.value();
    }

    // Two separate calls: the macro is acknowledged first, then the item is read. The result is
    // what the macro left behind, and a failed macro cannot be mistaken for an old item.
    QString Ask(const QString &macro)
    {
        return Exec(macro) ? Item() : QStringLiteral("<macro failed>");
    }

    // Asks the bus and not the server, so it works for child programs and after the server has
    // gone. A failed query counts as not registered.
    bool Registered(const QString &name)
    {
        return FClient.interface()->isServiceRegistered(name).value();
    }

    TScoreList ScoresOnDisk() const { return plk::test::ScoresOnDisk(SavePath()); }

    // Plays the first tile in child order that makes a move; false when none does.
    bool PlayOneMove(TRig &rig)
    {
        // The position is looked up afresh for each move, because tiles leave the board and the
        // numbers of those behind them change.
        const int n = PositionOf(rig.Board(), Playable);
        const int before = rig.Board()->CountMoves();
        // The acknowledgement alone would not do, since DOMOVE is also answered when nothing
        // moves. The move counter has to have grown by exactly one, and without a playable tile no
        // macro is sent.
        return n > 0 && Exec(QStringLiteral("DOMOVE%1").arg(n)) && rig.Board()->CountMoves() == before + 1;
    }

    static QByteArray ProgramPath() { return QByteArrayLiteral(PLK_PROGRAM); }

    // Arguments are not touched here; a test that needs them sets them on child.Process
    // beforehand. The start is asynchronous, so callers go on to wait for the bus name or for
    // error output.
    void StartChild(TChild &child, const QString &program, const QProcessEnvironment &env)
    {
        child.Process.setProcessEnvironment(env);
        child.Process.setProgram(program);
        // Connected before the start so that the first output is not missed. The handler refers to
        // the child, and the connection ends together with its process object.
        connect(&child.Process, &QProcess::readyReadStandardError, this, [&child] { child.Err += child.Process.readAllStandardError(); });
        child.Process.start();
    }

    static QProcessEnvironment ChildEnvironment()
    {
        // The copy carries the private home set in initTestCase and the bus address. The child
        // therefore reads the settings written here, uses the same save folder and appears on the
        // same bus.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child needs neither a display nor a sound device this way.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        return env;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before anything else, so that no settings are read from or written to the real home of
        // whoever runs the tests.
        QVERIFY(plk::test::UsePrivateHome(FHome));
        qputenv("XDG_DATA_HOME", (FHome.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", FHome.path().toUtf8());
        // Two connections, each with its own identity on the bus. The client thus reaches the
        // server by its bus name as another program would, although both are in one process.
        FServerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plk-server"));
        FClient = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plk-client"));
        if (!FServerBus.isConnected() || !FClient.isConnected())
            QFAIL("No session bus: run this test under dbus-run-session.");
        // A name of this test's own, different from that of the program, so the server here and
        // the started children do not compete.
        FService = TDdeServer::ServiceNameFor(QStringLiteral("tst_ddeserver"));
    }

    void init()
    {
        // Assigning the new folder deletes the one of the previous test with everything in it, so
        // scores and game files do not carry over from row to row.
        FOuter = std::make_unique<QTemporaryDir>();
        QVERIFY(FOuter->isValid());
        QVERIFY(QDir(FOuter->path()).mkdir(QStringLiteral("save")));
        FAnswer = true;
        FAsked = 0;
        FBoards = 0;
        FOneColour = false;
        FShift = false;
        // A callback that did not run would still refer to the local variables of a finished test.
        // It has to go before the next board is made.
        FDuringMove = nullptr;
        FDuringDeal = nullptr;
        // After the folder exists, as the settings are to name the save folder of this very test.
        plk::test::SeedMainWindowSettings(SavePath());
    }

    // The accepted form is: blanks, one optional sign, an optional $, x or 0x for hexadecimal,
    // then at least one digit and nothing behind it.
    void tileNumberParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "12" << true << 12;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("leading blanks") << "   12" << true << 12;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus") << "-3" << true << -3;
        QTest::newRow("blanks then sign") << "  -5" << true << -5;
        // 1F is 1 * 16 + 15 = 31. The five rows from here cover the prefixes in both cases, with
        // digits in both cases.
        QTest::newRow("dollar hex") << "$1F" << true << 31;
        QTest::newRow("x hex") << "x1f" << true << 31;
        QTest::newRow("X hex") << "X1F" << true << 31;
        QTest::newRow("0x hex") << "0x1F" << true << 31;
        QTest::newRow("0X hex") << "0X1a" << true << 26;
        // The sign stands before the prefix: $10 is 16, negated -16. The other order, "$-5", is
        // refused further down.
        QTest::newRow("signed hex") << "-$10" << true << -16;
        QTest::newRow("blanks, sign, 0x") << " +0x10" << true << 16;
        // The two ends of the 32-bit range; the rows "too large" and "too small" lie one step
        // beyond them.
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        // Hexadecimal may use all 32 bits and is taken as a bit pattern, so FFFFFFFF gives -1.
        // Decimal is bound to the signed range: 2147483648 is refused although it would fit into
        // 32 bits.
        QTest::newRow("hex wraps") << "$FFFFFFFF" << true << -1;
        // 25 characters but a small value: the range check has to look at the value, not at the
        // length.
        QTest::newRow("many leading zeros") << "0000000000000000000000042" << true << 42;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
        QTest::newRow("x only") << "x" << false << 0;
        QTest::newRow("0x only") << "0x" << false << 0;
        // Blanks are allowed in front only. DOMOVE inherits this: "DOMOVE   5" is accepted,
        // "DOMOVE5 " is not.
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("trailing letter") << "12a" << false << 0;
        QTest::newRow("inner blank") << "1 2" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        QTest::newRow("two signs") << "--1" << false << 0;
        QTest::newRow("leading tab") << "\t12" << false << 0;
        QTest::newRow("hex digit without prefix") << "1F" << false << 0;
        QTest::newRow("sign after prefix") << "$-5" << false << 0;
        QTest::newRow("exponent") << "1e3" << false << 0;
        QTest::newRow("decimal point") << "1.0" << false << 0;
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("too small") << "-2147483649" << false << 0;
        QTest::newRow("hex too large") << "$100000000" << false << 0;
        // Far more digits than any integer type holds. A sum that wrapped round on the way could
        // end up in range and be accepted by chance.
        QTest::newRow("very long") << QString(5000, u'9') << false << 0;
        // These are digits by Unicode but not ASCII, here Arabic-Indic ones. A test for "any
        // digit" would let them through.
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << false << 0;
        QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << false << 0;
    }

    void tileNumberParsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // A mark no row uses as its value. When the text is refused it has to be still there,
        // which shows that the output is left alone on failure.
        qint32 got = 4711;
        QCOMPARE(TryStrToInt(text, got), ok);
        QCOMPARE(got, ok ? value : 4711);
    }

    // The name is built from the file name without its folder, cut at the first full stop. ASCII
    // letters, digits and hyphens stay; other bytes of the UTF-8 form become an underscore and two
    // hexadecimal digits.
    void busNameFromTheProgramFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/usr/games/plinkora" << "net.tarnwick.dde.plinkora";
        QTest::newRow("up to the first full stop") << "/opt/my.game.bin" << "net.tarnwick.dde.my";
        QTest::newRow("folder dots do not count") << "/a.b/plinkora" << "net.tarnwick.dde.plinkora";
        QTest::newRow("hyphen and digits") << "plk-2" << "net.tarnwick.dde.plk-2";
        QTest::newRow("blank") << "Zweites Spiel" << "net.tarnwick.dde.Zweites_20Spiel";
        // The underscore introduces the escapes, so it has to be escaped itself (5F). Otherwise a
        // file called "a_20b" would get the same name as "a b".
        QTest::newRow("underscore is escaped too") << "a_b" << "net.tarnwick.dde.a_5Fb";
        // An element of a bus name must not begin with a digit. The first character, 2, is code 32
        // in hexadecimal, so "2048" becomes "_32" followed by "048"; the later digits stay.
        QTest::newRow("leading digit") << "2048" << "net.tarnwick.dde._32048";
        // The letter takes two bytes in UTF-8, C3 and A4, and each is escaped by itself.
        QTest::newRow("umlaut") << QStringLiteral("Kl\u00e4nge") << "net.tarnwick.dde.Kl_C3_A4nge";
        // Nothing is left of the name, but an element of a bus name must not be empty, so a lone
        // underscore stands in.
        QTest::newRow("nothing before the dot") << ".hidden" << "net.tarnwick.dde._";
    }

    void busNameFromTheProgramFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(TDdeServer::ServiceNameFor(file), name);
    }

    void nameIsHeldWhileTheServerLives()
    {
        auto rig = Start();
        QVERIFY(rig->Server->IsRegistered());
        QVERIFY(Registered(FService));
        // Before the first macro the item is empty and reading it is no error.
        QCOMPARE(Item(), QString());
        // A second copy under the same name is turned away and the first keeps serving.
        TDdeServer second(rig->Window.get());
        // A bus name belongs to a connection, so the second server needs one of its own to compete
        // for it.
        QDBusConnection otherBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plk-second"));
        QString why;
        QVERIFY(!second.Register(otherBus, FService, &why));
        // The reason given has to contain the name that was refused.
        QVERIFY2(why.contains(FService), qPrintable(why));
        QVERIFY(!second.IsRegistered());
        QCOMPARE(Ask(QStringLiteral("POINTS")), PointsItem(*rig->Window));
        QDBusConnection::disconnectFromBus(QStringLiteral("plk-second"));
        // The server's connection stays open, so the name disappears because the server gives it
        // up, not because the connection closes.
        rig->Server.reset();
        QVERIFY(!Registered(FService));
        QVERIFY(Item().startsWith(QLatin1String("<error")));
    }

    // Item names are compared exactly, case included. Passing an empty text here is not the same
    // as leaving the argument out, which would ask for the usual item.
    void unknownItemIsAnError()
    {
        auto rig = Start();
        QVERIFY(Exec(QStringLiteral("POINTS")));
        QCOMPARE(Item(QStringLiteral("ddeServerItem")), PointsItem(*rig->Window));
        QCOMPARE(Item(QStringLiteral("ddeserveritem")), QStringLiteral("<error: org.freedesktop.DBus.Error.InvalidArgs>"));
        QCOMPARE(Item(QString()), QStringLiteral("<error: org.freedesktop.DBus.Error.InvalidArgs>"));
    }

    void commandsAndCaseRules_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("item"); // status, unchanged, config, state or points
        // Counted after the two moves made beforehand: 2 means untouched, 1 one move taken back, 0
        // all taken back or a new board.
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("newBoard");
        QTest::addColumn<QString>("shown"); // the message's text or the dialog's name; empty for none
        const bool no = false, yes = true;
        const QString none, hallo = QStringLiteral("Someone said hallo to me.");
        // The one word that is accepted in any case; the other commands count only as spelled. It
        // still has to fill the line, so a blank before or after it turns it into an unknown
        // macro.
        QTest::newRow("hallo") << "hallo" << no << "status" << 2 << no << hallo;
        QTest::newRow("Hallo") << "Hallo" << no << "status" << 2 << no << hallo;
        QTest::newRow("HALLO") << "HALLO" << no << "status" << 2 << no << hallo;
        QTest::newRow("hallo, blank after") << "hallo " << no << "status" << 2 << no << none;
        QTest::newRow("hallo, blank before") << " hallo" << no << "status" << 2 << no << none;
        // Only the first line counts, and CR as well as LF ends it. The rest is dropped, so POINTS
        // has no effect on the item here.
        QTest::newRow("hallo, CR LF, more") << "hallo\r\nPOINTS" << no << "status" << 2 << no << hallo;
        QTest::newRow("hallo, LF, more") << "hallo\nPOINTS" << no << "status" << 2 << no << hallo;
        QTest::newRow("second line unread") << "POINTS\rhallo" << no << "points" << 2 << no << none;
        // An empty first line is treated like an unknown macro and sets the status. A macro
        // without any text, in the next row, leaves the item as it was.
        QTest::newRow("empty first line") << "\nPOINTS" << no << "status" << 2 << no << none;
        QTest::newRow("no line at all") << "" << no << "unchanged" << 2 << no << none;
        QTest::newRow("unknown") << "WHATEVER" << no << "status" << 2 << no << none;
        QTest::newRow("UNDOMOVE") << "UNDOMOVE" << no << "status" << 1 << no << none;
        // With Shift held, one UNDOMOVE takes back both moves.
        QTest::newRow("UNDOMOVE with Shift held") << "UNDOMOVE" << yes << "status" << 0 << no << none;
        QTest::newRow("undomove") << "undomove" << no << "status" << 2 << no << none;
        QTest::newRow("UNDOMOVE, blank after") << "UNDOMOVE " << no << "status" << 2 << no << none;
        QTest::newRow("RESTART") << "RESTART" << no << "status" << 0 << no << none;
        QTest::newRow("Restart") << "Restart" << no << "status" << 2 << no << none;
        QTest::newRow("NEWGAME") << "NEWGAME" << no << "status" << 0 << yes << none;
        QTest::newRow("newgame") << "newgame" << no << "status" << 2 << no << none;
        QTest::newRow("NEWGAME, blank before") << " NEWGAME" << no << "status" << 2 << no << none;
        // Nothing is listed because the score window is not modal and the closing timer only looks
        // at modal windows.
        QTest::newRow("SHOWSCORE") << "SHOWSCORE" << no << "status" << 2 << no << none;
        QTest::newRow("SHOWCONFIG") << "SHOWCONFIG" << no << "status" << 2 << no << "frmCfg";
        QTest::newRow("SHOWABOUT") << "SHOWABOUT" << no << "status" << 2 << no << "frmAbout";
        QTest::newRow("SHOWHELP") << "SHOWHELP" << no << "status" << 2 << no << none;
        QTest::newRow("GAMECONFIG") << "GAMECONFIG" << no << "config" << 2 << no << none;
        QTest::newRow("gameconfig") << "gameconfig" << no << "status" << 2 << no << none;
        QTest::newRow("GAMESTATE") << "GAMESTATE" << no << "state" << 2 << no << none;
        QTest::newRow("GAMESTATE, blank after") << "GAMESTATE " << no << "status" << 2 << no << none;
        QTest::newRow("POINTS") << "POINTS" << no << "points" << 2 << no << none;
        QTest::newRow("Points") << "Points" << no << "status" << 2 << no << none;
        QTest::newRow("POINTS inside") << "xPOINTS" << no << "status" << 2 << no << none;
    }

    void commandsAndCaseRules()
    {
        QFETCH(QString, macro);
        QFETCH(bool, shift);
        QFETCH(QString, item);
        QFETCH(int, moves);
        QFETCH(bool, newBoard);
        QFETCH(QString, shown);
        auto rig = Start();
        // Two moves, so that taking back one (1 left) and taking back all (0 left) give different
        // counts.
        QVERIFY(PlayOneMove(*rig));
        QVERIFY(PlayOneMove(*rig));
        // Something other than the status, so that a macro that leaves the item alone shows.
        QVERIFY(Exec(QStringLiteral("GAMECONFIG")));
        const QString config = QStringLiteral("default;8;12;5\r\n");
        QCOMPARE(Item(), config);
        // The pointer turns null when the board is destroyed. That is how a new board is told from
        // the old one set back to its start, which is what RESTART does.
        QPointer<TSpielfeld> board = rig->Board();
        // Set after the preparation, so that only the macro under test sees the key held.
        FShift = shift;

        QStringList dialogs;
        QVERIFY(Exec(macro, &dialogs));
        QCOMPARE(dialogs, shown.isEmpty() ? QStringList() : QStringList{shown});
        QCOMPARE(board.isNull(), newBoard);
        // The question comes once when a game with moves on it is replaced, and not for any other
        // macro in the table.
        QCOMPARE(FAsked, newBoard ? 1 : 0);
        QCOMPARE(rig->Board()->CountMoves(), moves);
        QString expected;
        if (item == QLatin1String("status"))
            expected = QStringLiteral("GameInProgress\r\n");
        else if (item == QLatin1String("unchanged") || item == QLatin1String("config"))
            expected = config;
        else if (item == QLatin1String("state"))
            expected = StateItem(rig->Board());
        else
            expected = QStringLiteral("%1;GameInProgress\r\n").arg(rig->Board()->Points());
        QCOMPARE(Item(), expected);
    }

    // SHOWSCORE shows the score window, made on the spot when there is none yet.
    void showScoreOpensTheScoreWindow()
    {
        auto rig = Start();
        QVERIFY(!rig->Window->ScoreWindow());
        QVERIFY(Exec(QStringLiteral("SHOWSCORE")));
        QVERIFY(rig->Window->ScoreWindow());
        QVERIFY(rig->Window->ScoreWindow()->isVisible());
        QCOMPARE(Item(), StatusItem(*rig->Window));
        // The window still exists after being closed, so the second SHOWSCORE goes the other way:
        // it shows the one at hand.
        rig->Window->ScoreWindow()->close();
        QVERIFY(Exec(QStringLiteral("SHOWSCORE")));
        QVERIFY(rig->Window->ScoreWindow()->isVisible());
    }

    // While a dialog of the game is open, SHOWABOUT and SHOWCONFIG wait for it. Asked for again
    // and again meanwhile, each opens one window afterwards, and every call is answered only once
    // its window has been shown and closed.
    void windowsWaitingForADialog()
    {
        auto rig = Start();
        std::vector<QDBusPendingCall> calls;
        // Parallel to calls: entry i names the window that call i waits for. The closer uses it to
        // find the calls that must still be open.
        QStringList windows; // the window each call opens
        bool answeredEarly = false;
        QStringList opened;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened << modal->objectName();
            // No call for this window is answered while it is open.
            for (std::size_t i = 0; i < calls.size(); ++i)
                answeredEarly = answeredEarly || (windows[qsizetype(i)] == modal->objectName() && calls[i].isFinished());
            modal->close();
        });
        // Runs the lambda as the body of a dialog, so for the window a dialog is open while the
        // macros arrive. No timer closes anything yet; whatever opened here would show up in the
        // checks afterwards.
        rig->Window->RunModal([&] {
            for (const char *macro : {"SHOWABOUT", "SHOWCONFIG", "SHOWABOUT", "SHOWCONFIG", "SHOWABOUT"}) {
                calls.push_back(Send(QLatin1String(macro)));
                windows << (QByteArray(macro) == "SHOWABOUT" ? QStringLiteral("frmAbout") : QStringLiteral("frmCfg"));
            }
            // Calls of one client arrive in order: once this one is answered, all have arrived.
            QVERIFY(Wait(Send(QStringLiteral("POINTS"))));
            // The requests have been noted but not carried out, and none of the five calls may
            // have been answered.
            QVERIFY(rig->Window->RequestPending());
            for (const QDBusPendingCall &c : calls)
                answeredEarly = answeredEarly || c.isFinished();
        });
        // Started only after the simulated dialog has ended, because the waiting windows open from
        // here on.
        closer.start();
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(calls.begin(), calls.end(), [](const QDBusPendingCall &c) { return c.isFinished(); }),
                                 kWait);
        // The answers may arrive a little before the window has finished its own clean-up, so its
        // state is awaited as well.
        QTRY_VERIFY(!rig->Window->RequestPending() && !QApplication::activeModalWidget());
        closer.stop();
        for (const QDBusPendingCall &c : calls)
            QVERIFY(!c.isError());
        QVERIFY(!answeredEarly);
        // Three calls for one window and two for the other end in one opening each, in the order
        // in which they were first asked for.
        QCOMPARE(opened, QStringList({QStringLiteral("frmAbout"), QStringLiteral("frmCfg")}));
    }

    void halloKeepsTheCallOpenUntilTheMessageCloses()
    {
        auto rig = Start();
        // Taken before the message opens. No move is made meanwhile, so the POINTS answered during
        // the message has to give the same text.
        const QString points = PointsItem(*rig->Window);
        // The message runs its own loop inside the server's handler; a timer looks at it there.
        QString text, itemMeanwhile;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool answeredMeanwhile = false, halloOpen = false;
        QDBusPendingCall hallo = Send(QStringLiteral("hallo"));
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The waits below run the event loop, where this timer would fire again and enter the
            // handler a second time with the box still open.
            look.stop();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            // Other macros are served while the message is up.
            answeredMeanwhile = Wait(Send(QStringLiteral("POINTS")));
            itemMeanwhile = Item();
            // Noted before the click: the first call has to be unanswered although a later one has
            // already been served.
            halloOpen = !hallo.isFinished();
            // Comes last, since closing the box lets the first call finish and would spoil the
            // checks above it.
            box->button(QMessageBox::Ok)->click();
        });
        look.start();
        QVERIFY(Wait(hallo));
        QCOMPARE(text, QStringLiteral("Someone said hallo to me."));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(answeredMeanwhile);
        QCOMPARE(itemMeanwhile, points);
        QVERIFY(halloOpen);
        // The hallo leaves the status behind, whatever came in meanwhile.
        QCOMPARE(Item(), QStringLiteral("GameInProgress\r\n"));
    }

    void adviseNoticesFollowSingleTexts()
    {
        auto rig = Start();
        TAdviseSink sink;
        // Before the first macro, as notices sent earlier would be lost. Each check below compares
        // the complete list from the start, so expected only grows.
        QVERIFY(FClient.connect(FService, kPath, kInterface, QStringLiteral("Advise"), &sink, SLOT(Advise(QString, QString))));
        const QString status = QStringLiteral("GameInProgress\r\n");
        QStringList expected;
        QCOMPARE(Item(), QString());
        QVERIFY(Exec(QStringLiteral("POINTS")));
        // A macro first sets the status and then its own answer, and each of the two is announced
        // by itself.
        expected << status << PointsItem(*rig->Window);
        QTRY_COMPARE_WITH_TIMEOUT(sink.Values, expected, kWait);
        // The tile list replaces the lines without a notice; only the status before it is announced.
        QVERIFY(Exec(QStringLiteral("GAMESTATE")));
        QCOMPARE(Item(), StateItem(rig->Board()));
        QVERIFY(Exec(QStringLiteral("GAMECONFIG")));
        // Three notices from two macros: the status set by GAMESTATE, then the status and the
        // configuration line set by GAMECONFIG.
        expected << status << status << QStringLiteral("default;8;12;5\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(sink.Values, expected, kWait);
        // A move announces the status once; the item already holds it afterwards.
        QVERIFY(PlayOneMove(*rig));
        QVERIFY(Exec(QStringLiteral("WHATEVER")));
        // One status for the move and one for the unknown macro. A second notice after the move
        // would make it three.
        expected << status << status;
        QTRY_COMPARE_WITH_TIMEOUT(sink.Values, expected, kWait);
        // Reading the item and empty macros announce nothing.
        QCOMPARE(Item(), status);
        QVERIFY(Exec(QString()));
        // Gives the check something to wait for. Notices arrive in order, so one caused by the
        // read or by the empty macro would stand before these two.
        QVERIFY(Exec(QStringLiteral("GAMECONFIG")));
        expected << status << QStringLiteral("default;8;12;5\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(sink.Values, expected, kWait);
        QCOMPARE(sink.Items, QStringList(expected.size(), kItem));
    }

    void gameStateAndMovesFollowTheChildOrder()
    {
        auto rig = Start();
        TSpielfeld *b = rig->Board();
        QVERIFY(Exec(QStringLiteral("GAMESTATE")));
        const QStringList dealt = Item().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // 8 columns by 12 rows make 96 tiles.
        QCOMPARE(dealt.size(), 96);
        QCOMPARE(dealt.first(), QStringLiteral("1;%1;0;0").arg(b->ChildAt(1)->MyType()));
        // The last tile of a fresh deal is in the bottom right corner: column 7 and row 11 at 25
        // each give 175 and 275.
        QCOMPARE(dealt.last(), QStringLiteral("96;%1;175;275").arg(b->ChildAt(96)->MyType()));
        // After a move and its undo the tiles given back stand at the end of the child order.
        QVERIFY(PlayOneMove(*rig));
        QVERIFY(Exec(QStringLiteral("UNDOMOVE")));
        QCOMPARE(b->CountMoves(), 0);
        QVERIFY(Exec(QStringLiteral("GAMESTATE")));
        const QString state = Item();
        QCOMPARE(state, StateItem(b));
        QVERIFY(state.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) != dealt);
        // DOMOVE n plays the n-th tile in that order, whatever its number.
        int n = 0, k = 1;
        // Looks for a playable tile whose place differs from its number. With a tile where both
        // agree, the test could not tell which of the two DOMOVE goes by.
        for (const TStein *t = b->FirstChild(); t && !n; t = TSpielfeld::NextChild(t), ++k)
            if (Playable(t) && t->Nummer() != k)
                n = k;
        QVERIFY2(n > 0, "every playable tile stands at its own number");
        // Read before the move, because the tile is gone afterwards. Its number is what identifies
        // it then, not its place.
        const int nummer = b->ChildAt(n)->Nummer();
        QVERIFY(Exec(QStringLiteral("DOMOVE%1").arg(n)));
        QCOMPARE(b->CountMoves(), 1);
        QCOMPARE(PositionOf(b, [nummer](const TStein *t) { return t->Nummer() == nummer; }), 0);
    }

    void doMove_data()
    {
        // %n stands for the place of a playable tile, %h for it in hexadecimal, %l for a tile
        // without an equal neighbour, %b for one place beyond the last tile.
        QTest::addColumn<QString>("macro");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("noLuck");
        QTest::newRow("decimal") << "DOMOVE%n" << true << false;
        QTest::newRow("leading blanks") << "DOMOVE   %n" << true << false;
        QTest::newRow("plus sign") << "DOMOVE+%n" << true << false;
        // The same place written in hexadecimal: place 12 gives "DOMOVE$c".
        QTest::newRow("dollar hex") << "DOMOVE$%h" << true << false;
        QTest::newRow("x hex") << "DOMOVEx%h" << true << false;
        QTest::newRow("0x hex") << "DOMOVE0x%h" << true << false;
        QTest::newRow("second line unread") << "DOMOVE%n\r\nDOMOVEx" << true << false;
        QTest::newRow("tile without a group") << "DOMOVE%l" << false << true;
        QTest::newRow("zero") << "DOMOVE0" << false << false;
        QTest::newRow("x") << "DOMOVEx" << false << false;
        QTest::newRow("no number") << "DOMOVE" << false << false;
        QTest::newRow("beyond the tile count") << "DOMOVE%b" << false << false;
        // The text is a valid number, but no tile has a negative place.
        QTest::newRow("negative") << "DOMOVE-%n" << false << false;
        QTest::newRow("trailing blank") << "DOMOVE%n " << false << false;
        QTest::newRow("trailing letter") << "DOMOVE%nz" << false << false;
        // The number is read from a fixed place in the line. With a blank in front, that place
        // holds the E of the word, and "E12" is no number.
        QTest::newRow("blank before the word shifts the number") << " DOMOVE%n" << false << false;
        QTest::newRow("lower case") << "domove%n" << false << false;
        QTest::newRow("huge") << "DOMOVE99999999999" << false << false;
    }

    void doMove()
    {
        QFETCH(QString, macro);
        QFETCH(bool, moved);
        QFETCH(bool, noLuck);
        auto rig = Start();
        TSpielfeld *b = rig->Board();
        const int n = PositionOf(b, Playable);
        // Action tiles are left out because a click on one does something else than report a
        // missing group.
        const int lonely = PositionOf(b, [](const TStein *t) { return !Playable(t) && !t->IsAction(); });
        QVERIFY(n > 0);
        QVERIFY(lonely > 0);
        // The fetched macro is a local copy, so it can be filled in. The places come from the
        // board just dealt and not from the table.
        macro.replace(QLatin1String("%n"), QString::number(n))
            .replace(QLatin1String("%h"), QString::number(n, 16))
            .replace(QLatin1String("%l"), QString::number(lonely))
            .replace(QLatin1String("%b"), QString::number(b->StonesLeft() + 1));
        const int nummer = b->ChildAt(n)->Nummer();
        QVERIFY(Exec(macro));
        QCOMPARE(b->CountMoves(), moved ? 1 : 0);
        // Both directions are checked: the tile has to be gone after a move and still there when
        // the macro was refused.
        QCOMPARE(PositionOf(b, [nummer](const TStein *t) { return t->Nummer() == nummer; }) == 0, moved);
        // The popup window is made for the first message only.
        QCOMPARE(rig->Window->Popup() != nullptr, noLuck);
        // Since the popup is created on demand, its mere existence in the check above shows that a
        // message appeared. A refused number is ignored without one.
        if (noLuck)
            QCOMPARE(rig->Window->Popup()->lblText()->text(), QStringLiteral("No luck there!"));
        QCOMPARE(Item(), StatusItem(*rig->Window));
    }

    void pointsBeforeTheFirstMoveAndAfterAWin()
    {
        // Has to be set before Start, because the first board is created there.
        FOneColour = true;
        auto rig = Start();
        // Before the first move: every tile still on the board, no time gone by the fixed clock.
        QCOMPARE(Ask(QStringLiteral("POINTS")), QStringLiteral("10;GameInProgress\r\n"));
        // One colour: the first click clears the board, and the item tells the result at once.
        QCOMPARE(Ask(QStringLiteral("DOMOVE1")), QStringLiteral("GameWon\r\n"));
        TSpielfeld *b = rig->Board();
        QCOMPARE(b->StonesLeft(), 0);
        QVERIFY(b->Points() > 0);
        QCOMPARE(Ask(QStringLiteral("POINTS")), QStringLiteral("%1;GameWon\r\n").arg(b->Points()));
        QCOMPARE(ScoresOnDisk().GamesPlayed, 1);
        // NEWGAME leaves the status as it was before the new deal.
        QPointer<TSpielfeld> won = b;
        QCOMPARE(Ask(QStringLiteral("NEWGAME")), QStringLiteral("GameWon\r\n"));
        QVERIFY(won.isNull());
        QCOMPARE(rig->Window->GameStatus(), QStringLiteral("GameInProgress"));
        // A finished game is replaced without the give-up question.
        QCOMPARE(FAsked, 0);
        QCOMPARE(Ask(QStringLiteral("POINTS")), QStringLiteral("10;GameInProgress\r\n"));
        // So does OPENGAME.
        QCOMPARE(Ask(QStringLiteral("DOMOVE1")), QStringLiteral("GameWon\r\n"));
        QCOMPARE(Ask(QStringLiteral("OPENGAMEdefault")), QStringLiteral("GameWon\r\n"));
        QCOMPARE(rig->Window->GameStatus(), QStringLiteral("GameInProgress"));
        // The second win has been recorded too, while neither of the new deals added a game of its
        // own.
        QCOMPARE(ScoresOnDisk().GamesPlayed, 2);
    }

    void finishedGameTakesNoMoreMoves()
    {
        auto rig = Start();
        TSpielfeld *b = rig->Board();
        // PlayOneMove insists on a counted move each round. The loop thus ends with the game, or
        // the test fails when no tile can be played although the game is said to go on.
        while (!b->IsGameOver())
            QVERIFY(PlayOneMove(*rig));
        // A cleared board is a win and has no tiles left to click, so there would be nothing to
        // check below.
        if (b->StonesLeft() == 0)
            QSKIP("this deal is cleared to the last tile; the test needs a lost game");
        QCOMPARE(rig->Window->GameStatus(), QStringLiteral("GameOver"));
        const int moves = b->CountMoves();
        const int played = ScoresOnDisk().GamesPlayed;
        QCOMPARE(played, 1);
        // Tries each place that still holds a tile. The last check makes sure that these clicks
        // did not record the game again.
        for (int n = 1; n <= b->StonesLeft(); ++n) {
            QVERIFY(Exec(QStringLiteral("DOMOVE%1").arg(n)));
            QCOMPARE(Item(), QStringLiteral("GameOver\r\n"));
        }
        QCOMPARE(b->CountMoves(), moves);
        QCOMPARE(rig->Window->Popup()->lblText()->text(), QStringLiteral("Game is over!"));
        QCOMPARE(ScoresOnDisk().GamesPlayed, played);
    }

    void openGame_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<bool>("moveFirst");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("reloaded");
        QTest::addColumn<QString>("current");
        // The name the server noted from the macro. It is kept even when the player declines the
        // change and stays empty when the macro was not recognised.
        QTest::addColumn<QString>("requested");
        const bool no = false, yes = true;
        QTest::newRow("game being played, no moves") << "OPENGAMEdefault" << no << yes << yes << "default" << "default";
        QTest::newRow("game being played after a move, yes") << "OPENGAMEdefault" << yes << yes << yes << "default" << "default";
        QTest::newRow("game being played after a move, no") << "OPENGAMEdefault" << yes << no << no << "default" << "default";
        QTest::newRow("another game") << "OPENGAMEother" << no << yes << yes << "other" << "other";
        QTest::newRow("missing game") << "OPENGAMEnothere" << no << yes << yes << "nothere" << "nothere";
        // The name begins right behind the word, and blanks are not trimmed from it.
        QTest::newRow("blank belongs to the name") << "OPENGAME other" << no << yes << yes << " other" << " other";
        // The word is found anywhere in the line, but the name is read from the ninth character
        // on. In "xOPENGAMEabc" that is the last E of the word, hence "Eabc".
        QTest::newRow("name from the ninth character") << "xOPENGAMEabc" << no << yes << yes << "Eabc" << "Eabc";
        QTest::newRow("line break ends the name") << "OPENGAMEother\r\nx" << no << yes << yes << "other" << "other";
        QTest::newRow("lower case") << "opengameother" << no << yes << no << "default" << "";
    }

    void openGame()
    {
        QFETCH(QString, macro);
        QFETCH(bool, moveFirst);
        QFETCH(bool, answer);
        QFETCH(bool, reloaded);
        QFETCH(QString, current);
        QFETCH(QString, requested);
        // An empty file: enough for the game to be listed and chosen, but without content that
        // could be read. The built-in rules are played under its name.
        QFile other(SavePath() + QStringLiteral("other.plk"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        FAnswer = answer;
        auto rig = Start();
        if (moveFirst)
            QVERIFY(PlayOneMove(*rig));
        // A game file that came after the menu was built is in the menu once OPENGAME ran.
        QFile fresh(SavePath() + QStringLiteral("fresh.plk"));
        QVERIFY(fresh.open(QIODevice::WriteOnly));
        fresh.close();
        QPointer<TSpielfeld> board = rig->Board();

        QCOMPARE(Ask(macro), QStringLiteral("GameInProgress\r\n"));
        QCOMPARE(FAsked, moveFirst ? 1 : 0);
        QCOMPARE(board.isNull(), reloaded);
        QCOMPARE(rig->Window->CurrentGame(), current);
        QCOMPARE(rig->Server->DdeGameName(), requested);
        // The menu is rebuilt whenever the macro is recognised, also when the player then keeps
        // the current game.
        QCOMPARE(MenuHas(*rig->Window, QStringLiteral("fresh")), !requested.isEmpty());
        QCOMPARE(rig->Board()->CountMoves(), reloaded ? 0 : int(moveFirst));
        // Only a game that has a move on it and is really replaced counts as unfinished.
        QCOMPARE(ScoresOnDisk().GamesUnfinished, reloaded && moveFirst ? 1 : 0);
        // A game file that cannot be read gives the built-in game.
        QCOMPARE(Ask(QStringLiteral("GAMECONFIG")), QStringLiteral("default;8;12;5\r\n"));
    }

    // Each name would lead out of the save folder or contains a separator, two dots in a row or a
    // control character. The backslash is refused as well, although it is an ordinary character in
    // a Linux file name.
    void unsafeGameNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../evil";
        QTest::newRow("sub folder") << "sub/game";
        QTest::newRow("absolute") << "/tmp/evil";
        QTest::newRow("backslash") << "..\\evil";
        QTest::newRow("backslash alone") << "a\\b";
        QTest::newRow("two dots") << "..";
        QTest::newRow("two dots inside") << "a..b";
        QTest::newRow("tab") << "tab\tname";
        QTest::newRow("bell") << "bell\x07";
        QTest::newRow("delete") << "del\x7F";
        QTest::newRow("C1 control") << QStringLiteral("nel\u0085");
    }

    void unsafeGameNameIsRefused()
    {
        QFETCH(QString, name);
        // The folder exists, so "sub/game" is turned down for its name and not because the path is
        // missing.
        QVERIFY(QDir(SavePath()).mkdir(QStringLiteral("sub")));
        auto rig = Start();
        QVERIFY(PlayOneMove(*rig));
        // Puts the configuration line into the item. The status read after the refused macro is
        // then known to come from that macro.
        QVERIFY(Exec(QStringLiteral("GAMECONFIG")));
        QFile fresh(SavePath() + QStringLiteral("fresh.plk"));
        QVERIFY(fresh.open(QIODevice::WriteOnly));
        fresh.close();
        QPointer<TSpielfeld> board = rig->Board();
        // Taken after the new file was created, so the comparison at the end shows just what the
        // game itself wrote.
        const QStringList saveBefore = QDir(SavePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QCOMPARE(Ask(QStringLiteral("OPENGAME") + name), QStringLiteral("GameInProgress\r\n"));
        QCOMPARE(FAsked, 0);
        QVERIFY(!board.isNull());
        QCOMPARE(rig->Board()->CountMoves(), 1);
        QCOMPARE(rig->Window->CurrentGame(), QStringLiteral("default"));
        QCOMPARE(rig->Server->DdeGameName(), QString());
        QVERIFY(!MenuHas(*rig->Window, QStringLiteral("fresh")));
        // Playing on and giving the game up writes only inside the save folder.
        QVERIFY(Exec(QStringLiteral("NEWGAME")));
        // Nothing may have appeared next to the save folder, hidden files included.
        QCOMPARE(QDir(FOuter->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"save"});
        QCOMPARE(QDir(SavePath() + QStringLiteral("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QStringList saveAfter = saveBefore;
        // The one file allowed to appear is the score list, written when NEWGAME gives up the game
        // with its move. Sorting brings the name to the place where the listing has it.
        saveAfter << QStringLiteral("default.pks");
        saveAfter.sort();
        QCOMPARE(QDir(SavePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), saveAfter);
    }

    void macrosDuringAMove_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::newRow("NEWGAME waits for the move") << "NEWGAME";
        QTest::newRow("OPENGAME waits for the move") << "OPENGAMEdefault";
        QTest::newRow("DOMOVE is queued") << "DOMOVE%m";
        QTest::newRow("UNDOMOVE is queued") << "UNDOMOVE";
        QTest::newRow("POINTS is answered at once") << "POINTS";
    }

    void macrosDuringAMove()
    {
        // The macro is sent from inside a move that has just begun. Some are carried out after the
        // move, others are answered at once, and the board must not be replaced while the move
        // still uses it.
        QFETCH(QString, macro);
        auto rig = Start();
        TSpielfeld *b = rig->Board();
        // Undo requests only count once a move is logged.
        QVERIFY(PlayOneMove(*rig));
        const QString pointsBefore = PointsItem(*rig->Window);
        // Two groups with a column between them, so that the first move leaves the second whole.
        auto span = [b](const TStein *t) {
            // The start values lie outside the board, beyond the last column and before the first,
            // so the first tile of the group replaces both.
            int lo = b->Columns(), hi = -1;
            for (const TStein *u : GroupOf(t)) {
                lo = qMin(lo, Column(b, u));
                hi = qMax(hi, Column(b, u));
            }
            return std::pair{lo, hi};
        };
        int first = 0, second = 0;
        for (const TStein *s = b->FirstChild(); s && !second; s = TSpielfeld::NextChild(s)) {
            if (!Playable(s))
                continue;
            const std::pair<int, int> own = span(s);
            // The other group has to end before, or start after, a free column. For a group in
            // columns 2 to 3 that means ending at column 0 or starting at column 5 or later.
            second = PositionOf(b, [&](const TStein *t) {
                const std::pair<int, int> other = span(t);
                return Playable(t) && (other.second < own.first - 1 || other.first > own.second + 1);
            });
            // Set on each round, also when no partner was found. The loop stops as soon as second
            // is set, so the two always belong together at the end.
            first = PositionOf(b, [s](const TStein *t) { return t == s; });
        }
        QVERIFY(first > 0 && second > 0);
        macro.replace(QLatin1String("%m"), QString::number(second));

        QPointer<TSpielfeld> board = b;
        bool inMove = false, answered = false, boardKept = false;
        std::size_t pending = 0;
        QString item;
        // Called by the board at the start of the next move. The wait inside it runs the event
        // loop, so the macro is served while that move is still on the stack.
        FDuringMove = [&] {
            inMove = board && board->MoveInProgress();
            answered = Wait(Send(macro));
            boardKept = !board.isNull();
            // Read after the answer has come: 1 means the request was queued on the board, 0 that
            // it was not.
            pending = board ? board->Pending().size() : 0;
            item = Item();
        };
        QVERIFY(Exec(QStringLiteral("DOMOVE%1").arg(first)));
        QVERIFY(inMove);
        QVERIFY(answered);
        QVERIFY(boardKept);
        if (macro == QLatin1String("NEWGAME") || macro.startsWith(QLatin1String("OPENGAME"))) {
            QCOMPARE(item, QStringLiteral("GameInProgress\r\n"));
            // The macro has long been answered; the change of board follows when the move is over,
            // so it has to be awaited.
            QTRY_VERIFY_WITH_TIMEOUT(board.isNull(), kWait);
            QCOMPARE(FAsked, 1);
            QCOMPARE(rig->Board()->CountMoves(), 0);
            QCOMPARE(ScoresOnDisk().GamesUnfinished, 1);
        } else if (macro.startsWith(QLatin1String("DOMOVE"))) {
            QCOMPARE(pending, std::size_t(1));
            // The prepared move, the one that was interrupted and the queued one make 3.
            QCOMPARE(b->CountMoves(), 3);
        } else if (macro == QLatin1String("UNDOMOVE")) {
            QCOMPARE(pending, std::size_t(1));
            // The prepared move and the interrupted one make 2, and the queued undo takes one
            // back.
            QCOMPARE(b->CountMoves(), 1);
        } else {
            QCOMPARE(pending, std::size_t(0));
            // The move under way has not changed the points yet, so the answer equals the one from
            // before it.
            QCOMPARE(item, pointsBefore);
            QCOMPARE(b->CountMoves(), 2);
        }
        QCOMPARE(rig->Board()->Pending().size(), std::size_t(0));
    }

    void requestsWaitForTheRecording_data()
    {
        QTest::addColumn<QString>("trigger"); // how the result being recorded came about
        QTest::addColumn<QString>("request"); // sent while the player dialog is open; "close" closes the window
        // Each request is tried with both ways a result comes about: giving up a game with moves,
        // and winning one.
        for (const char *trigger : {"give up", "win"}) {
            for (const char *request : {"NEWGAME", "OPENGAMEdefault", "UNDOMOVE", "RESTART", "DOMOVE%n", "SHOWSCORE", "SHOWCONFIG",
                                        "SHOWABOUT", "close"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(trigger), QLatin1String(request))))
                    << QString::fromLatin1(trigger) << QString::fromLatin1(request);
        }
    }

    // While a result is being recorded (the player dialog is open) requests that would change
    // or end the game wait, and run once the result is in the list of its own game.
    void requestsWaitForTheRecording()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, request);
        const bool giveUp = trigger == QLatin1String("give up");
        // A game of its own name (played by the built-in rules), so that a result in the wrong
        // list shows.
        {
            // Done in a block of its own, so the settings object is gone before Start creates the
            // window that looks for the last game played.
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            sys.SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("Zovoz"));
        }
        FOneColour = !giveUp;
        auto rig = Start(true);
        const int firstPlayable = PositionOf(rig->Board(), Playable);
        QVERIFY(firstPlayable > 0);
        request.replace(QLatin1String("%n"), QString::number(firstPlayable));
        if (giveUp)
            for (int i = 0; i < 3; ++i)
                QVERIFY(PlayOneMove(*rig));

        QPointer<TSpielfeld> recorded = rig->Board();
        const int movesBefore = recorded->CountMoves();
        int questions = 0, playerDialogs = 0, others = 0;
        bool sent = false, requestAnswered = false, waiting = false, boardKept = false;
        // A window's call is answered once its window has run, after the player dialog.
        const bool window = request.startsWith(QLatin1String("SHOW"));
        // Optional because only the requests for a window fill it, and a pending call cannot be
        // created without a call.
        std::optional<QDBusPendingCall> windowCall;
        int movesMeanwhile = -1;
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // The give-up question is recognised by its text from the program's resources. Any
                // other box is counted in others, where the totals at the end would expose it.
                if (box->text() == LoadText(ProgramModule, 73)) {
                    ++questions;
                    box->button(QMessageBox::Yes)->click();
                } else {
                    ++others;
                    box->done(QMessageBox::Ok);
                }
                return;
            }
            if (modal->objectName() != QLatin1String("frmUser")) {
                ++others;
                modal->close();
                return;
            }
            ++playerDialogs;
            // Further player dialogs would be accepted without sending again, and the count at the
            // end would show them.
            if (!sent) {
                sent = true;
                // The waits below run the event loop. A tick from there would accept the dialog
                // before the request had been observed.
                driver.stop();
                if (request == QLatin1String("close")) {
                    rig->Window->close();
                } else if (window) {
                    windowCall = Send(request);
                    // Such a call cannot be awaited here, as it stays open until its window has
                    // run. POINTS is sent after it, and calls of one client arrive in order, so
                    // its answer proves that the first one has arrived.
                    requestAnswered = Wait(Send(QStringLiteral("POINTS"))) && !windowCall->isFinished();
                } else {
                    requestAnswered = Wait(Send(request));
                }
                // Give the request every chance to act before the dialog closes.
                QTest::qWait(50);
                waiting = rig->Window->RequestPending();
                boardKept = rig->Board() == recorded;
                // -1 stands for a board that was destroyed meanwhile, a count no real board can
                // match.
                movesMeanwhile = recorded ? recorded->CountMoves() : -1;
                driver.start();
            }
            // Only now does the recording go on, and with it the waiting request.
            static_cast<QDialog *>(modal)->accept();
        });
        driver.start();
        // Either giving up the game with three moves or winning the one-colour game with its first
        // click.
        const QDBusPendingCall triggering = Send(giveUp ? QStringLiteral("NEWGAME") : QStringLiteral("DOMOVE%1").arg(firstPlayable));
        QVERIFY(Wait(triggering));
        // The request runs after this call has been answered, and it may start a deal or open a
        // window. All three have to be over before the result can be judged.
        QTRY_VERIFY_WITH_TIMEOUT(!rig->Window->RequestPending() && !rig->Window->DealUnderWay() && !QApplication::activeModalWidget(),
                                 kWait);
        driver.stop();

        QVERIFY(sent);
        QVERIFY(request == QLatin1String("close") || requestAnswered);
        if (window) {
            QTRY_VERIFY_WITH_TIMEOUT(windowCall->isFinished(), kWait);
            QVERIFY(!windowCall->isError());
        }
        QVERIFY(waiting);
        QVERIFY(boardKept);
        // A win has its last move counted before the dialog opens. When giving up, no move is
        // added.
        QCOMPARE(movesMeanwhile, giveUp ? movesBefore : movesBefore + 1);
        // One question, one player dialog, the result once in the list of the game it belongs to.
        QCOMPARE(questions, giveUp ? 1 : 0);
        QCOMPARE(playerDialogs, 1);
        // The configuration and about dialogs open only once the player dialog has closed.
        QCOMPARE(others, request == QLatin1String("SHOWCONFIG") || request == QLatin1String("SHOWABOUT") ? 1 : 0);
        // A separate object built from the save folder, so the check sees what was written and not
        // what the window has in memory.
        TGameType zovoz(nullptr, QStringLiteral("Zovoz"), SavePath());
        QCOMPARE(zovoz.Score().GamesPlayed, 1);
        QCOMPARE(zovoz.Score().GamesUnfinished, giveUp ? 1 : 0);
        // A list under the built-in game's name would mean that the result was recorded after the
        // change of game.
        QCOMPARE(QFile::exists(SavePath() + QStringLiteral("default.pks")), false);

        // And then the request has run, on the game it finds.
        if (request == QLatin1String("close")) {
            QVERIFY(!rig->Window->isVisible());
            return;
        }
        QVERIFY(rig->Window->isVisible());
        const QString game = request == QLatin1String("OPENGAMEdefault") ? QStringLiteral("default") : QStringLiteral("Zovoz");
        QCOMPARE(rig->Window->CurrentGame(), game);
        // Giving up replaces the board in any case, since NEWGAME was the trigger. After a win
        // only a request for a new game does.
        const bool replaced = giveUp || request == QLatin1String("NEWGAME") || request == QLatin1String("OPENGAMEdefault");
        QCOMPARE(recorded.isNull(), replaced);
        const bool played = request.startsWith(QLatin1String("DOMOVE")) && giveUp;
        // Taking back goes through the board even after the end (as it always did over the bus);
        // it only comes after the recording now.
        const bool takenBack = request == QLatin1String("UNDOMOVE") || request == QLatin1String("RESTART");
        // On a new board the count is 1 for DOMOVE and 0 otherwise. After a win the count was 0
        // and became 1; UNDOMOVE and RESTART bring it back to 0, and DOMOVE leaves it at 1 because
        // the game is over.
        QCOMPARE(rig->Board()->CountMoves(), replaced ? (played ? 1 : 0) : takenBack ? movesBefore : movesBefore + 1);
        QCOMPARE(rig->Window->GameStatus(), replaced ? QStringLiteral("GameInProgress") : QStringLiteral("GameWon"));
        // The score window shown after the recording shows the list with the new result in it.
        if (request == QLatin1String("SHOWSCORE")) {
            QVERIFY(rig->Window->ScoreWindow() && rig->Window->ScoreWindow()->isVisible());
            QCOMPARE(rig->Window->ScoreWindow()->lbl1->text(), QStringLiteral("1"));
        }
    }

    void macrosDuringTheDeal_data()
    {
        QTest::addColumn<QString>("macro");
        // One board from Start and one from the outer NEWGAME make 2. A third means that the macro
        // sent during the deal was carried out later.
        QTest::addColumn<int>("boards");
        QTest::newRow("NEWGAME does nothing") << "NEWGAME" << 2;
        QTest::newRow("OPENGAME waits for the deal") << "OPENGAMEdefault" << 3;
    }

    void macrosDuringTheDeal()
    {
        QFETCH(QString, macro);
        QFETCH(int, boards);
        auto rig = Start();
        QCOMPARE(FBoards, 1);
        bool dealing = false, answered = false;
        // Set after Start, as the deal of the first board would otherwise use it up.
        FDuringDeal = [&] {
            dealing = rig->Window->DealUnderWay();
            answered = Wait(Send(macro));
        };
        QVERIFY(Exec(QStringLiteral("NEWGAME")));
        QVERIFY(dealing);
        QVERIFY(answered);
        QTRY_VERIFY_WITH_TIMEOUT(!rig->Window->RequestPending() && !rig->Window->DealUnderWay(), kWait);
        QCOMPARE(FBoards, boards);
        // No move has been made on any of these boards, so there is nothing to ask about.
        QCOMPARE(FAsked, 0);
    }

    void programOffersItsRemoteControl()
    {
        // The program itself and a copy under another name serve side by side.
        const QString copy = FOuter->path() + QStringLiteral("/Zweites Spiel.bin");
        QVERIFY(QFile::copy(QString::fromLocal8Bit(ProgramPath()), copy));
        // The copy is to be started as a program, so its owner needs the right to execute it.
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
        TChild original, second;
        StartChild(original, QString::fromLocal8Bit(ProgramPath()), ChildEnvironment());
        StartChild(second, copy, ChildEnvironment());
        const QString originalName = QStringLiteral("net.tarnwick.dde.plinkora");
        const QString secondName = QStringLiteral("net.tarnwick.dde.Zweites_20Spiel");
        // Both names at once: each program has to have registered while the other was running.
        QTRY_VERIFY_WITH_TIMEOUT(Registered(originalName) && Registered(secondName), kWait);
        for (const QString &name : {originalName, secondName}) {
            QCOMPARE(Item(kItem, name), QString());
            QVERIFY(Exec(QStringLiteral("GAMECONFIG"), nullptr, name));
            QCOMPARE(Item(kItem, name), QStringLiteral("default;8;12;5\r\n"));
            QVERIFY(Exec(QStringLiteral("POINTS"), nullptr, name));
            // The program's own clock runs: only the form of the points is known.
            QVERIFY(QRegularExpression(QStringLiteral("^-?\\d+;GameInProgress\r\n$")).match(Item(kItem, name)).hasMatch());
        }
        QVERIFY(Exec(QStringLiteral("GAMESTATE"), nullptr, originalName));
        QCOMPARE(Item(kItem, originalName).count(QLatin1String("\r\n")), 96);
        QCOMPARE(original.Process.state(), QProcess::Running);
        // The program reports a failed registration on its error output, with this text.
        QVERIFY2(!original.Err.contains("no remote control"), original.Err.constData());
        // Its name goes with it.
        original.Process.terminate();
        QVERIFY(original.Process.waitForFinished(kWait));
        // The program has ended, but the bus may take a moment to notice, so the name is polled.
        QTRY_VERIFY_WITH_TIMEOUT(!Registered(originalName), kWait);
        QVERIFY(Registered(secondName));
    }

    // A named pipe beside the program under the chosen language's name: the program starts and
    // serves all the same, in English.
    void programStartsBesideAPipeForItsLanguage()
    {
        const QString folder = FOuter->path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/piped");
        QVERIFY(QFile::copy(QString::fromLocal8Bit(ProgramPath()), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
        QVERIFY(plk::test::MakeFifo(folder + QStringLiteral("/fifo.dll")));
        {
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            sys.SaveRegStr(QString(), QStringLiteral("Programmsprache"), QStringLiteral("fifo"));
        }
        TChild child;
        StartChild(child, copy, ChildEnvironment());
        const QString name = TDdeServer::ServiceNameFor(copy);
        // Also ends when the program has stopped. A failed start is then reported at once, with
        // its error output, instead of after the full time limit.
        QTRY_VERIFY_WITH_TIMEOUT(Registered(name) || child.Process.state() == QProcess::NotRunning, kWait);
        QVERIFY2(Registered(name), child.Err.constData());
        QVERIFY(Exec(QStringLiteral("GAMECONFIG"), nullptr, name));
        QCOMPARE(Item(kItem, name), QStringLiteral("default;8;12;5\r\n"));
        // Nobody ever opened the pipe for writing: whoever had waited on it would still wait.
        const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/fifo.dll")).constData(), O_WRONLY | O_NONBLOCK);
        // Opening a pipe for writing without waiting fails as long as no one has it open for
        // reading. The -1 thus shows that the program is not hanging on it.
        QCOMPARE(fd, -1);
    }

    void signalsEndTheProgramAsQuitDoes_data()
    {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM (logout, kill)") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
    }

    // The settings are written, nothing is asked and the game with its move is not recorded.
    void signalsEndTheProgramAsQuitDoes()
    {
        QFETCH(int, signo);
        {
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            // Removed beforehand, so that values found after the program has ended were written by
            // this run.
            sys.RemoveValue(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"));
            sys.RemoveValue(QString(), QStringLiteral("Links"));
            sys.RemoveValue(QString(), QStringLiteral("Oben"));
        }
        TChild child;
        StartChild(child, QString::fromLocal8Bit(ProgramPath()), ChildEnvironment());
        const QString name = QStringLiteral("net.tarnwick.dde.plinkora");
        QTRY_VERIFY_WITH_TIMEOUT(Registered(name) || child.Process.state() == QProcess::NotRunning, kWait);
        QVERIFY2(Registered(name), child.Err.constData());
        // One move, so that a close would ask and record.
        QVERIFY(Exec(QStringLiteral("GAMESTATE"), nullptr, name));
        const QString before = Item(kItem, name);
        // The places of playable tiles are not known from outside, so they are tried in turn until
        // the tile list changes. GAMESTATE follows each attempt because DOMOVE leaves the status
        // in the item, which would always differ from the list.
        for (int n = 1; n <= 96 && Item(kItem, name) == before; ++n) {
            QVERIFY(Exec(QStringLiteral("DOMOVE%1").arg(n), nullptr, name));
            QVERIFY(Exec(QStringLiteral("GAMESTATE"), nullptr, name));
        }
        QVERIFY(Item(kItem, name) != before);

        ::kill(pid_t(child.Process.processId()), signo);
        QVERIFY(child.Process.waitForFinished(kWait));
        // A process killed by the signal itself would be reported as a crash. A normal exit with
        // code 0 shows that the program caught it and ended in its own way.
        QCOMPARE(child.Process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.Process.exitCode(), 0);
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        // Without a stored game the first start's game is played (by the built-in rules here).
        QCOMPARE(sys.ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QString()), QStringLiteral("ZovozUvid"));
        // INT_MIN is the value returned when nothing is stored, so any other number means that the
        // window's position was written.
        QVERIFY(sys.ReadRegInt(QString(), QStringLiteral("Links"), INT_MIN) != INT_MIN);
        QVERIFY(sys.ReadRegInt(QString(), QStringLiteral("Oben"), INT_MIN) != INT_MIN);
        // Without a score file the interrupted game has not been counted.
        QVERIFY(!QFile::exists(SavePath() + QStringLiteral("ZovozUvid.pks")));
    }

    void programPlaysOnWithoutRemoteControl_data()
    {
        QTest::addColumn<bool>("noBus");
        QTest::newRow("name taken") << false;
        QTest::newRow("no session bus") << true;
    }

    void programPlaysOnWithoutRemoteControl()
    {
        QFETCH(bool, noBus);
        const QString name = QStringLiteral("net.tarnwick.dde.plinkora");
        QProcessEnvironment env = ChildEnvironment();
        // Holds the program's name in one of the two cases, on a connection of its own so that it
        // can be dropped at the end.
        QDBusConnection squatter = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plk-squatter"));
        if (noBus)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(FOuter->path()));
        else
            QVERIFY(squatter.registerService(name));
        TChild child;
        StartChild(child, QString::fromLocal8Bit(ProgramPath()), env);
        // The line break at the end shows that the whole message has arrived, so the count that
        // follows is not taken from half a line.
        QTRY_VERIFY_WITH_TIMEOUT(child.Err.contains("plinkora: no remote control: ") && child.Err.endsWith('\n'), kWait);
        QCOMPARE(child.Err.count("no remote control"), 1);
        // It goes on running instead of ending.
        QVERIFY(!child.Process.waitForFinished(1000));
        QCOMPARE(child.Process.state(), QProcess::Running);
        // The name has to be free again, because other tests start the program under it.
        if (!noBus)
            QVERIFY(squatter.unregisterService(name));
        QDBusConnection::disconnectFromBus(QStringLiteral("plk-squatter"));
    }
    // A game type file named on the command line (a file manager's "Open with"): it goes into
    // the save folder and the running game plays it; this start ends at once.
    void gameTypeFileGoesToTheRunningGame()
    {
        // Two full stops in the name: the game is called by what stands before the first, so the
        // copy becomes "My Gems.plk".
        const QString gems = FOuter->path() + QStringLiteral("/My Gems.v2.plk");
        QVERIFY(QFile::copy(QStringLiteral(PLK_SHIPPED_GAMES "/ZovozUvid.plk"), gems));
        TChild game;
        StartChild(game, QString::fromLocal8Bit(ProgramPath()), ChildEnvironment());
        const QString name = QStringLiteral("net.tarnwick.dde.plinkora");
        QTRY_VERIFY_WITH_TIMEOUT(Registered(name), kWait);
        const auto open = [this](const QString &file) {
            TChild opener;
            // The arguments go in before StartChild, which starts the process without touching
            // them.
            opener.Process.setArguments({file});
            StartChild(opener, QString::fromLocal8Bit(ProgramPath()), ChildEnvironment());
            // True only when this second start ends by itself with code 0; the time limit or an
            // error gives false.
            return opener.Process.waitForFinished(kWait) && opener.Process.exitCode() == 0;
        };
        QVERIFY(open(gems));
        // The second start may end before the running game has changed over, so the question is
        // repeated until the answer fits. The name in the line comes from inside the file, not
        // from the file's own name.
        QTRY_VERIFY_WITH_TIMEOUT(Exec(QStringLiteral("GAMECONFIG"), nullptr, name) &&
                                     Item(kItem, name) == QStringLiteral("ZovozUvid;10;14;5\r\n"), kWait);
        QFile copy(SavePath() + QStringLiteral("My Gems.plk"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile original(gems);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());

        // The same file again finds its copy; another game type of that name gets one of its own,
        // and a file that is no game type is not copied (the message box is left to a person).
        QVERIFY(open(gems));
        QString error;
        // Called directly, without a program: the content equals the copy in the folder, so its
        // name is returned and no second copy is made.
        QCOMPARE(PutGameTypeIntoSaveFolder(gems, SavePath(), &error), QStringLiteral("My Gems"));
        const QString other = FOuter->path() + QStringLiteral("/My Gems.plk");
        QVERIFY(QFile::copy(gems, other));
        QFile changed(other);
        QVERIFY(changed.open(QIODevice::Append));
        // Four extra bytes make the content differ while the name stays "My Gems". The name is
        // taken, so the copy gets the number 2.
        changed.write("more");
        changed.close();
        QCOMPARE(PutGameTypeIntoSaveFolder(other, SavePath(), &error), QStringLiteral("My Gems 2"));
        // The file already in the save folder is taken as it is.
        QCOMPARE(PutGameTypeIntoSaveFolder(SavePath() + QStringLiteral("My Gems 2.plk"), SavePath(), &error),
                 QStringLiteral("My Gems 2"));
        const QString notes = FOuter->path() + QStringLiteral("/notes.plk");
        QFile text(notes);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a game type");
        text.close();
        // An empty name means failure, and the reason is in error.
        QCOMPARE(PutGameTypeIntoSaveFolder(notes, SavePath(), &error), QString());
        QVERIFY2(error.contains(QLatin1String("no game type file")), qPrintable(error));
        // Exactly two files: opening the first one twice has added nothing, and the text file was
        // not copied.
        QCOMPARE(QDir(SavePath()).entryList({QStringLiteral("*.plk")}, QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("My Gems 2.plk"), QStringLiteral("My Gems.plk")}));
        QCOMPARE(game.Process.state(), QProcess::Running);
    }

    // With no game running, the start with the file plays it.
    void gameTypeFileStartsTheGame()
    {
        const QString gems = FOuter->path() + QStringLiteral("/default.plk");
        QVERIFY(QFile::copy(QStringLiteral(PLK_SHIPPED_GAMES "/ZovozUvid.plk"), gems));
        TChild game;
        // Here the program gets the file at its own start, with no running game to hand it to.
        game.Process.setArguments({gems});
        StartChild(game, QString::fromLocal8Bit(ProgramPath()), ChildEnvironment());
        const QString name = QStringLiteral("net.tarnwick.dde.plinkora");
        QTRY_VERIFY_WITH_TIMEOUT(Registered(name), kWait);
        QVERIFY(Exec(QStringLiteral("GAMECONFIG"), nullptr, name));
        QCOMPARE(Item(kItem, name), QStringLiteral("ZovozUvid;10;14;5\r\n"));
        // "default" is the built-in game's name: the copy takes another.
        QVERIFY(QFileInfo::exists(SavePath() + QStringLiteral("default 2.plk")));
        QVERIFY(!QFileInfo::exists(SavePath() + QStringLiteral("default.plk")));
    }
};

QTEST_MAIN(TestDdeServer)
#include "tst_ddeserver.moc"
