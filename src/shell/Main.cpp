#include "shell/Main.h"

#include "dialogs/About.h"
#include "dialogs/Config.h"
#include "dialogs/MessageBox.h"
#include "dialogs/UserName.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "help/HelpWindow.h"
#include "i18n/LangSupp.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "shell/BackTiles.h"
#include "shell/BoardWidget.h"
#include "shell/FinePictures.h"
#include "shell/FirstStart.h"
#include "shell/PicPanel.h"
#include "shell/PopupText.h"
#include "shell/StoneStat.h"
#include "shell/WindowDialogs.h"
#include "shell/WindowDrag.h"
#include "shell/Zoom.h"
#include "system/DesktopLink.h"
#include "system/SaveFolder.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"
#include "system/SysServices.h"
#include "system/WindowPlace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

namespace plk {

TfrmMain::TfrmMain(TMainHooks hooks, QWidget *parent)
    : QWidget(parent), FHooks(std::move(hooks)), FZoom(this, *this, [this] {
          SetWindowType();
          // The points label has its zoomed font now; the strip follows it.
          PlaceStoneStat();
      })
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The score window writes its settings through our SysComp as it goes.
    FDialogs.reset();
    FormDestroy();
    if (FBoardWidget)
        FBoardWidget->SetBoard(nullptr);
    FSession.reset();
}

QString TfrmMain::Text(int id) const
{
    return FLangSupport ? FLangSupport->LoadStr(id) : LoadText(ProgramModule, id);
}

void TfrmMain::BuildForm()
{
    setWindowTitle(QStringLiteral("Plinkora NG"));
    setWindowIcon(ProgramIcon(QStringLiteral("Mainicon")));
    QGuiApplication::setWindowIcon(windowIcon());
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
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    FZoom.MakeActions();

    new TWindowDrag(this, {panelTop, lblPlinkoraTitel});
    for (TPicPanel *panel : {panelBttns, panelBottom, panelBack, panelTop})
        panel->OnDblClick = [this](TObject *sender) { ChangeBackTile(sender); };

    connect(&timerPoints, &QTimer::timeout, this, [this] { ShowNewScore(); });
    // Runs while the window is seen (FollowVisibility).
    timerPoints.setInterval(1000);
}

void TfrmMain::FormCreate()
{
    if (FHooks.ShowError) {
        SetErrorDisplay(FHooks.ShowError);
    } else {
        SetErrorDisplay([this](const QString &message) {
            RunModal([&] { ShowMessageBox(isVisible() ? this : nullptr, QMessageBox::Critical, QCoreApplication::applicationName(), message); });
        });
    }
    BuildForm();
    FDialogs = std::make_unique<TWindowDialogs>(*this, FHooks);

    FSysComp = new TSysComp(this);
    FSysComp->SetProgRoot(kPlinkoraProgRoot);
    QString savePath = FSysComp->ReadRegStr(
        QString(), kSavePath, DefaultSavePath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(PLK_GAMES_FROM_BIN)));
    ShowButtonTips = FSysComp->ReadRegBool(QString(), kShowTooltips, true);
    actShowGroup->setChecked(FSysComp->ReadRegBool(QString(), kShowGroup, false));
    ApplyTooltips();
    if (!savePath.endsWith(QLatin1Char('/')) && !savePath.endsWith(QLatin1Char('\\')))
        savePath += QLatin1Char('/');
    FUseSmallWindow = FSysComp->ReadRegBool(QString(), kUseSmallWindow, false);
    // The first mode is set before the window is shown, so it does not flicker.
    if (!FUseSmallWindow)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The place of the client area, stored the same way: a window manager's frame must not
    // shift the window on every run.
    // It is applied once the window has its size (SetWindowType).
    FStoredPlace = TStoredPlace(QPoint(FSysComp->ReadRegInt(QString(), kWindowLeft, 10), FSysComp->ReadRegInt(QString(), kWindowTop, 10)));
    FZoom.ReadSetting(FSysComp, IsFirstStart(*FSysComp));

    TLangEnvironment env;
    env.HelpFileChanged = [this](const QString &name) { FDialogs->HelpFileName = name; };
    FLangSupport = new TLangSupport(this, env);
    FLangSupport->SetSavePath(savePath);
    FSession = std::make_unique<TGameSession>(SessionHost(), FSysComp, FLangSupport);
    FSession->SetSavePath(savePath);
    const int tileIndex = FSysComp->ReadRegInt(QString(), kBackTileIndex, 1);
    const bool noTiledGameBack = FSysComp->ReadRegBool(QString(), kNoTiledGameBack, false);
    FBacks = std::make_unique<TPanelBackgrounds>(*this, *FSession, FZoom, tileIndex, noTiledGameBack);

    if (IsFirstStart(*FSysComp))
        RunFirstStart(*FSysComp, *FLangSupport, Text(kTextLinkName), Text(kTextLinkComment));
    const QString language = FSysComp->ReadRegStr(QString(), kLanguage, QString());
    if (!language.isEmpty())
        FLangSupport->setLanguage(language);
    TranslateMainWindow();

    UpdateGameList();
    LoadBackTile();
    // Shows the window, sized and placed, before the first deal.
    FSession->CreateGame();
    // The panels have their final sizes only now.
    LoadBackTile();
    update();
    UpdateControls();
}

void TfrmMain::TranslateMainWindow()
{
    FLangSupport->ProcStrings(objectName());
    lblPoints->adjustSize();
    PlaceStoneStat();
    ApplyTooltips();
}

void TfrmMain::FormDestroy()
{
    if (!FSysComp)
        return;
    const QPoint place = FStoredPlace.ToStore(this);
    try {
        FSysComp->SaveRegInt(QString(), kWindowLeft, place.x());
        FSysComp->SaveRegInt(QString(), kWindowTop, place.y());
        FSysComp->SaveRegStr(kGamesSection, kLastGame, FSession->CurrentGame());
    } catch (const EPlkError &) {
        // Nothing more can be done on the way out.
    }
}

void TfrmMain::LoadBackTile()
{
    FBacks->Load();
}

void TfrmMain::ChangeBackTile(TObject *)
{
    FBacks->Next();
    FSysComp->SaveRegInt(QString(), kBackTileIndex, FBacks->TileIndex());
    for (QWidget *panel : {static_cast<QWidget *>(panelBttns), static_cast<QWidget *>(panelBottom),
                           static_cast<QWidget *>(panelTop), static_cast<QWidget *>(panelBack)})
        panel->update();
    repaint();
    if (StoneStat())
        StoneStat()->RefreshBackground();
    if (FBoardWidget)
        FBoardWidget->update();
}

void TfrmMain::ApplyTooltips()
{
    ApplyButtonTips();
}

void TfrmMain::UpdateGameList()
{
    popSelectGame->clear();
    auto add = [this](const QString &caption) {
        QAction *item = popSelectGame->addAction(caption);
        connect(item, &QAction::triggered, this, [this, item] { ChangeGame(item); });
    };
    add(QStringLiteral("default"));
    // Regular files and links to them only: a pipe or a device named like a game is none.
    const QStringList files = QDir(SavePath()).entryList({QStringLiteral("*.plk")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &file : files)
        add(file.section(QLatin1Char('.'), 0, 0));
    MarkCurrentGame();
}

void TfrmMain::MarkCurrentGame()
{
    for (QAction *item : popSelectGame->actions()) {
        QString caption = item->text();
        if (caption.startsWith(QLatin1Char('&')))
            caption.remove(0, 1);
        QFont f = item->font();
        f.setBold(caption == CurrentGame());
        item->setFont(f);
    }
}

void TfrmMain::LayOutGame()
{
    const TGameType *gt = CurrentGameType();
    const QColor back = gt->BgColor() == clNone
        ? kPanelColor
        : QColor(int(gt->BgColor() & 0xFF), int((gt->BgColor() >> 8) & 0xFF), int((gt->BgColor() >> 16) & 0xFF));
    QPalette pal = panelMain->palette();
    pal.setColor(QPalette::Window, back);
    panelMain->setPalette(pal);
    const bool made = !FBoardWidget;
    if (made) {
        FBoardWidget = new TBoardWidget(panelMain);
        FBoardWidget->setObjectName(QStringLiteral("SpielfeldView"));
        FBoardWidget->SetShowGroup(actShowGroup->isChecked());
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
}

void TfrmMain::PlaceStoneStat()
{
    TStoneStat *strip = StoneStat();
    if (!strip || !Spielfeld())
        return;
    // The strip follows the points label as it grows and shrinks. Where the label leaves too
    // little room, the strip moves left as far as it must to show every colour, but never over
    // the label.
    const int labelRight = lblPoints->x() + lblPoints->width();
    const int needed = Zoomed(10 + 40 * qMax(0, Spielfeld()->NrOfColors()));
    const int left = qMax(labelRight, qMin(labelRight + Zoomed(20), panelBottom->width() - needed));
    const QRect bounds(left, Zoomed(10), qMax(0, panelBottom->width() - labelRight), panelBottom->height() - Zoomed(10));
    const bool rezoomed = strip->Zoom() != ZoomFactor();
    strip->SetZoom(ZoomFactor());
    if (bounds == strip->geometry() && !rezoomed)
        return;
    strip->setGeometry(bounds);
    strip->RefreshBackground();
}

void TfrmMain::SetWindowType()
{
    const int bw = Spielfeld() ? Spielfeld()->Width() : 0;
    const int bh = Spielfeld() ? Spielfeld()->Height() : 0;
    // The small window has a normal border; the big one draws its own title panel.
    const Qt::WindowFlags flags = FUseSmallWindow ? windowFlags() & ~Qt::FramelessWindowHint : windowFlags() | Qt::FramelessWindowHint;
    if (flags != windowFlags()) {
        const bool wasVisible = isVisible();
        // The client area stays where it was; the new frame goes around it.
        const QPoint at = geometry().topLeft();
        setWindowFlags(flags);
        setGeometry(QRect(at, size()));
        if (wasVisible)
            show();
    }
    // A first start: the pick suits the screen the window goes to.
    if (bh > 0)
        FZoom.ChooseFirst(DesignSize(FUseSmallWindow, bw, bh), FStoredPlace.Place());
    setFixedSize(LayOut(FUseSmallWindow, bw, bh));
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
    // Every new board starts without fine pictures.
    if (Spielfeld() && CurrentGameType() && (scale > 1 || FZoom.AppliedScale() > 1))
        Spielfeld()->SetFineTilePictures(scale > 1 ? FineTilePictures(CurrentGameType()->BallsList()) : std::vector<QImage>());
    if (scale == FZoom.AppliedScale())
        return;
    FZoom.SetAppliedScale(scale);
    // The panels, the board's background and the strip at the new resolution.
    FBacks->Rescaled();
    PlaceStoneStat();
    if (StoneStat())
        StoneStat()->RefreshBackground();
}

void TfrmMain::ScreenChanged(QScreen *)
{
    if (FZoom.DeviceScale() != FZoom.AppliedScale())
        FollowScale();
}

void TfrmMain::UpdateControls()
{
    const bool canUndo = Spielfeld() && Spielfeld()->CanUndo();
    actUndo->setEnabled(canUndo);
    actRestart->setEnabled(canUndo);
    ShowNewScore();
    if (StoneStat())
        StoneStat()->DrawStats();
}

void TfrmMain::ShowNewScore()
{
    const TSpielfeld *board = Spielfeld();
    if (!CurrentGameType() || !board)
        return;
    const QColor colour = board->GotBonus() ? QColor(Qt::red) : QColor(Qt::white);
    const QString text = QString::number(board->Points());
    // Every second: an unchanged label costs nothing, so an idle window stays idle.
    if (text == lblPoints->text() && lblPoints->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette pal = lblPoints->palette();
    pal.setColor(QPalette::WindowText, colour);
    lblPoints->setPalette(pal);
    lblPoints->setText(text);
    lblPoints->adjustSize();
    PlaceStoneStat();
}

bool TfrmMain::AskGiveUp()
{
    if (FHooks.ConfirmGiveUp)
        return FHooks.ConfirmGiveUp();
    return ShowMessageBox(this, QMessageBox::Question, QCoreApplication::applicationName(), Text(kTextGiveUp),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TSessionHost TfrmMain::SessionHost()
{
    TSessionHost host;
    host.LayOutGame = [this] { LayOutGame(); };
    host.GameDealt = [this] { GameDealt(); };
    host.GameChanged = [this] {
        MarkCurrentGame();
        // Nothing of the new game type is marked yet.
        FDialogs->RefreshScores(-1);
    };
    host.ReleasingGame = [this] {
        if (FBoardWidget)
            FBoardWidget->SetBoard(nullptr);
    };
    host.UpdateControls = [this] { UpdateControls(); };
    host.ShowPopupText = [this](const QString &text) { FDialogs->ShowPopupText(text); };
    host.ConfirmGiveUp = [this] { return AskGiveUp(); };
    host.AskPlayer = FDialogs->AskPlayer();
    host.ScoreRecorded = [this](int row) { FDialogs->RefreshScores(row); };
    host.DealRunningChanged = [this](bool running) {
        // New and Select wait for the end of the deal; the first deal's end enables the rest.
        actNewGame->setEnabled(!running);
        actSelectGame->setEnabled(!running);
        if (!running) {
            actShowScores->setEnabled(true);
            actAbout->setEnabled(true);
            actConfig->setEnabled(true);
        }
    };
    host.RunWindowRequest = [this](TDeferredRequest request) { RunWindowRequest(request); };
    host.ShiftHeld = FHooks.ShiftHeld
        ? FHooks.ShiftHeld
        : std::function<bool()>([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); });
    host.BoardCreated = FHooks.BoardCreated;
    return host;
}

void TfrmMain::RunWindowRequest(TDeferredRequest request)
{
    switch (request) {
    case TDeferredRequest::Close: close(); break;
    case TDeferredRequest::ShowScores: actShowScoresExecute(this); break;
    case TDeferredRequest::Config: actConfigExecute(this); break;
    case TDeferredRequest::About: actAboutExecute(this); break;
    default: break;
    }
}

void TfrmMain::actNewGameExecute(QObject *)
{
    FSession->NewGame();
}

void TfrmMain::actUndoExecute(QObject *)
{
    FSession->Undo();
}

void TfrmMain::actRestartExecute(QObject *)
{
    FSession->Restart();
}

void TfrmMain::actSelectGameExecute(QObject *)
{
    if (DealRunning())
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

void TfrmMain::actShowScoresExecute(QObject *)
{
    // Shown after the recording, so that it shows the result being recorded.
    if (ModalOpen()) {
        FSession->Defer({TDeferredRequest::ShowScores});
        return;
    }
    FDialogs->ShowScores();
}

int TfrmMain::ShowModalDialog(QDialog *dialog)
{
    int result = QDialog::Rejected;
    RunModal([&] { result = dialog->exec(); });
    return result;
}

void TfrmMain::SetSavePath(const QString &path)
{
    FSession->SetSavePath(path);
    // Language files are listed from the save folder at the next start.
    FLangSupport->SetSavePath(path);
}

void TfrmMain::actConfigExecute(QObject *)
{
    if (ModalOpen()) {
        FSession->Defer({TDeferredRequest::Config});
        return;
    }
    FDialogs->RunConfig();
    // Whatever the answer: mode, tooltips and save folder may have changed, and the bottom
    // panel with them.
    ApplyTooltips();
    UpdateGameList();
    SetWindowType();
    CreateStoneStat();
}

void TfrmMain::actAboutExecute(QObject *)
{
    if (ModalOpen()) {
        FSession->Defer({TDeferredRequest::About});
        return;
    }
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
    // The taskbar shows the window's title and icon; a document's take their place.
    setWindowTitle(Text(kTextCamouflageTitle));
    setWindowIcon(ProgramIcon(QStringLiteral("WordIcon")));
    QGuiApplication::setWindowIcon(windowIcon());
    showMinimized();
    FCamouflaged = true;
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

void TfrmMain::OnRestore()
{
    if (!FCamouflaged)
        return;
    setWindowTitle(QStringLiteral("Plinkora NG"));
    setWindowIcon(ProgramIcon(QStringLiteral("Mainicon")));
    QGuiApplication::setWindowIcon(windowIcon());
}

void TfrmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (change->oldState().testFlag(Qt::WindowMinimized) && !windowState().testFlag(Qt::WindowMinimized))
            OnRestore();
        FollowVisibility();
    }
    QWidget::changeEvent(event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A screen of another pixel ratio needs other pictures. A change of window mode makes a new
    // native window, which is shown again.
    if (windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &TfrmMain::ScreenChanged, Qt::UniqueConnection);
    FollowVisibility();
}

void TfrmMain::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    FollowVisibility();
}

void TfrmMain::FollowVisibility()
{
    // A hidden or minimised window has no points to show: an idle game wakes nobody up.
    const bool seen = isVisible() && !isMinimized();
    if (seen == timerPoints.isActive())
        return;
    if (seen) {
        ShowNewScore();
        timerPoints.start();
    } else {
        timerPoints.stop();
    }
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
