#pragma once
// Remote control of the game over the D-Bus session bus. Other programs send macro commands
// that start games, take moves back, open windows or click tiles, and read one item that
// reports the game status, the game's dimensions, the points or the place of every tile.
//
// On the bus:
//   bus name   net.tarnwick.dde.<program>   <program>: the executable's file name up to its first
//                                           full stop, escaped to the characters a bus name allows
//   object     /ddeServer                   the conversation's topic
//   interface  net.tarnwick.Dde
//     Execute(s macro)                      runs the macro's first line; the reply is the
//                                           acknowledgement and comes when the command is done
//     Request(s item) -> s                  "ddeServerItem": every line of the item, each
//                                           followed by CR LF
//     signal Advise(s item, s value)        the item was set to a single text; value as Request
//                                           would return it

#include "shell/GameSession.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plk {

class TfrmMain;
class TGameSession;

// The usual string-to-integer conversion of a macro argument: leading blanks, an optional sign,
// decimal digits or hexadecimal ones after "$", "x" or "0x" (either case), and nothing after the
// digits. Decimal numbers must fit 32 signed bits; hexadecimal ones may use all 32 bits and wrap
// to negative values. False, with value unchanged, for anything else.
bool TryStrToInt(const QString &text, qint32 &value);

class TDdeServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.tarnwick.Dde")
    // Written out so that the arguments carry their names for clients that introspect.
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"net.tarnwick.Dde\">\n"
                "    <method name=\"Execute\">\n"
                "      <arg name=\"macro\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"Request\">\n"
                "      <arg name=\"item\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"value\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <signal name=\"Advise\">\n"
                "      <arg name=\"item\" type=\"s\"/>\n"
                "      <arg name=\"value\" type=\"s\"/>\n"
                "    </signal>\n"
                "  </interface>\n")

public:
    static constexpr const char *ServicePrefix = "net.tarnwick.dde.";
    static constexpr const char *TopicPath = "/ddeServer";
    static constexpr const char *InterfaceName = "net.tarnwick.Dde";
    static constexpr const char *ItemName = "ddeServerItem";

    explicit TDdeServer(TfrmMain *main, QObject *parent = nullptr);
    // Releases the bus name and the object.
    ~TDdeServer() override;

    // The bus name for a program file: the prefix, then the file name up to its first full stop.
    // Letters, digits and "-" stay; every other byte of its UTF-8 form (a leading digit too)
    // becomes "_" and two upper-case hex digits, so different names give different bus names.
    static QString ServiceNameFor(const QString &programFile);

    // Offers the conversation on the bus under the name; false, with the reason in error, when
    // the bus is not there or the name is taken (then nothing stays registered).
    bool Register(const QDBusConnection &bus, const QString &serviceName, QString *error = nullptr);
    void Unregister();
    bool IsRegistered() const { return FRegistered; }

    // The item. Setting a single text notifies the advise links; replacing the lines does not.
    const QStringList &Lines() const { return FLines; }
    QString ItemText() const;
    void SetItemText(const QString &text);
    void SetItemLines(const QStringList &lines);

    // The game the last accepted OPENGAME asked for.
    const QString &DdeGameName() const { return FDdeGameName; }

    // The conversation's execute event: msg holds the macro's lines, of which only the first is read.
    void ddeServerExecuteMacro(QObject *sender, const QStringList &msg);

public Q_SLOTS:
    Q_SCRIPTABLE void Execute(const QString &macro);
    Q_SCRIPTABLE QString Request(const QString &item);

Q_SIGNALS:
    Q_SCRIPTABLE void Advise(const QString &item, const QString &value);

private:
    QString Status() const;
    void OpenGame(const QString &commandText);
    void DoMove(const QString &commandText);
    QString GameConfig() const;
    QStringList GameState() const;
    QString Points() const;
    // Opens a window as its action does; a call whose window has to wait for a dialog of the
    // game is answered once that window has run, as one that opens at once is.
    void ShowWindow(TWaitingRequest::TKind kind, void (TfrmMain::*action)(QObject *));
    // Answers the calls that waited for a window of that kind (every waiting call for none).
    void AnswerWaitingCalls(std::optional<TWaitingRequest::TKind> kind);

    // The window opens windows; the session plays.
    QPointer<TfrmMain> FMain;
    QPointer<TGameSession> FSession;
    QStringList FLines;
    QString FDdeGameName;
    QDBusConnection FBus;
    QString FServiceName;
    bool FRegistered = false;
    struct TWaitingCall {
        TWaitingRequest::TKind Kind;
        QDBusConnection Bus;
        QDBusMessage Call;
    };
    std::vector<TWaitingCall> FWaitingCalls;
};

} // namespace plk
