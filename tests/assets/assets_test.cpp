// Checks the committed pictures, at 1× and 2×, so a redrawn, misnamed or badly converted picture
// fails before it ships.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

constexpr std::array<int, 2> kScales{1, 2};

QImage load(const std::string &name, int scale)
{
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QString path = QString::fromStdString(kostickovna::testing::SourcePath("assets").string())
        + QStringLiteral("/%1%2.png").arg(QString::fromStdString(name), suffix);
    return QImage(path);
}

std::string tileName(int number)
{
    return "tile" + std::to_string(number);
}

// Compares red, green and blue separately and ignores alpha; for example (130, 40, 10) against
// (119, 34, 15) with tolerance 14 differs by 11, 6 and 5, so it counts as near.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

::testing::AssertionResult colourNear(QRgb actual, QRgb expected, int tolerance)
{
    // Returning an AssertionResult rather than a bool lets a failing EXPECT print both colours and
    // the tolerance.
    if (near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "got RGB " << qRed(actual) << "," << qGreen(actual) << "," << qBlue(actual)
        << ", expected " << qRed(expected) << "," << qGreen(expected) << "," << qBlue(expected)
        << " ±" << tolerance;
}

// Mean colour of the pixels (x, y) with x in [x0, x1) and y in [y0, y1).
QRgb meanColour(const QImage &image, int x0, int y0, int x1, int y1)
{
    // Channel sums are kept as doubles and each mean is rounded with lround, so reds of 100 and
    // 101 average to 101. Callers pass a non-empty area, because the mean divides by the pixel
    // count n.
    double r = 0;
    double g = 0;
    double b = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    return qRgb(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
                static_cast<int>(std::lround(b / n)));
}

// ---------------------------------------------------------------------------
// Every picture: present at both scales, right size, right pixel format.

enum class Kind { Tile, Blank, WindowIcon, MenuIcon };

// One committed picture: its file name without suffix or extension, the edge of the square at 1×
// in pixels, and the kind that chooses the format checks.
struct Picture {
    std::string name;
    int size;
    Kind kind;
};

// gtest calls this to print a parameter in failure messages, so a case shows up as just the
// picture name.
void PrintTo(const Picture &picture, std::ostream *os)
{
    *os << picture.name;
}

// Fifteen tiles (tile1 to tile15) and the blank at 80 pixels, the window icon at 32 and seven menu
// icons (imagelist0 to imagelist6) at 16 make 23 pictures. Combined with both scales, that gives
// 46 cases.
std::vector<Picture> allPictures()
{
    std::vector<Picture> pictures;
    for (int number = 1; number <= 15; ++number)
        pictures.push_back({tileName(number), 80, Kind::Tile});
    pictures.push_back({"blank", 80, Kind::Blank});
    pictures.push_back({"icon", 32, Kind::WindowIcon});
    for (int index = 0; index < 7; ++index)
        pictures.push_back({"imagelist" + std::to_string(index), 16, Kind::MenuIcon});
    return pictures;
}

class PictureFileTest : public ::testing::TestWithParam<std::tuple<Picture, int>> {};

TEST_P(PictureFileTest, HasItsSizeAndPixelFormat)
{
    const auto &[picture, scale] = GetParam();
    const QImage image = load(picture.name, scale);
    ASSERT_FALSE(image.isNull()) << "missing or unreadable";
    // Both edges must be the 1× size times the scale, so a tile at 2× must be 160 by 160.
    EXPECT_EQ(image.width(), picture.size * scale);
    EXPECT_EQ(image.height(), picture.size * scale);

    switch (picture.kind) {
    case Kind::Tile:
    case Kind::Blank:
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << "expected a palette PNG";
        EXPECT_LE(image.colorCount(), 256);
        break;
    case Kind::WindowIcon:
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << "expected a palette PNG";
        EXPECT_LE(image.colorCount(), 16);
        // The ASSERT stops at the first transparent pixel, so a bad icon reports one position
        // instead of thousands.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << "transparent at " << x << "," << y;
        break;
    case Kind::MenuIcon:
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(image.depth(), 32);
        break;
    }
}

// Names cases like "tile7_x2" or "imagelist0_x1", built only from letters, digits and underscores
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(All, PictureFileTest,
                         ::testing::Combine(::testing::ValuesIn(allPictures()),
                                            ::testing::ValuesIn(kScales)),
                         [](const auto &info) {
                             return std::get<0>(info.param).name + "_x"
                                 + std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Tiles. Geometry below is in 1× pixels and multiplied by the scale.

constexpr int kTile = 80;
// The bevel is 2 rows deep at 1×, and the numeral occupies rows 25 through 56 inclusive; the wood
// colour is a mean that holds only within a tolerance.
constexpr int kBevel = 2;
constexpr int kNumeralTop = 25;
constexpr int kNumeralBottom = 56;  // last row
constexpr QRgb kWood = qRgb(119, 34, 15);

bool isWhite(QRgb c)
{
    return qRed(c) >= 230 && qGreen(c) >= 230 && qBlue(c) >= 230;
}

// White or the grey of its shading: the wood is never that light in blue.
bool isNumeralInk(QRgb c)
{
    // The wood's blue is about 15, so requiring every channel to be at least 100 separates the
    // white face and grey shading from any wood pixel.
    return std::min({qRed(c), qGreen(c), qBlue(c)}) >= 100;
}

// The numeral lives inside the bevel; the bevel's own light rows are excluded.
struct Area {
    int x0, y0, x1, y1;
};

Area numeralSearchArea(int scale)
{
    // The bevel plus one row is skipped on each side: at 1× the area is [3, 77) and at 2× it is
    // [6, 154).
    const int inset = (kBevel + 1) * scale;
    return {inset, inset, kTile * scale - inset, kTile * scale - inset};
}

// Starts inverted (left at int max, right at -1), so the first add sets all four edges. It stays
// empty while right is negative, and width is inclusive, so left 30 and right 49 give 20.
struct Extent {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1;
    int bottom = -1;

    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
};

template <typename Predicate> Extent extentOf(const QImage &image, Predicate predicate)
{
    // The scale comes from the width divided by 80, so only tile images fit here; a 160-wide tile
    // gives scale 2.
    const Area a = numeralSearchArea(image.width() / kTile);
    Extent e;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            if (predicate(image.pixel(x, y)))
                e.add(x, y);
    return e;
}

class TileTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        std::tie(number, scale) = GetParam();
        image = load(tileName(number), scale);
        // These assertions in SetUp end the case before the body runs if the file is missing
        // (width 0) or the wrong size.
        ASSERT_EQ(image.width(), kTile * scale);
        ASSERT_EQ(image.height(), kTile * scale);
    }

    int number = 0;
    int scale = 0;
    QImage image;
};

TEST_P(TileTest, WoodIsReddishBrownGrain)
{
    // Bands above and below the numeral, clear of the bevel and the shadow.
    const int s = scale;
    // The bands cover rows 5 to 19 and 62 to 74 and columns 6 to 73 at 1×. The trace labels each
    // band by its 1× top row, 5 or 62.
    for (const Area band :
         {Area{6 * s, 5 * s, 74 * s, 20 * s}, Area{6 * s, 62 * s, 74 * s, 75 * s}}) {
        SCOPED_TRACE(band.y0 / s);
        EXPECT_TRUE(colourNear(meanColour(image, band.x0, band.y0, band.x1, band.y1), kWood, 14));
    }

    // A flat fill is not wood: the red channel must vary like grain does.
    double sum = 0;
    double sum2 = 0;
    int n = 0;
    for (int y = 5 * s; y < 20 * s; ++y) {
        for (int x = 6 * s; x < 74 * s; ++x) {
            const double r = qRed(image.pixel(x, y));
            sum += r;
            sum2 += r * r;
            ++n;
        }
    }
    // Standard deviation taken as the square root of mean(r²) minus mean(r)². A flat fill gives 0
    // and fails the lower bound of 6, while the upper bound of 45 rejects noise far wilder than
    // grain.
    const double deviation = std::sqrt(sum2 / n - (sum / n) * (sum / n));
    EXPECT_GT(deviation, 6.0);
    EXPECT_LT(deviation, 45.0);
}

TEST_P(TileTest, HasLightTopLeftAndDarkBottomRightBevel)
{
    // Pixel at position `along` the edge and `depth` pixels in from it.
    using At = std::pair<int, int> (*)(int along, int depth, int size);
    // Each mapper turns (along, depth) into (x, y) for one edge; for an 80-pixel tile, along 10
    // and depth 1 give (10, 78) on the bottom and (78, 10) on the right.
    const At top = [](int a, int d, int) { return std::pair{a, d}; };
    const At left = [](int a, int d, int) { return std::pair{d, a}; };
    const At bottom = [](int a, int d, int size) { return std::pair{a, size - 1 - d}; };
    const At right = [](int a, int d, int size) { return std::pair{size - 1 - d, a}; };
    struct Edge {
        const char *name;
        QRgb colour;
        At at;
    };
    // Top and left are light and bottom and right are dark, matching light from the top left; each
    // bevel pixel must be within 24 per channel.
    const std::array<Edge, 4> edges{{
        {"top", qRgb(195, 161, 156), top},
        {"left", qRgb(173, 105, 71), left},
        {"bottom", qRgb(41, 17, 4), bottom},
        {"right", qRgb(38, 14, 4), right},
    }};
    const int size = image.width();
    for (const Edge &edge : edges) {
        SCOPED_TRACE(edge.name);
        // Away from the mitred corners.
        for (int along = 6 * scale; along < size - 6 * scale; ++along) {
            // Every depth from 0 to kBevel × scale − 1 is checked, which is both rows at 1× and
            // four at 2×.
            for (int depth = 0; depth < kBevel * scale; ++depth) {
                const auto [x, y] = edge.at(along, depth, size);
                ASSERT_TRUE(colourNear(image.pixel(x, y), edge.colour, 24))
                    << "at " << x << "," << y;
            }
        }
        // Just inside the bevel the wood begins.
        double r = 0;
        double g = 0;
        double b = 0;
        int n = 0;
        for (int along = 6 * scale; along < size - 6 * scale; ++along) {
            // Samples depths 4 and 5 at 1× (8 to 11 at 2×), leaving a gap of kBevel × scale after
            // the last bevel row so that a transition pixel does not spoil the mean.
            for (int depth = (kBevel + 2) * scale; depth < (kBevel + 4) * scale; ++depth) {
                const auto [x, y] = edge.at(along, depth, size);
                const QRgb c = image.pixel(x, y);
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                ++n;
            }
        }
        // Truncates the means rather than rounding them as meanColour does, which is close enough
        // for a 24-level tolerance.
        const QRgb inside =
            qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
        // If the wood just inside still matches the bevel colour, the bevel runs deeper than
        // kBevel rows.
        EXPECT_FALSE(near(inside, edge.colour, 24)) << "bevel wider than its rows";
    }
}

TEST_P(TileTest, NumeralFillsItsRowsAndIsCentred)
{
    const Extent white = extentOf(image, isWhite);
    ASSERT_FALSE(white.empty()) << "no white numeral";
    // The white face must start within one 1× row of row 25, so at 2× its top lies between 48 and
    // 52. Its bottom may end up to three rows early (shading takes the lowest rows) or spill one
    // row late: at 2× that is 106 through 115.
    EXPECT_GE(white.top, (kNumeralTop - 1) * scale);
    EXPECT_LE(white.top, (kNumeralTop + 1) * scale);
    EXPECT_LE(white.bottom, (kNumeralBottom + 1) * scale + scale - 1);
    EXPECT_GE(white.bottom, (kNumeralBottom - 3) * scale);

    // The whole numeral, shading included, spans the numeral rows.
    const Extent ink = extentOf(image, isNumeralInk);
    // Ink, shading included, must span exactly the numeral rows give or take one pixel: at 2× the
    // top is 50 and the bottom is 113, the last device row of row 56.
    EXPECT_NEAR(ink.top, kNumeralTop * scale, 1);
    EXPECT_NEAR(ink.bottom, kNumeralBottom * scale + scale - 1, 1);

    // Adds 1 because right is inclusive, so left 30 and right 49 give 40, exactly half of 80.
    const double centre = (ink.left + ink.right + 1) / 2.0;
    EXPECT_NEAR(centre, kTile * scale / 2.0, 2.0 * scale);
    // Two-digit numerals too keep clear of the bevel.
    EXPECT_GE(ink.left, 8 * scale);
    // Both sides stay at least 8 1× pixels clear of the tile edges, well inside the bevel.
    EXPECT_LT(ink.right, (kTile - 8) * scale);
}

TEST_P(TileTest, NumeralIsEmbossed)
{
    // Light from the top left: the numeral's top edge is white, its bottom
    // edge grey, and just below it lies a dark shadow on the wood.
    const Area a = numeralSearchArea(scale);
    // For each column holding ink, this counts whether the pixel one 1× row below the first ink is
    // white, whether the last ink is not white, and whether the red channel drops below 70 within
    // three 1× rows under the ink.
    int columns = 0;
    int whiteTop = 0;
    int greyBottom = 0;
    int shadowBelow = 0;
    for (int x = a.x0; x < a.x1; ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = a.y0; y < a.y1; ++y) {
            if (isNumeralInk(image.pixel(x, y))) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top < 0)
            continue;
        ++columns;
        // Below the first ink pixel, where antialiasing has given way to the fill.
        whiteTop += isWhite(image.pixel(x, top + scale)) ? 1 : 0;
        greyBottom += isWhite(image.pixel(x, bottom)) ? 0 : 1;
        int darkest = 255;
        // Stops at the image's last row even when the ink reaches close to the bottom.
        for (int y = bottom + 1; y <= bottom + 3 * scale && y < image.height(); ++y)
            darkest = std::min(darkest, qRed(image.pixel(x, y)));
        shadowBelow += darkest < 70 ? 1 : 0;
    }
    // Requires more than 10 × scale inked columns, so the fractions below are not taken over a
    // handful of columns.
    ASSERT_GT(columns, 10 * scale);
    // Integer fractions must be strictly exceeded: with 25 columns, 25 × 6 / 10 = 15, so at least
    // 16 must pass.
    EXPECT_GT(whiteTop, columns * 6 / 10);
    EXPECT_GT(greyBottom, columns * 8 / 10);
    EXPECT_GT(shadowBelow, columns * 6 / 10);

    // The right edges are shaded too: the last ink pixel of a row is grey.
    int rows = 0;
    int greyRight = 0;
    // Only the numeral rows are scanned, each from the right, so the first ink found is that row's
    // right edge.
    for (int y = kNumeralTop * scale; y <= kNumeralBottom * scale; ++y) {
        for (int x = a.x1 - 1; x >= a.x0; --x) {
            if (isNumeralInk(image.pixel(x, y))) {
                ++rows;
                greyRight += isWhite(image.pixel(x, y)) ? 0 : 1;
                break;
            }
        }
    }
    EXPECT_GT(greyRight, rows * 8 / 10);
}

// Range(1, 16) excludes 16, giving tiles 1 through 15, each at both scales.
INSTANTIATE_TEST_SUITE_P(All, TileTest,
                         ::testing::Combine(::testing::Range(1, 16), ::testing::ValuesIn(kScales)),
                         [](const auto &info) {
                             return tileName(std::get<0>(info.param)) + "_x"
                                 + std::to_string(std::get<1>(info.param));
                         });

// White pixels of a tile's numeral, one flag per 1× pixel: at 2× a pixel is
// white when most of its 2×2 block is.
std::vector<bool> numeralMask(const QImage &image)
{
    // Reduces any tile to an 80 by 80 mask by majority vote within each scale × scale block. At 2×
    // a pixel counts as white with 3 or 4 white pixels out of 4, and a 2 to 2 tie counts as not
    // white; at 1× the mask is isWhite itself.
    const int scale = image.width() / kTile;
    std::vector<bool> mask(kTile * kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            int white = 0;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    white += isWhite(image.pixel(x * scale + dx, y * scale + dy)) ? 1 : 0;
            mask[static_cast<std::size_t>(y * kTile + x)] = 2 * white > scale * scale;
        }
    }
    return mask;
}

int differingPixels(const std::vector<bool> &a, const std::vector<bool> &b)
{
    int n = 0;
    // Both masks come from numeralMask and so always hold 6400 flags; that equal length is what
    // indexing b by a's size relies on.
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

TEST(TileSet, EveryTileShowsItsOwnNumeral)
{
    // Indexed by tile number, so element 0 stays unused.
    std::array<std::vector<bool>, 16> masks;
    std::array<int, 16> widths{};
    for (int number = 1; number <= 15; ++number) {
        const QImage image = load(tileName(number), 1);
        ASSERT_FALSE(image.isNull()) << tileName(number);
        masks[number] = numeralMask(image);
        widths[number] = extentOf(image, isWhite).width();
    }
    for (int a = 1; a <= 15; ++a) {
        for (int b = a + 1; b <= 15; ++b) {
            SCOPED_TRACE(tileName(a) + " vs " + tileName(b));
            // All 105 pairs must differ in more than 40 of the 6400 mask pixels, so a duplicated
            // or misnamed tile fails.
            EXPECT_GT(differingPixels(masks[a], masks[b]), 40);
        }
    }
    // A one-digit numeral in a two-digit tile, or the reverse, shows in the width.
    const int widestSingle = *std::max_element(widths.begin() + 1, widths.begin() + 10);
    // Each tile from 10 to 15 must be wider than the widest white face among tiles 1 to 9 (the
    // elements from begin() + 1 up to begin() + 10).
    for (int number = 10; number <= 15; ++number)
        EXPECT_GT(widths[number], widestSingle) << tileName(number);
}

TEST(TileSet, DoubleSizeTileShowsTheSameNumeral)
{
    // Edges land on different pixels at the two sizes, so instead of a fixed
    // tolerance each 2× numeral must resemble its own 1× numeral best.
    std::array<std::vector<bool>, 16> single;
    for (int number = 1; number <= 15; ++number) {
        const QImage image = load(tileName(number), 1);
        ASSERT_FALSE(image.isNull()) << tileName(number);
        single[number] = numeralMask(image);
    }
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE(tileName(number) + "@2x");
        const QImage image = load(tileName(number), 2);
        ASSERT_FALSE(image.isNull());
        const std::vector<bool> twice = numeralMask(image);
        // Doubling the tile's own difference and still beating every other tile means that an own
        // difference of 30 requires each other tile to differ by more than 60.
        const int own = differingPixels(single[number], twice);
        for (int other = 1; other <= 15; ++other) {
            if (other == number)
                continue;
            EXPECT_LT(2 * own, differingPixels(single[other], twice))
                << "looks like " << tileName(other);
        }
    }
}

TEST(TileSet, DoubleSizeTilesAreDrawnNotEnlarged)
{
    // An enlarged 1× picture repeats each pixel in 2×2 blocks.
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE(tileName(number) + "@2x");
        const QImage image = load(tileName(number), 2);
        ASSERT_FALSE(image.isNull());
        int blocks = 0;
        int uniform = 0;
        // Walks aligned 2×2 blocks; a 160-pixel tile has 6400 of them.
        for (int y = 0; y + 1 < image.height(); y += 2) {
            for (int x = 0; x + 1 < image.width(); x += 2) {
                const QRgb c = image.pixel(x, y);
                ++blocks;
                uniform += (image.pixel(x + 1, y) == c && image.pixel(x, y + 1) == c
                            && image.pixel(x + 1, y + 1) == c)
                    ? 1
                    : 0;
            }
        }
        // In an enlarged picture every block is uniform, so fewer than half (3200) may be uniform.
        EXPECT_LT(uniform, blocks / 2);
    }
}

// ---------------------------------------------------------------------------
// Blank and window icon: exact pictures.

class ScaleTest : public ::testing::TestWithParam<int> {};

TEST_P(ScaleTest, BlankIsWhiteWithDarkBorder)
{
    const int scale = GetParam();
    const QImage image = load("blank", scale);
    ASSERT_EQ(image.width(), kTile * scale);
    const int size = image.width();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The border is scale pixels thick, which is the outer ring at 1× and the outer two
            // rings at 2×.
            const bool border = std::min({x, y, size - 1 - x, size - 1 - y}) < scale;
            const QRgb expected = border ? qRgb(25, 4, 4) : qRgb(255, 255, 255);
            // Exact comparison with no tolerance; qRgb sets alpha to 255, so each pixel must also
            // be fully opaque.
            ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

TEST_P(ScaleTest, WindowIconIsTheSolvedBoard)
{
    const int scale = GetParam();
    const QImage image = load("icon", scale);
    ASSERT_EQ(image.width(), 32 * scale);
    constexpr std::array<int, 5> lines{0, 7, 15, 23, 31};
    auto onLine = [&](int p) {
        return std::find(lines.begin(), lines.end(), p / scale) != lines.end();
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb expected = qRgb(128, 0, 0);
            // Line pixels are black, the cell beyond 23 on both axes is white, and all other
            // pixels are dark red (128, 0, 0).
            if (onLine(x) || onLine(y))
                expected = qRgb(0, 0, 0);
            else if (x / scale > 23 && y / scale > 23)
                expected = qRgb(255, 255, 255);
            ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

// Only scales 1 and 2 are instantiated, so the names are "x1" and "x2".
INSTANTIATE_TEST_SUITE_P(All, ScaleTest, ::testing::ValuesIn(kScales), [](const auto &info) {
    return std::string(info.param == 1 ? "x1" : "x2");
});

// ---------------------------------------------------------------------------
// Menu icons.

enum class Hue { Any, Green, Red, Blue };

// One menu icon: its file index, the hue its coloured pixels must mostly have, and whether a white
// symbol must sit in its middle.
struct MenuIcon {
    int index;
    Hue hue;
    bool whiteSymbol;
};

constexpr std::array<MenuIcon, 7> kMenuIcons{{
    {0, Hue::Green, false},  // play
    {1, Hue::Red, false},  // power
    {2, Hue::Any, false},  // tools
    {3, Hue::Blue, true},  // question mark
    {4, Hue::Blue, true},  // information
    {5, Hue::Any, false},  // house
    {6, Hue::Any, false},  // house with link
}};

void PrintTo(const MenuIcon &icon, std::ostream *os)
{
    *os << "imagelist" << icon.index;
}

// Hue ranges in degrees on the HSV circle; red wraps through 0, so it is two ranges. Callers pass
// only strongly saturated pixels, where QColor reports a real hue rather than -1.
bool inHue(Hue hue, double degrees)
{
    switch (hue) {
    case Hue::Green: return degrees >= 75 && degrees <= 165;
    case Hue::Red: return degrees <= 20 || degrees >= 340;
    case Hue::Blue: return degrees >= 195 && degrees <= 255;
    case Hue::Any: return true;
    }
    // Returns false for a value outside the four enumerators.
    return false;
}

class MenuIconTest : public ::testing::TestWithParam<std::tuple<MenuIcon, int>> {};

TEST_P(MenuIconTest, IsASoftEdgedShapeOfItsColour)
{
    const auto &[icon, scale] = GetParam();
    const QImage image = load("imagelist" + std::to_string(icon.index), scale);
    ASSERT_EQ(image.width(), 16 * scale);
    ASSERT_EQ(image.height(), 16 * scale);
    const int last = image.width() - 1;

    // Each corner pixel must be fully transparent, so the shape does not fill its square.
    for (const auto &[x, y] :
         {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "corner " << x << "," << y;

    int centreAlpha = 0;
    // The central 2×2 block at 1× (pixels 7 and 8 on each axis, scaled) needs at least one fully
    // opaque pixel, because the maximum alpha is taken.
    for (int y = 7 * scale; y < 9 * scale; ++y)
        for (int x = 7 * scale; x < 9 * scale; ++x)
            centreAlpha = std::max(centreAlpha, qAlpha(image.pixel(x, y)));
    EXPECT_EQ(centreAlpha, 255) << "centre not opaque";

    int partial = 0;
    int saturated = 0;
    int ofHue = 0;
    int whiteInMiddle = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > 0 && c.alpha() < 255)
                ++partial;
            // Pixels with alpha below 200 are left out of the colour counts so that blended edges
            // do not skew the hue.
            if (c.alpha() < 200)
                continue;
            // A pixel counts as coloured at saturation 100 or more and value 60 or more, both on
            // QColor's 0 to 255 scale.
            if (c.hsvSaturation() >= 100 && c.value() >= 60) {
                ++saturated;
                ofHue += inHue(icon.hue, c.hsvHue()) ? 1 : 0;
            }
            // The middle box spans columns 5 to 10 and rows 3 to 12 at 1×, scaled.
            const bool middle =
                x >= 5 * scale && x < 11 * scale && y >= 3 * scale && y < 13 * scale;
            if (middle && isWhite(c.rgb()))
                ++whiteInMiddle;
        }
    }
    // More than 4 × scale partly transparent pixels shows the outline is antialiased.
    EXPECT_GT(partial, 4 * scale) << "edges are not antialiased";
    ASSERT_GT(saturated, 0);
    // At least 70% of coloured pixels must fall in the icon's hue; Hue::Any always passes.
    EXPECT_GE(ofHue, saturated * 7 / 10) << "colour is not the expected hue";
    if (icon.whiteSymbol) {
        // Requires 6 white pixels at 1× and 24 at 2×, since scale² keeps the same area.
        EXPECT_GE(whiteInMiddle, 6 * scale * scale) << "no white symbol on the disc";
    }
}

INSTANTIATE_TEST_SUITE_P(All, MenuIconTest,
                         ::testing::Combine(::testing::ValuesIn(kMenuIcons),
                                            ::testing::ValuesIn(kScales)),
                         [](const auto &info) {
                             return "imagelist" + std::to_string(std::get<0>(info.param).index)
                                 + "_x" + std::to_string(std::get<1>(info.param));
                         });

// Pixels are compared exactly. The top 6 rows (1×) must be identical, and more than 12 × scale²
// pixels must differ in the quadrant from (8, 8): 12 of 64 at 1× and 48 of 256 at 2×.
TEST(MenuIconSet, LinkedHouseIsTheHouseWithABadgeAtLowerRight)
{
    for (int scale : kScales) {
        SCOPED_TRACE(scale);
        const QImage house = load("imagelist5", scale);
        const QImage linked = load("imagelist6", scale);
        ASSERT_EQ(house.size(), linked.size());
        int upperDiffers = 0;
        int lowerRightDiffers = 0;
        for (int y = 0; y < house.height(); ++y) {
            for (int x = 0; x < house.width(); ++x) {
                if (house.pixel(x, y) == linked.pixel(x, y))
                    continue;
                if (y < 6 * scale)
                    ++upperDiffers;
                if (x >= 8 * scale && y >= 8 * scale)
                    ++lowerRightDiffers;
            }
        }
        EXPECT_EQ(upperDiffers, 0);
        EXPECT_GT(lowerRightDiffers, 12 * scale * scale);
    }
}

}  // namespace
