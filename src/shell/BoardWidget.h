#pragma once
// Shows a board on screen and hands mouse presses to it. From the keyboard, a cursor frame moves
// over the board and clicks the tile under it; on request the group a click would remove is
// outlined, with the number of its tiles, around the tile under the pointer or the cursor.
//
// The board's coordinates are its own design pixels. A zoomed widget shows the board zoom times
// larger: it paints through a scaling transform and maps mouse positions back to the board.

#include "engine/Spielfeld.h"

#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace plk {

// What a finished game leaves on the board: a title, its figures and the keys that go on.
struct TBoardSummary {
    QString Title;
    QStringList Lines;
    QStringList Hints;
    bool Won = false;
    bool operator==(const TBoardSummary &) const = default;
};

class TBoardWidget : public QWidget, public TBoardView {
    Q_OBJECT
public:
    explicit TBoardWidget(QWidget *parent = nullptr);
    ~TBoardWidget() override;

    // The widget does not own the board; it follows the board's size.
    void SetBoard(TSpielfeld *board);
    TSpielfeld *Board() const { return FBoard; }

    // Board pixels to widget pixels; 1 shows the board pixel for pixel.
    qreal Zoom() const { return FZoom; }
    void SetZoom(qreal zoom);
    // The widget's part that shows a part of the board, and the board point under a widget
    // position (the mouse's).
    QRect WidgetRect(const QRect &boardRect) const;
    QPoint BoardPoint(const QPointF &widgetPos) const;

    void BoardInvalidated(const QRect &rect) override;
    void BoardStateChanged() override;
    QSize sizeHint() const override;

    // The keyboard cursor: shown by the first arrow key, hidden when the mouse moves; its cell
    // as column and row.
    bool CursorShown() const { return FCursorShown; }
    QPoint CursorCell() const { return FCursor; }

    // The keyboard's frame in widget coordinates while it is shown.
    std::optional<QRect> CursorFrame() const;

    // Whether the group a click would take is outlined (on unless switched off).
    bool ShowGroup() const { return FShowGroup; }
    void SetShowGroup(bool on);
    // The places of the outlined group's tiles in board coordinates and their number; none
    // when nothing is outlined.
    const std::vector<QRect> &GroupTiles() const { return FGroupTiles; }
    int GroupCount() const { return FGroupCount; }
    // Whether the outline carries the number of its tiles: only where the tiles show large
    // enough for it (see kCountTileSize), since on small tiles it covers the neighbours.
    bool GroupCountShown() const { return FGroupCount > 0 && !FBadge.isEmpty(); }
    // Tiles smaller than this on screen (in pixels, either way) get an outline without number.
    static constexpr int kCountTileSize = 36;

    // The summary of a finished game, centred over the board until the next thing that acts on
    // it: a click on the board, a key of its own, a move or undo, another board.
    void SetSummary(const TBoardSummary &summary);
    void ClearSummary();
    bool SummaryShown() const { return FSummaryShown; }
    const TBoardSummary &Summary() const { return FSummary; }
    // Its box in board coordinates; empty while none is shown.
    QRect SummaryRect() const { return FSummaryShown ? FSummaryBox : QRect(); }

    // The move a hint found, outlined until the board moves or another hint replaces it: the
    // places of the tiles it takes, in board coordinates; empty for none.
    void SetHint(const std::vector<QRect> &tiles);
    const std::vector<QRect> &HintTiles() const { return FHintTiles; }

signals:
    // A deal, move or undo of the board began or ended.
    void BoardBusyChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Drawn over the board, in board coordinates: the group's outline and count, the cursor.
    void PaintOverlay(QPainter &p);
    // Asks for a part of the board, in board coordinates, to be painted again.
    void RepaintBoardArea(const QRect &rect);

    // The cursor's and the outline's part of SetBoard.
    void BoardReplaced();
    // The cursor keys; false for any other key.
    bool CursorKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void ShowCursorAt(QPoint cell);
    void HideCursor();
    QRect CellRect(QPoint cell) const;
    // The tile in a cell, as a click in its middle would find it.
    TStein *TileIn(QPoint cell) const;
    // The row of the column's tile nearest to the given row, or -1 for an empty column.
    int NearestRowIn(int column, int row) const;
    // The cell of the tile nearest to the cell (the cell itself when it holds one).
    QPoint NearestTileCell(QPoint cell) const;

    // Works the outline out again when its tile changed, or always when the board did.
    void UpdateGroup(bool boardChanged);
    TStein *GroupTarget() const;
    // The outline for these tiles, their number on the anchor tile.
    void SetGroup(const std::vector<QRect> &tiles, const QRect &anchor);
    QRect GroupArea() const;
    static QPainterPath OutlineOf(const std::vector<QRect> &tiles, QRect &bounds);

    QPointer<TSpielfeld> FBoard;

    bool FCursorShown = false;
    // Row -1 until a board is set: the cursor then starts on the bottom row, where tiles rest.
    QPoint FCursor{0, -1};
    // The pointer in widget coordinates while it is over the widget, and where it was when the
    // cursor came up: only a real movement hides the cursor.
    std::optional<QPointF> FPointer;
    QPointF FPointerAtCursor;
    // The board point under the resting pointer, while it is over the widget.
    std::optional<QPoint> FHover;

    bool FShowGroup = true;
    // Only compared, never used: the tile the outline was worked out for.
    const TStein *FGroupTile = nullptr;
    std::vector<QRect> FGroupTiles;
    int FGroupCount = 0;
    QRect FGroupAnchor;
    QRect FGroupBounds;
    QPainterPath FGroupPath;
    QRect FBadge;

    // The summary's fonts shrink from these pixel sizes (in board pixels) until the box fits the
    // board; the box and the factor are worked out when it is set.
    void LayOutSummary();
    void PaintSummary(QPainter &p) const;
    QFont SummaryFont(int pixelSize, bool bold) const;
    TBoardSummary FSummary;
    bool FSummaryShown = false;
    QRect FSummaryBox;
    qreal FSummaryScale = 1;

    std::vector<QRect> FHintTiles;
    QPainterPath FHintPath;
    QRect FHintBounds;

    // The widget's size for the board at the zoom.
    QSize BoardSize() const;
    // The board's part shown by a part of the widget.
    QRect BoardRect(const QRect &widgetRect) const;
    // How the painter draws the board: scaled by the zoom, and smoothly wherever a board pixel
    // does not fall on exactly one device pixel.
    void SetUpPainter(QPainter &p) const;

    qreal FZoom = 1;
};

} // namespace plk
