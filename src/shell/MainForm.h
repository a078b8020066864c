#pragma once
// The main window's controls and where they stand in both window modes, apart from what they do:
// the panels around the board, the title, the points label and the buttons, and the actions the
// buttons and keys run.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace plk {

class TPicPanel;

// The colour of the form and of its panels where no picture covers them.
extern const QColor kPanelColor;

// The program's own icons in all the sizes it carries ("Mainicon", "WordIcon").
QIcon ProgramIcon(const QString &name);
// A button's icon from a strip of normal, disabled and pressed pictures side by side; the colour
// of a picture's bottom-left pixel is its transparent colour.
QIcon GlyphIcon(const QImage &strip);

struct TMainFormUi {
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
    // Made by the window, which knows what they do.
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

    // Makes the panels, the labels, the buttons and the game menu on the form.
    void SetupUi(QWidget *form);
    // Places everything for the window mode and a board of bw x bh pixels; the size the form
    // takes then.
    QSize LayOut(bool small, int bw, int bh);
};

} // namespace plk
