// Readable failure messages for the Qt values the widget tests compare, and a
// picture comparison that names the first pixel that differs.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <ios>
#include <ostream>
#include <sstream>

// Qt's types live in the global namespace, so their printers do too.

// Texts as text rather than as UTF-16 code units.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}

inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << "QSize(" << s.width() << "×" << s.height() << ")";
}

inline void PrintTo(const QSizeF &s, std::ostream *os)
{
    *os << "QSizeF(" << s.width() << "×" << s.height() << ")";
}

inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << "×" << r.height() << ")";
}

inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << "QColor(" << c.name(QColor::HexArgb).toStdString() << ")";
}

inline void PrintTo(const QFont &f, std::ostream *os)
{
    *os << "QFont(\"" << f.toString().toStdString() << "\")";
}

inline void PrintTo(const QKeySequence &k, std::ostream *os)
{
    *os << "QKeySequence(\"" << k.toString(QKeySequence::PortableText).toStdString() << "\")";
}

inline void PrintTo(const QUrl &u, std::ostream *os)
{
    *os << "QUrl(\"" << u.toString().toStdString() << "\")";
}

// A picture by its size, format and the colour of its top-left pixel; use
// PicturesMatch to learn where two pictures differ.
inline void PrintTo(const QImage &image, std::ostream *os)
{
    if (image.isNull()) {
        *os << "QImage(null)";
        return;
    }
    *os << "QImage(" << image.width() << "×" << image.height() << ", format "
        << static_cast<int>(image.format()) << ", dpr " << image.devicePixelRatio() << ", top-left "
        << image.pixelColor(0, 0).name(QColor::HexArgb).toStdString() << ")";
}

namespace kostickovna::testing {

// True when both pictures have the same size and every channel of every
// pixel, compared as premultiplied ARGB, differs by at most `tolerance`.
// A failure names the sizes, the formats, the first differing pixel with both
// colours, and how many pixels differ.
inline ::testing::AssertionResult PicturesMatch(const QImage &actual, const QImage &expected,
                                                int tolerance = 0)
{
    auto failure = [&] {
        std::ostringstream s;
        s << "actual ";
        ::PrintTo(actual, &s);
        s << ", expected ";
        ::PrintTo(expected, &s);
        return ::testing::AssertionFailure() << s.str();
    };
    if (actual.isNull() || expected.isNull() || actual.size() != expected.size())
        return failure();
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    QPoint first(-1, -1);
    QRgb firstActual = 0;
    QRgb firstExpected = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = ra[x];
            const QRgb pb = rb[x];
            const bool close = std::abs(qAlpha(pa) - qAlpha(pb)) <= tolerance
                && std::abs(qRed(pa) - qRed(pb)) <= tolerance
                && std::abs(qGreen(pa) - qGreen(pb)) <= tolerance
                && std::abs(qBlue(pa) - qBlue(pb)) <= tolerance;
            if (!close && differing++ == 0) {
                first = QPoint(x, y);
                firstActual = pa;
                firstExpected = pb;
            }
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    const auto hex = [](QRgb p) {
        std::ostringstream s;
        s << "#" << std::hex << std::setw(8) << std::setfill('0') << static_cast<unsigned>(p);
        return s.str();
    };
    return failure() << "; " << differing << " pixel(s) differ by more than " << tolerance
                     << " per channel, the first at (" << first.x() << ", " << first.y()
                     << "): premultiplied " << hex(firstActual) << " against "
                     << hex(firstExpected);
}

}  // namespace kostickovna::testing
