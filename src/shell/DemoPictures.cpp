/*
 * Draws tile pictures and a board background with QPainter instead of loading image files. Each
 * tile starts as a shaded ball on the key colour, and action tiles get a white or gold symbol on a
 * grey one. The list is filled with the plain balls first and then by ascending action type, so a
 * picture's place follows from its type.
 */
#include "shell/DemoPictures.h"

#include "engine/EngineTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace plk {

namespace {

QImage Ball(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels and the corners outside the ball are never painted,
    // so the key colour goes in first.
    img.fill(TransparentRgb);
    QPainter p(&img);
    // No antialiasing at the rim: edge pixels must be either the key colour or the ball.
    QRadialGradient g(QPointF(w * 0.35, h * 0.3), w * 0.7);
    g.setColorAt(0, colour.lighter(180));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(250));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, w - 2, h - 2));
    return img;
}

QImage ActionTile(int w, int h, int type)
{
    QImage img = Ball(w, h, QColor(90, 90, 90));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, qMax(1.5, w / 10.0), Qt::SolidLine, Qt::RoundCap));
    const QPointF c(w / 2.0, h / 2.0);
    const double r = w * 0.28;
    auto arrow = [&](QPointF dir) {
        // With dir of length 1 and a width of 40, r is 11.2 and the shaft 22.4 long; the head
        // strokes go 6.72 back and 6.72 sideways.
        const QPointF tip = c + dir * r, tail = c - dir * r;
        const QPointF side(-dir.y(), dir.x());
        p.drawLine(tail, tip);
        p.drawLine(tip, tip - dir * (r * 0.6) + side * (r * 0.6));
        p.drawLine(tip, tip - dir * (r * 0.6) - side * (r * 0.6));
    };
    switch (type) {
    case atBomb:
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.4), c + QPointF(std::cos(a), std::sin(a)) * r);
        }
        break;
    case atRowLeft: arrow(QPointF(-1, 0)); break;
    case atRowRight: arrow(QPointF(1, 0)); break;
    case atColumnUp: arrow(QPointF(0, -1)); break;
    case atColumnDown: arrow(QPointF(0, 1)); break;
    case atBonus: {
        QFont f = p.font();
        f.setPixelSize(int(h * 0.55));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 215, 0));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("$"));
        break;
    }
    default:
        // 0.8 and 0.6 keep the length at 1 (0.64 + 0.36); y grows downwards, so both arrows point
        // up and cross at the centre.
        arrow(QPointF(-0.8, -0.6));
        arrow(QPointF(0.8, -0.6));
        break;
    }
    p.end();
    // Antialiased strokes stay inside the ball, so the key colour around it is untouched.
    return img;
}

} // namespace

void MakeDemoTiles(TImageList &list, int width, int height)
{
    list.SetSize(width, height);
    list.Clear();
    const QColor colours[] = {QColor(30, 170, 40), QColor(220, 30, 30), QColor(40, 70, 220), QColor(235, 210, 20),
                              QColor(120, 10, 30)};
    for (const QColor &c : colours)
        list.Add(Ball(width, height, c));
    for (int type = 0; type < ActionTypeCount; ++type)
        list.Add(ActionTile(width, height, type));
}

QImage MakeDemoBackground(int width, int height)
{
    // A QImage without width or height is null and cannot be painted on, hence at least one pixel
    // each way.
    QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(25, 40, 70));
    g.setColorAt(1, QColor(60, 25, 60));
    p.fillRect(img.rect(), g);
    return img;
}

} // namespace plk
