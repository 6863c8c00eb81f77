// How legible a text is on the rendered picture, the way a reader's eye
// meets it: WCAG's relative luminance and contrast ratio, and the ink and
// background of the text drawn in one area.
#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kostickovna::testing {

inline double Luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
        + 0.0722 * channel(qBlue(rgb));
}

inline double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text drawn in one area of a picture: the commonest colour there is
// what lies behind it, the colour that stands out most from that is its ink.
struct Text {
    QRgb background = 0;
    QRgb ink = 0;
    double contrast = 1.0;
};

inline Text TextIn(const QImage &picture, const QRect &area)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QMap<QRgb, int> counts;
    const QRect inside = area & rgb.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[rgb.pixel(x, y) | 0xff000000U];
    Text text;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            text.background = it.key();
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = Contrast(it.key(), text.background);
        if (contrast > text.contrast) {
            text.contrast = contrast;
            text.ink = it.key();
        }
    }
    return text;
}

inline std::string Hex(QRgb rgb)
{
    return QColor(rgb).name().toStdString();
}

// Fails with the colours found when a text reads below WCAG's AA ratio.
inline ::testing::AssertionResult Legible(const QImage &picture, const QRect &area)
{
    const Text text = TextIn(picture, area);
    if (text.contrast >= 4.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "ink " << Hex(text.ink) << " on " << Hex(text.background) << " reaches " << text.contrast
        << ":1, below 4.5:1";
}

}  // namespace kostickovna::testing
