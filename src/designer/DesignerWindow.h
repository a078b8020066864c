#pragma once
// The designer's editor window: every record of a game type file in one form, a live preview
// dealt by the game's engine, and a panel of what the game would object to. Every edit goes
// through the document's undo stack.

#include "designer/DesignerDocument.h"
#include "designer/PictureImport.h"
#include "gametype/GameTypeCheck.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace plk {

class TPreviewBoard;
class TRecentFiles;

// Opens the editor (with the files or options the arguments name) and runs the event loop:
// "FILE.plk" opens a file, "--new-from NAME" (a .plk path or "default") starts with New from….
int RunDesignerWindow(QApplication &app, const QStringList &args);

class TDesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // recentFile: where the recent list lives (empty: the user's configuration folder).
    explicit TDesignerWindow(const QString &recentFile = QString(), QWidget *parent = nullptr);
    ~TDesignerWindow() override;

    TDesignerDocument *Document() { return &FDocument; }
    TPreviewBoard *Preview() const { return FPreview; }
    const QList<TGameTypeProblem> &Problems() const { return FProblems; }

    // The file actions without their dialogs (the menus ask, then call these). Each shows its
    // failure through ShowError and returns false; the open document stays as it was.
    bool OpenFile(const QString &path);
    bool SaveTo(const QString &path);
    // Imports picture files into the tile list (or the animation list) at position at (-1: the
    // end; with replace, the pictures take the place of the one at that position). Pictures of
    // the wrong size are shown scaled through ConfirmScaling first.
    bool ImportPictures(const QStringList &paths, bool animations, int at = -1, bool replace = false);
    bool ImportBackground(const QString &path);
    bool ImportSound(int slot, const QString &path);
    // The New from… dialog for a source ("default" or a .plk path).
    void NewFrom(const QString &source);
    // Moves the focus to the field that holds the record with this tag.
    void FocusField(qint32 tag);
    // What FocusField last focused (for tests and the checks panel).
    QWidget *FieldWidget(qint32 tag) const;

    // How the window asks and tells; tests replace them so that nothing modal opens.
    std::function<void(const QString &message)> ShowError;
    std::function<bool(const QString &fileName, const TTileCut &cut)> ConfirmScaling;
    // Save, Discard or Cancel before unsaved changes are lost: QMessageBox::StandardButton.
    std::function<int()> AskSaveChanges;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildForm();
    void BuildMenus();
    QWidget *BuildGeneralBox();
    QWidget *BuildBoardBox();
    QWidget *BuildPicturesBox(bool animations);
    QWidget *BuildBackgroundBox();
    QWidget *BuildSoundsBox();
    QWidget *BuildAnimationBox();
    QWidget *BuildActionBox();

    // Widgets from the document after any change (tag -1: everything).
    void DocumentChanged(qint32 tag);
    void Refresh();
    void RefreshPictures(bool animations);
    void RefreshChecks();
    void UpdateTitle();
    void SchedulePreview();

    // Edits: one undo step each.
    void EditSpin(QSpinBox *spin, qint32 tag, const QString &undoText, std::function<void(TGameTypeFile &, int)> set);
    void ReplacePictures(bool animations, const QList<QImage> &images, const QString &text);
    QList<QImage> CurrentPictures(bool animations) const;

    // File actions with their dialogs.
    void New();
    void NewFromChosen();
    void Open();
    bool Save();
    bool SaveAs();
    void TryInGame();
    bool MaybeSave();
    void OpenRecent(const QString &path);
    void RememberRecent(const QString &path);
    void RebuildRecentMenu();

    void PlayAnimation();
    void AnimationStep();

    TDesignerDocument FDocument;
    QList<TGameTypeProblem> FProblems;
    TRecentFiles *FRecent;
    QMenu *FRecentMenu = nullptr;
    bool FCloseWhenIdle = false;
    bool FRefreshing = false;

    // Fields.
    QLineEdit *FName = nullptr;
    QLineEdit *FDescription = nullptr;
    QLineEdit *FWebScore = nullptr;
    QCheckBox *FDefaultFlag = nullptr;
    QSpinBox *FColors = nullptr;
    QSpinBox *FRows = nullptr;
    QSpinBox *FColumns = nullptr;
    QSpinBox *FTileHeight = nullptr;
    QSpinBox *FTileWidth = nullptr;
    QSpinBox *FFrames = nullptr;
    QListWidget *FTiles = nullptr;
    QListWidget *FAnimations = nullptr;
    QComboBox *FBackgroundKind = nullptr;
    QLabel *FBackgroundView = nullptr;
    QPushButton *FBackgroundRemove = nullptr;
    QPushButton *FBackgroundFit = nullptr;
    QCheckBox *FBgColorNone = nullptr;
    QPushButton *FBgColor = nullptr;
    QComboBox *FDrawType = nullptr;
    QLabel *FSoundState[7] = {};
    QPushButton *FSoundImport[7] = {};
    QPushButton *FSoundPlay[7] = {};
    QPushButton *FSoundRemove[7] = {};
    QCheckBox *FAnimateRemoval = nullptr;
    QCheckBox *FAnimateUndo = nullptr;
    QCheckBox *FAnimationPerColor = nullptr;
    QSpinBox *FAnimationFrames = nullptr;
    QLabel *FAnimationView = nullptr;
    QTimer *FAnimationTimer = nullptr;
    QList<QImage> FAnimationFramesShown;
    int FAnimationStep = 0;
    QCheckBox *FActionEnabled = nullptr;
    QCheckBox *FActionTypes[7] = {};
    QSpinBox *FActionChance = nullptr;

    // Preview and checks.
    TPreviewBoard *FPreview = nullptr;
    QLabel *FPreviewStatus = nullptr;
    QTimer *FPreviewTimer = nullptr;
    QListWidget *FChecks = nullptr;
    QLabel *FChecksSummary = nullptr;
    QScrollArea *FFormScroll = nullptr;
};

} // namespace plk
