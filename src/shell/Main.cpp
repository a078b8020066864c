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
#include <climits>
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
    delete FScores;
    FScores = nullptr;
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

    for (QObject *control : {static_cast<QObject *>(panelTop), static_cast<QObject *>(lblPlinkoraTitel)})
        control->installEventFilter(this);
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
    FStoredPlace = QPoint(FSysComp->ReadRegInt(QString(), kWindowLeft, 10), FSysComp->ReadRegInt(QString(), kWindowTop, 10));
    FZoom.ReadSetting(FSysComp, IsFirstStart(*FSysComp));
    FHelpFileName = BuiltinHelpFile;

    TLangEnvironment env;
    env.HelpFileChanged = [this](const QString &name) { FHelpFileName = name; };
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
    // The help goes with the game.
    delete FHelpWindow;
    if (!FSysComp)
        return;
    // Kept on the screen is not moved: the stored place only changes when the player moves the window.
    const QPoint place = geometry().topLeft() == PlacedAt(this) ? FStoredPlace : geometry().topLeft();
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

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panelTop || watched == lblPlinkoraTitel) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (press)
            panelTopMouseDown(watched, static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::MouseMove)
            panelTopMouseMove(watched, static_cast<QMouseEvent *>(event));
        // The title's own events must not reach the panel under it a second time.
        if (watched == lblPlinkoraTitel && (press || event->type() == QEvent::MouseMove))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::panelTopMouseDown(QObject *, QMouseEvent *event)
{
    FDragOrigin = event->position().toPoint();
    // Wayland lets no program place its own windows; the compositor moves it instead.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && windowHandle()
        && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        windowHandle()->startSystemMove();
}

void TfrmMain::panelTopMouseMove(QObject *, QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    const QPoint screen = mapToGlobal(event->position().toPoint());
    move(screen - FDragOrigin);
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
        FZoom.ChooseFirst(DesignSize(FUseSmallWindow, bw, bh), FStoredPlace);
    setFixedSize(LayOut(FUseSmallWindow, bw, bh));
    FollowScale();
    // A larger board or a frame put around the window may take it over the screen's edge.
    KeepWindowOnScreen();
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

void TfrmMain::KeepWindowOnScreen()
{
    // A window found elsewhere than it was put has been moved by the player since: that is its
    // place now.
    const QPoint placed = PlacedAt(this);
    if (isVisible() && placed.x() != INT_MIN && geometry().topLeft() != placed)
        FStoredPlace = geometry().topLeft();
    PlaceWindow(this, FStoredPlace);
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
        if (FScores)
            FScores->UpdateScores(CurrentGameType(), -1, Spielfeld()->Bonus());
    };
    host.ReleasingGame = [this] {
        if (FBoardWidget)
            FBoardWidget->SetBoard(nullptr);
    };
    host.UpdateControls = [this] { UpdateControls(); };
    host.ShowPopupText = [this](const QString &text) { ShowPopupText(text); };
    host.ConfirmGiveUp = [this] { return AskGiveUp(); };
    if (FHooks.AskPlayer) {
        host.AskPlayer = FHooks.AskPlayer;
    } else {
        host.AskPlayer = TfrmUser::MakeAskPlayer([this] {
            if (!FUserDialog)
                FUserDialog = new TfrmUser(FLangSupport->LangResHandle(), this);
            return FUserDialog;
        });
    }
    host.ScoreRecorded = [this](int row) {
        // Refreshed, not shown: a hidden score window stays hidden.
        if (FScores)
            FScores->UpdateScores(CurrentGameType(), row, Spielfeld()->Bonus());
    };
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

TfrmScores *TfrmMain::CreateScoreWindow()
{
    if (!FScores) {
        TScoresEnvironment env;
        env.SysComp = FSysComp;
        env.LangSupport = FLangSupport;
        env.WebScoreURL = [this] { return CurrentWebScoreURL(); };
        env.GameName = [this] { return CurrentGameName(); };
        TScoresHooks hooks = FHooks.Scores;
        // Its messages are dialogs of the game like any other: requests wait while one is open.
        if (!hooks.ShowError)
            hooks.ShowError = [this](const QString &message) {
                RunModal([&] { ShowMessageBox(FScores, QMessageBox::Critical, QCoreApplication::applicationName(), message); });
            };
        if (!hooks.ShowMessage)
            hooks.ShowMessage = [this](const QString &message) {
                RunModal([&] { ShowMessageBox(FScores, QMessageBox::NoIcon, QCoreApplication::applicationName(), message); });
            };
        FScores = new TfrmScores(env, hooks, this);
    }
    return FScores;
}

void TfrmMain::ShowPopupText(const QString &text)
{
    if (!FPopup)
        FPopup = new TfrmPopupText(this);
    FPopup->ShowText(text);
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
    CreateScoreWindow();
    FScores->UpdateScores(CurrentGameType(), -2, Spielfeld() ? Spielfeld()->Bonus() : 0);
    FScores->show();
    FScores->raise();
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
    if (!FCfgDialog) {
        TCfgEnvironment env;
        env.SysComp = FSysComp;
        env.LangSupport = FLangSupport;
        env.UseSmallWindow = [this] { return FUseSmallWindow; };
        env.SetUseSmallWindow = [this](bool small) { SetUseSmallWindow(small); };
        env.ShowTooltips = [this] { return ShowButtonTips; };
        env.SetShowTooltips = [this](bool show) { SetShowTooltips(show); };
        env.SavePath = [this] { return SavePath(); };
        env.SetSavePath = [this](const QString &path) { SetSavePath(path); };
        env.TranslateForms = [this] { TranslateForms(); };
        env.BrowseFolder = FHooks.BrowseFolder;
        FCfgDialog = new TfrmCfg(std::move(env), this);
    }
    FCfgDialog->InitDialog(CurrentGameType());
    ShowModalDialog(FCfgDialog);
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
    if (!FAboutDialog) {
        TAboutEnvironment env;
        env.LangSupport = FLangSupport;
        env.OpenAddress = FHooks.OpenAddress;
        FAboutDialog = new TfrmAbout(std::move(env), this);
    }
    ShowModalDialog(FAboutDialog);
}

QString TfrmMain::HelpFilePath() const
{
    // The name comes from a language file: only a plain file name beside the program or in the
    // save folder is opened, never a path that leads elsewhere.
    const QString name = FHelpFileName;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String("."))
        return QString();
    for (const QString &folder : {QCoreApplication::applicationDirPath(), SavePath()}) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return QString();
}

TfrmHelp *TfrmMain::HelpWindow() const
{
    return FHelpWindow;
}

void TfrmMain::actHelpExecute(QObject *)
{
    // One help window, beside the game and not modal: F1 again brings it to the front.
    if (!FHelpWindow) {
        THelpEnvironment env;
        env.OpenAddress = FHooks.OpenAddress;
        FHelpWindow = new TfrmHelp(std::move(env), this);
    }
    // The book shows the tiles of the game being played now.
    FHelpWindow->ShowHelp(HelpFilePath(), THelpTiles::FromGameType(CurrentGameType()));
    FHelpWindow->show();
    FHelpWindow->raise();
    FHelpWindow->activateWindow();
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
    if (FCfgDialog)
        FLangSupport->ProcStrings(FCfgDialog->objectName());
    if (FScores) {
        FLangSupport->ProcStrings(FScores->objectName());
        FScores->UpdateScores(CurrentGameType(), -2, Spielfeld() ? Spielfeld()->Bonus() : 0);
    }
    if (FUserDialog)
        FLangSupport->ProcStrings(FUserDialog->objectName());
    if (FAboutDialog)
        FLangSupport->ProcStrings(FAboutDialog->objectName());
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
    if (FHelpWindow)
        FHelpWindow->close();
    event->accept();
}

} // namespace plk
