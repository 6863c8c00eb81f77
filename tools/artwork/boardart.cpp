// Draws the tiles pixel by pixel in tile units, so the double-size pictures get real detail instead
// of enlarged pixels.
#include "boardart.h"

#include "noise.h"
#include "quantize.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace artwork {
namespace {

constexpr int kTileSize = 80;
constexpr int kBevel = 2;
// The numeral's ink occupies rows kNumeralTop .. kNumeralBottom - 1.
constexpr double kNumeralTop = 25;
constexpr double kNumeralBottom = 57;

struct Rgb {
    double r, g, b;
};

constexpr Rgb kWood{119, 34, 15};
// How far the darkest ring and the lightest streak lie from the mean wood colour.
constexpr Rgb kGrainSpread{74, 26, 12};
constexpr Rgb kBevelTop{195, 161, 156};
constexpr Rgb kBevelLeft{173, 105, 71};
constexpr Rgb kBevelBottom{41, 17, 4};
constexpr Rgb kBevelRight{38, 14, 4};
constexpr Rgb kNumeralWhite{255, 255, 255};
constexpr Rgb kNumeralShade{150, 146, 144};
constexpr Rgb kNumeralShadow{30, 8, 3};

Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

QRgb toQRgb(Rgb c)
{
    auto channel = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Darkness of the wood at a point given in tile units: flat-sawn growth rings
// bent into arches, wavy long fibres and a fine speckle. Each tile gets its
// own cut of the log so neighbouring tiles do not repeat each other.
class Grain {
public:
    explicit Grain(int number) : m_seed(0x5EED0000u + static_cast<std::uint32_t>(number) * 7919u)
    {
        m_angle = (lattice(number, 1, m_seed) - 0.5) * 0.14;
        m_offset = lattice(number, 2, m_seed) * 50.0;
        m_archCentre = 15.0 + lattice(number, 3, m_seed) * 50.0;
        m_archBend = lattice(number, 4, m_seed) * 0.006;
        m_spacing = 5.0 + lattice(number, 5, m_seed) * 4.0;
    }

    double at(double u, double v) const
    {
        const double along = u * std::cos(m_angle) + v * std::sin(m_angle);
        const double across = v * std::cos(m_angle) - u * std::sin(m_angle);
        const double warp = 12.0 * (fbm(along * 0.012, across * 0.03, m_seed + 1, 4) - 0.5);
        const double arch = (along - m_archCentre) * (along - m_archCentre) * m_archBend;
        const double ring = (across + m_offset + warp + arch) / m_spacing;
        const double index = std::floor(ring);
        const double r = ring - index;
        // Late wood: a darker band that fades in slowly and ends sharply;
        // some years grew more than others, so the bands differ in strength.
        const double strength = 0.35 + 0.65 * lattice(static_cast<std::int32_t>(index), 7, m_seed);
        const double late = strength * smoothstep(0.5, 0.88, r) * (1.0 - smoothstep(0.9, 1.0, r));
        // Long fibres and the short dark dashes of cut pores run along the grain.
        const double fibre = fbm(along * 0.03, across * 1.1, m_seed + 2, 4);
        const double pores =
            smoothstep(0.72, 0.9, valueNoise(along * 0.35, across * 2.6, m_seed + 4));
        const double speck = valueNoise(u * 1.7, v * 1.7, m_seed + 3);
        return 0.42 * late + 0.38 * fibre + 0.12 * pores + 0.08 * speck;
    }

private:
    std::uint32_t m_seed;
    double m_angle;
    double m_offset;
    double m_archCentre;
    double m_archBend;
    double m_spacing;
};

// Antialiased coverage (0..1) of a path, one value per pixel.
std::vector<double> coverage(const QPainterPath &path, int size)
{
    QImage mask(size, size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::white);
    }
    std::vector<double> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < size; ++x)
            out[static_cast<std::size_t>(y * size + x)] = qAlpha(line[x]) / 255.0;
    }
    return out;
}

// The numeral scaled so that its ink spans exactly the numeral rows, centred
// on the tile; the font's own line metrics vary too much to place it by them.
QPainterPath numeralPath(int number, int scale, const QFont &font)
{
    QPainterPath raw;
    raw.addText(0, 0, font, QString::number(number));
    const QRectF ink = raw.boundingRect();
    const double factor = (kNumeralBottom - kNumeralTop) * scale / ink.height();
    QTransform transform;
    transform.translate(kTileSize * scale / 2.0, kNumeralTop * scale);
    transform.scale(factor, factor);
    transform.translate(-ink.center().x(), -ink.top());
    return transform.map(raw);
}

}  // namespace

QImage drawTile(int number, int scale, const QFont &font)
{
    const int size = kTileSize * scale;
    const int bevel = kBevel * scale;
    const Grain grain(number);

    // Centre the grain on the mean wood colour over the face, so every tile
    // averages the same colour whatever cut of the log it shows.
    std::vector<double> darkness(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    double sum = 0;
    int count = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = grain.at((x + 0.5) / scale, (y + 0.5) / scale);
            darkness[static_cast<std::size_t>(y * size + x)] = d;
            if (x >= bevel && y >= bevel && x < size - bevel && y < size - bevel) {
                sum += d;
                ++count;
            }
        }
    }
    const double mean = sum / count;

    const QPainterPath numeral = numeralPath(number, scale, font);
    // Light falls from the top left: the white face is the numeral shifted
    // up-left and clipped to itself, leaving grey on its lower and right edges.
    const double shadeWidth = 1.2 * scale;
    const double shadowOffset = 1.5 * scale;
    const std::vector<double> face = coverage(numeral, size);
    const std::vector<double> lit = coverage(numeral.translated(-shadeWidth, -shadeWidth), size);
    const std::vector<double> shadow =
        coverage(numeral.translated(shadowOffset, shadowOffset), size);

    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const auto i = static_cast<std::size_t>(y * size + x);
            const double t = darkness[i] - mean;
            Rgb c{kWood.r - t * kGrainSpread.r * 2, kWood.g - t * kGrainSpread.g * 2,
                  kWood.b - t * kGrainSpread.b * 2};

            // Mitred bevel: each border pixel belongs to its nearest edge.
            const std::array<int, 4> distance{y, x, size - 1 - y, size - 1 - x};
            const std::array<Rgb, 4> edge{kBevelTop, kBevelLeft, kBevelBottom, kBevelRight};
            const int nearest = static_cast<int>(std::min_element(distance.begin(), distance.end())
                                                 - distance.begin());
            const int depth = distance[static_cast<std::size_t>(nearest)];
            if (depth < bevel) {
                // A trace of the grain keeps the bevel from looking painted on.
                c = mix(edge[static_cast<std::size_t>(nearest)], c, 0.08);
            } else if (depth < bevel + scale) {
                // One soft step between the bevel and the face.
                c = mix(c, edge[static_cast<std::size_t>(nearest)], 0.3);
            }

            c = mix(c, kNumeralShadow, shadow[i] * 0.85);
            c = mix(c, kNumeralShade, face[i]);
            c = mix(c, kNumeralWhite, std::min(face[i], lit[i]));
            line[x] = toQRgb(c);
        }
    }
    return toPalette(image, 256);
}

QImage drawBlank(int scale)
{
    const int size = kTileSize * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(25, 4, 4));
    for (int y = scale; y < size - scale; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line + scale, line + size - scale, qRgb(255, 255, 255));
    }
    return toPalette(image, 256);
}

namespace {

// The icon's grid: four squares a side between five lines of one thickness,
// every edge on a whole pixel so nothing is smoothed at any size.
struct IconGrid {
    std::array<int, 5> lines;  // first pixel of each line
    int thickness;
};

IconGrid iconGrid(int size)
{
    // The window icon: the 32-pixel grid's squares are 6 or 7 pixels wide, as
    // the board's 80-pixel cells shrink unevenly; at 2× that grid doubled.
    if (size == 32 || size == 64) {
        const int scale = size / 32;
        IconGrid grid{{0, 7, 15, 23, 31}, scale};
        for (int &line : grid.lines)
            line *= scale;
        return grid;
    }
    // Other sizes share the leftover pixels out as evenly as they can.
    IconGrid grid{{}, std::max(1, (size + 16) / 32)};
    for (int i = 0; i < 5; ++i)
        grid.lines[static_cast<std::size_t>(i)] = i * (size - grid.thickness) / 4;
    return grid;
}

}  // namespace

QImage drawIcon(int size)
{
    const IconGrid grid = iconGrid(size);
    auto onLine = [&](int p) {
        return std::any_of(grid.lines.begin(), grid.lines.end(),
                           [&](int line) { return p >= line && p < line + grid.thickness; });
    };
    const int lastCell = grid.lines[3] + grid.thickness;

    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            if (onLine(x) || onLine(y))
                row[x] = qRgb(0, 0, 0);
            else if (x >= lastCell && y >= lastCell)
                row[x] = qRgb(255, 255, 255);
            else
                row[x] = qRgb(128, 0, 0);
        }
    }
    return toPalette(image, 16);
}

QImage drawWindowIcon(int scale)
{
    return drawIcon(32 * scale);
}

}  // namespace artwork
