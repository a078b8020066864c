#pragma once
// The main window's controls and where they stand in both window modes, apart from what they do:
// the panels around the board, the title, the points label and the buttons, and the actions the
// buttons and keys run.
//
// Every place and size is given in design units, the window's pixels at 100 %; a zoomed window
// multiplies them all, its texts' sizes too.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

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

// The program's own icons ("Mainicon", "WordIcon") in the sizes a window carries.
QIcon ProgramIcon(const QString &name);
// The largest side of those sizes.
constexpr int kWindowIconMaxSide = 64;
// A button's icon from a strip of normal, disabled and pressed pictures side by side; the colour
// of a picture's bottom-left pixel is its transparent colour.
QIcon GlyphIcon(const QImage &strip);
// The same for a button zoom times its design size on a screen of the given device pixel ratio:
// pictures of exactly the pixels needed, drawn from strip2x (twice the pixels of strip)
// wherever a design pixel takes more than one device pixel, else from strip, scaled smoothly.
// At a zoom and ratio of 1 it is the icon above.
QIcon GlyphIcon(const QImage &strip, const QImage &strip2x, qreal zoom, qreal ratio);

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
    // Plays again what was taken back; where the window has no room for it, only its keys do.
    QToolButton *bttRedo = nullptr;
    // Beyond the eight: shown after them where the window leaves room for them.
    QToolButton *bttHint = nullptr;
    // Made by SetupActions; the window connects what they do.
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
    // Checked while the group outline is on. It has no button and no text of its own.
    QAction *actShowGroup = nullptr;
    // The game menu's last entry: the game type designer, on a new game type made from this one.
    QAction *actNewGameType = nullptr;
    // Key I and bttHint: outline the move a search finds best for the points.
    QAction *actHint = nullptr;
    // Ctrl+Y and Ctrl+Shift+Z: plays again the move taken back last.
    QAction *actRedo = nullptr;
    // Key P: covers the board and stops the clock until any key or click.
    QAction *actPause = nullptr;
    QMenu *popSelectGame = nullptr;

    // The zoom in percent; LayOut applies it.
    int ZoomPercent = 100;
    qreal ZoomFactor() const { return ZoomPercent / 100.0; }
    // Design units zoomed. A rectangle is zoomed by its edges, so that neighbours stay neighbours.
    int Zoomed(int v) const;
    QPoint Zoomed(const QPoint &p) const { return QPoint(Zoomed(p.x()), Zoomed(p.y())); }
    QSize Zoomed(const QSize &s) const { return QSize(Zoomed(s.width()), Zoomed(s.height())); }
    QRect Zoomed(const QRect &r) const;

    // Makes the panels, the labels, the buttons and the game menu on the form.
    void SetupUi(QWidget *form);
    // Makes the actions with their keys and texts on the form, tied to their buttons; those of
    // the game flow start out of use.
    void SetupActions(QWidget *form);
    // Whether the buttons show their actions' tooltips; ApplyButtonTips makes it take effect.
    bool ShowButtonTips = true;
    void ApplyButtonTips();
    // The form's size in design units for the window mode and a board of bw x bh with the given
    // number of colours.
    static QSize DesignSize(bool small, int bw, int bh, int colours = 0);
    // The height of the small window's strip of points and tiles left below the board: one row
    // as in the big window where the board is wide enough for the points and every colour, else
    // two, the points above the tiles.
    static int SmallStripHeight(int bw, int colours);
    // Places everything for the window mode, the zoom and a board of bw x bh design pixels with
    // the given number of colours; the size the form takes then.
    QSize LayOut(bool small, int bw, int bh, int colours = 0);
    // The buttons' glyphs for the zoom on a screen of the given device pixel ratio; loads the
    // @2x glyphs only where they are needed.
    void SetGlyphs(qreal ratio);

    // The window's title and icon on the taskbar: the program's own, or a disguise.
    static void ShowIdentity(QWidget *form, const QString &title, const QString &iconName);
    static void ShowOwnIdentity(QWidget *form) { ShowIdentity(form, QStringLiteral("Plinkora NG"), QStringLiteral("Mainicon")); }
    // The game menu: "default", then games; chosen is told the item the player picks. Below them,
    // apart, the entry that opens the designer.
    void FillGameMenu(const QStringList &games, const std::function<void(QAction *item)> &chosen);
    // The game menu's items that name games, in menu order.
    QList<QAction *> GameItems() const;
    // The current game's item in bold.
    void MarkGame(const QString &current);
    // New and Select wait for the end of a deal; the first deal's end enables the rest.
    void EnableGameFlow(bool dealRunning);
    // The points in white, red with a bonus; false when the label showed them already.
    bool ShowPoints(int points, bool bonus);
    // Where the remaining-tiles strip for a board of the given number of colours stands in the
    // bottom panel.
    QRect StoneStatPlace(int colours) const;
    // Design units from one colour of that strip to the next: less than its usual 40 where a
    // narrow small window would cut the last colour off.
    int StoneStatPitch(int colours) const;

private:
    // Places the buttons beyond the eight, in the row (small) or the column (big) going on from
    // next at steps of step; a button the panel has no room for is hidden.
    void LayOutExtraButtons(QWidget *panel, bool small, QPoint next, int room);
    // Sizes, places and fonts that follow the zoom whatever the mode.
    void ZoomControls();
    // The small window's strip has the points above the tiles.
    bool FStripTwoRows = false;
    // The zoom and the screen's ratio the glyphs were last made for.
    qreal FGlyphZoom = 1;
    qreal FGlyphRatio = 1;
};

} // namespace plk
