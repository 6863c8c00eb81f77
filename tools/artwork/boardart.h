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

// The same miniature at any size from 16 pixels up, for the desktop's icon
// theme; at 32 and 64 it is the window icon at 1× and 2×, at other sizes its
// squares differ by one pixel at most.
QImage drawIcon(int size);

// The sizes the icon theme gets.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace artwork
