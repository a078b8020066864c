#include "shell/DdeServer.h"

#include "dialogs/MessageBox.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "platform/Hex.h"
#include "shell/GameSession.h"
#include "shell/Main.h"
#include "system/RemoteControlName.h"
#include "system/SaveFolder.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QFileInfo>
#include <QMessageBox>

namespace plk {

namespace {

// Arguments are taken from a fixed place of the command text and never longer than this.
constexpr qsizetype kMaxArgument = 1000;

// A single text becomes lines as a text list takes it: broken at CR, LF or CR LF, and a break
// at the very end starts no further line.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines << text.mid(start, end - start);
        if (end < n && text[end] == u'\r')
            ++end;
        if (end < n && text[end] == u'\n')
            ++end;
        start = end;
    }
    return lines;
}


} // namespace

bool TryStrToInt(const QString &text, qint32 &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return false;
    const quint64 base = hex ? 16 : 10;
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = HexDigitValue(text[i].unicode());
        if (digit < 0 || quint64(digit) >= base)
            return false;
        magnitude = magnitude * base + quint64(digit);
        // Checked at every digit, so a long run of digits can never overflow the accumulator.
        if (magnitude > limit)
            return false;
    }
    quint32 bits = quint32(magnitude);
    if (negative)
        bits = 0u - bits;
    value = qint32(bits);
    return true;
}

TDdeServer::TDdeServer(TfrmMain *main, QObject *parent)
    : QObject(parent), FMain(main), FSession(main ? main->Session() : nullptr), FBus(QString())
{
    setObjectName(QStringLiteral("ddeServer"));
    if (FSession)
        connect(FSession, &TGameSession::WindowRequestRan, this, [this](TWaitingRequest::TKind kind) { AnswerWaitingCalls(kind); });
}

TDdeServer::~TDdeServer()
{
    // Nobody is left to open their windows.
    AnswerWaitingCalls(std::nullopt);
    Unregister();
}

void TDdeServer::ShowWindow(TWaitingRequest::TKind kind, void (TfrmMain::*action)(QObject *))
{
    if (FSession && FSession->ModalOpen() && calledFromDBus()) {
        setDelayedReply(true);
        FWaitingCalls.push_back({kind, connection(), message()});
    }
    (FMain->*action)(this);
}

void TDdeServer::AnswerWaitingCalls(std::optional<TWaitingRequest::TKind> kind)
{
    std::vector<TWaitingCall> answered;
    std::erase_if(FWaitingCalls, [&](TWaitingCall &c) {
        if (kind && c.Kind != *kind)
            return false;
        answered.push_back(std::move(c));
        return true;
    });
    for (TWaitingCall &c : answered)
        c.Bus.send(c.Call.createReply());
}

QString TDdeServer::ServiceNameFor(const QString &programFile)
{
    return RemoteControlServiceName(programFile);
}

bool TDdeServer::Register(const QDBusConnection &bus, const QString &serviceName, QString *error)
{
    Unregister();
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!bus.isConnected()) {
        const QDBusError e = bus.lastError();
        return fail(e.isValid() ? QStringLiteral("no session bus (%1)").arg(e.message()) : QStringLiteral("no session bus"));
    }
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return fail(QStringLiteral("the bus offers no names"));
    FBus = bus;
    if (!FBus.registerObject(QLatin1String(TopicPath), this,
                             QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals))
        return fail(QStringLiteral("the object %1 is already served on this connection").arg(QLatin1String(TopicPath)));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        daemon->registerService(serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        FBus.unregisterObject(QLatin1String(TopicPath));
        return fail(reply.isValid() ? QStringLiteral("the name %1 is taken").arg(serviceName)
                                    : QStringLiteral("the name %1 was refused (%2)").arg(serviceName, reply.error().message()));
    }
    FServiceName = serviceName;
    FRegistered = true;
    return true;
}

void TDdeServer::Unregister()
{
    if (!FRegistered)
        return;
    FRegistered = false;
    FBus.unregisterService(FServiceName);
    FBus.unregisterObject(QLatin1String(TopicPath));
    FServiceName.clear();
}

QString TDdeServer::ItemText() const
{
    QString text;
    for (const QString &line : FLines)
        text += line + QLatin1String("\r\n");
    return text;
}

void TDdeServer::SetItemText(const QString &text)
{
    FLines = SplitLines(text);
    emit Advise(QLatin1String(ItemName), ItemText());
}

void TDdeServer::SetItemLines(const QStringList &lines)
{
    FLines = lines;
}

void TDdeServer::Execute(const QString &macro)
{
    // Only the first line is ever read, so the rest is not even split up.
    QStringList msg;
    if (!macro.isEmpty()) {
        qsizetype end = 0;
        while (end < macro.size() && macro[end] != u'\r' && macro[end] != u'\n')
            ++end;
        msg << macro.left(end);
    }
    ddeServerExecuteMacro(this, msg);
}

QString TDdeServer::Request(const QString &item)
{
    if (item != QLatin1String(ItemName)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The only item is %1.").arg(QLatin1String(ItemName)));
        return QString();
    }
    return ItemText();
}

QString TDdeServer::Status() const
{
    return FSession ? FSession->GameStatus() : QString();
}

void TDdeServer::ddeServerExecuteMacro(QObject *, const QStringList &msg)
{
    if (msg.isEmpty())
        return;
    const QString text = msg.first();
    SetItemText(Status());
    // Commands that run actions may wait in a dialog or an animation while the game goes on;
    // the item then shows the status they leave behind, with one more notice only if it changed.
    auto statusAfter = [this] {
        const QString status = Status();
        if (FLines != SplitLines(status))
            SetItemText(status);
    };
    auto is = [&text](const char *command) { return text == QLatin1String(command); };

    if (text.compare(QLatin1String("hallo"), Qt::CaseInsensitive) == 0) {
        auto hallo = [this] {
            ShowMessageBox(FMain, QMessageBox::Information, QCoreApplication::applicationName(),
                           QStringLiteral("Someone said hallo to me."));
        };
        // While the message is open the game stays as it is, as for any dialog of the game.
        if (FSession)
            FSession->RunModal(hallo);
        else
            hallo();
        statusAfter();
    }
    if (text.contains(QLatin1String("OPENGAME")))
        OpenGame(text);
    // The game's commands go to the game, the windows' to the window: each the same as its
    // button or key.
    if (is("UNDOMOVE") && FSession) {
        FSession->Undo();
        statusAfter();
    }
    if (is("RESTART") && FSession) {
        FSession->Restart();
        statusAfter();
    }
    if (is("NEWGAME") && FSession)
        FSession->NewGame();
    if (is("SHOWSCORE") && FMain) {
        ShowWindow(TWaitingRequest::ShowScores, &TfrmMain::actShowScoresExecute);
        statusAfter();
    }
    if (is("SHOWCONFIG") && FMain) {
        ShowWindow(TWaitingRequest::Config, &TfrmMain::actConfigExecute);
        statusAfter();
    }
    if (is("SHOWABOUT") && FMain) {
        ShowWindow(TWaitingRequest::About, &TfrmMain::actAboutExecute);
        statusAfter();
    }
    if (is("SHOWHELP") && FMain) {
        FMain->actHelpExecute(this);
        statusAfter();
    }
    if (is("GAMECONFIG"))
        SetItemText(GameConfig());
    if (is("GAMESTATE"))
        SetItemLines(GameState());
    if (is("POINTS"))
        SetItemText(Points());
    if (text.contains(QLatin1String("DOMOVE"))) {
        DoMove(text);
        statusAfter();
    }
}

void TDdeServer::OpenGame(const QString &commandText)
{
    const QString name = commandText.mid(8, kMaxArgument);
    // A name that leads out of the save folder would read and write files elsewhere.
    if (!FMain || !FSession || !IsSafeGameName(name))
        return;
    FMain->UpdateGameList();
    FDdeGameName = name;
    // Reloads even the game being played; asks first when moves were made, and waits for a
    // running move.
    FSession->ChangeGameTo(FDdeGameName, true);
}

void TDdeServer::DoMove(const QString &commandText)
{
    qint32 n = 0;
    if (!FSession || !TryStrToInt(commandText.mid(6, kMaxArgument), n))
        return;
    // Queued while a move runs, kept while a dialog is open.
    FSession->PlayTile(n);
}

QString TDdeServer::GameConfig() const
{
    const TGameType *gt = FSession ? FSession->GameType() : nullptr;
    if (!gt)
        return QString();
    return gt->GameName() + u';' + QString::number(gt->Columns()) + u';' + QString::number(gt->Rows()) + u';' +
        QString::number(gt->NrOfColors());
}

QStringList TDdeServer::GameState() const
{
    QStringList lines;
    const TSpielfeld *board = FSession ? FSession->Board() : nullptr;
    if (!board)
        return lines;
    for (const TStein *t = board->FirstChild(); t; t = TSpielfeld::NextChild(t))
        lines << QString::number(t->Nummer()) + u';' + QString::number(t->MyType()) + u';' + QString::number(t->Left()) + u';' +
                QString::number(t->Top());
    return lines;
}

QString TDdeServer::Points() const
{
    const TSpielfeld *board = FSession ? FSession->Board() : nullptr;
    return QString::number(board ? board->Points() : 0) + u';' + Status();
}

} // namespace plk
