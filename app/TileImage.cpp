// Tile picture control.
#include "TileImage.h"

#include <QMouseEvent>
#include <QPainter>

TTileImage::TTileImage(const QString &name, int tag, const QPixmap &picture, QWidget *parent)
    : QWidget(parent), tag_(tag), picture_(picture)
{
    setObjectName(name);
    // No background of its own: the panel's black shows through the last
    // row and column, which the picture does not cover.
    resize(kSize, kSize);
}

void TTileImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TTileImage::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TTileImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}
