// Board pictures: the numbered wooden tiles, the blank and the window icon, each drawn at a given
// scale.
#pragma once

#include <QFont>
#include <QImage>

namespace artwork {

// Picture of tile `number` (1..15), 80×80 pixels times `scale`, as a palette image.
QImage drawTile(int number, int scale, const QFont &font);

// The empty cell: white with a dark border, 80×80 times `scale`.
QImage drawBlank(int scale);

// The window icon, a miniature of the solved board, 32×32 times `scale`.
QImage drawWindowIcon(int scale);

}  // namespace artwork
