// The seven small menu pictures, 16×16 pixels times the scale, with soft transparent edges.
#pragma once

#include <QFont>
#include <QImage>

namespace artwork {

constexpr int kMenuIconCount = 7;

// Menu picture `index` (0..kMenuIconCount - 1) as an ARGB32 image.
QImage drawMenuIcon(int index, int scale, const QFont &font);

}  // namespace artwork
