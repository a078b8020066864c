#pragma once
// What the tests of the main window share: a settings hive that starts every test from the same
// quiet second start, and the score list as it lies on disk.

#include "engine/Spielfeld.h"
#include "gametype/GameType.h"
#include "shell/Main.h"
#include "system/SysInfo.h"

#include <QFile>
#include <QString>

namespace plk::test {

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
inline TMainHooks QuietHooks(const bool *answer, int *asked)
{
    TMainHooks h;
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

} // namespace plk::test
