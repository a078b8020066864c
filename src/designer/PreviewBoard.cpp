/*
 * Deals a playable board from a game type's file bytes and paints it in the editor, holding back
 * changes while the board is inside a call. ShowGameType and Redeal only note a request;
 * ApplyPending carries it out at once when FCalls is 0 and otherwise leaves it for Leave. NewGame
 * and MouseDown run between ++FCalls and Leave, because either may still be on the stack when the
 * editor asks for something new.
 */
#include "designer/PreviewBoard.h"

#include "gametype/BoardSetup.h"
#include "gametype/GameType.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace plk {

namespace {

// Beyond these the preview would spend longer dealing than anyone watches it; the checks panel
// has its say on such boards.
constexpr qint64 MaxPreviewTiles = 20000;
constexpr int MaxPreviewSide = 8192;

} // namespace

TPreviewBoard::TPreviewBoard(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPreviewBoard::~TPreviewBoard()
{
    // The board is a member and outlives this body, so it is detached here, before the widget it
    // reports to is gone.
    if (FBoard)
        FBoard->SetView(nullptr);
}

void TPreviewBoard::ShowGameType(const QByteArray &fileImage)
{
    FPending = fileImage;
    FHasPending = true;
    ApplyPending();
}

void TPreviewBoard::Redeal()
{
    FRedealPending = true;
    ApplyPending();
}

void TPreviewBoard::ApplyPending()
{
    if (FCalls > 0)
        return; // Leave() comes back here when the board's call has returned
    // A new game type also settles a waiting redeal, since it is dealt anyway. Several requests
    // made during one call shrink to the last bytes and a single deal.
    if (FHasPending) {
        FHasPending = false;
        FRedealPending = false;
        if (FBoard)
            FBoard->SetView(nullptr);
        FBoard.reset();
        // The game type is only ever read here, never saved: its score file is never looked at.
        FGameType = std::make_unique<TGameType>(nullptr, QStringLiteral("[New]"), QDir::tempPath() + QLatin1Char('/'));
        FGameType->ReadGameFileBytes(FPending);
        FPending.clear();
        Deal();
    } else if (FRedealPending) {
        FRedealPending = false;
        Deal();
    }
}

void TPreviewBoard::Deal()
{
    if (FBoard)
        FBoard->SetView(nullptr);
    FBoard.reset();
    TGameType *gt = FGameType.get();
    if (!gt)
        return;
    // Widened before multiplying, so large values from the file cannot overflow int.
    const qint64 tiles = qint64(gt->Rows()) * gt->Columns();
    const qint64 width = qint64(gt->Columns()) * gt->Steinbreite();
    const qint64 height = qint64(gt->Rows()) * gt->Steinhoehe();
    QString status;
    if (gt->GameName() == QLatin1String("default"))
        status = tr("The game cannot read this game type and would show its default game instead.");
    if (tiles <= 0 || gt->NrOfColors() <= 0 || gt->Steinbreite() <= 0 || gt->Steinhoehe() <= 0) {
        SetStatus(tr("Nothing to deal: rows, columns, colours and the tile size must all be above 0."));
        setFixedSize(200, 100);
        updateGeometry();
        update();
        return;
    }
    // Each limit refuses on its own: 300 columns by 10 rows are only 3000 tiles, but at 30 pixels
    // a tile they are 9000 wide, above 8192.
    if (tiles > MaxPreviewTiles || width > MaxPreviewSide || height > MaxPreviewSide) {
        SetStatus(tr("The board is too large for the preview."));
        setFixedSize(200, 100);
        updateGeometry();
        update();
        return;
    }
    if (status.isEmpty() && gt->BallsList().Count() < gt->NrOfColors())
        status = tr("The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.")
                     .arg(gt->BallsList().Count())
                     .arg(gt->NrOfColors());
    SetStatus(status);

    FBoard = std::make_unique<TSpielfeld>();
    TSpielfeld *b = FBoard.get();
    ApplyGameTypeToBoard(*b, *gt);
    b->SetAnimationInterval(FInterval);
    b->OnWon = [this](TObject *) { SetStatus(tr("Board cleared. Deal again to play on.")); };
    b->OnGameIsOver = [this](TObject *) { SetStatus(tr("No group left. Deal again to play on.")); };
    // The view and the widget's size are set before NewGame, which may animate in its own event
    // loop: the widget is already painted while that call runs.
    b->SetView(this);
    setFixedSize(b->Width(), b->Height());
    updateGeometry();
    ++FCalls;
    b->NewGame();
    Leave();
}

void TPreviewBoard::Leave()
{
    // Calls can nest: a click during the deal's animation raises FCalls from 1 to 2 and its own
    // Leave returns at 1, so only the outer Leave, reaching 0, acts.
    if (--FCalls > 0)
        return;
    if (FHasPending || FRedealPending) {
        // Not from inside the call that just ended: its caller may still hold the old board.
        QTimer::singleShot(0, this, [this] { ApplyPending(); });
        return;
    }
    emit Idle();
}

void TPreviewBoard::SetStatus(const QString &status)
{
    if (status == FStatus)
        return;
    FStatus = status;
    emit StatusChanged(status);
}

void TPreviewBoard::BoardInvalidated(const QRect &rect)
{
    update(rect);
}

QSize TPreviewBoard::sizeHint() const
{
    return FBoard ? QSize(FBoard->Width(), FBoard->Height()) : QSize(200, 300);
}

void TPreviewBoard::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().dark());
    if (FBoard)
        FBoard->Paint(p, event->rect());
}

void TPreviewBoard::mousePressEvent(QMouseEvent *event)
{
    if (!FBoard)
        return;
    ++FCalls;
    FBoard->MouseDown(event->button(), event->position().toPoint());
    Leave();
}

} // namespace plk
