// The pictures' icon engine: each drawing read when first drawn.
#include "PictureIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QVersionNumber>

#include <algorithm>
#include <utility>

namespace {

class PictureEngine final : public QIconEngine {
public:
    PictureEngine(QList<IconDrawing> drawings, KeepDrawings keep)
        : drawings_(std::move(drawings)), keep_(keep)
    {
        kept_.resize(drawings_.size());
    }

    QIconEngine *clone() const override { return new PictureEngine(*this); }
    QString key() const override { return QStringLiteral("kostickovna-picture"); }
    bool isNull() override { return drawings_.isEmpty(); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return drawings_.isEmpty() ? QSize() : Fitted(Size(Best(size)), size);
    }

    // As Qt's own engine: the sizes of the drawings for the normal mode.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (qsizetype i = 0; i < drawings_.size(); ++i)
                sizes.append(Size(i));
        return sizes;
    }

    // `size` counts device pixels.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (drawings_.isEmpty())
            return {};
        const qsizetype best = Best(size);
        QPixmap shown = kept_[best];
        if (shown.isNull()) {
            // Not through QPixmap's own loading, which would keep a copy in
            // the pixmap cache.
            shown = QPixmap::fromImage(QImage(drawings_[best].resource));
            if (keep_ == KeepDrawings::Yes)
                kept_[best] = shown;
        }
        if (const QSize fitted = Fitted(shown.size(), size); fitted != shown.size())
            shown = shown.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    // The size of drawing `i`, from the picture's header if not given.
    QSize Size(qsizetype i)
    {
        QSize &size = drawings_[i].size;
        if (!size.isValid())
            size = QImageReader(drawings_[i].resource).size();
        return size;
    }

    // As Qt's own engine chooses: the smallest drawing that fills `size`,
    // else the largest.
    qsizetype Best(const QSize &size)
    {
        const auto area = [](const QSize &s) { return qint64(s.width()) * s.height(); };
        const qint64 wanted = area(size);
        qsizetype best = 0;
        for (qsizetype i = 1; i < drawings_.size(); ++i) {
            const qint64 have = area(Size(best));
            const qint64 other = area(Size(i));
            const qint64 chosen =
                std::min(have, other) >= wanted ? std::min(have, other) : std::max(have, other);
            if (chosen != have)
                best = i;
        }
        return best;
    }

    // A drawing of `drawing` pixels fitted into `size` without enlarging it.
    static QSize Fitted(const QSize &drawing, const QSize &size)
    {
        if (drawing.width() <= size.width() && drawing.height() <= size.height())
            return drawing;
        return drawing.scaled(size, Qt::KeepAspectRatio);
    }

    QList<IconDrawing> drawings_;
    KeepDrawings keep_;
    QList<QPixmap> kept_;
};

}  // namespace

QIcon PictureIcon(QList<IconDrawing> drawings, KeepDrawings keep)
{
    return QIcon(new PictureEngine(std::move(drawings), keep));
}

QIcon MenuPicture(const QString &baseName)
{
    return PictureIcon({{QStringLiteral(":/%1.png").arg(baseName), {}},
                        {QStringLiteral(":/%1@2x.png").arg(baseName), {}}},
                       KeepDrawings::Yes);
}
