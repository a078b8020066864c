#include "shell/Main.h"

#include "dialogs/About.h"
#include "dialogs/Config.h"
#include "dialogs/MessageBox.h"
#include "dialogs/UserName.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "i18n/LangSupp.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/Jpeg.h"
#include "platform/Resources.h"
#include "shell/BoardWidget.h"
#include "shell/PicPanel.h"
#include "shell/PopupText.h"
#include "shell/StoneStat.h"
#include "system/SysInfo.h"
#include "system/SysServices.h"
#include "system/WindowPlace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <utility>

namespace plk {

namespace {

const QColor kPanelColor(0x31, 0x6A, 0xC5);
const QString kGamesSection = QStringLiteral("Games");
const QString kLastGame = QStringLiteral("Letzter Spieltyp");

// Counts our stay inside a board call or event, or a dialog, and lets deferred requests run
// once we leave.
struct TBoardCallGuard {
    int &Depth;
    std::function<void()> OnLeave;
    TBoardCallGuard(int &depth, std::function<void()> onLeave) : Depth(depth), OnLeave(std::move(onLeave)) { ++Depth; }
    ~TBoardCallGuard()
    {
        --Depth;
        OnLeave();
    }
};

// A glyph strip holds normal, disabled and pressed pictures side by side; the colour of a
// picture's bottom-left pixel is its transparent colour.
QIcon GlyphIcon(const QImage &strip)
{
    QIcon icon;
    if (strip.isNull())
        return icon;
    const int side = strip.height();
    auto glyph = [&](int n) {
        const QImage part = strip.copy(n * side, 0, side, side);
        QPixmap pm = QPixmap::fromImage(part);
        pm.setMask(QBitmap::fromImage(part.createMaskFromColor(part.pixel(0, side - 1), Qt::MaskInColor)));
        return pm;
    };
    icon.addPixmap(glyph(0), QIcon::Normal);
    if (strip.width() >= 2 * side)
        icon.addPixmap(glyph(1), QIcon::Disabled);
    if (strip.width() >= 3 * side)
        icon.addPixmap(glyph(2), QIcon::Active);
    return icon;
}

QString BackTileName(int n)
{
    return QStringLiteral("TILEBACK%1").arg(n);
}

// The program's own icons in all the sizes it carries.
QIcon ProgramIcon(const QString &name)
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/plk/icons"));
    for (const QString &file : folder.entryList({name + QStringLiteral("-*.png")}, QDir::Files))
        icon.addFile(folder.filePath(file));
    return icon;
}

// Puts the program icon into the user's icon theme folder, so that desktop entries can name it;
// returns that name, or "" when it cannot be placed there.
QString InstallUserIcon()
{
    const QString folder = TSysServices().getSpecialFolder(sfLocalAppData) + QStringLiteral("/icons/hicolor/256x256/apps");
    const QString file = folder + QStringLiteral("/plinkora.png");
    if (QFileInfo::exists(file))
        return QStringLiteral("plinkora");
    QFile source(QStringLiteral(":/plk/icons/Mainicon-256.png"));
    if (!QDir().mkpath(folder) || !source.open(QIODevice::ReadOnly))
        return QString();
    return WriteFileAtomically(file, source.readAll()) ? QStringLiteral("plinkora") : QString();
}

} // namespace

TfrmMain::TfrmMain(TMainHooks hooks, QWidget *parent) : QWidget(parent), FHooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
    ReleaseGame();
}

QString TfrmMain::Text(int id) const
{
    return FLangSupport ? FLangSupport->LoadStr(id) : LoadText(ProgramModule, id);
}

QAction *TfrmMain::MakeAction(const char *name, int textNo, const QKeySequence &key, QToolButton *button,
                              std::function<void()> handler)
{
    auto *action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    action->setText(Text(textNo));
    action->setToolTip(Text(textNo + 1));
    action->setStatusTip(Text(textNo + 1));
    if (!key.isEmpty())
        action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    if (button) {
        // Buttons show glyphs only; they run their action and follow its enabled state.
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [this, button, action] {
            button->setEnabled(action->isEnabled());
            button->setToolTip(FShowTooltips ? action->statusTip() : QString());
        });
    }
    return action;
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

    auto makePanel = [this](QWidget *parent, const char *name) {
        auto *p = new TPicPanel(parent);
        p->setObjectName(QLatin1String(name));
        p->setAutoFillBackground(true);
        QPalette pp = p->palette();
        pp.setColor(QPalette::Window, kPanelColor);
        p->setPalette(pp);
        return p;
    };
    panelTop = makePanel(this, "panelTop");
    panelBttns = makePanel(this, "panelBttns");
    panelBack = makePanel(this, "panelBack");
    panelBottom = makePanel(this, "panelBottom");
    spOutline = new QFrame(panelBack);
    spOutline->setObjectName(QStringLiteral("spOutline"));
    spOutline->setFrameShape(QFrame::Box);
    spOutline->setLineWidth(1);
    spOutline->setAutoFillBackground(true);
    {
        QPalette sp = spOutline->palette();
        sp.setColor(QPalette::Window, Qt::white);
        sp.setColor(QPalette::WindowText, Qt::black);
        spOutline->setPalette(sp);
    }
    panelMain = makePanel(panelBack, "panelMain");
    panelTop->hide();
    panelBttns->hide();
    panelBottom->hide();
    panelTop->setFixedHeight(33);
    panelBottom->setFixedHeight(41);

    lblPlinkoraTitel = new QLabel(QStringLiteral("Plinkora divo Razududuro"), panelTop);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    lblPlinkoraTitel->setFont(titleFont);
    lblPlinkoraTitel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblPlinkoraTitel->move(8, 8);
    lblPlinkoraTitel->adjustSize();

    lblPoints = new QLabel(Text(29), panelBottom);
    lblPoints->setObjectName(QStringLiteral("lblPoints"));
    QFont pointsFont(QStringLiteral("Arial Black"));
    pointsFont.setPixelSize(17);
    lblPoints->setFont(pointsFont);
    lblPoints->move(7, 8);
    lblPoints->adjustSize();

    auto makeButton = [this](const char *name, const char *glyph, int width) {
        auto *b = new QToolButton(panelBttns);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setFixedSize(width, 28);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(GlyphIcon(LoadBitmapResource(ProgramModule, QLatin1String(glyph))));
        b->setIconSize(QSize(22, 22));
        return b;
    };
    bttSelect = makeButton("bttSelect", "ICOSELECT", 25);
    bttNew = makeButton("bttNew", "ICONEW", 25);
    bttUndo = makeButton("bttUndo", "ICOUNDO", 25);
    bttShowScores = makeButton("bttShowScores", "ICOSCORE", 25);
    bttConfig = makeButton("bttConfig", "ICOCFG", 25);
    bttHelp = makeButton("bttHelp", "ICOHELP", 25);
    bttAbout = makeButton("bttAbout", "ICOABOUT", 25);
    bttQuit = makeButton("bttQuit", "ICOQUIT", 23);

    actNewGame = MakeAction("actNewGame", 1, QKeySequence(Qt::Key_N), bttNew, [this] { actNewGameExecute(actNewGame); });
    actUndo = MakeAction("actUndo", 3, QKeySequence(Qt::Key_Z), bttUndo, [this] { actUndoExecute(actUndo); });
    actRestart = MakeAction("actRestart", 5, QKeySequence(Qt::Key_R), nullptr, [this] { actRestartExecute(actRestart); });
    // Saving and loading games were never finished; the keys stay taken and do nothing.
    actSaveGame = MakeAction("actSaveGame", 7, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), nullptr, [] {});
    actLoadGame = MakeAction("actLoadGame", 9, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), nullptr, [] {});
    actShowScores = MakeAction("actShowScores", 11, QKeySequence(Qt::Key_S), bttShowScores,
                               [this] { actShowScoresExecute(actShowScores); });
    actUpdateGameList = MakeAction("actUpdateGameList", 13, QKeySequence(Qt::Key_F5), nullptr,
                                   [this] { actUpdateGameListExecute(actUpdateGameList); });
    actSelectGame = MakeAction("actSelectGame", 15, QKeySequence(Qt::Key_G), bttSelect, [this] { actSelectGameExecute(actSelectGame); });
    actConfig = MakeAction("actConfig", 17, QKeySequence(Qt::CTRL | Qt::Key_C), bttConfig, [this] { actConfigExecute(actConfig); });
    actAbout = MakeAction("actAbout", 19, QKeySequence(Qt::CTRL | Qt::Key_A), bttAbout, [this] { actAboutExecute(actAbout); });
    actHelp = MakeAction("actHelp", 21, QKeySequence(Qt::Key_F1), bttHelp, [this] { actHelpExecute(actHelp); });
    acQuit = MakeAction("acQuit", 23, QKeySequence(), bttQuit, [this] { acQuitExecute(acQuit); });
    acHide = MakeAction("acHide", 25, QKeySequence(Qt::Key_Escape), nullptr, [this] { acHideExecute(acHide); });
    acCreateLink = MakeAction("acCreateLink", 27, QKeySequence(Qt::CTRL | Qt::Key_D), nullptr,
                              [this] { CreateLinkToMyself(acCreateLink); });
    actLangSearch = MakeAction("actLangSearch", 30, QKeySequence(Qt::CTRL | Qt::Key_L), nullptr,
                               [this] { actLangSearchExecute(actLangSearch); });
    // Out of use until the first deal is over; the score window comes with later work, and until
    // then its action stays disabled.
    for (QAction *a : {actNewGame, actUndo, actRestart, actShowScores, actSelectGame, actConfig, actAbout})
        a->setEnabled(false);
    for (QToolButton *b : {bttNew, bttUndo, bttSelect, bttShowScores, bttConfig, bttAbout})
        b->setEnabled(false);

    for (QObject *control : {static_cast<QObject *>(panelTop), static_cast<QObject *>(lblPlinkoraTitel)})
        control->installEventFilter(this);
    for (TPicPanel *panel : {panelBttns, panelBottom, panelBack, panelTop})
        panel->OnDblClick = [this](TObject *sender) { ChangeBackTile(sender); };

    popSelectGame = new QMenu(this);
    popSelectGame->setObjectName(QStringLiteral("popSelectGame"));

    connect(&timerPoints, &QTimer::timeout, this, [this] { ShowNewScore(); });
    // Runs while the window is seen (FollowVisibility).
    timerPoints.setInterval(1000);
}

QString TfrmMain::DefaultSavePath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString folder = TSysServices().getSpecialFolder(sfLocalAppData) + QStringLiteral("/plinkora");
    // A new save folder starts with the game types installed with the program.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        SeedSaveFolder(folder, programFolder + QLatin1Char('/') + QStringLiteral(PLK_GAMES_FROM_BIN));
    return folder;
}

void TfrmMain::SeedSaveFolder(const QString &folder, const QString &games)
{
    const QDir source(games);
    for (const QString &name : source.entryList({QStringLiteral("*.plk")}, QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        QByteArray bytes;
        // Game types are small; anything huge is not one of ours.
        if (QFileInfo::exists(target) || ReadRegularFile(source.filePath(name), 64 << 20, bytes) != TFileRead::Ok)
            continue;
        WriteFileAtomically(target, bytes);
    }
}

void TfrmMain::FormCreate()
{
    FDealRunning = true;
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
    FSavePath = FSysComp->ReadRegStr(QString(), QStringLiteral("Savepath"), DefaultSavePath());
    FShowTooltips = FSysComp->ReadRegBool(QString(), QStringLiteral("Tooltip zeigen"), true);
    FNoTiledGameBack = FSysComp->ReadRegBool(QString(), QStringLiteral("No Tiled Game Back"), false);
    ApplyTooltips();
    if (!FSavePath.endsWith(QLatin1Char('/')) && !FSavePath.endsWith(QLatin1Char('\\')))
        FSavePath += QLatin1Char('/');
    FUseSmallWindow = FSysComp->ReadRegBool(QString(), QStringLiteral("Kleines Fenster verwenden"), false);
    // The first mode is set before the window is shown, so it does not flicker.
    if (!FUseSmallWindow)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The place of the client area, stored the same way: a window manager's frame must not
    // shift the window on every run.
    // It is applied once the window has its size (SetWindowType).
    FStoredPlace = QPoint(FSysComp->ReadRegInt(QString(), QStringLiteral("Links"), 10),
                          FSysComp->ReadRegInt(QString(), QStringLiteral("Oben"), 10));
    FBackTileIndex = FSysComp->ReadRegInt(QString(), QStringLiteral("Backtile-Index"), 1);
    FHelpFileName = BuiltinHelpFile;

    TLangEnvironment env;
    env.HelpFileChanged = [this](const QString &name) { FHelpFileName = name; };
    FLangSupport = new TLangSupport(this, env);
    FLangSupport->SetSavePath(FSavePath);

    if (FSysComp->ReadRegInt(QString(), QStringLiteral("Version"), -1) == -1) {
        try {
            FSysComp->SaveRegInt(QString(), QStringLiteral("Version"), 1);
            actLangSearchExecute(this);
        } catch (const EPlkError &) {
            // Settings that cannot be written only cost the first-start niceties.
        }
        // Where there is no desktop (servers, minimal desktops) there is nothing to link onto.
        if (QFileInfo(DesktopFolder()).isDir()) {
            try {
                CreateDesktopLink();
            } catch (const EPlkError &e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            }
        }
        try {
            // Lets the game designer find the game.
            FSysComp->SaveRegStr(QStringLiteral("Divu Dudivove"), QStringLiteral("WoDumichfindest"), QCoreApplication::applicationFilePath());
        } catch (const EPlkError &) {
        }
    }
    const QString language = FSysComp->ReadRegStr(QString(), QStringLiteral("Programmsprache"), QString());
    if (!language.isEmpty())
        FLangSupport->setLanguage(language);
    TranslateMainWindow();

    UpdateGameList();
    LoadBackTile();
    // Shows the window, sized and placed, before the first deal.
    CreateGame();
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
    // Kept on the screen is not moved: the stored place only changes when the player moves the window.
    const QPoint place = geometry().topLeft() == PlacedAt(this) ? FStoredPlace : geometry().topLeft();
    try {
        FSysComp->SaveRegInt(QString(), QStringLiteral("Links"), place.x());
        FSysComp->SaveRegInt(QString(), QStringLiteral("Oben"), place.y());
        FSysComp->SaveRegStr(kGamesSection, kLastGame, FCurrentGame);
    } catch (const EPlkError &) {
        // Nothing more can be done on the way out.
    }
}

QImage TfrmMain::LoadJPEGResource(const QString &name)
{
    const QByteArray data = LoadDataResource(ProgramModule, name);
    return data.isEmpty() ? QImage() : DecodeJpeg(data);
}

void TfrmMain::LoadBackTile()
{
    if (!FSysComp->ResourceExists(BackTileName(FBackTileIndex), rtRawData))
        FBackTileIndex = 1;
    // Start-up tiles the panels twice (before and after the first game sizes them); the picture
    // itself is decoded only when it changes.
    if (FBackTileLoaded != FBackTileIndex) {
        FBackTile = LoadJPEGResource(BackTileName(FBackTileIndex));
        FBackTileLoaded = FBackTileIndex;
    }
    auto tile = [this](TPicPanel *panel, int brightness) {
        panel->SetTileBitmap(FBackTile.isNull() ? nullptr : &FBackTile);
        panel->SetBrightness(brightness);
        panel->Retile();
        panel->update();
    };
    tile(panelTop, 0);
    tile(panelBack, 0);
    tile(panelBttns, -80);
    tile(panelBottom, -80);
    if (!FNoTiledGameBack) {
        panelMain->SetOffsetY(panelBack->y());
        panelMain->SetOffsetX(panelBack->x());
        tile(panelMain, 80);
    }
    CopyPanelToBoardBack();
}

void TfrmMain::CopyPanelToBoardBack()
{
    if (!FBoardBackFromPanel || !FCurrentGameType || panelMain->PanelPicture().isNull())
        return;
    FCurrentGameType->Background() = panelMain->PanelPicture();
    if (FSpielfeld)
        FSpielfeld->Invalidate();
}

void TfrmMain::ChangeBackTile(TObject *)
{
    FBackTileIndex = FBackTileIndex < 1000 && FSysComp->ResourceExists(BackTileName(FBackTileIndex + 1), rtRawData)
        ? FBackTileIndex + 1
        : 1;
    LoadBackTile();
    FSysComp->SaveRegInt(QString(), QStringLiteral("Backtile-Index"), FBackTileIndex);
    for (QWidget *panel : {static_cast<QWidget *>(panelBttns), static_cast<QWidget *>(panelBottom),
                           static_cast<QWidget *>(panelTop), static_cast<QWidget *>(panelBack)})
        panel->update();
    repaint();
    if (FStoneStat)
        FStoneStat->RefreshBackground();
    if (FBoardWidget)
        FBoardWidget->update();
}

void TfrmMain::SelectUserPicture()
{
    const QString userPictures = QStringLiteral("User-Bilder-Index");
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
    int n = FSysComp->ReadRegInt(key, userPictures, 0);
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
        FSysComp->SaveRegInt(key, userPictures, n);
    } catch (const EPlkError &) {
        // The same picture again next time; the game goes on.
    }
    try {
        FCurrentGameType->SetUseThisBack(dir.filePath(names.at(n - 1)));
    } catch (const EPlkError &e) {
        // The game type keeps its own background; the next game tries the next picture.
        ShowErrorMessage(e.Message());
        return;
    }
    FSpielfeld->SetDrawType(dtHideBack);
    FSpielfeld->SetRows(FCurrentGameType->Rows());
    FSpielfeld->SetColumns(FCurrentGameType->Columns());
    FSpielfeld->UpdateSize();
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
    const std::pair<QToolButton *, QAction *> pairs[] = {
        {bttSelect, actSelectGame}, {bttNew, actNewGame}, {bttUndo, actUndo}, {bttShowScores, actShowScores},
        {bttConfig, actConfig}, {bttHelp, actHelp}, {bttAbout, actAbout}, {bttQuit, acQuit}};
    for (const auto &[button, action] : pairs)
        button->setToolTip(FShowTooltips ? action->statusTip() : QString());
}

void TfrmMain::UpdateGameList()
{
    popSelectGame->clear();
    auto add = [this](const QString &caption) {
        QAction *item = popSelectGame->addAction(caption);
        connect(item, &QAction::triggered, this, [this, item] { ChangeGame(item); });
    };
    add(QStringLiteral("default"));
    if (!FGameListBuilt) {
        FGameListBuilt = true;
        FCurrentGame = FSysComp->ReadRegStr(kGamesSection, kLastGame, QStringLiteral("ZovozUvid"));
    }
    // Regular files and links to them only: a pipe or a device named like a game is none.
    const QStringList files = QDir(FSavePath).entryList({QStringLiteral("*.plk")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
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
        f.setBold(caption == FCurrentGame);
        item->setFont(f);
    }
}

void TfrmMain::CreateGame()
{
    FCurrentGameType = new TGameType(this, FCurrentGame, FSavePath);
    FSpielfeld = new TSpielfeld(this);
    FSpielfeld->setObjectName(QStringLiteral("Spielfeld"));
    FSpielfeld->OnGameIsOver = [this](TObject *s) { SpielfeldGameIsOver(s); };
    FSpielfeld->OnWon = [this](TObject *s) { SpielfeldWon(s); };
    FSpielfeld->OnNoMovePossible = [this](TObject *s) { SpielfeldNoMovePossible(s); };
    FSpielfeld->OnMoveStart = [this](TObject *s) { SpielfeldMoveStart(s); };
    FSpielfeld->OnMoveDone = [this](TObject *s) { SpielfeldMoveDone(s); };
    FSpielfeld->OnAnimationStarted = [this](TObject *s) { SpielfeldAnimationStarted(s); };
    FSpielfeld->OnGameStarted = [this](TObject *s) { SpielfeldGameStarted(s); };
    ApplyGameType();
    if (!FBoardWidget) {
        FBoardWidget = new TBoardWidget(panelMain);
        FBoardWidget->setObjectName(QStringLiteral("SpielfeldView"));
    }
    FBoardWidget->SetBoard(FSpielfeld);
    FBoardWidget->move(0, 0);
    FBoardWidget->show();
    SelectUserPicture();
    SetWindowType();
    if (!isVisible())
        show();
    if (FHooks.BoardCreated)
        FHooks.BoardCreated(FSpielfeld);
    FCurrentGameType->PlaySound(gsNewGame);
    {
        TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
        FSpielfeld->NewGame();
    }
    CreateStoneStat();
    FBoardBackFromPanel = !FNoTiledGameBack && FCurrentGameType->Background().isNull();
    CopyPanelToBoardBack();
    FGameStatus = QStringLiteral("GameInProgress");
}

void TfrmMain::ApplyGameType()
{
    TGameType *gt = FCurrentGameType;
    gt->SetUserName(FSysComp->ReadRegStr(QString(), QStringLiteral("Last User"), FSysComp->UserName()));
    gt->SetUserMail(FSysComp->ReadRegStr(QString(), QStringLiteral("Last User (Mail)"), QString()));
    FCurrentGameName = gt->GameName();
    FSpielfeld->SetColumns(gt->Columns());
    FSpielfeld->SetRows(gt->Rows());
    FSpielfeld->SetNrOfColors(gt->NrOfColors());
    FSpielfeld->SetSteinhoehe(gt->Steinhoehe());
    FSpielfeld->SetSteinbreite(gt->Steinbreite());
    FSpielfeld->SetBallsList(&gt->BallsList());
    FSpielfeld->UpdateSize();
    const QColor back = gt->BgColor() == clNone
        ? kPanelColor
        : QColor(int(gt->BgColor() & 0xFF), int((gt->BgColor() >> 8) & 0xFF), int((gt->BgColor() >> 16) & 0xFF));
    QPalette pal = panelMain->palette();
    pal.setColor(QPalette::Window, back);
    panelMain->setPalette(pal);
    FSpielfeld->SetBgColor(gt->BgColor() == clNone ? TColor(0xC56A31) : gt->BgColor());
    FSpielfeld->SetBackground(&gt->Background());
    FSpielfeld->SetDrawType(gt->DrawType());
    FSpielfeld->SetRemovalAnimation(gt->GetRemovalAnimation());
    FSpielfeld->SetActionTiles(gt->GetActionTiles());
    FCurrentWebScoreURL = gt->WebScoreURL();
    gt->SetPlaySounds(FSysComp->ReadRegBool(QString(), QStringLiteral("Klänge abspielen"), true));
    gt->SetLangHandle(FLangSupport->LangResHandle());
    if (FHooks.AskPlayer) {
        gt->AskPlayer = FHooks.AskPlayer;
    } else {
        gt->AskPlayer = TfrmUser::MakeAskPlayer([this] {
            if (!FUserDialog)
                FUserDialog = new TfrmUser(FLangSupport->LangResHandle(), this);
            return FUserDialog;
        });
    }
}

void TfrmMain::CreateStoneStat()
{
    // The configuration dialog may have been used during a deal, which makes its own afterwards.
    delete FStoneStat;
    FStoneStat = new TStoneStat(panelBottom, FSpielfeld, FCurrentGameType);
    FStoneStat->setObjectName(QStringLiteral("StoneStat"));
    FStoneStat->OnDblClick = [this](TObject *sender) { ChangeBackTile(sender); };
    PlaceStoneStat();
    FStoneStat->show();
}

void TfrmMain::PlaceStoneStat()
{
    if (!FStoneStat || !FSpielfeld)
        return;
    // The strip follows the points label as it grows and shrinks. Where the label leaves too
    // little room, the strip moves left as far as it must to show every colour, but never over
    // the label.
    const int labelRight = lblPoints->x() + lblPoints->width();
    const int needed = 10 + 40 * qMax(0, FSpielfeld->NrOfColors());
    const int left = qMax(labelRight, qMin(labelRight + 20, panelBottom->width() - needed));
    const QRect bounds(left, 10, qMax(0, panelBottom->width() - labelRight), panelBottom->height() - 10);
    if (bounds == FStoneStat->geometry())
        return;
    FStoneStat->setGeometry(bounds);
    FStoneStat->RefreshBackground();
}

void TfrmMain::SetWindowType()
{
    const int bw = FSpielfeld ? FSpielfeld->Width() : 0;
    const int bh = FSpielfeld ? FSpielfeld->Height() : 0;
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
    panelMain->resize(bw, bh);
    if (FUseSmallWindow) {
        const int w = bw, h = bh + 35 + 2;
        setFixedSize(w, h);
        panelBttns->setGeometry(0, 0, w, 35);
        const std::pair<QToolButton *, int> row[] = {{bttSelect, 4}, {bttNew, 32}, {bttUndo, 60}, {bttShowScores, 88},
                                                     {bttConfig, 116}, {bttHelp, 144}, {bttAbout, 172}};
        for (const auto &[b, left] : row) {
            b->move(left, 4);
            b->show();
        }
        bttQuit->move(0, 0);
        bttQuit->hide();
        panelTop->hide();
        panelBttns->show();
        panelBottom->hide();
        panelBack->setGeometry(0, 35, w, h - 35);
        // The frame hides the board's right-most two pixel columns, as it always did.
        panelMain->setGeometry(1, 1, w - 2, bh);
        spOutline->setGeometry(0, 0, w, bh + 2);
    } else {
        const int w = 40 + bw + 21, h = bh + 11 + 33 + 41;
        setFixedSize(w, h);
        panelTop->setGeometry(0, 0, w, 33);
        panelBottom->setGeometry(0, h - 41, w, 41);
        panelBttns->setGeometry(0, 33, 40, h - 33 - 41);
        int top = 8;
        for (QToolButton *b : {bttSelect, bttNew, bttUndo, bttShowScores, bttConfig, bttHelp}) {
            b->move(4, top);
            b->show();
            top += 28;
        }
        if (bh >= 232) {
            bttAbout->move(4, 176);
            bttAbout->show();
            bttQuit->move(4, 204);
        } else {
            bttAbout->hide();
            bttQuit->move(4, 176);
        }
        bttQuit->show();
        panelTop->show();
        panelBttns->show();
        panelBottom->show();
        panelBack->setGeometry(40, 33, w - 40, h - 33 - 41);
        panelMain->setGeometry(10, 1, bw, bh);
        spOutline->setGeometry(9, 0, bw + 2, bh + 2);
    }
    spOutline->show();
    spOutline->lower();
    panelMain->show();
    panelBack->show();
    // A larger board or a frame put around the window may take it over the screen's edge.
    KeepWindowOnScreen();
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
    const bool canUndo = FSpielfeld && FSpielfeld->CanUndo();
    actUndo->setEnabled(canUndo);
    actRestart->setEnabled(canUndo);
    ShowNewScore();
    if (FStoneStat)
        FStoneStat->DrawStats();
}

void TfrmMain::ShowNewScore()
{
    if (!FCurrentGameType || !FSpielfeld)
        return;
    const QColor colour = FSpielfeld->GotBonus() ? QColor(Qt::red) : QColor(Qt::white);
    const QString text = QString::number(FSpielfeld->Points());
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

bool TfrmMain::GiveUpRunningGame()
{
    if (!FSpielfeld || !FSpielfeld->CanUndo())
        return true;
    // Question and score entry keep everything else out until the game is recorded.
    bool givenUp = false;
    RunModal([&] {
        givenUp = ConfirmGiveUp();
        if (givenUp)
            RecordScore(false);
    });
    return givenUp;
}

void TfrmMain::RunModal(const std::function<void()> &show)
{
    TBoardCallGuard guard(FModalCalls, [this] { RunPendingSoon(); });
    show();
}

bool TfrmMain::ConfirmGiveUp()
{
    if (FHooks.ConfirmGiveUp)
        return FHooks.ConfirmGiveUp();
    return ShowMessageBox(this, QMessageBox::Question, QCoreApplication::applicationName(), Text(73),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfrmMain::RecordScore(bool finished)
{
    if (!FSpielfeld || !FCurrentGameType)
        return;
    // The player dialog or an error box may open: the game must stay as it is until the result
    // is in its own game's list.
    TBoardCallGuard guard(FModalCalls, [this] { RunPendingSoon(); });
    try {
        FCurrentGameType->AddScore(FSpielfeld->Points(), FSpielfeld->StonesLeft(), FSpielfeld->Time(), FSpielfeld->BestMove(), finished);
        FSysComp->SaveRegStr(QString(), QStringLiteral("Last User"), FCurrentGameType->UserName());
        FSysComp->SaveRegStr(QString(), QStringLiteral("Last User (Mail)"), FCurrentGameType->UserMail());
    } catch (const EPlkError &e) {
        // The game still ends cleanly; the player only learns that the result was not kept.
        ShowErrorMessage(e.Message());
    }
}

void TfrmMain::ShowPopupText(const QString &text)
{
    if (!FPopup)
        FPopup = new TfrmPopupText(this);
    FPopup->ShowText(text);
}

bool TfrmMain::BoardBusy() const
{
    return FBoardCalls > 0 || (FSpielfeld && FSpielfeld->MoveInProgress());
}

namespace {

bool ReplacesGame(TDeferredRequest kind)
{
    return kind == TDeferredRequest::NewGame || kind == TDeferredRequest::ChangeGame || kind == TDeferredRequest::ReloadGame;
}

} // namespace

void TfrmMain::Defer(TWaitingRequest request)
{
    auto is = [](TDeferredRequest kind) { return [kind](const TWaitingRequest &r) { return r.Kind == kind; }; };
    // A window about to close takes nothing more.
    if (std::any_of(FPending.begin(), FPending.end(), is(TDeferredRequest::Close)))
        return;
    // Of the requests that replace the game only the newest counts, and a close ends them all.
    if (ReplacesGame(request.Kind) || request.Kind == TDeferredRequest::Close)
        std::erase_if(FPending, [](const TWaitingRequest &r) { return ReplacesGame(r.Kind); });
    FPending.push_back(std::move(request));
    RunPendingSoon();
}

void TfrmMain::RunPendingSoon()
{
    if (FPendingScheduled || !RequestPending())
        return;
    FPendingScheduled = true;
    QTimer::singleShot(0, this, [this] { RunPending(); });
}

void TfrmMain::RunPending()
{
    FPendingScheduled = false;
    // Still inside the move or a dialog: leaving it tries again.
    if (GameBusy() || FPending.empty())
        return;
    // One at a time, each from the event loop: any of them may start a move or open a dialog.
    const TWaitingRequest request = FPending.front();
    FPending.pop_front();
    switch (request.Kind) {
    case TDeferredRequest::None: break;
    case TDeferredRequest::NewGame: actNewGameExecute(this); break;
    case TDeferredRequest::ChangeGame: ChangeGameTo(request.Game, false); break;
    case TDeferredRequest::ReloadGame: ChangeGameTo(request.Game, true); break;
    case TDeferredRequest::Close: close(); break;
    case TDeferredRequest::Undo: actUndoExecute(this); break;
    case TDeferredRequest::Restart: actRestartExecute(this); break;
    case TDeferredRequest::DoMove: PlayTile(request.Tile); break;
    case TDeferredRequest::ShowScores: actShowScoresExecute(this); break;
    case TDeferredRequest::Config: actConfigExecute(this); break;
    case TDeferredRequest::About: actAboutExecute(this); break;
    }
    RunPendingSoon();
}

void TfrmMain::ReleaseGame()
{
    delete FStoneStat;
    FStoneStat = nullptr;
    if (FBoardWidget)
        FBoardWidget->SetBoard(nullptr);
    delete FSpielfeld;
    FSpielfeld = nullptr;
    // No score window holds on to the game type yet, so it goes with its board.
    delete FCurrentGameType;
    FCurrentGameType = nullptr;
}

void TfrmMain::actNewGameExecute(QObject *)
{
    if (FDealRunning)
        return;
    if (GameBusy()) {
        // Releasing the board now would pull it away under its own animation, or from under
        // the game being recorded.
        Defer({TDeferredRequest::NewGame});
        return;
    }
    if (!GiveUpRunningGame())
        return;
    ReleaseGame();
    CreateGame();
    UpdateControls();
}

void TfrmMain::actUndoExecute(QObject *)
{
    if (!FSpielfeld)
        return;
    const bool shift = FHooks.ShiftHeld ? FHooks.ShiftHeld()
                                        : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // While a dialog is open the game stays as it is; Shift counts as it is held now. (During a
    // move the board itself keeps the request for later.)
    if (ModalOpen()) {
        Defer({shift ? TDeferredRequest::Restart : TDeferredRequest::Undo});
        return;
    }
    TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    if (shift) {
        FCurrentGameType->PlaySound(gsRestart);
        FSpielfeld->Restart();
    } else {
        FCurrentGameType->PlaySound(gsUndo);
        FSpielfeld->Undo();
    }
}

void TfrmMain::actRestartExecute(QObject *)
{
    if (!FSpielfeld)
        return;
    if (ModalOpen()) {
        Defer({TDeferredRequest::Restart});
        return;
    }
    TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    FCurrentGameType->PlaySound(gsRestart);
    FSpielfeld->Restart();
}

void TfrmMain::actSelectGameExecute(QObject *)
{
    if (FDealRunning)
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

void TfrmMain::ChangeGameTo(const QString &requested, bool reload)
{
    QString name = requested;
    if (name.startsWith(QLatin1Char('&')))
        name.remove(0, 1);
    if (!reload && name == FCurrentGame)
        return;
    if (GameBusy()) {
        Defer({reload ? TDeferredRequest::ReloadGame : TDeferredRequest::ChangeGame, name});
        return;
    }
    if (!GiveUpRunningGame())
        return;
    ReleaseGame();
    FCurrentGame = name;
    MarkCurrentGame();
    CreateGame();
    ApplyGameType();
    UpdateControls();
}

void TfrmMain::actShowScoresExecute(QObject *)
{
    // Shown after the recording, so that it shows the result being recorded.
    if (ModalOpen()) {
        Defer({TDeferredRequest::ShowScores});
        return;
    }
    // The score window comes with its own piece of work.
}

int TfrmMain::ShowModalDialog(QDialog *dialog)
{
    int result = QDialog::Rejected;
    RunModal([&] { result = dialog->exec(); });
    return result;
}

void TfrmMain::SetSavePath(const QString &path)
{
    FSavePath = path;
    // Language files are listed from the save folder at the next start.
    FLangSupport->SetSavePath(path);
}

void TfrmMain::actConfigExecute(QObject *)
{
    if (ModalOpen()) {
        Defer({TDeferredRequest::Config});
        return;
    }
    if (!FCfgDialog) {
        TCfgEnvironment env;
        env.SysComp = FSysComp;
        env.LangSupport = FLangSupport;
        env.UseSmallWindow = [this] { return FUseSmallWindow; };
        env.SetUseSmallWindow = [this](bool small) { SetUseSmallWindow(small); };
        env.ShowTooltips = [this] { return FShowTooltips; };
        env.SetShowTooltips = [this](bool show) { SetShowTooltips(show); };
        env.SavePath = [this] { return FSavePath; };
        env.SetSavePath = [this](const QString &path) { SetSavePath(path); };
        env.TranslateForms = [this] { TranslateForms(); };
        env.BrowseFolder = FHooks.BrowseFolder;
        FCfgDialog = new TfrmCfg(std::move(env), this);
    }
    FCfgDialog->InitDialog(FCurrentGameType);
    ShowModalDialog(FCfgDialog);
    // Whatever the answer: mode, tooltips and save folder may have changed, and the bottom
    // panel with them.
    ApplyTooltips();
    UpdateGameList();
    SetWindowType();
    delete FStoneStat;
    FStoneStat = nullptr;
    if (FSpielfeld)
        CreateStoneStat();
}

void TfrmMain::actAboutExecute(QObject *)
{
    if (ModalOpen()) {
        Defer({TDeferredRequest::About});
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

void TfrmMain::PlayTile(int n)
{
    if (ModalOpen()) {
        Defer({TDeferredRequest::DoMove, QString(), n});
        return;
    }
    // A finished game takes no more clicks; a second end of the same game would be recorded twice.
    if (!FSpielfeld || !FSpielfeld->Enabled())
        return;
    TStein *tile = FSpielfeld->ChildAt(n);
    if (!tile)
        return;
    FSpielfeld->Click(tile);
}

QString TfrmMain::HelpFilePath() const
{
    // The name comes from a language file: only a plain file name beside the program or in the
    // save folder is opened, never a path that leads elsewhere.
    const QString name = FHelpFileName;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String("."))
        return QString();
    for (const QString &folder : {QCoreApplication::applicationDirPath(), FSavePath}) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return QString();
}

void TfrmMain::actHelpExecute(QObject *)
{
    const QString path = HelpFilePath();
    if (path.isEmpty())
        return;
    if (FHooks.OpenDocument)
        FHooks.OpenDocument(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmMain::actLangSearchExecute(QObject *sender)
{
    const QString best = FLangSupport->FigureOutBestLangFile();
    if (!best.isEmpty())
        FSysComp->SaveRegStr(QString(), QStringLiteral("Programmsprache"), best);
    // At the first start the language is only chosen; it is set right after.
    if (sender != actLangSearch)
        return;
    if (!best.isEmpty())
        FLangSupport->setLanguage(best);
    TranslateForms();
}

void TfrmMain::TranslateForms()
{
    // The game type must not keep the handle of a language file that was just released.
    if (FCurrentGameType)
        FCurrentGameType->SetLangHandle(FLangSupport->LangResHandle());
    TranslateMainWindow();
    if (FCfgDialog)
        FLangSupport->ProcStrings(FCfgDialog->objectName());
    // The score window joins here with its own piece of work.
    if (FUserDialog)
        FLangSupport->ProcStrings(FUserDialog->objectName());
    if (FAboutDialog)
        FLangSupport->ProcStrings(FAboutDialog->objectName());
}

void TfrmMain::acHideExecute(QObject *)
{
    // The taskbar shows the window's title and icon; a document's take their place.
    setWindowTitle(Text(80));
    setWindowIcon(ProgramIcon(QStringLiteral("WordIcon")));
    QGuiApplication::setWindowIcon(windowIcon());
    showMinimized();
    FCamouflaged = true;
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

QString TfrmMain::DesktopFolder() const
{
    // A desktop shared by all users first, where there is one; then the user's own.
    QString folder = FSysComp->getSpecialFolder(sfCommonDesktop);
    if (folder.isEmpty())
        folder = FSysComp->getSpecialFolder(sfDesktop);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/Desktop");
    return folder;
}

void TfrmMain::CreateDesktopLink()
{
    FSysComp->CreateLnk(QCoreApplication::applicationFilePath(), QString(), Text(50), Text(51), DesktopFolder(), InstallUserIcon());
}

void TfrmMain::CreateLinkToMyself(QObject *)
{
    try {
        CreateDesktopLink();
    } catch (const EPlkError &e) {
        ShowErrorMessage(e.Message());
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (GameBusy()) {
        // The question and the score entry wait until the move has ended and no dialog is open.
        Defer({TDeferredRequest::Close});
        event->ignore();
        return;
    }
    if (!GiveUpRunningGame()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TfrmMain::SpielfeldMoveStart(TObject *)
{
    TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    FCurrentGameType->PlaySound(gsMoveStarted);
}

void TfrmMain::SpielfeldMoveDone(TObject *)
{
    TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    UpdateControls();
}

void TfrmMain::SpielfeldNoMovePossible(TObject *)
{
    TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    FCurrentGameType->PlaySound(gsNoMove);
    ShowPopupText(Text(72));
}

void TfrmMain::SpielfeldGameIsOver(TObject *)
{
    GameEnded(gsGameOver, 70, QStringLiteral("GameOver"));
}

void TfrmMain::SpielfeldWon(TObject *)
{
    GameEnded(gsGameWon, 71, QStringLiteral("GameWon"));
}

void TfrmMain::GameEnded(int sound, int message, const QString &status)
{
    TBoardCallGuard guard(FBoardCalls, [this] { RunPendingSoon(); });
    UpdateControls();
    FCurrentGameType->PlaySound(sound);
    ShowPopupText(Text(message));
    RecordScore(true);
    FGameStatus = status;
}

void TfrmMain::SpielfeldGameStarted(TObject *)
{
    // Scores follows with its window.
    actNewGame->setEnabled(true);
    actSelectGame->setEnabled(true);
    actAbout->setEnabled(true);
    actConfig->setEnabled(true);
    FDealRunning = false;
}

void TfrmMain::SpielfeldAnimationStarted(TObject *)
{
    FDealRunning = true;
    actNewGame->setEnabled(false);
    actSelectGame->setEnabled(false);
}

} // namespace plk
