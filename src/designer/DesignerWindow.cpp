/*
 * Builds the game type editor's main window and keeps its form, picture lists, checks panel and
 * preview in step with one document. The controls do not alter the model themselves: they call
 * FDocument.Edit, whose Changed signal comes back to DocumentChanged, which refills the widgets.
 * FRefreshing is set during the refill so that the widgets' own signals do not become new edits.
 * User actions that replace the document ask MaybeSave first and then go through Reset. The form
 * has to exist before the menus are built and before the first Reset. RunDesignerWindow reads the
 * arguments, shows the window and runs the event loop.
 */
#include "designer/DesignerWindow.h"

#include "designer/GameLink.h"
#include "designer/NewFrom.h"
#include "designer/PreviewBoard.h"
#include "designer/RecentFiles.h"
#include "gametype/GameType.h"
#include "media/Sound.h"
#include "platform/FileRead.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace plk {

namespace {

const QString kProgramTitle = QStringLiteral("Plinkora Divu Dudivove");

// The board steps a picture-frame removal every 50 ms; the animation player keeps that pace.
constexpr int kAnimationStepMs = 50;
// Edits come in bursts (typing, a spin box held down): the preview deals once they pause.
constexpr int kPreviewDelayMs = 250;
constexpr int kSpinLimit = 999999;

// Translated where they are shown (TDesignerWindow::tr).
const char *const kSoundNames[7] = {
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "New game"),  QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Game won"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Game over"), QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Move"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "No move"),   QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Undo"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Restart")};
// The order is the bit order of ActionTiles.ActionTypes: entry k names the tile switched on by bit
// k. Moving an entry would put the wrong name beside a check box and under a tile picture.
const char *const kActionNames[7] = {
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Bomb"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Row to the left"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Row to the right"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Column upwards"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Column down"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Bonus"),
    QT_TRANSLATE_NOOP("plk::TDesignerWindow", "Split")};

// A free function has no tr() of the window's class, so the context is named outright; it must
// match the class name for the translations to be found.
QString FileFilter()
{
    return QCoreApplication::translate("plk::TDesignerWindow", "Game types (*.plk);;All files (*)");
}

QString PictureFilter()
{
    return QCoreApplication::translate("plk::TDesignerWindow", "Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)");
}

// The object name lets the widget be found with findChild. The box has no parent yet; the layout
// it is added to gives it one, and with that an owner.
QSpinBox *Spin(const char *name, int min, int max)
{
    auto *s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    return s;
}

void SetText(QLineEdit *edit, const QString &text)
{
    // Only when it differs: the cursor stays where the user types.
    if (edit->text() != text)
        edit->setText(text);
}

// File > New: the default game under a name of its own, ready to be changed.
TGameTypeFile NewDocument()
{
    // The default game's content is copied, but its name and its default flag are not kept, so the
    // new document does not pass for the built-in game.
    TGameTypeFile doc = DefaultGameDocument();
    doc.GameName = QCoreApplication::translate("plk::TDesignerWindow", "New game");
    doc.IsDefaultGame = false;
    return doc;
}

} // namespace

// ---- Building the window -------------------------------------------------------------------

TDesignerWindow::TDesignerWindow(const QString &recentFile, QWidget *parent)
    : QMainWindow(parent), FRecent(new TRecentFiles(recentFile))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    // A game type dropped on the window opens; pictures dropped on it join the tiles.
    setAcceptDrops(true);
    // Messages and questions of the editing and file methods go through these function members,
    // not straight to a dialog, so another function can be put in their place, for example to run
    // the window without someone to answer.
    ShowError = [this](const QString &message) { QMessageBox::critical(this, kProgramTitle, message); };
    ConfirmScaling = [this](const QString &fileName, const TTileCut &cut) {
        return ConfirmScaledPicture(this, fileName, cut);
    };
    // Returns the pressed button as an int, which MaybeSave compares with the QMessageBox values.
    // A replacement has to return one of those values as well.
    AskSaveChanges = [this] {
        return int(QMessageBox::question(this, kProgramTitle,
                                         tr("%1 has changes that are not saved. Save them?")
                                             .arg(FDocument.Doc().GameName),
                                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                         QMessageBox::Save));
    };

    FPreviewTimer = new QTimer(this);
    // Single shot, so one pause gives one new deal; SchedulePreview starts it again at each
    // change.
    FPreviewTimer->setSingleShot(true);
    FPreviewTimer->setInterval(kPreviewDelayMs);
    // The preview is given the bytes the writer produces, not the model, so it shows what a reader
    // of the saved file would get. The document is read when the timer fires, so the latest state
    // counts.
    connect(FPreviewTimer, &QTimer::timeout, this, [this] { FPreview->ShowGameType(WriteGameTypeFile(FDocument.Doc())); });
    FAnimationTimer = new QTimer(this);
    FAnimationTimer->setInterval(kAnimationStepMs);
    connect(FAnimationTimer, &QTimer::timeout, this, &TDesignerWindow::AnimationStep);

    // BuildMenus connects an action to FPreview, which BuildForm creates, so the two calls cannot
    // change places.
    BuildForm();
    BuildMenus();
    connect(&FDocument, &TDesignerDocument::Changed, this, &TDesignerWindow::DocumentChanged);
    connect(&FDocument, &TDesignerDocument::FileNameChanged, this, &TDesignerWindow::UpdateTitle);
    connect(FDocument.UndoStack(), &QUndoStack::cleanChanged, this, &TDesignerWindow::UpdateTitle);
    // Comes after the connections on purpose: Reset emits Changed(-1), and that signal is what
    // first fills the form, the lists and the title.
    FDocument.Reset(NewDocument(), QString());
    resize(1100, 760);
}

TDesignerWindow::~TDesignerWindow()
{
    // Created with plain new and without a parent in the constructor, so Qt's object tree does not
    // delete it.
    delete FRecent;
}

// Lays out the form on the left, the preview on the right and the checks below. The widgets are
// made without a parent; the layouts, scroll areas and the splitter they are put into take them
// over, so nothing here is deleted by hand.
void TDesignerWindow::BuildForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(BuildGeneralBox());
    layout->addWidget(BuildBoardBox());
    layout->addWidget(BuildPicturesBox(false));
    layout->addWidget(BuildBackgroundBox());
    layout->addWidget(BuildSoundsBox());
    layout->addWidget(BuildAnimationBox());
    layout->addWidget(BuildActionBox());
    layout->addStretch();
    FFormScroll = new QScrollArea;
    FFormScroll->setWidget(form);
    // The form follows the width of the scroll area; without this it would stay at its own size
    // when the splitter is moved.
    FFormScroll->setWidgetResizable(true);

    auto *previewBox = new QWidget;
    auto *pv = new QVBoxLayout(previewBox);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(tr("<b>Preview</b> — play it with the mouse")));
    head->addStretch();
    auto *redeal = new QPushButton(tr("Deal again"));
    redeal->setObjectName(QStringLiteral("bttRedeal"));
    head->addWidget(redeal);
    pv->addLayout(head);
    FPreviewStatus = new QLabel;
    FPreviewStatus->setObjectName(QStringLiteral("lblPreviewStatus"));
    FPreviewStatus->setWordWrap(true);
    pv->addWidget(FPreviewStatus);
    FPreview = new TPreviewBoard;
    FPreview->setObjectName(QStringLiteral("Preview"));
    auto *previewScroll = new QScrollArea;
    previewScroll->setWidget(FPreview);
    previewScroll->setAlignment(Qt::AlignCenter);
    pv->addWidget(previewScroll, 1);
    connect(redeal, &QPushButton::clicked, FPreview, &TPreviewBoard::Redeal);
    connect(FPreview, &TPreviewBoard::StatusChanged, FPreviewStatus, &QLabel::setText);
    // The second half of a delayed close: closeEvent refuses while the board is busy and sets
    // FCloseWhenIdle, and this signal then closes the window. The zero timer lets the board's own
    // call return first, so the window does not go away underneath it.
    connect(FPreview, &TPreviewBoard::Idle, this, [this] {
        if (FCloseWhenIdle)
            QTimer::singleShot(0, this, &QWidget::close);
    });

    auto *split = new QSplitter;
    split->addWidget(FFormScroll);
    split->addWidget(previewBox);
    // Extra width is shared 3 to 2 between form and preview: of 100 more pixels the form takes
    // about 60.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    setCentralWidget(split);

    auto *checksDock = new QDockWidget(tr("Checks"), this);
    checksDock->setObjectName(QStringLiteral("dockChecks"));
    auto *checks = new QWidget;
    auto *cv = new QVBoxLayout(checks);
    FChecksSummary = new QLabel;
    FChecksSummary->setObjectName(QStringLiteral("lblChecks"));
    cv->addWidget(FChecksSummary);
    FChecks = new QListWidget;
    FChecks->setObjectName(QStringLiteral("listChecks"));
    cv->addWidget(FChecks);
    checksDock->setWidget(checks);
    addDockWidget(Qt::BottomDockWidgetArea, checksDock);
    resizeDocks({checksDock}, {150}, Qt::Vertical);
    // Each entry carries its record's tag, put there by RefreshChecks, and FocusField turns the
    // tag back into a widget.
    connect(FChecks, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { FocusField(item->data(Qt::UserRole).toInt()); });
}

QWidget *TDesignerWindow::BuildGeneralBox()
{
    auto *box = new QGroupBox(tr("Game type"));
    auto *form = new QFormLayout(box);
    FName = new QLineEdit;
    FName->setObjectName(QStringLiteral("editName"));
    FDescription = new QLineEdit;
    FDescription->setObjectName(QStringLiteral("editDescription"));
    FWebScore = new QLineEdit;
    FWebScore->setObjectName(QStringLiteral("editWebScore"));
    FWebScore->setPlaceholderText(tr("https://scores.example.org/plinkora/ (empty: no web score list)"));
    FDefaultFlag = new QCheckBox(tr("Marked as a default game (the game does not act on it)"));
    FDefaultFlag->setObjectName(QStringLiteral("chkDefault"));
    form->addRow(tr("Name:"), FName);
    form->addRow(tr("Description:"), FDescription);
    form->addRow(tr("Web score address:"), FWebScore);
    form->addRow(FDefaultFlag);
    // Connects a text field to one member of the model. textEdited is sent only for the user's
    // typing, not for setText, so these fields need no FRefreshing test. The tag doubles as merge
    // key: typing "abc" without another edit in between makes one undo step, not three.
    auto text = [this](QLineEdit *edit, qint32 tag, const QString &undoText, QString TGameTypeFile::*field) {
        connect(edit, &QLineEdit::textEdited, this, [this, tag, undoText, field](const QString &v) {
            FDocument.Edit(undoText, tag, [&](TGameTypeFile &d) { d.*field = v; }, tag);
        });
    };
    text(FName, ptName, tr("Change name"), &TGameTypeFile::GameName);
    text(FDescription, ptDescription, tr("Change description"), &TGameTypeFile::Beschreibung);
    text(FWebScore, ptWebScore, tr("Change web score address"), &TGameTypeFile::WebScoreURL);
    // toggled is also sent when Refresh sets the box, hence the test. No merge key is given, so
    // each click is an undo step of its own.
    connect(FDefaultFlag, &QCheckBox::toggled, this, [this](bool on) {
        if (!FRefreshing)
            FDocument.Edit(tr("Change default flag"), ptDefaultFlag, [on](TGameTypeFile &d) { d.IsDefaultGame = on; });
    });
    return box;
}

// Connects a spin box to the document; set writes the value into the copy that Edit passes in.
// With the tag as merge key, turning a box from 12 over 13 to 14 is one step, and undo goes
// straight back to 12. An edit of another record in between ends the step.
void TDesignerWindow::EditSpin(QSpinBox *spin, qint32 tag, const QString &undoText, std::function<void(TGameTypeFile &, int)> set)
{
    connect(spin, &QSpinBox::valueChanged, this, [this, tag, undoText, set](int v) {
        // Undo and redo reach the box through Refresh, which fires valueChanged. Without this test
        // an undo would push a new command onto the stack while the stack is still carrying out
        // the old one.
        if (!FRefreshing)
            FDocument.Edit(undoText, tag, [&](TGameTypeFile &d) { set(d, v); }, tag);
    });
}

QWidget *TDesignerWindow::BuildBoardBox()
{
    auto *box = new QGroupBox(tr("Board"));
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Wide ranges: a file's value shows as it is, and the checks say what the game makes of it.
    FColors = Spin("spinColors", -kSpinLimit, kSpinLimit);
    FRows = Spin("spinRows", -kSpinLimit, kSpinLimit);
    FColumns = Spin("spinColumns", -kSpinLimit, kSpinLimit);
    FTileHeight = Spin("spinTileHeight", -kSpinLimit, kSpinLimit);
    FTileWidth = Spin("spinTileWidth", -kSpinLimit, kSpinLimit);
    FFrames = Spin("spinFrames", -kSpinLimit, kSpinLimit);
    form->addRow(tr("Colours:"), FColors);
    form->addRow(tr("Rows:"), FRows);
    form->addRow(tr("Columns:"), FColumns);
    form->addRow(tr("Tile height (pixels):"), FTileHeight);
    form->addRow(tr("Tile width (pixels):"), FTileWidth);
    form->addRow(tr("Frames per animation:"), FFrames);
    EditSpin(FColors, ptColors, tr("Change colours"), [](TGameTypeFile &d, int v) { d.NrOfColors = v; });
    EditSpin(FRows, ptRows, tr("Change rows"), [](TGameTypeFile &d, int v) { d.Rows = v; });
    EditSpin(FColumns, ptColumns, tr("Change columns"), [](TGameTypeFile &d, int v) { d.Columns = v; });
    EditSpin(FTileHeight, ptTileHeight, tr("Change tile height"), [](TGameTypeFile &d, int v) { d.Steinhoehe = v; });
    EditSpin(FTileWidth, ptTileWidth, tr("Change tile width"), [](TGameTypeFile &d, int v) { d.Steinbreite = v; });
    EditSpin(FFrames, ptFrames, tr("Change frames per animation"), [](TGameTypeFile &d, int v) { d.FramesPerAnimation = v; });
    return box;
}

// Builds the tile list or the animation list with the same buttons. The flag is captured by each
// button's handler and decides which pictures it reads and writes; the object names differ by
// prefix, such as bttTilesImport and bttAnimationsImport.
QWidget *TDesignerWindow::BuildPicturesBox(bool animations)
{
    auto *box = new QGroupBox(animations ? tr("Animation pictures") : tr("Tile pictures"));
    auto *v = new QVBoxLayout(box);
    if (!animations) {
        auto *hint = new QLabel(tr("One picture per colour, then one per enabled action tile. Magenta "
                                               "(255, 0, 255) is see-through. A strip of several pictures side by "
                                               "side becomes several tiles."));
        hint->setWordWrap(true);
        v->addWidget(hint);
    }
    auto *list = new QListWidget;
    list->setObjectName(animations ? QStringLiteral("listAnimations") : QStringLiteral("listTiles"));
    // Icon mode allows dragging items about by default. Static movement turns that off, since a
    // dragged icon would change the view but not the order in the document.
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(56, 56));
    list->setGridSize(QSize(96, 90));
    list->setMovement(QListView::Static);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMinimumHeight(110);
    (animations ? FAnimations : FTiles) = list;
    v->addWidget(list);
    auto *row = new QHBoxLayout;
    const QString prefix = animations ? QStringLiteral("bttAnimations") : QStringLiteral("bttTiles");
    // The slot is a template parameter because each handler is a lambda of a type of its own.
    auto button = [&](const QString &name, const QString &text, auto slot) {
        auto *b = new QPushButton(text);
        b->setObjectName(prefix + name);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(QStringLiteral("Import"), tr("Import…"), [this, animations, list] {
        const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Import pictures"), QString(), PictureFilter());
        // New pictures go in behind the selected one: with row 2 selected they start at index 3.
        // Without a selection -1 asks ImportPictures to append them.
        if (!paths.isEmpty())
            ImportPictures(paths, animations, list->currentRow() < 0 ? -1 : list->currentRow() + 1);
    });
    button(QStringLiteral("Replace"), tr("Replace…"), [this, animations, list] {
        // The row is read before the dialog opens and stays the target. A strip of several tiles
        // puts all of them in the place of the one picture.
        const int at = list->currentRow();
        if (at < 0)
            return;
        const QString path = QFileDialog::getOpenFileName(this, tr("Replace the picture"), QString(), PictureFilter());
        if (path.isEmpty())
            return;
        ImportPictures({path}, animations, at, true);
    });
    button(QStringLiteral("Remove"), tr("Remove"), [this, animations, list] {
        const int at = list->currentRow();
        QList<QImage> now = CurrentPictures(animations);
        // The tile list can be longer than the pictures, as it ends with entries for missing ones;
        // those rows have nothing to remove.
        if (at < 0 || at >= now.size())
            return;
        now.removeAt(at);
        ReplacePictures(animations, now, tr("Remove picture"));
    });
    // Makes both move buttons, -1 for left and 1 for right. With row 2 selected, left swaps
    // pictures 2 and 1 and then selects row 1.
    for (int dir : {-1, 1}) {
        button(dir < 0 ? QStringLiteral("Left") : QStringLiteral("Right"), dir < 0 ? tr("◀ Move") : tr("Move ▶"), [this, animations, list, dir] {
            const int at = list->currentRow();
            QList<QImage> now = CurrentPictures(animations);
            // Stops at both ends of the pictures, not of the list: the entries for missing tiles
            // after them cannot be swapped.
            if (at < 0 || at + dir < 0 || at + dir >= now.size())
                return;
            now.swapItemsAt(at, at + dir);
            ReplacePictures(animations, now, tr("Move picture"));
            // The edit has already rebuilt the list by now, since Changed is handled before
            // ReplacePictures returns. The selection then moves with the picture, so repeated
            // clicks carry it along.
            list->setCurrentRow(at + dir);
        });
    }
    button(QStringLiteral("Fit"), tr("Fit to the tile size"), [this, animations] {
        const TGameTypeFile &d = FDocument.Doc();
        // There is no size to scale to while either side is zero or negative, which the spin boxes
        // allow.
        if (d.Steinbreite <= 0 || d.Steinhoehe <= 0)
            return;
        QList<QImage> now = CurrentPictures(animations);
        // Pictures of the right size are left as they are, and when all of them fit no edit is
        // made, so the undo history gets no empty step.
        bool changed = false;
        for (QImage &img : now)
            if (img.width() != d.Steinbreite || img.height() != d.Steinhoehe) {
                img = ScaleKeyed(img, d.Steinbreite, d.Steinhoehe);
                changed = true;
            }
        if (changed)
            ReplacePictures(animations, now, tr("Fit pictures to the tile size"));
    });
    row->addStretch();
    v->addLayout(row);
    return box;
}

QWidget *TDesignerWindow::BuildBackgroundBox()
{
    auto *box = new QGroupBox(tr("Background"));
    auto *form = new QFormLayout(box);
    FBackgroundView = new QLabel;
    FBackgroundView->setObjectName(QStringLiteral("lblBackground"));
    FBackgroundView->setMinimumSize(120, 60);
    auto *buttons = new QHBoxLayout;
    auto *import = new QPushButton(tr("Import…"));
    import->setObjectName(QStringLiteral("bttBackgroundImport"));
    FBackgroundRemove = new QPushButton(tr("Remove"));
    buttons->addWidget(import);
    buttons->addWidget(FBackgroundRemove);
    FBackgroundFit = new QPushButton(tr("Fit to the board"));
    FBackgroundFit->setObjectName(QStringLiteral("bttBackgroundFit"));
    FBackgroundFit->setToolTip(tr("The game draws the background unscaled from the top left corner: "
                                              "stretch it to the board's size."));
    buttons->addWidget(FBackgroundFit);
    buttons->addStretch();
    FBackgroundKind = new QComboBox;
    FBackgroundKind->setObjectName(QStringLiteral("comboBackgroundKind"));
    // The position has a meaning: index 0 is JPEG and 1 is bitmap, both in the handler below and
    // in Refresh. New kinds cannot be put in between without changing both.
    FBackgroundKind->addItem(tr("JPEG (small files)"));
    FBackgroundKind->addItem(tr("Bitmap (exact pixels)"));
    auto *colourRow = new QHBoxLayout;
    FBgColorNone = new QCheckBox(tr("None"));
    FBgColorNone->setObjectName(QStringLiteral("chkBgColorNone"));
    FBgColor = new QPushButton;
    FBgColor->setObjectName(QStringLiteral("bttBgColor"));
    colourRow->addWidget(FBgColor);
    colourRow->addWidget(FBgColorNone);
    colourRow->addStretch();
    FDrawType = new QComboBox;
    FDrawType->setObjectName(QStringLiteral("comboDrawType"));
    // Here too the index is the value: 0 stands for dtShowBack and 1 for dtHideBack, in the
    // handler and in Refresh.
    FDrawType->addItem(tr("Tiles over the background picture"));
    FDrawType->addItem(tr("Tiles on the background colour; the picture shows where tiles have gone"));
    form->addRow(FBackgroundView);
    form->addRow(buttons);
    form->addRow(tr("Stored as:"), FBackgroundKind);
    form->addRow(tr("Background colour:"), colourRow);
    form->addRow(tr("Drawing:"), FDrawType);
    connect(import, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Import a background"), QString(), PictureFilter());
        if (!path.isEmpty())
            ImportBackground(path);
    });
    connect(FBackgroundFit, &QPushButton::clicked, this, [this] {
        const TGameTypeFile &d = FDocument.Doc();
        // The board's size in pixels: 8 columns of width 25 and 12 rows of height 25 give 200 by
        // 300.
        const QSize board(d.Columns * d.Steinbreite, d.Rows * d.Steinhoehe);
        if (d.Background.Image.isNull() || board.isEmpty() || d.Background.Image.size() == board)
            return;
        // The picture is stretched to the board in both directions, so its proportions change when
        // they differ from the board's.
        const QImage fitted = d.Background.Image.scaled(board, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        // The stored bytes belong to the old picture and are cleared with it; otherwise image and
        // bytes would contradict each other.
        FDocument.Edit(tr("Fit background"), ptBackground, [&](TGameTypeFile &doc) {
            doc.Background.Image = fitted;
            doc.Background.Encoded.clear();
        });
    });
    connect(FBackgroundRemove, &QPushButton::clicked, this, [this] {
        // An empty picture has neither image nor bytes, which makes the document drop the
        // background record as part of the same edit, so undo brings back both.
        FDocument.Edit(tr("Remove background"), ptBackground, [](TGameTypeFile &d) { d.Background = TFilePicture(); });
    });
    connect(FBackgroundKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FRefreshing)
            return;
        FDocument.Edit(tr("Change background kind"), ptUseJpeg, [index](TGameTypeFile &d) {
            d.UseJPEGback = index == 0;
            // Stored anew in the other kind when saved.
            d.Background.Encoded.clear();
        });
    });
    connect(FBgColorNone, &QCheckBox::toggled, this, [this](bool none) {
        if (FRefreshing)
            return;
        // Unchecking the box sets a medium grey, as the colour before None is not remembered; undo
        // does bring that one back.
        FDocument.Edit(tr("Change background colour"), ptBgColor,
                       [none](TGameTypeFile &d) { d.BgColor = none ? clNone : 0x00808080; });
    });
    connect(FBgColor, &QPushButton::clicked, this, [this] {
        const TColor now = FDocument.Doc().BgColor;
        // With no colour set the dialog starts at grey. A cancelled dialog returns an invalid
        // colour, and the document then stays as it is.
        const QColor picked = QColorDialog::getColor(now == clNone ? QColor(Qt::gray) : ToQColor(now), this);
        if (!picked.isValid())
            return;
        // A TColor holds red in the lowest byte, then green, then blue, the reverse of the usual
        // RRGGBB notation: red 192, green 128 and blue 64 become 0x004080C0.
        const TColor c = TColor(picked.red()) | TColor(picked.green()) << 8 | TColor(picked.blue()) << 16;
        FDocument.Edit(tr("Change background colour"), ptBgColor, [c](TGameTypeFile &d) { d.BgColor = c; });
    });
    connect(FDrawType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FRefreshing)
            FDocument.Edit(tr("Change drawing"), ptDrawType,
                           [index](TGameTypeFile &d) { d.DrawType = index == 0 ? dtShowBack : dtHideBack; });
    });
    return box;
}

QWidget *TDesignerWindow::BuildSoundsBox()
{
    auto *box = new QGroupBox(tr("Sounds (WAV)"));
    auto *grid = new QGridLayout(box);
    // One row per sound slot. Slot i is both the index into Sounds and the distance of its
    // record's tag from ptSoundFirst, so the two must be counted alike.
    for (int i = 0; i < GameSoundCount; ++i) {
        grid->addWidget(new QLabel(tr(kSoundNames[i])), i, 0);
        FSoundState[i] = new QLabel;
        FSoundState[i]->setObjectName(QStringLiteral("lblSound%1").arg(i));
        FSoundImport[i] = new QPushButton(tr("Import…"));
        FSoundImport[i]->setObjectName(QStringLiteral("bttSoundImport%1").arg(i));
        FSoundPlay[i] = new QPushButton(tr("Play"));
        FSoundRemove[i] = new QPushButton(tr("Remove"));
        grid->addWidget(FSoundState[i], i, 1);
        grid->addWidget(FSoundImport[i], i, 2);
        grid->addWidget(FSoundPlay[i], i, 3);
        grid->addWidget(FSoundRemove[i], i, 4);
        connect(FSoundImport[i], &QPushButton::clicked, this, [this, i] {
            const QString path = QFileDialog::getOpenFileName(this, tr("Import a sound"), QString(),
                                                              tr("WAV sounds (*.wav);;All files (*)"));
            if (!path.isEmpty())
                ImportSound(i, path);
        });
        // Reads the sound at the click, not when the row is built, so it plays the slot's current
        // content.
        connect(FSoundPlay[i], &QPushButton::clicked, this, [this, i] { PlayWave(FDocument.Doc().Sounds[size_t(i)]); });
        connect(FSoundRemove[i], &QPushButton::clicked, this, [this, i] {
            // Clearing the bytes is enough: the document takes the record of an empty slot out of
            // the file by itself.
            FDocument.Edit(tr("Remove sound"), ptSoundFirst + i, [i](TGameTypeFile &d) { d.Sounds[size_t(i)].clear(); });
        });
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// The flags, the number of pictures and the pictures themselves belong to one record, ptAnimation,
// so each edit in this box is announced under that tag.
QWidget *TDesignerWindow::BuildAnimationBox()
{
    auto *box = new QGroupBox(tr("Removal animation"));
    auto *v = new QVBoxLayout(box);
    auto *form = new QFormLayout;
    FAnimateRemoval = new QCheckBox(tr("Removed tiles play the pictures below instead of shrinking"));
    FAnimateRemoval->setObjectName(QStringLiteral("chkAnimateRemoval"));
    FAnimateUndo = new QCheckBox(tr("Undo plays them backwards"));
    FAnimateUndo->setObjectName(QStringLiteral("chkAnimateUndo"));
    FAnimationPerColor = new QCheckBox(tr("One sequence per colour"));
    FAnimationPerColor->setObjectName(QStringLiteral("chkAnimationPerColor"));
    FAnimationFrames = Spin("spinAnimationFrames", -kSpinLimit, kSpinLimit);
    form->addRow(FAnimateRemoval);
    form->addRow(FAnimateUndo);
    form->addRow(FAnimationPerColor);
    form->addRow(tr("Pictures per sequence:"), FAnimationFrames);
    v->addLayout(form);
    v->addWidget(BuildPicturesBox(true));
    auto *play = new QHBoxLayout;
    auto *playButton = new QPushButton(tr("Play"));
    playButton->setObjectName(QStringLiteral("bttPlayAnimation"));
    FAnimationView = new QLabel;
    FAnimationView->setObjectName(QStringLiteral("lblAnimation"));
    FAnimationView->setMinimumSize(64, 64);
    play->addWidget(playButton);
    play->addWidget(FAnimationView);
    play->addStretch();
    v->addLayout(play);
    connect(playButton, &QPushButton::clicked, this, &TDesignerWindow::PlayAnimation);
    // The member pointer picks the flag to write, so three boxes share one handler. No merge key
    // is given: clicking two boxes one after the other gives two undo steps, though both change
    // the same record.
    auto flag = [this](QCheckBox *box, const QString &undoText, bool TGameTypeFile::*field) {
        connect(box, &QCheckBox::toggled, this, [this, undoText, field](bool on) {
            if (!FRefreshing)
                FDocument.Edit(undoText, ptAnimation, [&](TGameTypeFile &d) { d.*field = on; });
        });
    };
    flag(FAnimateRemoval, tr("Change removal animation"), &TGameTypeFile::AnimateRemoval);
    flag(FAnimateUndo, tr("Change undo animation"), &TGameTypeFile::AnimateUndo);
    flag(FAnimationPerColor, tr("Change animation per colour"), &TGameTypeFile::AnimationPerColor);
    EditSpin(FAnimationFrames, ptAnimation, tr("Change animation pictures"),
             [](TGameTypeFile &d, int v) { d.AnimationFrames = v; });
    return box;
}

QWidget *TDesignerWindow::BuildActionBox()
{
    auto *box = new QGroupBox(tr("Action tiles"));
    auto *v = new QVBoxLayout(box);
    FActionEnabled = new QCheckBox(tr("Action tiles appear"));
    FActionEnabled->setObjectName(QStringLiteral("chkActionTiles"));
    v->addWidget(FActionEnabled);
    auto *grid = new QGridLayout;
    for (int k = 0; k < ActionTypeCount; ++k) {
        FActionTypes[k] = new QCheckBox(tr(kActionNames[k]));
        FActionTypes[k]->setObjectName(QStringLiteral("chkAction%1").arg(k));
        // Four boxes to a row: k = 5 goes to row 1, column 1.
        grid->addWidget(FActionTypes[k], k / 4, k % 4);
        connect(FActionTypes[k], &QCheckBox::toggled, this, [this, k](bool on) {
            if (FRefreshing)
                return;
            // Only bit k changes. With a mask of 5, switching on k = 3 adds 8 and gives 13;
            // switching it off again gives 5. The cast brings the int result back to the mask's
            // eight bits.
            FDocument.Edit(tr("Change action tiles"), ptActionTiles, [k, on](TGameTypeFile &d) {
                d.ActionTiles.ActionTypes = on ? quint8(d.ActionTiles.ActionTypes | (1u << k))
                                               : quint8(d.ActionTiles.ActionTypes & ~(1u << k));
            });
        });
    }
    v->addLayout(grid);
    auto *form = new QFormLayout;
    // The whole range of the 32-bit number is allowed, so no value in a file is clamped when it is
    // shown.
    FActionChance = Spin("spinActionChance", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    FActionChance->setToolTip(tr("About one tile in this many becomes an action tile (0 and 1: none)."));
    form->addRow(tr("One tile in:"), FActionChance);
    v->addLayout(form);
    connect(FActionEnabled, &QCheckBox::toggled, this, [this](bool on) {
        if (!FRefreshing)
            FDocument.Edit(tr("Change action tiles"), ptActionTiles,
                           [on](TGameTypeFile &d) { d.ActionTiles.ActionTilesEnabled = on; });
    });
    EditSpin(FActionChance, ptActionTiles, tr("Change action tile chance"),
             [](TGameTypeFile &d, int v) { d.ActionTiles.ActionTileChance = v; });
    return box;
}

// Needs FPreview from BuildForm and FRecent from the constructor, as it connects to the one and
// fills the recent menu from the other.
void TDesignerWindow::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *a = file->addAction(tr("&New"), this, &TDesignerWindow::New);
    a->setShortcut(QKeySequence::New);
    file->addAction(tr("New &from…"), this, &TDesignerWindow::NewFromChosen);
    a = file->addAction(tr("&Open…"), this, &TDesignerWindow::Open);
    a->setShortcut(QKeySequence::Open);
    FRecentMenu = file->addMenu(tr("Open &recent"));
    RebuildRecentMenu();
    file->addSeparator();
    a = file->addAction(tr("&Save"), this, &TDesignerWindow::Save);
    a->setShortcut(QKeySequence::Save);
    a = file->addAction(tr("Save &as…"), this, &TDesignerWindow::SaveAs);
    a->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    a = file->addAction(tr("&Try it in the game"), this, &TDesignerWindow::TryInGame);
    a->setObjectName(QStringLiteral("actTryInGame"));
    a->setShortcut(QKeySequence(Qt::Key_F5));
    file->addSeparator();
    a = file->addAction(tr("&Quit"), this, &QWidget::close);
    a->setShortcut(QKeySequence::Quit);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // The undo stack makes these actions itself, so it also enables and disables them and adds the
    // name of the step to their text.
    QAction *undo = FDocument.UndoStack()->createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = FDocument.UndoStack()->createRedoAction(this, tr("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu *preview = menuBar()->addMenu(tr("&Preview"));
    a = preview->addAction(tr("&Deal again"), FPreview, &TPreviewBoard::Redeal);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}

// ---- The form follows the document ---------------------------------------------------------

void TDesignerWindow::DocumentChanged(qint32 tag)
{
    // Refresh is cheap enough to run on each change, while the picture lists are rebuilt only for
    // records that alter their pictures, labels or size marks. The action tiles count for the tile
    // list because its labels name them.
    Refresh();
    if (tag < 0 || tag == ptTiles || tag == ptColors || tag == ptActionTiles || tag == ptTileHeight || tag == ptTileWidth)
        RefreshPictures(false);
    if (tag < 0 || tag == ptAnimation || tag == ptColors || tag == ptTileHeight || tag == ptTileWidth)
        RefreshPictures(true);
    RefreshChecks();
    SchedulePreview();
    // Ordinary edits reach the title through cleanChanged. A reset from one unmodified document to
    // another need not send that signal, so the title is set here.
    if (tag < 0)
        UpdateTitle();
}

// Copies the document into the form. The picture lists and the checks have refresh methods of
// their own.
void TDesignerWindow::Refresh()
{
    const TGameTypeFile &d = FDocument.Doc();
    // Setting a spin box, check box or combo box sends the same signal as the user's hand. The
    // flag makes the handlers ignore it, and it has to stay set until the last widget is filled.
    FRefreshing = true;
    SetText(FName, d.GameName);
    SetText(FDescription, d.Beschreibung);
    SetText(FWebScore, d.WebScoreURL);
    FDefaultFlag->setChecked(d.IsDefaultGame);
    FColors->setValue(d.NrOfColors);
    FRows->setValue(d.Rows);
    FColumns->setValue(d.Columns);
    FTileHeight->setValue(d.Steinhoehe);
    FTileWidth->setValue(d.Steinbreite);
    FFrames->setValue(d.FramesPerAnimation);

    FBackgroundKind->setCurrentIndex(d.UseJPEGback ? 0 : 1);
    const QImage &bg = d.Background.Image;
    // Bytes without an image are a background that could not be decoded. It is named as such and
    // not called missing, because the document still holds it.
    if (bg.isNull()) {
        FBackgroundView->setPixmap(QPixmap());
        FBackgroundView->setText(d.Background.Encoded.isEmpty() ? tr("No background picture")
                                                                : tr("A background the designer cannot show"));
    } else {
        FBackgroundView->setPixmap(QPixmap::fromImage(PreviewPicture(bg, QSize(320, 200), 1)));
        FBackgroundView->setToolTip(tr("%1 × %2 pixels").arg(bg.width()).arg(bg.height()));
    }
    // Either the image or the stored bytes will do, so a background that cannot be shown can still
    // be removed.
    FBackgroundRemove->setEnabled(!bg.isNull() || !d.Background.Encoded.isEmpty());
    const QSize board(d.Columns * d.Steinbreite, d.Rows * d.Steinhoehe);
    // The same conditions as in the button's handler: there is an image, the board has a size, and
    // the two differ.
    FBackgroundFit->setEnabled(!bg.isNull() && !board.isEmpty() && bg.size() != board);
    FBgColorNone->setChecked(d.BgColor == clNone);
    FBgColor->setEnabled(d.BgColor != clNone);
    FBgColor->setText(d.BgColor == clNone ? tr("No colour") : ToQColor(d.BgColor).name());
    FBgColor->setStyleSheet(d.BgColor == clNone ? QString()
                                                : QStringLiteral("background-color: %1").arg(ToQColor(d.BgColor).name()));
    FDrawType->setCurrentIndex(d.DrawType == dtShowBack ? 0 : 1);

    for (int i = 0; i < GameSoundCount; ++i) {
        const QByteArray &s = d.Sounds[size_t(i)];
        FSoundState[i]->setText(s.isEmpty() ? tr("none") : tr("%1 bytes").arg(s.size()));
        FSoundPlay[i]->setEnabled(!s.isEmpty());
        FSoundRemove[i]->setEnabled(!s.isEmpty());
    }

    FAnimateRemoval->setChecked(d.AnimateRemoval);
    FAnimateUndo->setChecked(d.AnimateUndo);
    FAnimationPerColor->setChecked(d.AnimationPerColor);
    FAnimationFrames->setValue(d.AnimationFrames);

    FActionEnabled->setChecked(d.ActionTiles.ActionTilesEnabled);
    for (int k = 0; k < ActionTypeCount; ++k)
        FActionTypes[k]->setChecked(d.ActionTiles.ActionTypes & (1u << k));
    FActionChance->setValue(d.ActionTiles.ActionTileChance);
    FRefreshing = false;
}

// Returns the pictures as a list of images that the caller may change freely; the document follows
// only when the list is given to ReplacePictures.
QList<QImage> TDesignerWindow::CurrentPictures(bool animations) const
{
    return animations ? FDocument.Doc().AnimationImages() : FDocument.Doc().TileImages();
}

// Rebuilds one of the lists from the document. Tiles are labelled by position: first the colours,
// then the enabled action tiles, then unused ones.
void TDesignerWindow::RefreshPictures(bool animations)
{
    const TGameTypeFile &d = FDocument.Doc();
    QListWidget *list = animations ? FAnimations : FTiles;
    const int current = list->currentRow();
    const QList<QImage> pictures = CurrentPictures(animations);
    // The names the game gives the places in the list.
    QStringList actions;
    // Only enabled actions count, in bit order. With 5 colours and a mask of 5 (bits 0 and 2),
    // picture 5 is the bomb, picture 6 the row to the right, and picture 7 is not used.
    for (int k = 0; k < ActionTypeCount; ++k)
        if (d.ActionTiles.ActionTilesEnabled && (d.ActionTiles.ActionTypes & (1u << k)))
            actions << tr(kActionNames[k]);
    list->clear();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        QString label;
        if (animations) {
            // At least 1, as the count divides below and may be zero or negative in the document.
            // With 4 pictures per sequence, index 5 is colour 2, picture 2.
            const int n = qMax(1, d.AnimationFrames);
            label = d.AnimationPerColor ? tr("Colour %1, %2").arg(i / n + 1).arg(i % n + 1)
                                        : tr("Picture %1").arg(i + 1);
        } else if (i < d.NrOfColors) {
            label = tr("Colour %1").arg(i + 1);
        } else if (i - d.NrOfColors < actions.size()) {
            label = actions[i - d.NrOfColors];
        } else {
            label = tr("Not used");
        }
        const QImage &img = pictures[i];
        // A picture that does not have the tile size gets its own size and an exclamation mark
        // under its name.
        if (img.width() != d.Steinbreite || img.height() != d.Steinhoehe)
            label += QStringLiteral("\n%1 × %2!").arg(img.width()).arg(img.height());
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(PreviewPicture(img, QSize(56, 56), 2))), label);
        list->addItem(item);
    }
    if (!animations)
        for (qsizetype i = pictures.size(); i < d.NrOfColors + actions.size(); ++i) {
            auto *item = new QListWidgetItem(i < d.NrOfColors ? tr("Colour %1\nmissing").arg(i + 1)
                                                              : tr("%1\nmissing").arg(actions[i - d.NrOfColors]));
            // Enabled but not selectable, so a click does not choose an entry that has no picture
            // behind it.
            item->setFlags(Qt::ItemIsEnabled);
            list->addItem(item);
        }
    // The selection survives the rebuild by row number. If the list has become shorter the last
    // row is taken; with nothing selected before, or an empty list, -1 selects nothing.
    list->setCurrentRow(qMin(current, list->count() - 1));
}

void TDesignerWindow::RefreshChecks()
{
    FProblems = CheckGameType(FDocument.Doc());
    FChecks->clear();
    int errors = 0;
    for (const TGameTypeProblem &p : std::as_const(FProblems)) {
        const bool error = p.Level == TGameTypeProblem::Error;
        // A bool adds 0 or 1, so this counts the errors; the warnings are the rest of the list.
        errors += error;
        auto *item = new QListWidgetItem(
            style()->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning),
            (error ? tr("Error: %1") : tr("Warning: %1")).arg(p.Message));
        // The tag of the record concerned, read back when the entry is activated.
        item->setData(Qt::UserRole, p.Field);
        FChecks->addItem(item);
    }
    if (FProblems.isEmpty())
        FChecksSummary->setText(tr("No problems: the game takes this game type as it is."));
    else
        FChecksSummary->setText(tr("Errors: %1, warnings: %2. Errors make the game show its default game "
                                               "instead, so they must be fixed before saving. Double-click one to go "
                                               "to its field.")
                                    .arg(errors)
                                    .arg(FProblems.size() - errors));
}

void TDesignerWindow::UpdateTitle()
{
    // Only the file's name is shown, without its folder; the full path stays in the document.
    const QString name = FDocument.FileName().isEmpty() ? tr("Untitled") : QFileInfo(FDocument.FileName()).fileName();
    // Qt replaces [*] with its mark for unsaved changes, or with nothing, according to
    // setWindowModified below.
    setWindowTitle(QStringLiteral("%1[*] – %2").arg(name, kProgramTitle));
    setWindowModified(FDocument.IsModified());
}

void TDesignerWindow::SchedulePreview()
{
    // Starting a running timer begins its interval anew. Changes at 0, 100 and 200 ms therefore
    // lead to a single deal at about 450 ms.
    FPreviewTimer->start();
}

// Gives the widget in which a record is edited, or null for a tag without one. A new record needs
// a case here before its problems can lead to a field.
QWidget *TDesignerWindow::FieldWidget(qint32 tag) const
{
    switch (tag) {
    case ptName: return FName;
    case ptDescription: return FDescription;
    case ptColors: return FColors;
    case ptRows: return FRows;
    case ptColumns: return FColumns;
    case ptTileHeight: return FTileHeight;
    case ptTileWidth: return FTileWidth;
    case ptFrames: return FFrames;
    case ptTiles: return FTiles;
    case ptUseJpeg: return FBackgroundKind;
    // This button is not kept in a member, so it is looked up by object name among the children of
    // the box that holds the combo box. Renaming it breaks the jump.
    case ptBackground: return FBackgroundKind->parentWidget()->findChild<QPushButton *>(QStringLiteral("bttBackgroundImport"));
    case ptBgColor: return FBgColorNone;
    case ptDrawType: return FDrawType;
    case ptAnimation: return FAnimateRemoval;
    case ptActionTiles: return FActionEnabled;
    case ptWebScore: return FWebScore;
    case ptDefaultFlag: return FDefaultFlag;
    default:
        // The sound tags follow one another, so the distance from the first is the row of the
        // button.
        if (tag >= ptSoundFirst && tag <= ptSoundLast)
            return FSoundImport[tag - ptSoundFirst];
        return nullptr;
    }
}

void TDesignerWindow::FocusField(qint32 tag)
{
    QWidget *w = FieldWidget(tag);
    if (!w)
        return;
    // A field scrolled out of sight would take the focus without being seen.
    FFormScroll->ensureWidgetVisible(w);
    w->setFocus(Qt::OtherFocusReason);
}

// ---- Edits ---------------------------------------------------------------------------------

void TDesignerWindow::ReplacePictures(bool animations, const QList<QImage> &images, const QString &text)
{
    // The single way the picture lists are written. Without a merge key each import, removal or
    // move is a separate undo step, and the Changed signal has rebuilt the list when this returns.
    FDocument.Edit(text, animations ? ptAnimation : ptTiles, [&](TGameTypeFile &d) {
        (animations ? d.Animations : d.Tiles) = FilePictures(images);
    });
}

// Reads the files, cuts each into tiles and puts these in at the given place, as one undo step.
// All files are read before the document is touched, so a bad file or a refused scaling leaves it
// unchanged, even if earlier files were fine. Returns false in those cases.
bool TDesignerWindow::ImportPictures(const QStringList &paths, bool animations, int at, bool replace)
{
    const TGameTypeFile &d = FDocument.Doc();
    // The pictures are cut to the tile size, so both sides must be positive before anything is
    // read.
    if (d.Steinbreite <= 0 || d.Steinhoehe <= 0) {
        ShowError(tr("Set the tile width and height before importing pictures."));
        return false;
    }
    QList<QImage> added;
    for (const QString &path : paths) {
        QString error;
        const QImage picture = LoadPictureFile(path, d.Steinhoehe, &error);
        if (picture.isNull()) {
            ShowError(error);
            return false;
        }
        const TTileCut cut = CutIntoTiles(picture, d.Steinbreite, d.Steinhoehe);
        // Scaling needs consent, asked per file. A refusal gives up the whole import without an
        // error message, as it was the user's own choice.
        if (cut.Scaled && !ConfirmScaling(path, cut))
            return false;
        added << cut.Tiles;
    }
    QList<QImage> now = CurrentPictures(animations);
    // A place outside the list means the end. That covers -1 as well as rows of missing tiles
    // beyond the pictures.
    if (at < 0 || at > now.size())
        at = int(now.size());
    // Replacing takes out one picture and puts in all tiles of the new one: 5 pictures with a
    // strip of 3 at index 2 become 7. If there is no picture at that place the tiles are only
    // added, and the undo text says so.
    if (replace && at < now.size())
        now.removeAt(at);
    else
        replace = false;
    // Each tile goes one place further on, so a strip keeps its order.
    for (qsizetype i = 0; i < added.size(); ++i)
        now.insert(at + i, added[i]);
    ReplacePictures(animations, now,
                    replace ? tr("Replace picture")
                            : added.size() == 1 ? tr("Import picture") : tr("Import pictures"));
    return true;
}

bool TDesignerWindow::ImportBackground(const QString &path)
{
    QByteArray bytes;
    QString why;
    if (ReadRegularFile(path, MaxPictureFileBytes, bytes, &why) != TFileRead::Ok) {
        ShowError(tr("Could not read %1: %2").arg(QFileInfo(path).fileName(), why));
        return false;
    }
    const TGameTypeFile &d = FDocument.Doc();
    QString error;
    // The board's height in pixels goes along with the picture, in the way ImportPictures passes
    // the tile height when loading tiles.
    const QImage picture = DecodePicture(bytes, QFileInfo(path).fileName(), d.Rows * d.Steinhoehe, &error);
    if (picture.isNull()) {
        ShowError(error);
        return false;
    }
    // A JPEG kept as JPEG keeps its own bytes: no second loss of quality.
    const bool keepBytes = d.UseJPEGback && bytes.startsWith("\xFF\xD8\xFF");
    // Image and bytes are set together. Empty bytes leave only the image, from which the stored
    // form is then made on saving.
    FDocument.Edit(tr("Import background"), ptBackground, [&](TGameTypeFile &doc) {
        doc.Background.Image = picture;
        doc.Background.Encoded = keepBytes ? bytes : QByteArray();
    });
    return true;
}

bool TDesignerWindow::ImportSound(int slot, const QString &path)
{
    // A slot outside the table is turned down without a message; the form's own buttons pass only
    // valid ones.
    if (slot < 0 || slot >= GameSoundCount)
        return false;
    QString error;
    const QByteArray wave = LoadWaveFile(path, &error);
    // An empty result is the sign of failure, with the reason in error. An empty sound could not
    // be stored anyway, since an empty slot means no sound.
    if (wave.isEmpty()) {
        ShowError(error);
        return false;
    }
    FDocument.Edit(tr("Import sound"), ptSoundFirst + slot, [&](TGameTypeFile &d) { d.Sounds[size_t(slot)] = wave; });
    return true;
}

// Puts together the pictures of one removal and starts the timer. The list is a copy made at the
// start, so edits during playback do not change what is shown, and a second click starts over.
void TDesignerWindow::PlayAnimation()
{
    const TGameTypeFile &d = FDocument.Doc();
    const QList<QImage> frames = d.AnimationImages();
    const QList<QImage> tiles = d.TileImages();
    const int n = qMax(0, d.AnimationFrames);
    // The colour of the selected tile, else the first: its picture, then its sequence, as the
    // board plays a removal.
    int colour = qMax(0, FTiles->currentRow());
    // The selected tile may be an action tile or an unused one, which has no colour sequence; the
    // first colour stands in for it.
    if (colour >= d.NrOfColors)
        colour = 0;
    FAnimationFramesShown.clear();
    // A colour without a picture borrows the first tile's; with no tiles at all the sequence
    // starts at once.
    if (!tiles.isEmpty())
        FAnimationFramesShown << tiles.value(colour, tiles.first());
    // Sequences lie one after another: with 4 pictures each, colour 2 (the third) begins at index
    // 8. A shared sequence begins at 0 for all colours.
    const qsizetype first = d.AnimationPerColor ? qsizetype(colour) * n : 0;
    // Stops at the end of the pictures, so an incomplete sequence is cut short: with only 10
    // pictures that colour shows 8 and 9.
    for (qsizetype i = first; i < first + n && i < frames.size(); ++i)
        FAnimationFramesShown << frames[i];
    FAnimationStep = 0;
    // The first picture appears at once and not 50 ms later. A tile and 4 pictures are shown at 0
    // to 200 ms, and the view is emptied at 250 ms.
    AnimationStep();
    FAnimationTimer->start();
}

void TDesignerWindow::AnimationStep()
{
    // One step past the last picture ends the run, so the last one stays for a full interval too.
    if (FAnimationStep >= FAnimationFramesShown.size()) {
        FAnimationTimer->stop();
        FAnimationView->setPixmap(QPixmap());
        return;
    }
    const QImage &frame = FAnimationFramesShown[FAnimationStep++];
    FAnimationView->setPixmap(QPixmap::fromImage(PreviewPicture(frame, QSize(96, 96), 3)));
}

// ---- Files ---------------------------------------------------------------------------------

bool TDesignerWindow::OpenFile(const QString &path)
{
    // Does not ask about unsaved changes; callers with a document worth keeping call MaybeSave
    // first. The file is read into a document of its own, so a failure leaves the open one and its
    // history as they were.
    TGameTypeFile doc;
    QString error;
    if (!LoadGameTypeFile(path, doc, &error)) {
        ShowError(error);
        return false;
    }
    // The absolute path is kept so that a later save and the list of recent files do not depend on
    // the current folder.
    FDocument.Reset(doc, QFileInfo(path).absoluteFilePath());
    RememberRecent(FDocument.FileName());
    statusBar()->showMessage(tr("Opened %1").arg(QFileInfo(path).fileName()), 5000);
    return true;
}

// Writes the document if the checks find no error; warnings do not stop it. File name, clean mark
// and recent list change only after the file is written, so a failed save leaves the document
// modified and under its old name.
bool TDesignerWindow::SaveTo(const QString &path)
{
    const QList<TGameTypeProblem> problems = CheckGameType(FDocument.Doc());
    for (const TGameTypeProblem &p : problems) {
        if (p.Level != TGameTypeProblem::Error)
            continue;
        ShowError(tr("%1 is not saved: the game would show its default game instead. Fix the errors in "
                                 "the checks panel first; the first one: %2")
                      .arg(QFileInfo(path).fileName(), p.Message));
        // The message tells of the first error, and the form goes to its field once the message is
        // closed.
        FocusField(p.Field);
        return false;
    }
    QString error;
    if (!SaveGameTypeFile(path, FDocument.Doc(), &error)) {
        ShowError(error);
        return false;
    }
    // After Save as, the document belongs to the new file from here on, and plain Save writes
    // there.
    FDocument.SetFileName(QFileInfo(path).absoluteFilePath());
    FDocument.MarkSaved();
    RememberRecent(FDocument.FileName());
    statusBar()->showMessage(tr("Saved %1").arg(QFileInfo(path).fileName()), 5000);
    return true;
}

// Returns true when the current document may be given up: it is unchanged, was saved, or the user
// discards it. Callers must stop on false.
bool TDesignerWindow::MaybeSave()
{
    if (!FDocument.IsModified())
        return true;
    switch (AskSaveChanges()) {
    // If the save fails or its file dialog is cancelled, the result is false and the action that
    // asked is given up, so the changes are not lost.
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void TDesignerWindow::New()
{
    if (!MaybeSave())
        return;
    // The empty file name makes the next save ask for one.
    FDocument.Reset(NewDocument(), QString());
}

void TDesignerWindow::NewFrom(const QString &source)
{
    if (!MaybeSave())
        return;
    // The dialog works on its own result, so cancelling it leaves the present document untouched.
    TNewFromDialog dialog(this, source);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FDocument.Reset(dialog.Result(), QString());
    // Made to be kept: closing before it is saved asks, as after any change.
    FDocument.UndoStack()->resetClean();
    UpdateTitle();
}

void TDesignerWindow::NewFromChosen()
{
    NewFrom(QStringLiteral("default"));
}

void TDesignerWindow::Open()
{
    if (!MaybeSave())
        return;
    const QString dir = FDocument.FileName().isEmpty() ? QString() : QFileInfo(FDocument.FileName()).path();
    const QString path = QFileDialog::getOpenFileName(this, tr("Open a game type"), dir, FileFilter());
    if (!path.isEmpty())
        OpenFile(path);
}

void TDesignerWindow::OpenRecent(const QString &path)
{
    if (!MaybeSave())
        return;
    // OpenFile has already shown the reason when it returns false.
    if (!OpenFile(path)) {
        // A file that cannot be opened any more leaves the list.
        FRecent->Remove(path);
        RebuildRecentMenu();
    }
}

bool TDesignerWindow::Save()
{
    // A document that was never saved has no path to write to, so Save turns into Save as. Both
    // return false when nothing was written.
    if (FDocument.FileName().isEmpty())
        return SaveAs();
    return SaveTo(FDocument.FileName());
}

bool TDesignerWindow::SaveAs()
{
    const QString dir = FDocument.FileName().isEmpty() ? QString() : QFileInfo(FDocument.FileName()).path();
    // Suggests the game's name as file name, in the folder of the current file or, for a new
    // document, in the home folder.
    const QString suggested = QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath(FDocument.Doc().GameName + QStringLiteral(".plk"));
    QString path = QFileDialog::getSaveFileName(this, tr("Save the game type"), suggested, FileFilter());
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".plk"), Qt::CaseInsensitive))
        path += QStringLiteral(".plk");
    return SaveTo(path);
}

// Sends the document as it stands in the editor, unsaved changes included, to the game. It does
// not save the user's file or clear the modified mark. Each step that fails shows its reason and
// ends the attempt.
void TDesignerWindow::TryInGame()
{
    const QList<TGameTypeProblem> problems = CheckGameType(FDocument.Doc());
    if (HasErrors(problems)) {
        ShowError(tr("The game would show its default game instead of this game type: fix the errors in the "
                                 "checks panel first."));
        return;
    }
    // The game type goes by its file name without the last extension, so a file a.b.plk is tried
    // as a.b. A document without a file uses the name from its first field.
    const QString gameName = FDocument.FileName().isEmpty() ? FDocument.Doc().GameName
                                                            : QFileInfo(FDocument.FileName()).completeBaseName();
    const QString nameProblem = GameNameProblem(gameName);
    if (!nameProblem.isEmpty()) {
        ShowError(nameProblem);
        return;
    }
    TGameLocation where;
    QString error;
    if (!FindGame(where, &error)) {
        ShowError(error);
        return;
    }
    const QString target = GameTypeFileIn(where, gameName);
    // Asks only if the target is a different file from the open one. Canonical paths are compared
    // because a link or another spelling of the path can lead to the same file.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() != QFileInfo(FDocument.FileName()).canonicalFilePath()) {
        const auto answer = QMessageBox::question(
            this, kProgramTitle,
            tr("The game already has a game type %1. Replace it with this one?").arg(QFileInfo(target).fileName()));
        if (answer != QMessageBox::Yes)
            return;
    }
    TTryOutcome outcome = TTryOutcome::Failed;
    // The plk:: is needed: inside this method the plain name means the method itself, not the
    // function from GameLink.h.
    if (!plk::TryInGame(WriteGameTypeFile(FDocument.Doc()), gameName, &error, &outcome)) {
        ShowError(error);
        return;
    }
    statusBar()->showMessage(outcome == TTryOutcome::StartedGame ? tr("The game starts with %1.").arg(gameName)
                                                                 : tr("The game plays %1 now.").arg(gameName),
                             5000);
}

// A list that cannot be written is only mentioned in the status bar, since the opening or saving
// that led here has succeeded.
void TDesignerWindow::RememberRecent(const QString &path)
{
    QString error;
    if (!FRecent->Add(path, &error))
        statusBar()->showMessage(tr("The list of recent files could not be written: %1").arg(error), 5000);
    RebuildRecentMenu();
}

// Reads the list afresh and builds the menu from nothing. It must be called after each change of
// the list, or the menu goes on showing the old entries.
void TDesignerWindow::RebuildRecentMenu()
{
    FRecentMenu->clear();
    const QStringList list = FRecent->Load();
    for (const QString &path : list)
        FRecentMenu->addAction(QFileInfo(path).fileName(), this, [this, path] { OpenRecent(path); })->setToolTip(path);
    FRecentMenu->setEnabled(!list.isEmpty());
}

void TDesignerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts whatever carries URLs; which of them are usable is sorted out at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TDesignerWindow::dropEvent(QDropEvent *event)
{
    // Sorts the dropped files by extension. If there are several game types the last one counts,
    // and pictures dropped along with a game type are left out, as the handler below opens the
    // game type instead.
    QStringList pictures;
    QString gameType;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (path.endsWith(QLatin1String(".plk"), Qt::CaseInsensitive))
            gameType = path;
        else
            pictures << path;
    }
    event->acceptProposedAction();
    // Not from inside the drop: a message or a question must not hold the dragging program.
    QTimer::singleShot(0, this, [this, gameType, pictures] {
        if (!gameType.isEmpty()) {
            if (MaybeSave())
                OpenFile(gameType);
        } else if (!pictures.isEmpty()) {
            ImportPictures(pictures, false);
        }
    });
}

// Can run twice for one close. The first pass asks about unsaved changes and, if the board is
// busy, puts the closing off; the second comes from the preview's Idle signal.
void TDesignerWindow::closeEvent(QCloseEvent *event)
{
    // Once closing has been agreed to and put off, the question is not asked a second time.
    if (!FCloseWhenIdle && !MaybeSave()) {
        event->ignore();
        return;
    }
    if (FPreview->Busy()) {
        // The board is inside its animation: the window goes when it has returned.
        FCloseWhenIdle = true;
        // An ignored event keeps the window open, and with it the board that is still at work.
        event->ignore();
        return;
    }
    FAnimationTimer->stop();
    event->accept();
}

// ---- The program ---------------------------------------------------------------------------

int RunDesignerWindow(QApplication &app, const QStringList &args)
{
    QApplication::setApplicationDisplayName(kProgramTitle);
    QString openPath;
    QString newFrom;
    bool haveNewFrom = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A --new-from at the very end has no value; it then matches none of the branches and is
        // passed over.
        if (a == QLatin1String("--new-from") && i + 1 < args.size()) {
            newFrom = args[++i];
            haveNewFrom = true;
        } else if (a.startsWith(QLatin1String("--new-from="))) {
            // The prefix is 11 characters long, so --new-from=default leaves default.
            newFrom = a.mid(11);
            haveNewFrom = true;
        } else if (!a.startsWith(QLatin1String("--")) && openPath.isEmpty()) {
            // The first argument without leading dashes is the file to open; later ones are
            // ignored.
            openPath = a;
        }
    }
    TDesignerWindow window;
    window.show();
    // The zero timer lets the event loop start first, so a message about a bad file appears over a
    // window that is already shown and working.
    if (!openPath.isEmpty())
        QTimer::singleShot(0, &window, [&window, openPath] { window.OpenFile(openPath); });
    if (haveNewFrom)
        QTimer::singleShot(0, &window, [&window, newFrom] { window.NewFrom(newFrom); });
    const int status = app.exec();
    // Comes after the event loop, when no click can start another sound.
    ShutdownSound();
    return status;
}

} // namespace plk
