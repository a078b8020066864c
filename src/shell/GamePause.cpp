#include "shell/GamePause.h"

#include "engine/Spielfeld.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindowStateChangeEvent>

namespace plk {

namespace {

bool ModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_Super_L
        || key == Qt::Key_Super_R || key == 0 || key == Qt::Key_unknown;
}

} // namespace

TPauseCover::TPauseCover(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PauseCover"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Pause"));
}

void TPauseCover::SetTexts(const QString &title, const QString &line)
{
    FTitle = title;
    FLine = line;
    setAccessibleName(title);
    setAccessibleDescription(line);
    update();
}

void TPauseCover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x18, 0x30, 0x60));
    // The texts fit any board a game type makes, from a few tiles to a whole screen.
    const QRect area = rect().adjusted(width() / 12, 0, -width() / 12, 0);
    QFont title = font();
    title.setBold(true);
    title.setPixelSize(qBound(10, qMin(width() / 7, height() / 6), 48));
    QFont line = font();
    line.setPixelSize(qBound(8, title.pixelSize() * 2 / 5, 20));
    const QFontMetrics tm(title);
    const QRect lineBox = QFontMetrics(line).boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, FLine);
    const int total = tm.height() + tm.height() / 3 + lineBox.height();
    const int top = (height() - total) / 2;
    p.setPen(Qt::white);
    p.setFont(title);
    p.drawText(QRect(area.left(), top, area.width(), tm.height()), Qt::AlignCenter, FTitle);
    p.setFont(line);
    p.setPen(QColor(0xC8, 0xD4, 0xEC));
    p.drawText(QRect(area.left(), top + tm.height() + tm.height() / 3, area.width(), lineBox.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, FLine);
}

TGamePause::TGamePause(QWidget *window, QWidget *boardPanel, std::function<TSpielfeld *()> board,
                       std::function<bool()> pauseWhenHidden)
    : QObject(window), FWindow(window), FPanel(boardPanel), FBoard(std::move(board)),
      FPauseWhenHidden(std::move(pauseWhenHidden))
{
    // Minimising (also by Esc) and the board panel's size.
    FWindow->installEventFilter(this);
    FPanel->installEventFilter(this);
}

TGamePause::~TGamePause()
{
    if (Paused())
        qApp->removeEventFilter(this);
}

bool TGamePause::Pause()
{
    TSpielfeld *board = FBoard ? FBoard() : nullptr;
    if (Paused() || !board || !board->Pause())
        return false;
    FPaused = true;
    FPausedBoard = board;
    FCover = new TPauseCover(FPanel);
    FCover->SetTexts(FTitle, FLine);
    FCover->setGeometry(FPanel->rect());
    FCover->show();
    FCover->raise();
    // Any key or click in the window ends the pause, before it does anything else.
    qApp->installEventFilter(this);
    return true;
}

void TGamePause::Resume()
{
    if (!Paused())
        return;
    FPaused = false;
    qApp->removeEventFilter(this);
    // The click that ends the pause may be on the cover itself: it goes once that click is over.
    if (FCover) {
        FCover->hide();
        FCover->deleteLater();
        FCover = nullptr;
    }
    // The clock goes on only on the board it was stopped on.
    if (FPausedBoard && FBoard && FBoard() == FPausedBoard)
        FPausedBoard->Resume();
    FPausedBoard = nullptr;
}

void TGamePause::SetTexts(const QString &title, const QString &line)
{
    FTitle = title;
    FLine = line;
    if (FCover)
        FCover->SetTexts(title, line);
}

void TGamePause::BoardReleased()
{
    // The board goes with its clock; only the cover is left to take away.
    FPausedBoard = nullptr;
    Resume();
}

bool TGamePause::InWindow(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window() == FWindow;
}

bool TGamePause::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (watched == FWindow && FWindow->isMinimized() && !Paused() && FPauseWhenHidden && FPauseWhenHidden())
            Pause();
        return false;
    case QEvent::Resize:
        if (watched == FPanel && FCover)
            FCover->setGeometry(FPanel->rect());
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!Paused() || !InWindow(watched))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (ModifierOnly(key->key()))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken as ours: no shortcut runs, and the key comes to us as a key press.
            event->accept();
            return true;
        }
        Resume();
        return true;
    }
    case QEvent::KeyRelease:
        return Paused() && InWindow(watched) && !ModifierOnly(static_cast<QKeyEvent *>(event)->key());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!Paused() || !InWindow(watched))
            return false;
        Resume();
        return true;
    default:
        return false;
    }
}

} // namespace plk
