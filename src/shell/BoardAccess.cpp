/*
 * Describes the board in words for assistive technology and reports when that description changes.
 * An event filter on the board widget queues an announcement, which works the description out
 * afresh and sends a value change if it differs from the last one sent. A screen reader asking for
 * the value goes through the accessible interface, which finds the speech object among the
 * widget's children and gets the text from the same method. The texts come from a caller's source,
 * by number.
 */
#include "shell/BoardAccess.h"

#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "platform/TextNumbers.h"
#include "shell/BoardWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QStringList>
#include <QTimer>

namespace plk {

namespace {

} // namespace

QString FillText(QString text, std::initializer_list<QString> values)
{
    // The search resumes behind each inserted value, so a "%s" inside a value stays as it is: "%s,
    // %s" with "a%s" and "b" gives "a%s, b".
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

namespace {

class TBoardAccessible : public QAccessibleWidget {
public:
    explicit TBoardAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const TBoardSpeech *speech = TBoardSpeech::Of(widget());
            return speech ? speech->Value() : QString();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *BoardAccessibleFactory(const QString &className, QObject *object)
{
    // Null for any other class leaves Qt free to try other factories.
    if (className == QLatin1String("plk::TBoardWidget") && object && object->isWidgetType())
        return new TBoardAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

QString ColourName(int type, bool action, const TTextSource &text, bool colourNamed)
{
    if (action)
        return text(kTextActionTile);
    // A type outside the named range falls back to its number counted from 1, so type 4 reads as
    // 5.
    if (colourNamed && type >= 0 && type < kNamedColours)
        return text(kTextFirstColourName + type);
    return FillText(text(kTextColourNumber), {QString::number(type + 1)});
}

QString DescribeCounts(const std::vector<int> &counts, const TTextSource &text, bool colourNamed)
{
    QStringList parts;
    for (size_t i = 0; i < counts.size(); ++i)
        parts << ColourName(int(i), false, text, colourNamed) + QLatin1Char(' ') + QString::number(counts[i]);
    return parts.join(QStringLiteral(", "));
}

QString DescribeCell(TSpielfeld *board, QPoint cell, const TTextSource &text, bool colourNamed)
{
    // Nothing is said while the tiles move; the frame's tile is told once they rest.
    if (!board || cell.x() < 0 || cell.y() < 0 || board->MoveInProgress())
        return QString();
    const QString column = QString::number(cell.x() + 1);
    const QString row = QString::number(cell.y() + 1);
    TStein *tile = board->TileAtCell(cell.x(), cell.y());
    if (!tile || !tile->Visible())
        return FillText(text(kTextCellEmpty), {column, row});
    const QString colour = ColourName(tile->MyType(), tile->IsAction(), text, colourNamed);
    const size_t taken = board->RemovedByClick(tile).size();
    if (taken == 0)
        return FillText(text(kTextCellAlone), {colour, column, row});
    return FillText(text(kTextCellGroup), {colour, column, row, QString::number(taken)});
}

TBoardSpeech::TBoardSpeech(TBoardWidget *view, TTextSource text, std::function<bool()> colourNamed)
    : QObject(view), FView(view), FText(std::move(text)), FColourNamed(std::move(colourNamed))
{
    // The static initialiser runs once per process, however many boards are made, so the factory
    // is not installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(BoardAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Of() looks the object up by this name; the two strings must stay equal.
    setObjectName(QStringLiteral("plkBoardSpeech"));
    view->installEventFilter(this);
}

TBoardSpeech *TBoardSpeech::Of(const QObject *view)
{
    return view ? view->findChild<TBoardSpeech *>(QStringLiteral("plkBoardSpeech"), Qt::FindDirectChildrenOnly) : nullptr;
}

QString TBoardSpeech::Value() const
{
    if (!FView || !FView->Board())
        return QString();
    // An empty function counts as false; calling it would throw.
    return DescribeCell(FView->Board(), FView->CursorCell(), FText, FColourNamed && FColourNamed());
}

bool TBoardSpeech::eventFilter(QObject *, QEvent *event)
{
    // The frame moves by keys and the tiles change by moves, each followed by painting. Only
    // while a screen reader listens is anything worked out.
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::Paint || type == QEvent::FocusIn) && !FQueued
        && QAccessible::isActive()) {
        FQueued = true;
        // The filter sees a key before the widget does, so the description waits until the event
        // loop runs again. Events arriving meanwhile share this one call.
        QTimer::singleShot(0, this, [this] { Announce(); });
    }
    return false;
}

void TBoardSpeech::Announce()
{
    // Cleared before the early returns, or no later event could queue an announcement.
    FQueued = false;
    if (!FView)
        return;
    const QString value = Value();
    // Many paintings leave the cell's description unchanged; those end here.
    if (value == FLastValue)
        return;
    FLastValue = value;
    QAccessibleValueChangeEvent changed(FView.data(), value);
    QAccessible::updateAccessibility(&changed);
}

} // namespace plk
