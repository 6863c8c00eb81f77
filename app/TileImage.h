// The picture control of one tile: draws its picture unscaled at its top-left
// corner, reports clicks, and tells assistive technology which tile it is and
// where it stands.
#pragma once

#include "BoardModel.h"

#include <QImage>
#include <QWidget>

class TTileImage : public QWidget, public kostickovna::Tile {
    Q_OBJECT
public:
    // 81×81, so neighbours at the 80-pixel pitch overlap by one transparent
    // row and column.
    static constexpr int kSize = 81;
    static constexpr int kPicture = 80;

    // `picture` names a resource drawn at 1× (":/<picture>.png") and at 2×
    // (":/<picture>@2x.png"); the one for the screen's scale is painted at
    // 80×80 logical pixels.
    TTileImage(const QString &name, int tag, const QString &picture, QWidget *parent);

    int Left() const override { return x(); }
    int Top() const override { return y(); }
    void SetLeft(int left) override { move(left, y()); }
    void SetTop(int top) override { move(x(), top); }
    std::string Name() const override { return objectName().toStdString(); }
    int Tag() const override { return tag_; }

signals:
    // A left press and release inside the control, like a button's click.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    const QImage &Picture();

    int tag_;
    QString picture_;
    // Decoded on first paint, for the scale it was painted at; a window
    // moved to a screen of another scale decodes again.
    QImage decoded_;
    bool pressed_ = false;
};
