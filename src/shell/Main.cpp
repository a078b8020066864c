#include "shell/Main.h"

#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "i18n/LangSupp.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "shell/BoardAccess.h"
#include "shell/BoardWidget.h"
#include "shell/DesignerLauncher.h"
#include "shell/TilePictures2x.h"
#include "shell/FirstStart.h"
#include "shell/GamePause.h"
#include "shell/HintRunner.h"
#include "shell/PicPanel.h"
#include "shell/PopupText.h"
#include "shell/StoneStat.h"
#include "shell/WindowDialogs.h"
#include "shell/WindowDrag.h"
#include "system/DesktopLink.h"
#include "system/SaveFolder.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <utility>

namespace plk {

TfrmMain::TfrmMain(TMainHost host, QWidget *parent)
    : QWidget(parent), timerPoints(this, 1000, [this] { ShowNewScore(); }), FHost(std::move(host)),
      FZoom(this, *this, [this] {
          SetWindowType();
          // The points label has its zoomed font now; the strip follows it.
          PlaceStoneStat();
          if (FDialogs)
              FDialogs->Rezoom();
      })
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The score window writes its settings through our SysComp as it goes.
    FDialogs->CloseWindows();
    FormDestroy();
    if (FBoardWidget)
        FBoardWidget->SetBoard(nullptr);
    FSession.reset();
}

QString TfrmMain::Text(int id) const
{
    return LangText(FLangSupport, id);
}

QString TfrmMain::TextOrEnglish(int id) const
{
    return FLangSupport ? LoadTextOrEnglish(FLangSupport->LangResHandle(), id) : LoadText(ProgramModule, id);
}

void TfrmMain::BuildForm()
{
    ShowOwnIdentity(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanelColor);
    setPalette(pal);

    SetupUi(this);
    lblPoints->setText(Text(kTextPoints));
    lblPoints->adjustSize();

    SetupActions(this);
    // What the actions do; each handler is told its action as the sender.
    using THandler = void (TfrmMain::*)(QObject *);
    const std::pair<QAction *, THandler> handlers[] = {
        {actNewGame, &TfrmMain::actNewGameExecute},
        {actUndo, &TfrmMain::actUndoExecute},
        {actRestart, &TfrmMain::actRestartExecute},
        {actRedo, &TfrmMain::actRedoExecute},
        {actPause, &TfrmMain::actPauseExecute},
        {actShowScores, &TfrmMain::actShowScoresExecute},
        {actUpdateGameList, &TfrmMain::actUpdateGameListExecute},
        {actSelectGame, &TfrmMain::actSelectGameExecute},
        {actConfig, &TfrmMain::actConfigExecute},
        {actAbout, &TfrmMain::actAboutExecute},
        {actHelp, &TfrmMain::actHelpExecute},
        {acQuit, &TfrmMain::acQuitExecute},
        {acHide, &TfrmMain::acHideExecute},
        {acCreateLink, &TfrmMain::CreateLinkToMyself},
        {actLangSearch, &TfrmMain::actLangSearchExecute},
        {actShowGroup, &TfrmMain::actShowGroupExecute},
        {actNewGameType, &TfrmMain::actNewGameTypeExecute},
        {actHint, &TfrmMain::actHintExecute},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    FHintRunner = new THintRunner(this);
    connect(FHintRunner, &THintRunner::Answer, this, [this](const THintResult &result, bool) { ShowHint(result); });
    FZoom.MakeActions();
    FZoom.FollowScreens([this] { FollowScale(); }, [this] {
        // Another screen may be smaller (or larger) than the zoom needs.
        SetWindowType();
        PlaceStoneStat();
    });

    new TWindowDrag(this, {panelTop, lblPlinkoraTitel});
    FCamouflage = new TCamouflage(this);
    FPause = new TGamePause(this, panelMain, [this] { return Spielfeld(); }, [this] {
        return FSysComp && FSysComp->ReadRegBool(QString(), kPauseWhenHidden, false);
    });
    for (TPicPanel *panel : {panelBttns, panelBottom, panelBack, panelTop})
        panel->OnDblClick = [this](TObject *sender) { ChangeBackTile(sender); };
}

void TfrmMain::FormCreate()
{
    BuildForm();
    // Nothing shows an error before the dialogs are made, right after the session.
    SetErrorDisplay(FHost.ShowError ? FHost.ShowError
                                     : [this](const QString &message) { FDialogs->ShowError(message); });

    FSysComp = new TSysComp(this);
    FSysComp->SetProgRoot(kPlinkoraProgRoot);
    const QString savePath = StoredSavePath(
        *FSysComp, QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(PLK_GAMES_FROM_BIN));
    ShowButtonTips = FSysComp->ReadRegBool(QString(), kShowTooltips, true);
    actShowGroup->setChecked(FSysComp->ReadRegBool(QString(), kShowGroup, true));
    ApplyButtonTips();
    FUseSmallWindow = FSysComp->ReadRegBool(QString(), kUseSmallWindow, false);
    // The first mode is set before the window is shown, so it does not flicker.
    if (!FUseSmallWindow)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The place of the client area, stored the same way: a window manager's frame must not
    // shift the window on every run.
    // It is applied once the window has its size (SetWindowType).
    FStoredPlace = TStoredPlace(
        QPoint(FSysComp->ReadRegInt(QString(), kWindowLeft, 10), FSysComp->ReadRegInt(QString(), kWindowTop, 10)));
    FZoom.ReadSetting(FSysComp, IsFirstStart(*FSysComp));

    TLangHost env;
    env.HelpFileChanged = [this](const QString &name) { FDialogs->HelpFileName = name; };
    // The save folder's language files are listed at once: an installed game's save folder is the
    // player's data folder, and what the player puts there must show.
    env.SavePath = savePath;
    FLangSupport = new TLangSupport(this, env);
    FSession = std::make_unique<TGameSession>(SessionHost(), FSysComp, FLangSupport);
    FSession->SetSavePath(savePath);
    FDialogs = std::make_unique<TWindowDialogs>(DialogsHost());
    FBacks = std::make_unique<TPanelBackgrounds>(*this, *FSession, FZoom, *FSysComp);

    if (IsFirstStart(*FSysComp))
        RunFirstStart(*FSysComp, *FLangSupport, Text(kTextLinkName), Text(kTextLinkComment));
    const QString language = FSysComp->ReadRegStr(QString(), kLanguage, QString());
    if (!language.isEmpty())
        FLangSupport->setLanguage(language);
    TranslateMainWindow();

    UpdateGameList();
    FBacks->Load();
    // Shows the window, sized and placed, before the first deal.
    FSession->CreateGame();
    // The panels have their final sizes only now.
    FBacks->Load();
    update();
    UpdateControls();
}

bool TfrmMain::ColoursNamed() const
{
    return CurrentGameType() && CurrentGameType()->IsDefaultGame();
}

void TfrmMain::NameForScreenReaders()
{
    if (FBoardWidget) {
        FBoardWidget->setAccessibleName(TextOrEnglish(kTextBoardName));
        FBoardWidget->setAccessibleDescription(TextOrEnglish(kTextBoardKeys));
    }
    NamePoints();
    if (StoneStat()) {
        const QString counts = DescribeCounts(StoneStat()->Counts(), [this](int id) { return TextOrEnglish(id); }, ColoursNamed());
        StoneStat()->setAccessibleName(FillText(TextOrEnglish(kTextTilesLeftName), {counts}));
    }
}

void TfrmMain::NamePoints()
{
    lblPoints->setAccessibleName(FillText(TextOrEnglish(kTextPointsName), {lblPoints->text()}));
}

void TfrmMain::TranslateMainWindow()
{
    FLangSupport->ProcStrings(objectName());
    actNewGameType->setText(TextOrEnglish(kTextNewGameType));
    actNewGameType->setStatusTip(TextOrEnglish(kTextNewGameTypeHint));
    actNewGameType->setToolTip(actNewGameType->statusTip());
    // Language files made before redo, pause and the hint existed show them in English.
    const std::pair<QAction *, int> added[] = {{actRedo, kTextRedo}, {actPause, kTextPause}, {actHint, kTextHint}};
    for (const auto &[action, text] : added) {
        action->setText(TextOrEnglish(text));
        action->setStatusTip(TextOrEnglish(text + 1));
        action->setToolTip(action->statusTip());
    }
    FPause->SetTexts(TextOrEnglish(kTextPause), TextOrEnglish(kTextPauseGoOn));
    lblPoints->adjustSize();
    PlaceStoneStat();
    ApplyButtonTips();
    NameForScreenReaders();
    if (FBoardWidget && FBoardWidget->SummaryShown())
        FBoardWidget->SetSummary(GameSummary(FSummaryEnd));
}

void TfrmMain::FormDestroy()
{
    if (!FSysComp)
        return;
    const QPoint place = FStoredPlace.ToStore(this);
    try {
        FSysComp->SaveRegInt(QString(), kWindowLeft, place.x());
        FSysComp->SaveRegInt(QString(), kWindowTop, place.y());
    } catch (const EPlkError &) {
        // Nothing more can be done on the way out.
    }
}

void TfrmMain::ChangeBackTile(TObject *)
{
    FBacks->Next();
    repaint();
    if (StoneStat())
        StoneStat()->RefreshBackground();
    if (FBoardWidget)
        FBoardWidget->update();
}

void TfrmMain::UpdateGameList()
{
    FillGameMenu(GameTypeNames(SavePath()), [this](QAction *item) { ChangeGame(item); });
    MarkGame(CurrentGame());
}

void TfrmMain::LayOutGame()
{
    const TColor colour = CurrentGameType()->BgColor();
    const QColor back = colour == clNone ? kPanelColor : ToQColor(colour);
    QPalette pal = panelMain->palette();
    pal.setColor(QPalette::Window, back);
    panelMain->setPalette(pal);
    const bool made = !FBoardWidget;
    if (made) {
        FBoardWidget = new TBoardWidget(panelMain);
        FBoardWidget->setObjectName(QStringLiteral("SpielfeldView"));
        FBoardWidget->SetShowGroup(actShowGroup->isChecked());
        // An undo has no start event of its own: the view hears of every move and undo.
        connect(FBoardWidget, &TBoardWidget::BoardBusyChanged, this, &TfrmMain::UpdateHintAction);
        new TBoardSpeech(FBoardWidget, [this](int id) { return TextOrEnglish(id); }, [this] { return ColoursNamed(); });
        NameForScreenReaders();
        // Tab goes from the board through the buttons in the order they stand.
        QWidget *previous = FBoardWidget;
        for (QToolButton *b : {bttSelect, bttNew, bttUndo, bttShowScores, bttConfig, bttHelp, bttAbout, bttQuit, bttRedo, bttHint}) {
            setTabOrder(previous, b);
            previous = b;
        }
    }
    FBoardWidget->SetBoard(Spielfeld());
    FBoardWidget->move(0, 0);
    FBoardWidget->show();
    // The cursor keys play on the board from the start.
    if (made)
        FBoardWidget->setFocus();
    SetWindowType();
    if (!isVisible())
        show();
}

void TfrmMain::GameDealt()
{
    CreateStoneStat();
    FBacks->GameDealt();
}

void TfrmMain::CreateStoneStat()
{
    TStoneStat *strip = FSession->MakeStoneStat(panelBottom);
    if (!strip)
        return;
    strip->OnDblClick = [this](TObject *sender) { ChangeBackTile(sender); };
    PlaceStoneStat();
    strip->show();
    NameForScreenReaders();
}

void TfrmMain::PlaceStoneStat()
{
    TStoneStat *strip = StoneStat();
    if (!strip || !Spielfeld())
        return;
    const QRect bounds = StoneStatPlace(Spielfeld()->NrOfColors());
    const bool rezoomed = strip->Zoom() != ZoomFactor();
    strip->SetZoom(ZoomFactor());
    strip->SetPitch(StoneStatPitch(Spielfeld()->NrOfColors()));
    if (bounds == strip->geometry() && !rezoomed)
        return;
    strip->setGeometry(bounds);
    strip->RefreshBackground();
}

void TfrmMain::SetWindowType()
{
    const int bw = Spielfeld() ? Spielfeld()->Width() : 0;
    const int bh = Spielfeld() ? Spielfeld()->Height() : 0;
    const int colours = Spielfeld() ? Spielfeld()->NrOfColors() : 0;
    // The small window has a normal border; the big one draws its own title panel.
    SetFramed(this, FUseSmallWindow);
    // A first start's pick suits the screen the window goes to; no zoom takes it past that
    // screen's edges.
    if (bh > 0)
        FZoom.Fit(DesignSize(FUseSmallWindow, bw, bh, colours), FStoredPlace.Place());
    setFixedSize(LayOut(FUseSmallWindow, bw, bh, colours));
    FollowScale();
    // A larger board or a frame put around the window may take it over the screen's edge.
    FStoredPlace.Apply(this);
}

void TfrmMain::FollowScale()
{
    const qreal scale = FZoom.DeviceScale();
    SetGlyphs(devicePixelRatioF());
    if (FBoardWidget)
        FBoardWidget->SetZoom(ZoomFactor());
    // Every new board starts without @2x tile pictures.
    if (Spielfeld() && CurrentGameType() && (scale > 1 || FZoom.AppliedScale() > 1))
        Spielfeld()->SetTilePictures2x(scale > 1 ? TilePictures2x(CurrentGameType()->BallsList())
                                                   : std::vector<QImage>());
    if (scale == FZoom.AppliedScale())
        return;
    FZoom.SetAppliedScale(scale);
    // The panels, the board's background and the strip at the new resolution.
    FBacks->Rescaled();
    PlaceStoneStat();
    if (StoneStat())
        StoneStat()->RefreshBackground();
}

void TfrmMain::UpdateControls()
{
    const bool canUndo = Spielfeld() && Spielfeld()->CanUndo();
    actUndo->setEnabled(canUndo);
    actRestart->setEnabled(canUndo);
    actRedo->setEnabled(Spielfeld() && Spielfeld()->CanRedo() && !Spielfeld()->MoveInProgress() && !DealUnderWay());
    UpdateHintAction();
    ShowNewScore();
    if (StoneStat())
        StoneStat()->DrawStats();
    NameForScreenReaders();
}

void TfrmMain::ShowNewScore()
{
    const TSpielfeld *board = Spielfeld();
    // Every second: an unchanged label costs nothing, so an idle window stays idle.
    if (CurrentGameType() && board && ShowPoints(board->Points(), board->GotBonus())) {
        PlaceStoneStat();
        NamePoints();
    }
}

TSessionHost TfrmMain::SessionHost()
{
    TSessionHost host;
    host.LayOutGame = [this] { LayOutGame(); };
    host.GameDealt = [this] { GameDealt(); };
    host.GameChanged = [this] {
        MarkGame(CurrentGame());
        // Nothing of the new game type is marked yet.
        FDialogs->RefreshScores(-1);
    };
    host.ReleasingGame = [this] {
        FPause->BoardReleased();
        if (FHintRunner)
            FHintRunner->Cancel();
        FHintBoard = nullptr;
        if (FBoardWidget)
            FBoardWidget->SetBoard(nullptr);
    };
    host.UpdateControls = [this] { UpdateControls(); };
    host.ShowPopupText = [this](const QString &text) { FDialogs->ShowPopupText(text); };
    host.ShowEndText = [this](const QString &text) { ShowEndText(text); };
    host.GameEnded = [this](const TGameEnd &end) { ShowGameSummary(end); };
    host.ConfirmGiveUp = [this] { return FDialogs->AskGiveUp(); };
    host.AskPlayer = [this](QString &name, QString &mail) { return FDialogs->AskPlayer(name, mail); };
    host.ScoreRecorded = [this](int row) { FDialogs->RefreshScores(row); };
    host.DealUnderWayChanged = [this](bool running) {
        EnableGameFlow(running);
        UpdateHintAction();
    };
    host.RunWindowRequest = [this](TWaitingRequest::TKind request) { RunWindowRequest(request); };
    host.ShiftHeld = FHost.ShiftHeld;
    host.BoardCreated = FHost.BoardCreated;
    host.BoardMoving = [this] {
        // Out of use while the move runs; its end enables it again where there is something left.
        actRedo->setEnabled(false);
        if (FHintRunner)
            FHintRunner->Cancel();
        FHintBoard = nullptr;
        if (FBoardWidget)
            FBoardWidget->SetHint({});
        UpdateHintAction();
    };
    return host;
}

TDialogsHost TfrmMain::DialogsHost()
{
    TDialogsHost host;
    host.Window = this;
    host.Session = FSession.get();
    host.SysComp = FSysComp;
    host.LangSupport = FLangSupport;
    host.Zoom = [this] { return ZoomFactor(); };
    TCfgHost &config = host.Config;
    config.SysComp = FSysComp;
    config.LangSupport = FLangSupport;
    config.UseSmallWindow = [this] { return FUseSmallWindow; };
    config.SetUseSmallWindow = [this](bool small) { FUseSmallWindow = small; };
    // ApplyButtonTips and SetWindowType make them take effect once the dialog has closed.
    config.ShowTooltips = [this] { return ShowButtonTips; };
    config.SetShowTooltips = [this](bool show) { ShowButtonTips = show; };
    config.SavePath = [this] { return SavePath(); };
    config.SetSavePath = [this](const QString &path) { SetSavePath(path); };
    config.TranslateForms = [this] { TranslateForms(); };
    config.BrowseFolder = FHost.BrowseFolder;
    host.ConfirmGiveUp = FHost.ConfirmGiveUp;
    host.AskPlayer = FHost.AskPlayer;
    host.OpenAddress = FHost.OpenAddress;
    host.Scores = FHost.Scores;
    return host;
}

void TfrmMain::ShowEndText(const QString &text)
{
    if (!FBoardWidget || !FBoardWidget->isVisible()) {
        FDialogs->ShowPopupText(text);
        return;
    }
    // Where the player looks: the keyboard's frame, or else the board, wherever the pointer is.
    const std::optional<QRect> frame = FBoardWidget->CursorFrame();
    const QRect local = frame ? *frame : FBoardWidget->rect();
    FDialogs->ShowPopupTextOver(text, QRect(FBoardWidget->mapToGlobal(local.topLeft()), local.size()), frame.has_value());
}

TBoardSummary TfrmMain::GameSummary(const TGameEnd &end) const
{
    TBoardSummary summary;
    summary.Won = end.Won;
    summary.Title = Text(end.Won ? kTextGameWon : kTextGameOver);
    summary.Lines << InsertValue(TextOrEnglish(kTextEndPoints), QString::number(end.Points))
                  << InsertValue(TextOrEnglish(kTextEndTilesLeft), QString::number(end.StonesLeft));
    // Only a place among the ten best is a rank; the row below them keeps any other result.
    if (end.Row >= 0 && end.Row < 10)
        summary.Lines << InsertValue(TextOrEnglish(kTextScoreRank), QString::number(end.Row + 1));
    const auto key = [](const QAction *action) { return action->shortcut().toString(QKeySequence::NativeText); };
    summary.Hints << InsertValue(TextOrEnglish(kTextEndNewGameKey), key(actNewGame));
    // A finished game takes nothing back from the window's keys; the hint shows only where the
    // key works.
    if (actUndo->isEnabled())
        summary.Hints << InsertValue(TextOrEnglish(kTextEndUndoKey), key(actUndo));
    return summary;
}

void TfrmMain::ShowGameSummary(const TGameEnd &end)
{
    disconnect(FSummaryWait);
    FSummaryEnd = end;
    // Only on the board that ended, and only while nothing has happened on it since.
    const QPointer<TSpielfeld> board = Spielfeld();
    const int moves = board ? board->CountMoves() : -1;
    const auto show = [this, board, moves] {
        disconnect(FSummaryWait);
        if (FBoardWidget && board && FBoardWidget->Board() == board && board->CountMoves() == moves)
            FBoardWidget->SetSummary(GameSummary(FSummaryEnd));
    };
    // After the message: both in the middle of the board would hide each other.
    TfrmPopupText *popup = Popup();
    if (popup && popup->isVisible())
        FSummaryWait = connect(popup, &TfrmPopupText::Hidden, this, show);
    else
        QTimer::singleShot(0, this, show);
}

void TfrmMain::RunWindowRequest(TWaitingRequest::TKind request)
{
    switch (request) {
    case TWaitingRequest::Close: close(); break;
    case TWaitingRequest::ShowScores: actShowScoresExecute(this); break;
    case TWaitingRequest::Config: actConfigExecute(this); break;
    case TWaitingRequest::About: actAboutExecute(this); break;
    default: break;
    }
}

void TfrmMain::actNewGameExecute(QObject *)
{
    FSession->NewGame();
}

void TfrmMain::actUndoExecute(QObject *)
{
    // Redo waits for what is being taken back.
    actRedo->setEnabled(false);
    FSession->Undo();
    UpdateControls();
}

void TfrmMain::actRestartExecute(QObject *)
{
    actRedo->setEnabled(false);
    FSession->Restart();
    UpdateControls();
}

void TfrmMain::actRedoExecute(QObject *)
{
    FSession->Redo();
    UpdateControls();
}

void TfrmMain::actPauseExecute(QObject *)
{
    FPause->Pause();
}

void TfrmMain::actSelectGameExecute(QObject *)
{
    if (DealUnderWay())
        return;
    popSelectGame->popup(bttSelect->mapToGlobal(QPoint(bttSelect->width(), bttSelect->height())));
}

void TfrmMain::actUpdateGameListExecute(QObject *)
{
    UpdateGameList();
}

void TfrmMain::acQuitExecute(QObject *)
{
    // Ends the loop at once: quit() would first ask every window to close, and ours asks the
    // give-up question and records the game, which Quit must not do.
    QCoreApplication::exit(0);
}

void TfrmMain::ChangeGame(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    ChangeGameTo(item->text());
}

void TfrmMain::actNewGameTypeExecute(QObject *)
{
    // The file of the game being played; the built-in game has none.
    const QString game = CurrentGame();
    const QString file = game == QLatin1String("default") || !IsSafeGameName(game)
        ? QString()
        : SavePath() + game + QStringLiteral(".plk");
    const QStringList args = DesignerNewFromArguments(file);
    const bool started = FHost.StartDesigner ? FHost.StartDesigner(args) : StartDesigner(args);
    if (!started)
        ShowErrorMessage(TextOrEnglish(kTextNoDesigner));
}

void TfrmMain::actShowScoresExecute(QObject *)
{
    // Shown after the recording, so that it shows the result being recorded.
    if (!FSession->Waits(TWaitingRequest::ShowScores))
        FDialogs->ShowScores();
}

void TfrmMain::SetSavePath(const QString &path)
{
    FSession->SetSavePath(path);
    // Language files are listed from the save folder at the next start.
    FLangSupport->SetSavePath(path);
}

void TfrmMain::actConfigExecute(QObject *)
{
    if (FSession->Waits(TWaitingRequest::Config))
        return;
    FDialogs->RunConfig();
    // Whatever the answer: mode, tooltips and save folder may have changed, and the bottom
    // panel with them.
    ApplyButtonTips();
    UpdateGameList();
    SetWindowType();
    CreateStoneStat();
}

void TfrmMain::actAboutExecute(QObject *)
{
    if (!FSession->Waits(TWaitingRequest::About))
        FDialogs->RunAbout();
}

void TfrmMain::actHelpExecute(QObject *)
{
    FDialogs->ShowHelp();
}

void TfrmMain::actLangSearchExecute(QObject *sender)
{
    const QString best = SearchLanguage(*FSysComp, *FLangSupport);
    // Called for anything but the action, the language is only chosen.
    if (sender != actLangSearch)
        return;
    if (!best.isEmpty())
        FLangSupport->setLanguage(best);
    TranslateForms();
}

void TfrmMain::TranslateForms()
{
    // The game type must not keep the handle of a language file that was just released.
    FSession->SetLangHandle(FLangSupport->LangResHandle());
    TranslateMainWindow();
    FDialogs->Translate();
}

void TfrmMain::acHideExecute(QObject *)
{
    FCamouflage->Hide(Text(kTextCamouflageTitle));
}

void TfrmMain::actShowGroupExecute(QObject *sender)
{
    // The action's own trigger has checked or unchecked it already.
    if (sender != actShowGroup)
        actShowGroup->setChecked(!actShowGroup->isChecked());
    const bool on = actShowGroup->isChecked();
    if (FBoardWidget)
        FBoardWidget->SetShowGroup(on);
    try {
        FSysComp->SaveRegBool(QString(), kShowGroup, on);
    } catch (const EPlkError &) {
        // Only the next start forgets it.
    }
}

void TfrmMain::actHintExecute(QObject *)
{
    TSpielfeld *board = Spielfeld();
    TBoardValue value;
    if (!board || board->IsGameOver() || DealUnderWay() || !board->CurrentValue(value))
        return;
    FHintBoard = board;
    FHintMoves = board->CountMoves();
    FHintLeft = board->StonesLeft();
    THintGame game;
    game.Moves = board->CountMoves();
    game.Bonus = board->Bonus();
    game.BestMove = board->BestMove();
    // Long enough for a good line on the boards game types deal; the first answer shows at once.
    FHintRunner->Start(value, game, 600);
}

void TfrmMain::UpdateHintAction()
{
    const TSpielfeld *board = Spielfeld();
    actHint->setEnabled(board && !board->IsGameOver() && !board->MoveInProgress() && !board->Undealt()
                        && !DealUnderWay());
}

void TfrmMain::ShowHint(const THintResult &result)
{
    TSpielfeld *board = Spielfeld();
    if (!result.Found || !board || board != FHintBoard || !FBoardWidget || board->MoveInProgress()
        || board->CountMoves() != FHintMoves || board->StonesLeft() != FHintLeft)
        return;
    TStein *tile = board->TileAtCell(result.Move.Column, result.Move.Row);
    if (!tile)
        return;
    std::vector<QRect> tiles;
    for (const TStein *t : board->RemovedByClick(tile))
        tiles.push_back(t->BoundsRect());
    // A split tile takes nothing: the tile to click is outlined alone.
    if (tiles.empty())
        tiles.push_back(tile->BoundsRect());
    FBoardWidget->SetHint(tiles);
    FSession->NoteHintUsed();
}

void TfrmMain::CreateLinkToMyself(QObject *)
{
    try {
        CreateDesktopLink(*FSysComp, Text(kTextLinkName), Text(kTextLinkComment));
    } catch (const EPlkError &e) {
        ShowErrorMessage(e.Message());
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A game with moves is asked about and recorded first; during a move or a dialog the
    // close waits.
    if (!FSession->MayClose()) {
        event->ignore();
        return;
    }
    FDialogs->CloseHelp();
    event->accept();
}

} // namespace plk
