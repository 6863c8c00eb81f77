// Tile picture control.
#include "TileImage.h"

#include "AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// True while a modal box or dialog keeps input from `widget`'s window. Every
// box the game opens is modal and shown with exec(), so any open modal window
// other than the widget's own blocks it, as it blocks the mouse and keys.
bool BlockedByModal(const QWidget *widget)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != widget->window();
}

// A tile is a push button to assistive technology: pressing it is the same as
// clicking it with the mouse, so it does nothing while the tile cannot take a
// click (disabled, or its window blocked by a modal box or dialog).
class TileAccessible : public QAccessibleWidget {
public:
    explicit TileAccessible(TTileImage *tile) : QAccessibleWidget(tile, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        auto *tile = static_cast<TTileImage *>(widget());
        if (action == pressAction() && tile->isEnabled() && !BlockedByModal(tile))
            emit tile->clicked();
    }
};

QAccessibleInterface *TileAccessibleFactory(const QString &, QObject *object)
{
    if (auto *tile = qobject_cast<TTileImage *>(object))
        return new TileAccessible(tile);
    return nullptr;
}

}  // namespace

TTileImage::TTileImage(const QString &name, int tag, const QString &picture, QWidget *parent)
    : QWidget(parent), tag_(tag), picture_(picture)
{
    AccessibleFactory::InstallOnce<TileAccessibleFactory>();
    setObjectName(name);
    setAccessibleName(tag == kostickovna::kTileCount ? QStringLiteral("Prázdné pole")
                                                     : QStringLiteral("Kostička %1").arg(tag));
    // No background of its own: the panel's black shows through the last
    // row and column, which the picture does not cover.
    resize(kSize, kSize);
}

const QImage &TTileImage::Picture()
{
    // Only the drawing the screen needs is decoded; decoding all sixteen at
    // both scales up front showed in the start-up time. It is kept as the
    // file has it, a byte a pixel with its colour table, a quarter of what
    // a pixmap in the screen's format takes; painting converts the little
    // it draws.
    const int scale = devicePixelRatioF() > 1.0 ? 2 : 1;
    if (decoded_.isNull() || decoded_.devicePixelRatio() != scale) {
        decoded_ = QImage(scale == 1 ? QStringLiteral(":/%1.png").arg(picture_)
                                     : QStringLiteral(":/%1@2x.png").arg(picture_));
        decoded_.setDevicePixelRatio(scale);
    }
    return decoded_;
}

void TTileImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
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

void TTileImage::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The cell follows from the position, so it is told wherever the tile goes.
    setAccessibleDescription(
        QStringLiteral("Řádek %1, sloupec %2").arg(y() / kPicture + 1).arg(x() / kPicture + 1));
}
