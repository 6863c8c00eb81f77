// The window on a screen that scales by two (this suite's main sets it), and
// by the fractions laptops commonly use: the same logical layout, drawn with
// the 2× pictures rather than enlarged 1×.
#include "GameWindow.h"

#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kostickovna::testing {
namespace {

using HiDpiTest = GameWindowTest;

QImage Rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Mean difference per channel between two pictures of one size, 0 to 255.
double MeanDifference(const QImage &a, const QImage &b)
{
    const QImage ra = Rgb(a);
    const QImage rb = Rgb(b);
    double sum = 0;
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x) {
            const QRgb pa = ra.pixel(x, y);
            const QRgb pb = rb.pixel(x, y);
            sum += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb))
                + std::abs(qBlue(pa) - qBlue(pb));
        }
    return sum / (3.0 * ra.width() * ra.height());
}

// How sharp a picture's edges are: the mean brightness step between
// neighbouring pixels. An enlarged picture spreads each edge over more pixels.
double Sharpness(const QImage &image)
{
    const QImage rgb = Rgb(image);
    double sum = 0;
    for (int y = 0; y + 1 < rgb.height(); ++y)
        for (int x = 0; x + 1 < rgb.width(); ++x) {
            const int here = qGray(rgb.pixel(x, y));
            sum += std::abs(here - qGray(rgb.pixel(x + 1, y)))
                + std::abs(here - qGray(rgb.pixel(x, y + 1)));
        }
    return sum / (2.0 * (rgb.width() - 1) * (rgb.height() - 1));
}

TEST_F(HiDpiTest, TheBoardIsDrawnFromTheTwiceSizedPictures)
{
    const qreal scale = window.devicePixelRatio();
    ASSERT_EQ(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

    // Logical geometry is unchanged; the grab has the screen's pixels.
    EXPECT_EQ(window.width(), 320);
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.width(), std::lround(320 * scale));

    const int side = static_cast<int>(std::lround(TTileImage::kPicture * scale));
    for (int tag : {1, 7, 15, 16}) {
        SCOPED_TRACE(tag);
        const QImage grabbed = Rgb(Tile(tag)->grab().toImage()).copy(0, 0, side, side);
        const QString name =
            tag == 16 ? QStringLiteral("blank") : QStringLiteral("tile%1").arg(tag);
        const QImage twice = Rgb(QImage(QStringLiteral(":/%1@2x.png").arg(name)));
        const QImage once = Rgb(QImage(QStringLiteral(":/%1.png").arg(name)));
        const QImage enlarged =
            once.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scale == 2.0) {
            // Every device pixel, the one-pixel outer edge of the bevel
            // included, is the 2× drawing's own.
            EXPECT_TRUE(PicturesMatch(grabbed, twice));
            EXPECT_FALSE(PicturesMatch(grabbed, enlarged));
            continue;
        }
        // Between 1 and 2 the 2× drawing is reduced, not the 1× one enlarged:
        // the picture is far nearer to the first, however either is resampled,
        // and its edges and the numeral's strokes are at least as sharp as
        // the 2× drawing's smooth reduction. The blank, a flat square, looks
        // the same either way.
        if (tag == 16)
            continue;
        const auto nearest = [&](const QImage &source) {
            return std::min(MeanDifference(grabbed,
                                           source.scaled(side, side, Qt::IgnoreAspectRatio,
                                                         Qt::FastTransformation)),
                            MeanDifference(grabbed,
                                           source.scaled(side, side, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation)));
        };
        const double fromTwice = nearest(twice);
        const double fromOnce = nearest(once);
        EXPECT_LT(fromTwice * 2, fromOnce)
            << "differs by " << fromTwice << " from the 2× reduced, by " << fromOnce
            << " from the 1× enlarged";
        const QImage reduced =
            twice.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GE(Sharpness(grabbed), Sharpness(reduced))
            << "the 1× enlarged smoothly has " << Sharpness(enlarged);
    }
}

// A picture on white, as a menu shows it: pictures with soft edges compare
// by what is seen, whatever form their transparency is kept in.
QImage OnWhite(QImage image)
{
    // Pixel for pixel, whatever scale the picture was made for.
    image.setDevicePixelRatio(1.0);
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, image);
    return white;
}

TEST_F(HiDpiTest, MenuPicturesAreDrawnFromTheTwiceSizedPictures)
{
    const qreal scale = window.devicePixelRatio();
    const int side = static_cast<int>(std::lround(16 * scale));
    const std::pair<const char *, int> items[] = {
        {"HMenu_NovaHra", 0}, {"HMenu_Konec", 1}, {"HMenu_Nanvod", 3}, {"HMenu_Oprogramu", 4}};
    for (const auto &[name, entry] : items) {
        SCOPED_TRACE(name);
        const QIcon icon = Find<QAction>(QString::fromLatin1(name))->icon();
        // As a menu asks for it: 16 logical pixels at the screen's scale.
        const QPixmap drawn = icon.pixmap(QSize(16, 16), scale);
        EXPECT_EQ(drawn.size(), QSize(side, side));
        EXPECT_EQ(drawn.deviceIndependentSize(), QSizeF(16, 16));
        const QImage twice(QStringLiteral(":/imagelist%1@2x.png").arg(entry));
        const QImage once(QStringLiteral(":/imagelist%1.png").arg(entry));
        if (scale == 2.0) {
            // Premultiplied and plain alpha may round a soft edge one apart.
            EXPECT_TRUE(PicturesMatch(drawn.toImage(), twice, 1));
            // Greyed when disabled, and so on, as the style makes any icon's.
            QIcon own;
            own.addFile(QStringLiteral(":/imagelist%1.png").arg(entry));
            own.addFile(QStringLiteral(":/imagelist%1@2x.png").arg(entry));
            for (const QIcon::Mode mode : {QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                SCOPED_TRACE(mode);
                EXPECT_TRUE(PicturesMatch(icon.pixmap(QSize(16, 16), scale, mode).toImage(),
                                          own.pixmap(QSize(16, 16), scale, mode).toImage()));
            }
            continue;
        }
        // Between 1 and 2: the 2× drawing reduced, far nearer to that than
        // to the 1× one enlarged.
        const QImage shown = OnWhite(drawn.toImage());
        const auto resized = [&](const QImage &source) {
            return OnWhite(
                source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        };
        const double fromTwice = MeanDifference(shown, resized(twice));
        const double fromOnce = MeanDifference(shown, resized(once));
        EXPECT_LT(fromTwice * 2, fromOnce)
            << "differs by " << fromTwice << " from the 2× reduced, by " << fromOnce
            << " from the 1× enlarged";
    }
}

// One run of this suite per fractional scale, each a process of its own, as
// the toolkit reads the scale once at start.
TEST(FractionalScaleTest, EachScaleDrawsTheBoardAndMenusFromTheTwiceSizedPictures)
{
    if (qEnvironmentVariableIsSet("KOSTICKOVNA_TEST_SCALE_FACTOR"))
        GTEST_SKIP() << "a run at one scale already";
    for (const char *scale : {"1.25", "1.5", "1.75"}) {
        SCOPED_TRACE(scale);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KOSTICKOVNA_TEST_SCALE_FACTOR"),
                           QString::fromLatin1(scale));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=HiDpiTest.*")});
        ASSERT_TRUE(run.waitForFinished(60000)) << "no end within 60 s";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
    }
}

}  // namespace
}  // namespace kostickovna::testing
