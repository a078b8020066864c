#pragma once
// The main window: the panels around the board, the buttons and keys of the game flow, the game
// menu built from the save folder, and the life cycle of game type, board and tile statistics.

#include "engine/Spielfeld.h"
#include "scores/Scores.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QToolButton;
class QFrame;

namespace plk {

class TBoardWidget;
class TGameType;
class TLangSupport;
class TPicPanel;
class TStoneStat;
class TSysComp;
class TfrmAbout;
class TfrmCfg;
class TfrmHelp;
class TfrmPopupText;
class TfrmUser;

// Replaceable pieces, so that the window can be driven without a person in front of it.
struct TMainHooks {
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
    // Handed to the score window (browser, its messages, the service's time limit).
    TScoresHooks Scores;
};

// A request that waits: for the running move to end (new game, game change, close) or for an
// open dialog or question to close (all of them, and moves, undo, restart and the windows).
enum class TDeferredRequest { None, NewGame, ChangeGame, ReloadGame, Close, Undo, Restart, DoMove, ShowScores, Config, About };
struct TWaitingRequest {
    TWaitingRequest(TDeferredRequest kind, QString game = QString(), int tile = 0) : Kind(kind), Game(std::move(game)), Tile(tile) {}
    TDeferredRequest Kind = TDeferredRequest::None;
    QString Game; // ChangeGame, ReloadGame
    int Tile = 0; // DoMove: the tile's place in the board's child order, from 1
};

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // Reads the settings, builds the game menu and deals the first game before returning.
    explicit TfrmMain(TMainHooks hooks = {}, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Game set-up.
    void CreateGame();
    void ApplyGameType();
    void CreateStoneStat();
    void UpdateGameList();
    void MarkCurrentGame();
    void ApplyTooltips();
    void SetWindowType();
    // The configuration dialog switches the mode; SetWindowType makes it take effect.
    void SetUseSmallWindow(bool small) { FUseSmallWindow = small; }
    bool ShowTooltips() const { return FShowTooltips; }
    // ApplyTooltips makes it take effect.
    void SetShowTooltips(bool show) { FShowTooltips = show; }
    // Where game types, score files, picture folders and language files are looked for from now
    // on; ends in a separator. The running game keeps the score file it was loaded with.
    void SetSavePath(const QString &path);
    // Runs one of the window's dialogs modally, through RunModal; its result.
    int ShowModalDialog(QDialog *dialog);
    // Double-click on the tiled panels or the tile statistics: the next background tile.
    void ChangeBackTile(TObject *sender);
    // Uses the next picture of the folder named like the current game as the board background.
    void SelectUserPicture();
    // Loads the background tile TILEBACK<BackTileIndex> and hands it to the panels.
    void LoadBackTile();
    static QImage LoadJPEGResource(const QString &name);
    int BackTileIndex() const { return FBackTileIndex; }
    // The save folder when the settings name none: the program's folder, or the user's data
    // folder when the program's folder cannot be written (an installed game).
    static QString DefaultSavePath();
    // Copies the game types (*.plk) of the games folder into the save folder, keeping any it has.
    static void SeedSaveFolder(const QString &folder, const QString &games);
    // The help file of the current language, found beside the program or in the save folder;
    // empty when there is none.
    QString HelpFilePath() const;
    bool Camouflaged() const { return FCamouflaged; }
    void UpdateControls();
    // Clicks the n-th tile of the board (from 1, in child order) as a player would; nothing for a
    // number without a tile or a finished game.
    void PlayTile(int n);
    // Runs a modal dialog or question. Requests that would change or end the game, or open
    // another window, wait until it has closed and run afterwards.
    void RunModal(const std::function<void()> &show);
    // A dialog, question or message of ours is open (the player is being asked, a result recorded).
    bool ModalOpen() const { return FModalCalls > 0; }
    bool ConfirmGiveUp();
    void RecordScore(bool finished);
    void ShowPopupText(const QString &text);
    // The score window, made hidden on first need (the program makes it right after this window).
    TfrmScores *CreateScoreWindow();

    // Action handlers.
    void actNewGameExecute(QObject *sender);
    void actUndoExecute(QObject *sender);
    void actRestartExecute(QObject *sender);
    void actSelectGameExecute(QObject *sender);
    void actUpdateGameListExecute(QObject *sender);
    void acQuitExecute(QObject *sender);
    void actShowScoresExecute(QObject *sender);
    void actConfigExecute(QObject *sender);
    void actAboutExecute(QObject *sender);
    void actHelpExecute(QObject *sender);
    void actLangSearchExecute(QObject *sender);
    void acHideExecute(QObject *sender);
    void CreateLinkToMyself(QObject *sender);
    void TranslateForms();
    // Click handler of the game menu items; the name is the item's caption.
    void ChangeGame(QObject *sender);
    // reload: a request from outside, which starts the game anew even when it is the current one.
    void ChangeGameTo(const QString &name, bool reload = false);
    void ShowNewScore();

    // Board events.
    void SpielfeldMoveStart(TObject *sender);
    void SpielfeldMoveDone(TObject *sender);
    void SpielfeldNoMovePossible(TObject *sender);
    void SpielfeldGameIsOver(TObject *sender);
    void SpielfeldWon(TObject *sender);
    void SpielfeldGameStarted(TObject *sender);
    void SpielfeldAnimationStarted(TObject *sender);

    // State read by tests and, later, by the other windows.
    TSpielfeld *Spielfeld() const { return FSpielfeld; }
    TBoardWidget *BoardWidget() const { return FBoardWidget; }
    TGameType *CurrentGameType() const { return FCurrentGameType; }
    TStoneStat *StoneStat() const { return FStoneStat; }
    TSysComp *SysComp() const { return FSysComp; }
    TfrmPopupText *Popup() const { return FPopup; }
    // The dialogs, once they have been used; none before.
    TfrmCfg *CfgDialog() const { return FCfgDialog; }
    TfrmAbout *AboutDialog() const { return FAboutDialog; }
    TfrmUser *UserDialog() const { return FUserDialog; }
    // The help window while it exists (it is made by the first F1 and goes with this window).
    TfrmHelp *HelpWindow() const;
    TfrmScores *ScoreWindow() const { return FScores; }
    const QString &SavePath() const { return FSavePath; }
    const QString &CurrentGame() const { return FCurrentGame; }
    const QString &CurrentGameName() const { return FCurrentGameName; }
    const QString &CurrentWebScoreURL() const { return FCurrentWebScoreURL; }
    const QString &GameStatus() const { return FGameStatus; }
    bool UseSmallWindow() const { return FUseSmallWindow; }
    bool DealRunning() const { return FDealRunning; }
    // A request waits for the running move or an open dialog.
    bool RequestPending() const { return !FPending.empty(); }

    TPicPanel *panelTop = nullptr;
    TPicPanel *panelBttns = nullptr;
    TPicPanel *panelBack = nullptr;
    TPicPanel *panelMain = nullptr;
    TPicPanel *panelBottom = nullptr;
    QFrame *spOutline = nullptr;
    QLabel *lblPlinkoraTitel = nullptr;
    QLabel *lblPoints = nullptr;
    QToolButton *bttSelect = nullptr;
    QToolButton *bttNew = nullptr;
    QToolButton *bttUndo = nullptr;
    QToolButton *bttShowScores = nullptr;
    QToolButton *bttConfig = nullptr;
    QToolButton *bttHelp = nullptr;
    QToolButton *bttAbout = nullptr;
    QToolButton *bttQuit = nullptr;
    QAction *actNewGame = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRestart = nullptr;
    QAction *actShowScores = nullptr;
    QAction *actUpdateGameList = nullptr;
    QAction *actSelectGame = nullptr;
    QAction *actConfig = nullptr;
    QAction *actAbout = nullptr;
    QAction *actHelp = nullptr;
    QAction *acQuit = nullptr;
    QAction *acHide = nullptr;
    QAction *acCreateLink = nullptr;
    QAction *actLangSearch = nullptr;
    QAction *actSaveGame = nullptr;
    QAction *actLoadGame = nullptr;
    QMenu *popSelectGame = nullptr;
    QTimer timerPoints;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    // Puts the window where the player left it, for its current size, kept on a screen.
    void KeepWindowOnScreen();
    void BuildForm();
    QAction *MakeAction(const char *name, int textNo, const QKeySequence &key, QToolButton *button,
                        std::function<void()> handler);
    void panelTopMouseDown(QObject *control, QMouseEvent *event);
    void panelTopMouseMove(QObject *control, QMouseEvent *event);
    // Each time the window comes back from the taskbar after a camouflage.
    void OnRestore();
    // The points refresh runs only while the window can be seen.
    void FollowVisibility();
    // The main window's captions and tooltips from the current language.
    void TranslateMainWindow();
    void PlaceStoneStat();
    // The folder desktop links go into.
    QString DesktopFolder() const;
    // Writes the desktop link; throws EPlkError when the folder cannot take it.
    void CreateDesktopLink();
    QString Text(int id) const;
    // Drops the tile statistics and the board (never while the board animates).
    void ReleaseGame();
    // The board is inside one of its own calls: it must not be released now.
    bool BoardBusy() const;
    // The board is busy or a dialog is open: the game must not change now.
    bool GameBusy() const { return BoardBusy() || ModalOpen(); }
    // Keeps a request for when the board's running call has returned and no dialog is open.
    void Defer(TWaitingRequest request);
    void RunPendingSoon();
    void RunPending();
    // A game with moves is given up only when the player agrees; it is then recorded unfinished.
    // False when the player wants to go on playing.
    bool GiveUpRunningGame();

    TMainHooks FHooks;
    TSysComp *FSysComp = nullptr;
    TLangSupport *FLangSupport = nullptr;
    TGameType *FCurrentGameType = nullptr;
    TSpielfeld *FSpielfeld = nullptr;
    TBoardWidget *FBoardWidget = nullptr;
    TStoneStat *FStoneStat = nullptr;
    TfrmPopupText *FPopup = nullptr;
    TfrmUser *FUserDialog = nullptr;
    TfrmCfg *FCfgDialog = nullptr;
    TfrmAbout *FAboutDialog = nullptr;
    QPointer<TfrmHelp> FHelpWindow;
    TfrmScores *FScores = nullptr;

    QString FSavePath;
    bool FUseSmallWindow = false;
    bool FShowTooltips = true;
    bool FNoTiledGameBack = false;
    // The board shows a copy of the main panel's tiled picture (the game type has none of its
    // own); it is copied again whenever the panel is tiled anew.
    bool FBoardBackFromPanel = false;
    // What a won and a lost game share: sound, message, score entry, status.
    void GameEnded(int sound, int message, const QString &status);
    void CopyPanelToBoardBack();
    int FBackTileIndex = 1;
    QImage FBackTile;
    int FBackTileLoaded = 0; // the index FBackTile was decoded from; 0: none yet
    bool FDealRunning = true;
    bool FGameListBuilt = false;
    QString FGameStatus;
    QString FCurrentGame;
    QString FCurrentGameName;
    QString FCurrentWebScoreURL;
    QString FHelpFileName;

    // Depth of our own calls into the board that may animate (undo, restart) and of board events.
    int FBoardCalls = 0;
    // Depth of open dialogs, questions and messages, and of score recording.
    int FModalCalls = 0;
    // Requests that wait, oldest first.
    std::deque<TWaitingRequest> FPending;
    QPoint FDragOrigin;
    // The window's place as stored ("Links", "Oben"), or where the player has moved it since.
    QPoint FStoredPlace;
    bool FCamouflaged = false;
    bool FPendingScheduled = false;
};

} // namespace plk
