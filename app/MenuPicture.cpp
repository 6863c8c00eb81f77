// The menu pictures' icon engine: each drawing decoded on first use.
#include "MenuPicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QVersionNumber>

#include <array>
#include <utility>

namespace {

class MenuPictureEngine final : public QIconEngine {
public:
    explicit MenuPictureEngine(QString baseName) : baseName_(std::move(baseName)) {}

    QIconEngine *clone() const override { return new MenuPictureEngine(*this); }
    QString key() const override { return QStringLiteral("kostickovna-menu-picture"); }
    bool isNull() override { return false; }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return Fitted(Best(size).size(), size);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {Drawing(0).size(), Drawing(1).size()};
    }

    // `size` counts device pixels.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const QPixmap &best = Best(size);
        QPixmap shown = best.size() == Fitted(best.size(), size)
            ? best
            : best.scaled(Fitted(best.size(), size), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            // Disabled, active and selected pictures as the style makes them
            // for any icon.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            if (const QPixmap generated =
                    QApplication::style()->generatedIconPixmap(mode, shown, &option);
                !generated.isNull())
                shown = generated;
        }
        return shown;
    }

    // Qt 6.8 and later give the size in logical pixels; earlier ones counted
    // the scale in already.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        static const bool logical = QLibraryInfo::version() >= QVersionNumber(6, 8);
        QPixmap shown = pixmap(logical ? size * scale : size, mode, state);
        shown.setDevicePixelRatio(scale);
        return shown;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }

private:
    // 0: the 1× drawing, 1: the 2×; read on first use.
    const QPixmap &Drawing(std::size_t which)
    {
        QPixmap &drawing = drawings_[which];
        if (drawing.isNull())
            drawing = QPixmap(which == 0 ? QStringLiteral(":/%1.png").arg(baseName_)
                                         : QStringLiteral(":/%1@2x.png").arg(baseName_));
        return drawing;
    }

    // The smaller drawing where it fills `size`, else the larger.
    const QPixmap &Best(const QSize &size)
    {
        const QPixmap &once = Drawing(0);
        if (once.width() >= size.width() && once.height() >= size.height())
            return once;
        return Drawing(1);
    }

    // A drawing of `drawing` pixels fitted into `size` without enlarging it.
    static QSize Fitted(const QSize &drawing, const QSize &size)
    {
        if (drawing.width() <= size.width() && drawing.height() <= size.height())
            return drawing;
        return drawing.scaled(size, Qt::KeepAspectRatio);
    }

    QString baseName_;
    std::array<QPixmap, 2> drawings_;
};

}  // namespace

QIcon MenuPicture(const QString &baseName)
{
    return QIcon(new MenuPictureEngine(baseName));
}
