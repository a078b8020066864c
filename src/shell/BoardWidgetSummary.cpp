// The summary a finished game leaves on the board: a box centred over the tiles with the title,
// the figures and the keys that go on. It is drawn in board coordinates, so it grows with the
// zoom like the tiles under it, and its fonts shrink until it fits a small board.

#include "shell/BoardWidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace plk {

namespace {

// Pixel sizes of the title, the figures and the hints on a board large enough for them.
constexpr int kTitleSize = 17;
constexpr int kLineSize = 13;
constexpr int kHintSize = 11;
// The box's inner margin and its distance to the board's edge, and the gap between the parts.
constexpr int kPadding = 10;
constexpr int kMargin = 4;
constexpr int kGap = 6;
// Below this the text is unreadable anyway: a tiny board shows it cut instead.
constexpr qreal kSmallestScale = 0.5;

const QColor kBoxColour(0, 0, 0, 200);
const QColor kTextColour(255, 255, 255);
const QColor kWonColour(255, 214, 0);
const QColor kHintColour(205, 205, 205);

struct TPart {
    const QStringList *Texts;
    int Size;
    bool Bold;
};

} // namespace

QFont TBoardWidget::SummaryFont(int pixelSize, bool bold) const
{
    QFont f = font();
    f.setPixelSize(qMax(1, qRound(pixelSize * FSummaryScale)));
    f.setBold(bold);
    return f;
}

void TBoardWidget::SetSummary(const TBoardSummary &summary)
{
    if (FSummaryShown && summary == FSummary)
        return;
    ClearSummary();
    FSummary = summary;
    FSummaryShown = true;
    LayOutSummary();
    RepaintBoardArea(FSummaryBox);
}

void TBoardWidget::ClearSummary()
{
    if (!FSummaryShown)
        return;
    FSummaryShown = false;
    RepaintBoardArea(FSummaryBox);
    FSummaryBox = QRect();
}

void TBoardWidget::LayOutSummary()
{
    const QStringList title = FSummary.Title.isEmpty() ? QStringList() : QStringList{FSummary.Title};
    const TPart parts[] = {{&title, kTitleSize, true}, {&FSummary.Lines, kLineSize, false},
                           {&FSummary.Hints, kHintSize, false}};
    const QSize board = FBoard ? QSize(FBoard->Width(), FBoard->Height()) : QSize(200, 300);
    QSize box;
    // Measured at full size first, then once more at the size that fits: text does not scale
    // exactly with its pixel size.
    FSummaryScale = 1;
    for (int round = 0; round < 3; ++round) {
        int width = 0, height = 0, used = 0;
        for (const TPart &part : parts) {
            if (part.Texts->isEmpty())
                continue;
            const QFontMetrics metrics(SummaryFont(part.Size, part.Bold));
            for (const QString &line : *part.Texts)
                width = qMax(width, metrics.horizontalAdvance(line));
            height += metrics.height() * int(part.Texts->size());
            ++used;
        }
        const int padding = qRound(kPadding * FSummaryScale);
        box = QSize(width + 2 * padding, height + 2 * padding + qRound(kGap * FSummaryScale) * qMax(0, used - 1));
        const QSize room = board - QSize(2 * kMargin, 2 * kMargin);
        if ((box.width() <= room.width() && box.height() <= room.height()) || FSummaryScale <= kSmallestScale)
            break;
        const qreal fit = qMin(qreal(room.width()) / box.width(), qreal(room.height()) / box.height());
        FSummaryScale = qMax(kSmallestScale, FSummaryScale * fit * 0.97);
    }
    FSummaryBox = QRect(QPoint((board.width() - box.width()) / 2, (board.height() - box.height()) / 2), box);
}

void TBoardWidget::PaintSummary(QPainter &p) const
{
    if (!FSummaryShown)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTextColour, 1.0));
    p.setBrush(kBoxColour);
    const qreal radius = 6 * FSummaryScale;
    p.drawRoundedRect(QRectF(FSummaryBox).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const int padding = qRound(kPadding * FSummaryScale);
    const int gap = qRound(kGap * FSummaryScale);
    int y = FSummaryBox.top() + padding;
    const auto lines = [&](const QStringList &texts, int size, bool bold, const QColor &colour) {
        if (texts.isEmpty())
            return;
        const QFont f = SummaryFont(size, bold);
        const QFontMetrics metrics(f);
        p.setFont(f);
        p.setPen(colour);
        for (const QString &text : texts) {
            p.drawText(QRect(FSummaryBox.left(), y, FSummaryBox.width(), metrics.height()), Qt::AlignCenter, text);
            y += metrics.height();
        }
        y += gap;
    };
    if (!FSummary.Title.isEmpty())
        lines({FSummary.Title}, kTitleSize, true, FSummary.Won ? kWonColour : kTextColour);
    lines(FSummary.Lines, kLineSize, false, kTextColour);
    lines(FSummary.Hints, kHintSize, false, kHintColour);
    p.restore();
}

} // namespace plk
