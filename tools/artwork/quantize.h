// Reduction of an opaque picture to a palette picture, so the committed PNGs stay small.
#pragma once

#include <QImage>

namespace artwork {

// Returns a Format_Indexed8 copy of an opaque image with at most maxColors
// colours. Pictures that already fit keep their exact colours; others are
// reduced by median cut and mapped to the nearest colour without dithering,
// which would only add noise that the wood grain does not need.
QImage toPalette(const QImage &image, int maxColors);

}  // namespace artwork
