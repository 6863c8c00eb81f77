// The icon theme's pictures in packaging/icons: every size a desktop asks for,
// each the solved board in miniature, drawn on whole pixels, and at 32 and 64
// the very pictures the window shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <ostream>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

// A picture of the source tree, by its path inside it.
QImage sourceImage(const std::string &relative)
{
    return QImage(QString::fromStdString(kostickovna::testing::SourcePath(relative).string()));
}

QImage themeIcon(int size)
{
    return sourceImage("packaging/icons/" + std::to_string(size) + "x" + std::to_string(size)
                       + ".png");
}

std::string rgbText(QRgb c)
{
    return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + ","
        + std::to_string(qBlue(c));
}

constexpr QRgb kLine = qRgb(0, 0, 0);
constexpr QRgb kTile = qRgb(128, 0, 0);
constexpr QRgb kBlank = qRgb(255, 255, 255);

// A run of grid-line pixels along one axis: [first, first + length).
struct Band {
    int first;
    int length;
    bool operator==(const Band &other) const = default;
};

void PrintTo(const Band &band, std::ostream *os)
{
    *os << "[" << band.first << ", " << band.first + band.length << ")";
}

// Columns (or rows) that are grid line from edge to edge, as runs.
std::vector<Band> lineBands(const QImage &image, bool columns)
{
    std::vector<Band> bands;
    const int size = image.width();
    for (int i = 0; i < size; ++i) {
        bool whole = true;
        for (int j = 0; j < size && whole; ++j)
            whole = image.pixel(columns ? i : j, columns ? j : i) == kLine;
        if (!whole)
            continue;
        if (!bands.empty() && bands.back().first + bands.back().length == i)
            ++bands.back().length;
        else
            bands.push_back({i, 1});
    }
    return bands;
}

class IconThemeTest : public ::testing::TestWithParam<int> {};

TEST_P(IconThemeTest, IsTheSolvedBoardOnWholePixels)
{
    const int size = GetParam();
    const QImage image = themeIcon(size);
    ASSERT_FALSE(image.isNull()) << size << "x" << size << ".png is missing or unreadable";
    ASSERT_EQ(image.width(), size);
    ASSERT_EQ(image.height(), size);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8) << "expected a palette PNG";

    // Five grid lines a side, all of one thickness, the outer ones on the edges;
    // the same across and down, so the squares are squares.
    const std::vector<Band> columns = lineBands(image, true);
    ASSERT_EQ(columns.size(), 5u) << "grid lines across";
    EXPECT_EQ(lineBands(image, false), columns) << "rows and columns differ";
    const int thickness = columns.front().length;
    EXPECT_GE(thickness, std::max(1, size / 32)) << "lines too thin to see at this size";
    for (const Band &band : columns)
        EXPECT_EQ(band.length, thickness) << "line at " << band.first;
    EXPECT_EQ(columns.front().first, 0);
    EXPECT_EQ(columns.back().first + columns.back().length, size);

    // The squares between them differ by one pixel at most, and each is one
    // flat colour: fifteen tiles and the blank at the bottom right.
    std::vector<Band> cells;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        const int first = columns[i].first + thickness;
        cells.push_back({first, columns[i + 1].first - first});
    }
    int smallest = size;
    int largest = 0;
    for (const Band &cell : cells) {
        smallest = std::min(smallest, cell.length);
        largest = std::max(largest, cell.length);
    }
    // Only the window's own icon keeps its uneven 6-and-7 grid (doubled at 64).
    const int spread = size == 32 || size == 64 ? size / 32 : 1;
    EXPECT_LE(largest - smallest, spread)
        << "squares from " << smallest << " to " << largest << " px";
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRgb expected = row == 3 && column == 3 ? kBlank : kTile;
            const Band &across = cells[static_cast<std::size_t>(column)];
            const Band &down = cells[static_cast<std::size_t>(row)];
            for (int y = down.first; y < down.first + down.length; ++y)
                for (int x = across.first; x < across.first + across.length; ++x)
                    ASSERT_EQ(rgbText(image.pixel(x, y)), rgbText(expected))
                        << "square " << row << "," << column << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconThemeTest, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256),
                         [](const auto &info) { return "px" + std::to_string(info.param); });

// The launcher's icon at 32 and 64 is the window's own icon at 1× and 2×.
TEST(IconThemeTest, SmallSizesAreTheWindowIcon)
{
    for (const auto &[size, asset] : {std::pair{32, "icon.png"}, std::pair{64, "icon@2x.png"}}) {
        const QImage theme = themeIcon(size).convertToFormat(QImage::Format_RGB32);
        const QImage window =
            sourceImage(std::string("assets/") + asset).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(window.isNull()) << asset;
        ASSERT_EQ(theme.size(), window.size()) << asset;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(rgbText(theme.pixel(x, y)), rgbText(window.pixel(x, y)))
                    << size << "px icon and " << asset << " differ at " << x << "," << y;
    }
}

}  // namespace
