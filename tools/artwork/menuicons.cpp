// Menu pictures drawn as vector shapes on a 16-unit grid, so the double-size set is drawn afresh
// rather than enlarged.
#include "menuicons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace artwork {
namespace {

QPen outline(const QColor &colour, double width = 0.8)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void drawPlay(QPainter &p)
{
    QPainterPath triangle;
    triangle.moveTo(4.2, 2.2);
    triangle.lineTo(13.6, 8.0);
    triangle.lineTo(4.2, 13.8);
    triangle.closeSubpath();
    QLinearGradient fill(0, 2, 0, 14);
    fill.setColorAt(0, QColor(140, 230, 100));
    fill.setColorAt(1, QColor(30, 145, 35));
    p.setPen(outline(QColor(20, 95, 25)));
    p.setBrush(fill);
    p.drawPath(triangle);
}

void drawPower(QPainter &p)
{
    const QRectF ring(2.6, 3.3, 10.8, 10.8);
    QPainterPath symbol;
    // The gap at the top leaves room for the bar.
    symbol.arcMoveTo(ring, 128);
    symbol.arcTo(ring, 128, 284);
    symbol.moveTo(8.0, 1.6);
    symbol.lineTo(8.0, 8.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(120, 10, 10), 3.4));
    p.drawPath(symbol);
    p.setPen(outline(QColor(235, 45, 35), 2.0));
    p.drawPath(symbol);
}

void drawTools(QPainter &p)
{
    // Wrench from lower left to upper right, beneath the screwdriver.
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    QPainterPath wrench;
    wrench.addRoundedRect(QRectF(-7.2, -1.1, 10.5, 2.2), 1.1, 1.1);
    QPainterPath head;
    head.addEllipse(QPointF(4.4, 0), 2.9, 2.9);
    QPainterPath jaw;
    jaw.addRect(QRectF(4.3, -1.05, 4.0, 2.1));
    wrench = wrench.united(head).subtracted(jaw);
    QLinearGradient steel(0, -3, 0, 3);
    steel.setColorAt(0, QColor(215, 220, 228));
    steel.setColorAt(1, QColor(120, 128, 140));
    p.setPen(outline(QColor(60, 64, 72), 0.7));
    p.setBrush(steel);
    p.drawPath(wrench);
    p.restore();

    // Screwdriver: blade at the upper left, handle at the lower right.
    p.save();
    p.translate(8, 8);
    p.rotate(45);
    QPainterPath shaft;
    shaft.addRect(QRectF(-6.3, -0.6, 7.0, 1.2));
    shaft.moveTo(-6.3, -0.9);
    shaft.lineTo(-7.6, -0.35);
    shaft.lineTo(-7.6, 0.35);
    shaft.lineTo(-6.3, 0.9);
    shaft.closeSubpath();
    p.setPen(outline(QColor(60, 64, 72), 0.6));
    p.setBrush(QColor(190, 196, 205));
    p.drawPath(shaft.simplified());
    QLinearGradient grip(0, -2, 0, 2);
    grip.setColorAt(0, QColor(255, 200, 70));
    grip.setColorAt(1, QColor(200, 110, 10));
    p.setPen(outline(QColor(110, 55, 5), 0.7));
    p.setBrush(grip);
    p.drawRoundedRect(QRectF(0.4, -1.8, 7.0, 3.6), 1.4, 1.4);
    p.restore();
}

// A white glyph on a blue disc; the glyph's ink is scaled to a fixed height
// so that "?" and "i" sit the same way whatever the font's metrics are.
void drawBadge(QPainter &p, const QString &glyph, const QFont &font)
{
    QRadialGradient blue(QPointF(6.0, 5.0), 9.0);
    blue.setColorAt(0, QColor(120, 180, 255));
    blue.setColorAt(1, QColor(20, 70, 190));
    p.setPen(outline(QColor(15, 45, 130), 0.7));
    p.setBrush(blue);
    p.drawEllipse(QPointF(8, 8), 7.0, 7.0);

    QPainterPath raw;
    raw.addText(0, 0, font, glyph);
    const QRectF ink = raw.boundingRect();
    const double height = 9.2;
    const double factor = height / ink.height();
    QTransform transform;
    transform.translate(8, 8);
    transform.scale(factor, factor);
    transform.translate(-ink.center().x(), -ink.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(transform.map(raw));
}

void drawHouse(QPainter &p)
{
    // Walls, door and window sit on whole pixels so they stay crisp at 1×.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 170, 55));
    p.drawRoundedRect(QRectF(1.0, 13.0, 14.0, 2.0), 0.7, 0.7);

    p.setPen(outline(QColor(95, 95, 95), 1.0));
    p.setBrush(QColor(250, 250, 246));
    p.drawRect(QRectF(3.5, 7.5, 9.0, 5.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(125, 72, 32));
    p.drawRect(QRectF(8.0, 9.0, 2.0, 3.0));
    p.setBrush(QColor(120, 180, 230));
    p.drawRect(QRectF(5.0, 9.0, 2.0, 2.0));

    QPainterPath roof;
    roof.moveTo(1.2, 8.0);
    roof.lineTo(8.0, 1.6);
    roof.lineTo(14.8, 8.0);
    roof.closeSubpath();
    QLinearGradient brown(0, 1.5, 0, 8);
    brown.setColorAt(0, QColor(185, 95, 45));
    brown.setColorAt(1, QColor(130, 60, 25));
    p.setPen(outline(QColor(80, 35, 12), 0.8));
    p.setBrush(brown);
    p.drawPath(roof);
}

void drawChain(QPainter &p)
{
    // Two interlocked links on the diagonal; a white halo lifts them off the house.
    QPainterPath links;
    for (const QPointF centre : {QPointF(10.4, 13.1), QPointF(13.1, 10.4)}) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(-45);
        QPainterPath link;
        link.addRoundedRect(QRectF(-2.9, -1.5, 5.8, 3.0), 1.5, 1.5);
        links.addPath(t.map(link));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(255, 255, 255), 2.3));
    p.drawPath(links);
    p.setPen(outline(QColor(88, 90, 98), 1.2));
    p.drawPath(links);
    p.setPen(outline(QColor(200, 203, 210), 0.4));
    p.drawPath(links);
}

}  // namespace

QImage drawMenuIcon(int index, int scale, const QFont &font)
{
    QImage image(16 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    switch (index) {
    case 0: drawPlay(p); break;
    case 1: drawPower(p); break;
    case 2: drawTools(p); break;
    case 3: drawBadge(p, QStringLiteral("?"), font); break;
    case 4: drawBadge(p, QStringLiteral("i"), font); break;
    case 5: drawHouse(p); break;
    case 6:
        drawHouse(p);
        drawChain(p);
        break;
    default: break;
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace artwork
