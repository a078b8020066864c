#pragma once
// What the tests of the main window share: a home of their own, a settings hive that starts
// every test from the same quiet second start, the score list as it lies on disk, a start from
// English, and a way into the modal dialogs.

#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "i18n/LangSupp.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "system/SysInfo.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

namespace plk::test {

// Settings and desktop entries of the tests go to a home of their own, never the user's.
inline bool UsePrivateHome(const QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    return true;
}

// A fresh hive: the given save folder, the small window, no sounds, no first-start steps, and
// the built-in game.
inline void SeedMainWindowSettings(const QString &savePath)
{
    QFile::remove(TSysComp::UserHiveFileName());
    TSysComp sys;
    sys.SetProgRoot(kPlinkoraProgRoot);
    sys.SaveRegStr(QString(), QStringLiteral("Savepath"), savePath);
    sys.SaveRegBool(QString(), QStringLiteral("Kleines Fenster verwenden"), true);
    sys.SaveRegBool(QString(), QStringLiteral("Klänge abspielen"), false);
    sys.SaveRegInt(QString(), QStringLiteral("Version"), 1);
    sys.SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("default"));
}

// A fresh save folder with the hive of a quiet second start pointing at it.
inline std::unique_ptr<QTemporaryDir> SeededSaveFolder()
{
    auto save = std::make_unique<QTemporaryDir>();
    if (save->isValid())
        SeedMainWindowSettings(save->path());
    return save;
}

// One value of the main window's settings, written or read as another program start would.
inline void SaveSetting(const QString &name, const QVariant &value, const QString &section = QString())
{
    TSysComp sys;
    sys.SetProgRoot(kPlinkoraProgRoot);
    if (value.typeId() == QMetaType::Bool)
        sys.SaveRegBool(section, name, value.toBool());
    else if (value.typeId() == QMetaType::Int)
        sys.SaveRegInt(section, name, value.toInt());
    else
        sys.SaveRegStr(section, name, value.toString());
}

inline int IntSetting(const QString &name, int fallback = -12345, const QString &section = QString())
{
    TSysComp sys;
    sys.SetProgRoot(kPlinkoraProgRoot);
    return sys.ReadRegInt(section, name, fallback);
}

// The built-in game's score list as another program start would read it.
inline TScoreList ScoresOnDisk(const QString &savePath)
{
    TGameType gt(nullptr, QStringLiteral("default"), savePath);
    return gt.Score();
}

// A board that plays at once, deals the same tiles every time and keeps a fixed clock.
inline void QuickBoard(TSpielfeld *b)
{
    b->SetAnimationInterval(0);
    b->SeedSource = [] { return quint32(4711); };
    b->Clock = [] { return 46000.5; };
}

// Hooks that play without a person in front of the window: quick boards, the give-up question
// answered with *answer and counted in *asked, and "Tester" entered as the player.
inline TMainHost QuietHooks(const bool *answer, int *asked)
{
    TMainHost h;
    h.BoardCreated = QuickBoard;
    h.ConfirmGiveUp = [answer, asked] {
        ++*asked;
        return *answer;
    };
    h.AskPlayer = [](QString &name, QString &mail) {
        name = QStringLiteral("Tester");
        mail = QStringLiteral("t@example.org");
        return true;
    };
    return h;
}

// What every test of the main window keeps: its private home, the save folder of the current
// test, and the give-up answer and count of the quiet hooks.
class TWindowTest : public QObject {
protected:
    QTemporaryDir FHome;
    std::unique_ptr<QTemporaryDir> FSave;
    bool FAnswer = true;
    int FAsked = 0;

    QString SavePath() const { return FSave->path() + QLatin1Char('/'); }
    TMainHost Hooks() { return QuietHooks(&FAnswer, &FAsked); }
};

// The language is the program's, not a window's: every test starts from the built-in texts, and
// the next window lists its language files from the current folder, as a program start does.
inline void ResetLanguage()
{
    TLangSupport lang;
    lang.setLanguage(BuiltinLanguageName);
    lang.SetSavePath(QString());
}

// The result a modal window gets when the action given to WhenModal left it open.
constexpr int kLeftOpen = 42;

// Runs action on the next modal window of type T once it is up, inside its own loop, as long as
// the returned timer lives. A window the action leaves open is closed with kLeftOpen, so that a
// key that failed to close it shows as a wrong result instead of a hang.
template <typename T>
[[nodiscard]] std::unique_ptr<QTimer> WhenModal(std::function<void(T &)> action)
{
    auto poll = std::make_unique<QTimer>();
    QTimer *timer = poll.get();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        timer->stop();
        action(*modal);
        if (modal->isVisible())
            modal->done(kLeftOpen);
    });
    timer->start();
    return poll;
}

// Gives the window the keyboard, as a click on it would. Without a window manager a closed
// dialog keeps the focus, and its owner counts as active through it, so only the focus window
// itself tells.
inline bool Activate(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitFor([&window] {
        return QGuiApplication::focusWindow() == window.windowHandle() && QApplication::activeWindow() == &window;
    });
}

// Opens a modal window of type T with Ctrl+key on the main window and runs action in it; false
// when it did not come up.
template <typename T>
bool WithCtrlKey(QWidget &window, Qt::Key key, std::function<void(T &)> action)
{
    bool ran = false;
    const auto modal = WhenModal<T>([&](T &d) {
        ran = true;
        action(d);
    });
    if (!Activate(window))
        return false;
    QTest::keyClick(&window, key, Qt::ControlModifier);
    return ran;
}

// Clicks, at 100 %, a tile of the first group on the board, as a player would; false when there
// is none.
inline bool ClickAGroup(TfrmMain &window)
{
    for (TStein *t = window.Spielfeld()->FirstChild(); t; t = TSpielfeld::NextChild(t)) {
        if (t->Visible() && t->UniNeighbours() > 0) {
            QTest::mouseClick(window.BoardWidget(), Qt::LeftButton, {},
                              QPoint(t->Left() + 5, t->Top() + 5));
            return true;
        }
    }
    return false;
}

} // namespace plk::test
