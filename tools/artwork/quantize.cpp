// Median-cut palette reduction; every ordering is fully specified so the output never depends on
// hash or sort order.
#include "quantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace artwork {
namespace {

// One distinct colour of the image with the number of pixels that have it; the rgb array is
// compared as a whole when ordering a box's entries.
struct Entry {
    std::array<int, 3> rgb;
    qint64 count;
};

// A median-cut box: a set of distinct colours. Splitting always leaves both halves non-empty, so
// mean() never sees an empty box.
struct Box {
    std::vector<Entry> entries;

    // Spread of one channel over the box's colours; a box of distinct colours has a widest spread
    // of at least 1.
    int range(int channel) const
    {
        int lo = 255;
        int hi = 0;
        for (const Entry &e : entries) {
            lo = std::min(lo, e.rgb[channel]);
            hi = std::max(hi, e.rgb[channel]);
        }
        return hi - lo;
    }

    // Strict comparison breaks ties towards the lower channel index, red before green before blue.
    int widestChannel() const
    {
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (range(c) > range(best))
                best = c;
        return best;
    }

    qint64 population() const
    {
        qint64 n = 0;
        for (const Entry &e : entries)
            n += e.count;
        return n;
    }

    // Count-weighted average colour; adding 0.5 rounds the non-negative channel means half-up.
    QRgb mean() const
    {
        std::array<double, 3> sum{};
        double n = 0;
        for (const Entry &e : entries) {
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<double>(e.rgb[c]) * static_cast<double>(e.count);
            n += static_cast<double>(e.count);
        }
        auto channel = [&](int c) { return static_cast<int>(sum[c] / n + 0.5); };
        return qRgb(channel(0), channel(1), channel(2));
    }
};

// Squared Euclidean distance; at most 3 × 255² = 195075, well within int.
int distance2(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

QImage toPalette(const QImage &image, int maxColors)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);

    // std::map iterates in ascending QRgb order, so the entries and the exact palette come out the
    // same on every run. Alpha is forced opaque so equal colours are counted once.
    std::map<QRgb, qint64> histogram;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[line[x] | 0xFF000000u];
    }

    QList<QRgb> palette;
    // Few enough colours: the palette is exactly the image's colours, in ascending order.
    if (static_cast<int>(histogram.size()) <= maxColors) {
        for (const auto &[colour, count] : histogram)
            palette.append(colour);
    } else {
        std::vector<Box> boxes(1);
        for (const auto &[colour, count] : histogram)
            boxes[0].entries.push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, count});

        while (static_cast<int>(boxes.size()) < maxColors) {
            // Splitting where many pixels meet a wide spread spends the
            // palette on the wood, not on the few antialiased edge pixels.
            int pick = -1;
            double bestScore = 0;
            // Strict > keeps the earliest box on equal scores; single-colour boxes cannot be
            // split.
            for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
                const Box &box = boxes[i];
                if (box.entries.size() < 2)
                    continue;
                const double score = static_cast<double>(box.range(box.widestChannel()))
                    * static_cast<double>(box.population());
                if (score > bestScore) {
                    bestScore = score;
                    pick = i;
                }
            }
            // Every box holds a single colour, so no more splits are possible.
            if (pick < 0)
                break;

            Box &box = boxes[pick];
            const int channel = box.widestChannel();
            // Sorting by the widest channel, then by the whole colour, gives a total order, so
            // equal channel values never leave the order to the sort.
            std::sort(box.entries.begin(), box.entries.end(),
                      [channel](const Entry &a, const Entry &b) {
                          if (a.rgb[channel] != b.rgb[channel])
                              return a.rgb[channel] < b.rgb[channel];
                          return a.rgb < b.rgb;
                      });
            const qint64 half = box.population() / 2;
            qint64 running = 0;
            std::size_t cut = 1;
            // The cut is the first point where the lower part reaches half the pixels, kept
            // between 1 and size - 1. For counts 5, 1, 1, 1 the half is 4, so the cut is 1: {5}
            // against the other three.
            for (std::size_t i = 0; i + 1 < box.entries.size(); ++i) {
                running += box.entries[i].count;
                cut = i + 1;
                if (running >= half)
                    break;
            }
            // The upper half is copied out before the resize and push_back, which may move the
            // boxes and leave the box reference dangling.
            Box upper;
            upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(cut),
                                 box.entries.end());
            box.entries.resize(cut);
            boxes.push_back(std::move(upper));
        }
        for (const Box &box : boxes)
            palette.append(box.mean());
        // Two boxes can round to the same mean, so duplicates are removed after sorting.
        std::sort(palette.begin(), palette.end());
        palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    }

    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    // Each distinct colour's palette index is searched once, then cached. On equal distance the
    // lower index wins.
    std::map<QRgb, int> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = in[x] | 0xFF000000u;
            auto it = nearest.find(colour);
            if (it == nearest.end()) {
                int best = 0;
                int bestDistance = std::numeric_limits<int>::max();
                for (int i = 0; i < palette.size(); ++i) {
                    const int d = distance2(colour, palette[i]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                it = nearest.emplace(colour, best).first;
            }
            line[x] = static_cast<uchar>(it->second);
        }
    }
    return out;
}

}  // namespace artwork
