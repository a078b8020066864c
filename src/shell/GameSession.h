#pragma once
// One game being played: its game type, its board and the remaining-tiles strip, the life of a
// game (set-up and deal, the give-up question, recording the result, the end), and the game's one
// queue of requests that wait (engine/WaitingRequests.h). The main window lays out and shows what
// the session plays; the remote control plays through the session too.

#include "engine/Spielfeld.h"
#include "engine/WaitingRequests.h"
#include "platform/Resources.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace plk {

class TGameType;
class TLangSupport;
class TStoneStat;
class TSysComp;

// A game that has ended, as it went into the score list.
struct TGameEnd {
    bool Won = false;
    int Points = 0;
    int StonesLeft = 0;
    // The row the result took: 0 to 9 among the ten best, 10 the row kept below them, -1 none
    // (also when it could not be stored).
    int Row = -1;
};

// What the session needs of the window it is played in.
struct TSessionHost {
    // A new game type and board are set up: lay the board out, size and show the window.
    std::function<void()> LayOutGame;
    // The deal is over: the remaining-tiles strip and the backgrounds can be made.
    std::function<void()> GameDealt;
    // Another game type is being played now (its name in the game menu, the score window).
    std::function<void()> GameChanged;
    // The board and game type are about to go: nothing may show them any more.
    std::function<void()> ReleasingGame;
    // Undo, points and the remaining tiles follow the board.
    std::function<void()> UpdateControls;
    std::function<void(const QString &text)> ShowPopupText;
    // The message that ends a game; ShowPopupText when unset.
    std::function<void(const QString &text)> ShowEndText;
    // The game has ended and is recorded.
    std::function<void(const TGameEnd &end)> GameEnded;
    // The give-up question; true for Yes.
    std::function<bool()> ConfirmGiveUp;
    // The player dialog, filled in beforehand; true when confirmed.
    std::function<bool(QString &name, QString &mail)> AskPlayer;
    // A result went into the list, at this row (-1: none).
    std::function<void(int row)> ScoreRecorded;
    // The deal starts (true) or has ended (false): New and Select are out of use meanwhile.
    std::function<void(bool running)> DealUnderWayChanged;
    // A waiting request of the window's own: Close, ShowScores, Config or About.
    std::function<void(TWaitingRequest::TKind request)> RunWindowRequest;
    // Whether Shift is held right now (undo becomes restart); the keyboard's state when unset.
    std::function<bool()> ShiftHeld;
    // Called for every new board before it deals (animation speed, random seed, clock in tests).
    std::function<void(TSpielfeld *)> BoardCreated;
    // A move or an undo starts or has ended: what a hint found no longer holds.
    std::function<void()> BoardMoving;
};

class TGameSession : public QObject {
    Q_OBJECT
public:
    TGameSession(TSessionHost host, TSysComp *sysComp, TLangSupport *langSupport, QObject *parent = nullptr);
    // Keeps the current game type for the next start.
    ~TGameSession() override;

    TSpielfeld *Board() const { return FBoard.get(); }
    TGameType *GameType() const { return FGameType.get(); }
    TStoneStat *StoneStat() const { return FStoneStat.get(); }
    // The strip of remaining tiles for the current board, made (anew) on the given panel.
    TStoneStat *MakeStoneStat(QWidget *parent);

    // The game as listed in the game menu ("default" for the built-in one), the game type's own
    // name, and its web score address.
    const QString &CurrentGame() const { return FCurrentGame; }
    const QString &CurrentGameName() const { return FCurrentGameName; }
    const QString &CurrentWebScoreURL() const { return FCurrentWebScoreURL; }
    // "GameInProgress", "GameOver" or "GameWon".
    const QString &GameStatus() const { return FGameStatus; }
    // The window's lock while a deal plays: set from the start of the session and whenever the
    // board starts a deal step, cleared when the board says its game has started. New, Select and
    // Redo do nothing meanwhile. Compare TSpielfeld::Undealt, the board's own state.
    bool DealUnderWay() const { return FDealUnderWay; }
    // Where game types, score files and picture folders are; ends in a separator.
    const QString &SavePath() const { return FSavePath; }
    void SetSavePath(const QString &path) { FSavePath = path; }

    // The game flow, as the buttons, keys and remote commands ask for it.
    void NewGame();
    // reload: starts the game anew even when it is the current one.
    void ChangeGameTo(const QString &name, bool reload = false);
    void Undo();
    void Restart();
    // Plays again the move taken back last; nothing while the board is busy or a dialog is open
    // (the key and the button are out of use then).
    void Redo();
    // Clicks the n-th tile of the board (from 1, in child order) as a player would; nothing for a
    // number without a tile or a finished game.
    void PlayTile(int n);
    // Whether the window may close now: a game with moves is given up only when the player
    // agrees (and recorded); during a move or a dialog the close waits and false is returned.
    bool MayClose();

    // Sets up a game of CurrentGame and deals it.
    void CreateGame();
    // Hands the game type's settings to the board (again: a user picture changes them).
    void ApplyGameType();
    // Texts of the game type come from the language module from now on.
    void SetLangHandle(TModuleHandle handle);

    // Runs a modal dialog or question. Requests that would change or end the game, or open
    // another window, wait until it has closed and run afterwards.
    void RunModal(const std::function<void()> &show);
    // A dialog, question or message of the game is open (the player is asked, a result recorded).
    bool ModalOpen() const { return FModalCalls > 0; }
    // Keeps the request when the game cannot take it now (see TWaitingRequest; a window shown
    // during a dialog would not show the result being recorded); false when it may run now.
    bool Waits(TWaitingRequest request);
    // A request waits for the board or a dialog (other than the clicks and undos the board plays
    // at the end of its move).
    bool RequestPending() const { return FWaiting.HasNext(); }
    // Enters the current game into its game type's score list; the row it took (-1: none, or it
    // could not be stored).
    int RecordScore(bool finished);
    // While a result is being entered: the row it is about to take in the list as known (what the
    // player is asked about), else -1.
    int RecordingRow() const { return FRecordingRow; }
    // A hint was shown in this game: its result is marked as played with one.
    void NoteHintUsed() { FHintUsed = true; }
    bool HintUsed() const { return FHintUsed; }

Q_SIGNALS:
    // A window request that waited (ShowScores, Config or About) has run: the window was shown,
    // and a dialog has closed again.
    void WindowRequestRan(plk::TWaitingRequest::TKind request);

public:
    // Board events.
    void SpielfeldMoveStart(TObject *sender);
    void SpielfeldMoveDone(TObject *sender);
    void SpielfeldNoMovePossible(TObject *sender);
    void SpielfeldGameIsOver(TObject *sender);
    void SpielfeldWon(TObject *sender);
    void SpielfeldGameStarted(TObject *sender);
    void SpielfeldAnimationStarted(TObject *sender);

private:
    QString Text(int id) const;
    // Uses the next picture of the folder named like the current game as the board background.
    void SelectUserPicture();
    // Drops the strip, the board and the game type (never while the board animates).
    void ReleaseGame();
    // The board is inside one of its own calls: it must not be released now.
    bool BoardBusy() const;
    // The board is busy or a dialog is open: the game must not change now.
    bool GameBusy() const { return BoardBusy() || ModalOpen(); }
    void RunPendingSoon();
    void RunPending();
    // A game with moves is given up only when the player agrees; it is then recorded unfinished.
    // False when the player wants to go on playing.
    bool GiveUpRunningGame();
    // What a won and a lost game share: sound, message, score entry, status.
    void GameEnded(int sound, int message, const QString &status);

    TSessionHost FHost;
    TSysComp *FSysComp;
    TLangSupport *FLangSupport;
    // Lent to every board, which drops its own clicks and undos from it as it goes.
    TWaitingRequests FWaiting;
    // Released in the reverse order: the strip shows the board, and the board the game type's pictures.
    std::unique_ptr<TGameType> FGameType;
    std::unique_ptr<TSpielfeld> FBoard;
    std::unique_ptr<TStoneStat> FStoneStat;

    QString FSavePath;
    QString FCurrentGame;
    QString FCurrentGameName;
    QString FCurrentWebScoreURL;
    QString FGameStatus;
    bool FHintUsed = false;
    int FRecordingRow = -1;
    bool FDealUnderWay = true;
    // Depth of our own calls into the board that may animate (undo, restart) and of board events.
    int FBoardCalls = 0;
    // Depth of open dialogs, questions and messages, and of score recording.
    int FModalCalls = 0;
    bool FPendingScheduled = false;
};

} // namespace plk
