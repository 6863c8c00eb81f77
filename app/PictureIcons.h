// Icons drawn from compiled-in pictures, each picture read only when the icon
// is first drawn at a size that needs it: the menu pictures, most of which
// are not drawn until a menu opens and some never, and the window icon.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

// One drawing of an icon: its resource, and its size where it is known
// (else read from the picture's header when first needed).
struct IconDrawing {
    QString resource;
    QSize size;
};

// Whether a drawing, once read, is kept for the next time.
enum class KeepDrawings { Yes, No };

// An icon with these drawings. Asked for a size, it gives the smallest
// drawing that fills it, reduced to fit, else the largest one; never an
// enlarged one.
QIcon PictureIcon(QList<IconDrawing> drawings, KeepDrawings keep);

// A menu item's picture: ":/<baseName>.png" at 1× and ":/<baseName>@2x.png"
// at 2×, kept once read. At a scale above 1 it is the 2× drawing, reduced
// where the scale is below 2; at 1 and below the 1× one.
QIcon MenuPicture(const QString &baseName);
