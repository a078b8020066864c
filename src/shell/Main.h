#pragma once
// The main window: the panels around the board, the buttons and keys of the game flow, the game
// menu built from the save folder, the window modes and skins, the zoom, and the windows and
// dialogs it opens. The game itself is played by its session (GameSession.h).

#include "scores/Scores.h"
#include "shell/BackTiles.h"
#include "shell/BoardWidget.h"
#include "shell/Camouflage.h"
#include "shell/GameSession.h"
#include "shell/MainForm.h"
#include "shell/SeenTimer.h"
#include "shell/WindowDialogs.h"
#include "shell/Zoom.h"
#include "system/WindowPlace.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScreen;

namespace plk {

class THintRunner;
struct THintResult;
class TGamePause;
class TGameType;
class TLangSupport;
class TStoneStat;
class TSysComp;

// What the window needs of the program that makes it: replaceable pieces, so that the window can
// be driven without a person in front of it.
struct TMainHost {
    // Called for every new board before it deals (animation speed, random seed, clock).
    std::function<void(TSpielfeld *)> BoardCreated;
    // Answers the give-up question instead of the message box.
    std::function<bool()> ConfirmGiveUp;
    // Asks for name and mail instead of the player dialog.
    std::function<bool(QString &name, QString &mail)> AskPlayer;
    // Whether Shift is held right now; the keyboard's physical state unless replaced.
    std::function<bool()> ShiftHeld;
    // Shows error messages instead of the message box.
    std::function<void(const QString &message)> ShowError;
    // Chooses a folder instead of the folder picker, with the prompt above it; "" means cancelled.
    std::function<QString(const QString &prompt)> BrowseFolder;
    // Opens a web or mail address instead of the desktop's browser (the about box, links in the
    // help); false when it cannot be opened.
    std::function<bool(const QString &address)> OpenAddress;
    // Starts the game type designer with the arguments instead of the program; false when it
    // cannot be started.
    std::function<bool(const QStringList &args)> StartDesigner;
    // Handed to the score window (browser, its messages, the service's time limit); the window
    // fills in what the score window reads from it.
    TScoresHost Scores;
};

class TfrmMain : public QWidget, public TMainFormUi {
    Q_OBJECT
public:
    // Reads the settings, builds the game menu and deals the first game before returning.
    explicit TfrmMain(TMainHost host = {}, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The game being played.
    TGameSession *Session() const { return FSession.get(); }
    void CreateStoneStat();
    void UpdateGameList();
    void SetWindowType();
    // The configuration dialog switches the mode; SetWindowType makes it take effect.
    void SetUseSmallWindow(bool small) { FUseSmallWindow = small; }
    bool ShowTooltips() const { return ShowButtonTips; }
    // Where game types, score files, picture folders and language files are looked for from now
    // on; ends in a separator. The running game keeps the score file it was loaded with.
    void SetSavePath(const QString &path);
    const QString &SavePath() const { return FSession->SavePath(); }
    // Double-click on the tiled panels or the tile statistics: the next background tile.
    void ChangeBackTile(TObject *sender);
    int BackTileIndex() const { return FBacks->TileIndex(); }
    bool Camouflaged() const { return FCamouflage->Used(); }
    void UpdateControls();
    // The zoom in percent, 100 to 300 in steps of 25: applied at once, kept in the settings and
    // the window kept on the screen. A value that is no step counts as 100.
    int Zoom() const { return FZoom.Percent(); }
    void SetZoom(int percent) { FZoom.Set(percent); }
    // Clicks the n-th tile of the board (from 1, in child order) as a player would.
    void PlayTile(int n) { FSession->PlayTile(n); }
    // Runs a modal dialog or question: requests that would change the game wait for it.
    void RunModal(const std::function<void()> &show) { FSession->RunModal(show); }
    bool ModalOpen() const { return FSession->ModalOpen(); }
    // The score window, made hidden on first need (the program makes it right after this window).
    TfrmScores *CreateScoreWindow() { return FDialogs->Scores(); }

    // Action handlers.
    void actNewGameExecute(QObject *sender);
    void actUndoExecute(QObject *sender);
    void actRestartExecute(QObject *sender);
    // Ctrl+Y, Ctrl+Shift+Z and the Redo button: plays again the move taken back last.
    void actRedoExecute(QObject *sender);
    // Key P: covers the board and stops the clock until any key or click.
    void actPauseExecute(QObject *sender);
    TGamePause *GamePause() const { return FPause; }
    void actSelectGameExecute(QObject *sender);
    void actUpdateGameListExecute(QObject *sender);
    void acQuitExecute(QObject *sender);
    void actShowScoresExecute(QObject *sender);
    void actConfigExecute(QObject *sender);
    void actAboutExecute(QObject *sender);
    void actHelpExecute(QObject *sender);
    void actLangSearchExecute(QObject *sender);
    void acHideExecute(QObject *sender);
    // Key H: the outline of the group a click would take, on or off; remembered.
    void actShowGroupExecute(QObject *sender);
    // Key I and bttHint: searches the board in the background for the move worth the most points and
    // outlines it; any move or undo cancels the search and takes the outline away.
    void actHintExecute(QObject *sender);
    THintRunner *HintRunner() const { return FHintRunner; }
    void CreateLinkToMyself(QObject *sender);
    // The game menu's last entry: the designer, on a new game type made from the one played.
    void actNewGameTypeExecute(QObject *sender);
    void TranslateForms();
    // Click handler of the game menu items; the name is the item's caption.
    void ChangeGame(QObject *sender);
    // reload: a request from outside, which starts the game anew even when it is the current one.
    void ChangeGameTo(const QString &name, bool reload = false) { FSession->ChangeGameTo(name, reload); }
    void ShowNewScore();

    // State read by tests and by the other windows.
    TSpielfeld *Spielfeld() const { return FSession->Board(); }
    TBoardWidget *BoardWidget() const { return FBoardWidget; }
    TGameType *CurrentGameType() const { return FSession->GameType(); }
    TStoneStat *StoneStat() const { return FSession->StoneStat(); }
    TSysComp *SysComp() const { return FSysComp; }
    TLangSupport *LangSupport() const { return FLangSupport; }
    // The windows and dialogs, once they have been used; none before.
    TfrmPopupText *Popup() const { return FDialogs->Popup(); }
    TfrmCfg *CfgDialog() const { return FDialogs->CfgDialog(); }
    TfrmAbout *AboutDialog() const { return FDialogs->AboutDialog(); }
    TfrmUser *UserDialog() const { return FDialogs->UserDialog(); }
    // It is made by the first F1 and goes with this window.
    TfrmHelp *HelpWindow() const { return FDialogs->HelpWindow(); }
    TfrmScores *ScoreWindow() const { return FDialogs->ScoreWindow(); }
    const QString &CurrentGame() const { return FSession->CurrentGame(); }
    const QString &CurrentGameName() const { return FSession->CurrentGameName(); }
    const QString &GameStatus() const { return FSession->GameStatus(); }
    bool UseSmallWindow() const { return FUseSmallWindow; }
    bool DealUnderWay() const { return FSession->DealUnderWay(); }
    // A request waits for the running move or an open dialog.
    bool RequestPending() const { return FSession->RequestPending(); }

    // Refreshes the points every second while the window can be seen.
    TSeenTimer timerPoints;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void BuildForm();
    // The main window's captions and tooltips from the current language.
    void TranslateMainWindow();
    // The names a screen reader says for the board, the points and the tiles left.
    void NameForScreenReaders();
    // The points label's accessible name, which carries the points it shows.
    void NamePoints();
    // The game's colours have names (the built-in game's); others are numbered.
    bool ColoursNamed() const;
    void PlaceStoneStat();
    QString Text(int id) const;
    QString TextOrEnglish(int id) const;
    // What the session asks of the window.
    TSessionHost SessionHost();
    // What the dialogs are given of the window: the session, the settings they change, the hooks.
    TDialogsHost DialogsHost();
    // The new game's board in the window: its widget, the window's size and mode.
    void LayOutGame();
    // The deal is over: the remaining-tiles strip and the board's background.
    void GameDealt();
    // A waiting request for one of the window's own windows, or the close.
    void RunWindowRequest(TWaitingRequest::TKind request);
    // Everything drawn at the device's resolution follows the zoom and the screen: the board's
    // zoom, the glyphs, the board's @2x and device-scale pictures, the panels and the strip.
    void FollowScale();

    TMainHost FHost;
    // The zoom keys, the stored zoom and the scale the window is drawn at.
    TWindowZoom FZoom;
    TSysComp *FSysComp = nullptr;
    TLangSupport *FLangSupport = nullptr;
    std::unique_ptr<TGameSession> FSession;
    TBoardWidget *FBoardWidget = nullptr;
    std::unique_ptr<TWindowDialogs> FDialogs;

    bool FUseSmallWindow = false;
    std::unique_ptr<TPanelBackgrounds> FBacks;
    // The window's place as stored ("Links", "Oben"), or where the player has moved it since.
    TStoredPlace FStoredPlace{QPoint(10, 10)};
    TCamouflage *FCamouflage = nullptr;
    TGamePause *FPause = nullptr;

    // The end of a game: its message over the board (at the keyboard's frame while the keyboard
    // plays), then, once the message has gone, its summary on the board.
    void ShowEndText(const QString &text);
    void ShowGameSummary(const TGameEnd &end);
    TBoardSummary GameSummary(const TGameEnd &end) const;
    // The game whose summary is on the board, for a change of language.
    TGameEnd FSummaryEnd;
    QMetaObject::Connection FSummaryWait;

    // Shows an answer of the hint search when it still fits the board.
    void ShowHint(const THintResult &result);
    // The hint is there to ask for between moves of a running game: not during a deal, a move
    // or an undo, nor once the game is over.
    void UpdateHintAction();
    THintRunner *FHintRunner = nullptr;
    // The board and position the running search was started on.
    const TSpielfeld *FHintBoard = nullptr;
    int FHintMoves = -1;
    int FHintLeft = -1;
};

} // namespace plk
