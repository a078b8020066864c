#include "shell/GameSession.h"

#include "engine/Stein.h"
#include "gametype/BoardSetup.h"
#include "gametype/GameType.h"
#include "gametype/HintMarks.h"
#include "i18n/LangSupp.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "shell/StoneStat.h"
#include "system/SaveFolder.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <limits>

namespace plk {

namespace {

// Counts our stay inside a board call or event, or a dialog, and lets waiting requests run once
// we leave.
struct TCallGuard {
    int &Depth;
    std::function<void()> OnLeave;
    TCallGuard(int &depth, std::function<void()> onLeave) : Depth(depth), OnLeave(std::move(onLeave)) { ++Depth; }
    ~TCallGuard()
    {
        --Depth;
        OnLeave();
    }
};

} // namespace

TGameSession::TGameSession(TSessionHost host, TSysComp *sysComp, TLangSupport *langSupport, QObject *parent)
    : QObject(parent), FHost(std::move(host)), FSysComp(sysComp), FLangSupport(langSupport)
{
    const QString firstGame = QStringLiteral("ZovozUvid");
    FCurrentGame = FSysComp->ReadRegStr(kGamesSection, kLastGame, firstGame);
    // A stored name that leads out of the save folder is damage: it would read a game type and
    // write a score list elsewhere.
    if (!IsSafeGameName(FCurrentGame))
        FCurrentGame = firstGame;
}

TGameSession::~TGameSession()
{
    try {
        // The next start begins with the game type played last.
        FSysComp->SaveRegStr(kGamesSection, kLastGame, FCurrentGame);
    } catch (const EPlkError &) {
        // Nothing more can be done on the way out.
    }
    ReleaseGame();
}

QString TGameSession::Text(int id) const
{
    return LangText(FLangSupport, id);
}

// ---- Setting up a game --------------------------------------------------------------------

void TGameSession::CreateGame()
{
    FGameType = std::make_unique<TGameType>(nullptr, FCurrentGame, FSavePath);
    FBoard = std::make_unique<TSpielfeld>();
    FBoard->SetWaitingRequests(&FWaiting);
    FHintUsed = false;
    FBoard->setObjectName(QStringLiteral("Spielfeld"));
    FBoard->OnGameIsOver = [this](TObject *s) { SpielfeldGameIsOver(s); };
    FBoard->OnWon = [this](TObject *s) { SpielfeldWon(s); };
    FBoard->OnNoMovePossible = [this](TObject *s) { SpielfeldNoMovePossible(s); };
    FBoard->OnMoveStart = [this](TObject *s) { SpielfeldMoveStart(s); };
    FBoard->OnMoveDone = [this](TObject *s) { SpielfeldMoveDone(s); };
    FBoard->OnAnimationStarted = [this](TObject *s) { SpielfeldAnimationStarted(s); };
    FBoard->OnGameStarted = [this](TObject *s) { SpielfeldGameStarted(s); };
    ApplyGameType();
    SelectUserPicture();
    if (FHost.LayOutGame)
        FHost.LayOutGame();
    if (FHost.BoardCreated)
        FHost.BoardCreated(FBoard.get());
    FGameType->PlaySound(gsNewGame);
    {
        TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
        FBoard->NewGame();
    }
    if (FHost.GameDealt)
        FHost.GameDealt();
    FGameStatus = QStringLiteral("GameInProgress");
}

void TGameSession::ApplyGameType()
{
    TGameType *gt = FGameType.get();
    gt->SetUserName(FSysComp->ReadRegStr(QString(), kLastUser, FSysComp->UserName()));
    gt->SetUserMail(FSysComp->ReadRegStr(QString(), kLastUserMail, QString()));
    FCurrentGameName = gt->GameName();
    ApplyGameTypeToBoard(*FBoard, *gt);
    FCurrentWebScoreURL = gt->WebScoreURL();
    gt->SetPlaySounds(FSysComp->ReadRegBool(QString(), kPlaySounds, true));
    gt->SetLangHandle(FLangSupport->LangResHandle());
    gt->AskPlayer = FHost.AskPlayer;
}

void TGameSession::SetLangHandle(TModuleHandle handle)
{
    if (FGameType)
        FGameType->SetLangHandle(handle);
}

void TGameSession::SelectUserPicture()
{
    QString folder = QDir::cleanPath(FSavePath + FCurrentGame);
    if (!QFileInfo(folder).isDir()) {
        // A link to the folder may stand in for it: a symbolic link or a desktop entry.
        QString target = FSysComp->Dereference(folder + QStringLiteral(".lnk"));
        if (target.isEmpty())
            target = FSysComp->Dereference(folder + QStringLiteral(".desktop"));
        if (!target.isEmpty())
            folder = QDir::cleanPath(target);
    }
    const QString key = QFileInfo(folder).fileName();
    int n = FSysComp->ReadRegInt(key, kUserPicturesIndex, 0);
    // A damaged stored number starts the round again.
    n = n < 0 || n == std::numeric_limits<int>::max() ? 1 : n + 1;
    if (!QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);
    QStringList names;
    for (const char *pattern : {"*.jpg", "*.jpeg", "*.bmp"})
        names += dir.entryList({QLatin1String(pattern)}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    if (names.isEmpty())
        return;
    if (n > names.size())
        n = 1;
    try {
        FSysComp->SaveRegInt(key, kUserPicturesIndex, n);
    } catch (const EPlkError &) {
        // The same picture again next time; the game goes on.
    }
    try {
        FGameType->SetUseThisBack(dir.filePath(names.at(n - 1)));
    } catch (const EPlkError &e) {
        // The game type keeps its own background; the next game tries the next picture.
        ShowErrorMessage(e.Message());
        return;
    }
    FBoard->SetDrawType(dtHideBack);
    FBoard->SetRows(FGameType->Rows());
    FBoard->SetColumns(FGameType->Columns());
    FBoard->UpdateSize();
}

TStoneStat *TGameSession::MakeStoneStat(QWidget *parent)
{
    // The configuration dialog may have been used during a deal, which makes its own afterwards.
    FStoneStat.reset();
    if (!FBoard)
        return nullptr;
    FStoneStat = std::make_unique<TStoneStat>(parent, FBoard.get(), FGameType.get());
    FStoneStat->setObjectName(QStringLiteral("StoneStat"));
    return FStoneStat.get();
}

void TGameSession::ReleaseGame()
{
    if (FBoard && FHost.ReleasingGame)
        FHost.ReleasingGame();
    FStoneStat.reset();
    FBoard.reset();
    // The score window keeps copies of what it shows, so the game type goes with its board.
    FGameType.reset();
}

// ---- The game flow ------------------------------------------------------------------------

void TGameSession::NewGame()
{
    if (FDealUnderWay)
        return;
    // Releasing the board now would pull it away under its own animation, or from under the
    // game being recorded.
    if (Waits(TWaitingRequest::NewGame))
        return;
    if (!GiveUpRunningGame())
        return;
    ReleaseGame();
    CreateGame();
    if (FHost.UpdateControls)
        FHost.UpdateControls();
}

void TGameSession::ChangeGameTo(const QString &requested, bool reload)
{
    QString name = requested;
    if (name.startsWith(QLatin1Char('&')))
        name.remove(0, 1);
    // The same check as for the stored name: the menu and the remote control hand names on too.
    if (!IsSafeGameName(name) || (!reload && name == FCurrentGame))
        return;
    if (Waits({reload ? TWaitingRequest::ReloadGame : TWaitingRequest::ChangeGame, name}))
        return;
    if (!GiveUpRunningGame())
        return;
    ReleaseGame();
    FCurrentGame = name;
    CreateGame();
    // Sets the board's drawing back to the game type's own, also after a user picture.
    ApplyGameType();
    if (FHost.UpdateControls)
        FHost.UpdateControls();
    if (FHost.GameChanged)
        FHost.GameChanged();
}

void TGameSession::Undo()
{
    if (!FBoard)
        return;
    // Shift counts as it is held right now, not as it was when the key was pressed.
    const bool shift = FHost.ShiftHeld ? FHost.ShiftHeld()
                                       : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // While a dialog is open the game stays as it is. (During a move the board keeps the
    // request for its end.)
    if (Waits(shift ? TWaitingRequest::Restart : TWaitingRequest::Undo))
        return;
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    if (shift) {
        FGameType->PlaySound(gsRestart);
        FBoard->Restart();
    } else {
        FGameType->PlaySound(gsUndo);
        FBoard->Undo();
    }
}

void TGameSession::Restart()
{
    if (!FBoard)
        return;
    if (Waits(TWaitingRequest::Restart))
        return;
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    FGameType->PlaySound(gsRestart);
    FBoard->Restart();
}

void TGameSession::Redo()
{
    if (!FBoard || GameBusy() || FDealUnderWay)
        return;
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    // Played as a move: its start plays the move sound.
    FBoard->Redo();
}

void TGameSession::PlayTile(int n)
{
    if (Waits(TWaitingRequest::ClickOn(n)))
        return;
    // The board keeps it during a move and refuses it on a finished game, as a mouse click.
    if (TStein *tile = FBoard ? FBoard->ChildAt(n) : nullptr)
        FBoard->Click(tile);
}

bool TGameSession::MayClose()
{
    // The question and the score entry wait until the move has ended and no dialog is open.
    if (Waits(TWaitingRequest::Close))
        return false;
    return GiveUpRunningGame();
}

bool TGameSession::GiveUpRunningGame()
{
    if (!FBoard || !FBoard->CanUndo())
        return true;
    // Question and score entry keep everything else out until the game is recorded.
    bool givenUp = false;
    RunModal([&] {
        givenUp = FHost.ConfirmGiveUp && FHost.ConfirmGiveUp();
        if (givenUp)
            RecordScore(false);
    });
    return givenUp;
}

int TGameSession::RecordScore(bool finished)
{
    if (!FBoard || !FGameType)
        return -1;
    // The player dialog or an error box may open: the game must stay as it is until the result
    // is in its own game's list.
    TCallGuard guard(FModalCalls, [this] {
        FRecordingRow = -1;
        RunPendingSoon();
    });
    bool recorded = false;
    int row = -1;
    const qint32 points = FBoard->Points();
    FRecordingRow = ScoreRow(FGameType->Score(), points);
    try {
        row = FGameType->AddScore(points, FBoard->StonesLeft(), FBoard->Time(), FBoard->BestMove(), finished);
        recorded = true;
        // The mark stays beside the score file; a mark that cannot be written costs only itself.
        if (FHintUsed && row >= 0 && row < int(FGameType->Score().Entries.size()))
            AddHintMark(FGameType->ScoreFileName(), FGameType->Score().Entries[size_t(row)]);
        FSysComp->SaveRegStr(QString(), kLastUser, FGameType->UserName());
        FSysComp->SaveRegStr(QString(), kLastUserMail, FGameType->UserMail());
    } catch (const EPlkError &e) {
        // The game still ends cleanly; the player only learns that the result was not kept.
        ShowErrorMessage(e.Message());
    }
    // A player name that could not be stored does not keep the recorded game out of view.
    if (recorded && FHost.ScoreRecorded)
        FHost.ScoreRecorded(row);
    return recorded ? row : -1;
}

// ---- Requests that wait -------------------------------------------------------------------

void TGameSession::RunModal(const std::function<void()> &show)
{
    TCallGuard guard(FModalCalls, [this] { RunPendingSoon(); });
    show();
}

bool TGameSession::BoardBusy() const
{
    return FBoardCalls > 0 || (FBoard && FBoard->MoveInProgress());
}

bool TGameSession::Waits(TWaitingRequest request)
{
    const bool replacesBoard = request.Kind == TWaitingRequest::NewGame || request.Kind == TWaitingRequest::ChangeGame
        || request.Kind == TWaitingRequest::ReloadGame || request.Kind == TWaitingRequest::Close;
    if (!ModalOpen() && !(replacesBoard && BoardBusy()))
        return false;
    FWaiting.Keep(std::move(request));
    RunPendingSoon();
    return true;
}

void TGameSession::RunPendingSoon()
{
    if (FPendingScheduled || !RequestPending())
        return;
    FPendingScheduled = true;
    QTimer::singleShot(0, this, [this] { RunPending(); });
}

void TGameSession::RunPending()
{
    FPendingScheduled = false;
    // Still inside the move or a dialog: leaving it tries again.
    if (GameBusy() || !RequestPending())
        return;
    // One at a time, each from the event loop: any of them may start a move or open a dialog.
    const TWaitingRequest request = *FWaiting.TakeNext();
    switch (request.Kind) {
    case TWaitingRequest::NewGame: NewGame(); break;
    case TWaitingRequest::ChangeGame: ChangeGameTo(request.Game, false); break;
    case TWaitingRequest::ReloadGame: ChangeGameTo(request.Game, true); break;
    case TWaitingRequest::Undo: Undo(); break;
    case TWaitingRequest::Restart: Restart(); break;
    case TWaitingRequest::Click: PlayTile(request.Tile); break;
    case TWaitingRequest::Close:
        if (FHost.RunWindowRequest)
            FHost.RunWindowRequest(request.Kind);
        break;
    case TWaitingRequest::ShowScores:
    case TWaitingRequest::Config:
    case TWaitingRequest::About: {
        const QPointer<TGameSession> self(this);
        if (FHost.RunWindowRequest)
            FHost.RunWindowRequest(request.Kind);
        if (!self)
            return;
        emit WindowRequestRan(request.Kind);
        break;
    }
    }
    RunPendingSoon();
}

// ---- Board events -------------------------------------------------------------------------

void TGameSession::SpielfeldMoveStart(TObject *)
{
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    if (FHost.BoardMoving)
        FHost.BoardMoving();
    FGameType->PlaySound(gsMoveStarted);
}

void TGameSession::SpielfeldMoveDone(TObject *)
{
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    if (FHost.BoardMoving)
        FHost.BoardMoving();
    if (FHost.UpdateControls)
        FHost.UpdateControls();
}

void TGameSession::SpielfeldNoMovePossible(TObject *)
{
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    FGameType->PlaySound(gsNoMove);
    if (FHost.ShowPopupText)
        FHost.ShowPopupText(Text(kTextNoLuck));
}

void TGameSession::SpielfeldGameIsOver(TObject *)
{
    GameEnded(gsGameOver, kTextGameOver, QStringLiteral("GameOver"));
}

void TGameSession::SpielfeldWon(TObject *)
{
    GameEnded(gsGameWon, kTextGameWon, QStringLiteral("GameWon"));
}

void TGameSession::GameEnded(int sound, int message, const QString &status)
{
    TCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    if (FHost.UpdateControls)
        FHost.UpdateControls();
    FGameType->PlaySound(sound);
    if (FHost.ShowEndText)
        FHost.ShowEndText(Text(message));
    else if (FHost.ShowPopupText)
        FHost.ShowPopupText(Text(message));
    TGameEnd end;
    end.Won = message == kTextGameWon;
    // The figures that went into the list.
    end.Points = FBoard->Points();
    end.StonesLeft = FBoard->StonesLeft();
    end.Row = RecordScore(true);
    FGameStatus = status;
    if (FHost.GameEnded && FBoard)
        FHost.GameEnded(end);
}

void TGameSession::SpielfeldGameStarted(TObject *)
{
    FDealUnderWay = false;
    if (FHost.DealUnderWayChanged)
        FHost.DealUnderWayChanged(false);
}

void TGameSession::SpielfeldAnimationStarted(TObject *)
{
    FDealUnderWay = true;
    if (FHost.DealUnderWayChanged)
        FHost.DealUnderWayChanged(true);
}

} // namespace plk
