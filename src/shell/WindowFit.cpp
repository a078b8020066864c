#include "shell/WindowFit.h"

#include "system/WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace plk {

namespace {

// What the window's own code last set (its design, at 100 %) beside what the zoom made of it.
struct TKeys {
    const char *Design;
    const char *Zoomed;
};
constexpr TKeys kRect{"plkDesignRect", "plkZoomedRect"};
constexpr TKeys kSize{"plkDesignSize", "plkZoomedSize"};
constexpr TKeys kFont{"plkDesignFont", "plkZoomedFont"};
constexpr TKeys kSections{"plkDesignSections", "plkZoomedSections"};

// The design value: the one kept, unless the window's code has set another since the zoom.
template <typename T> T Design(QWidget *w, const TKeys &keys, const T &current)
{
    const QVariant zoomed = w->property(keys.Zoomed);
    if (zoomed.isValid() && zoomed.value<T>() == current)
        return w->property(keys.Design).value<T>();
    w->setProperty(keys.Design, QVariant::fromValue(current));
    return current;
}

int Z(int v, qreal zoom)
{
    return qRound(v * zoom);
}

QRect Z(const QRect &r, qreal zoom)
{
    // By the edges, so that neighbours stay neighbours.
    const QPoint topLeft(Z(r.x(), zoom), Z(r.y(), zoom));
    return QRect(topLeft, QPoint(Z(r.x() + r.width(), zoom) - 1, Z(r.y() + r.height(), zoom) - 1));
}

QFont Z(QFont font, qreal zoom)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, Z(font.pixelSize(), zoom)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    return font;
}

bool FixedSize(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize();
}

// Placed by our own code, not by a layout or by the widget that holds it (scroll bars, tab bars
// and the like, which Qt names "qt_...").
bool PlacedByHand(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return parent && !parent->layout() && !w->objectName().isEmpty()
        && !w->objectName().startsWith(QLatin1String("qt_"));
}

struct TPart {
    QWidget *Widget;
    bool Font;
    QFont DesignFont;
    bool Rect;
    QRect DesignRect;
};

} // namespace

void ZoomWindowTree(QWidget *window, qreal zoom)
{
    if (!window || zoom <= 0)
        return;
    // Every design value first: a zoomed parent's font would show in its children's.
    std::vector<TPart> parts;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (w != window && w->isWindow())
            continue;
        TPart part{w, w == window || w->testAttribute(Qt::WA_SetFont), QFont(), w != window && PlacedByHand(w), QRect()};
        if (part.Font)
            part.DesignFont = Design(w, kFont, w->font());
        if (part.Rect)
            part.DesignRect = Design(w, kRect, w->geometry());
        parts.push_back(part);
    }
    const QSize designSize = Design(window, kSize, window->size());
    const bool resizedByPlayer = !FixedSize(window) && window->property(kSize.Zoomed).isValid()
        && window->property(kSize.Zoomed).toSize() != window->size();

    for (const TPart &part : parts) {
        if (part.Font) {
            part.Widget->setFont(Z(part.DesignFont, zoom));
            part.Widget->setProperty(kFont.Zoomed, part.Widget->font());
        }
    }
    for (const TPart &part : parts) {
        if (!part.Rect)
            continue;
        const QRect r = Z(part.DesignRect, zoom);
        if (FixedSize(part.Widget))
            part.Widget->setFixedSize(r.size());
        part.Widget->setGeometry(r);
        part.Widget->setProperty(kRect.Zoomed, part.Widget->geometry());
    }
    // A window of a fixed size with a layout (a message box) takes the size its layout gives
    // the zoomed texts.
    const QSize size(Z(designSize.width(), zoom), Z(designSize.height(), zoom));
    if (FixedSize(window) && !window->layout())
        window->setFixedSize(size);
    else if (!FixedSize(window) && !resizedByPlayer)
        window->resize(size);
    window->setProperty(kSize.Zoomed, window->size());

    // Table columns sized to their captions grow with the captions' texts.
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        QList<int> current;
        for (int i = 0; i < header->count(); ++i)
            current << header->sectionSize(i);
        const QList<int> design = Design(header, kSections, current);
        for (int i = 0; i < header->count() && i < design.size(); ++i)
            if (header->sectionResizeMode(i) == QHeaderView::Interactive)
                header->resizeSection(i, Z(design.at(i), zoom));
        QList<int> zoomed;
        for (int i = 0; i < header->count(); ++i)
            zoomed << header->sectionSize(i);
        header->setProperty(kSections.Zoomed, QVariant::fromValue(zoomed));
    }
}

TWindowFit::TWindowFit(QWidget *main, std::function<qreal()> zoom) : QObject(main), FMain(main), FZoom(std::move(zoom))
{
    qApp->installEventFilter(this);
}

TWindowFit::~TWindowFit()
{
    qApp->removeEventFilter(this);
}

bool TWindowFit::Fits(const QWidget *window) const
{
    if (!window || window == FMain || !window->isWindow() || (window->windowFlags() & Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Dialog || type == Qt::Window || type == Qt::Tool || type == Qt::Sheet;
}

void TWindowFit::Refit(QWidget *window)
{
    FFitting = true;
    const QSize before = window->size();
    const QPoint centre = window->geometry().center();
    ZoomWindowTree(window, FZoom());
    // A dialog opens centred over its owner: it grows around its centre.
    if (qobject_cast<QDialog *>(window) && window->size() != before)
        window->move(centre - QPoint(window->width() / 2, window->height() / 2));
    KeepInsideScreen(window);
    FFitting = false;
}

void TWindowFit::Rezoom()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && Fits(window))
            Refit(window);
}

bool TWindowFit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Resize) || FFitting || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!Fits(window))
        return false;
    if (type == QEvent::Show) {
        Refit(window);
    } else if (window->isVisible() && FixedSize(window) && !window->layout() && window->property(kSize.Zoomed).isValid()
               && window->property(kSize.Zoomed).toSize() != window->size()) {
        // The window has laid itself out anew, at 100 %: zoomed again once it is done.
        QPointer<QWidget> later(window);
        QTimer::singleShot(0, this, [this, later] {
            if (later && later->isVisible())
                Refit(later);
        });
    }
    return false;
}

} // namespace plk
