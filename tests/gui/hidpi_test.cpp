// The window on a screen that scales by two (this suite's main sets it):
// the same logical layout, drawn with the 2× pictures rather than enlarged 1×.
#include "GuiTestSupport.h"
#include "Hlavni_f.h"

#include <QStatusBar>

namespace kostickovna::testing {
namespace {

using HiDpiTest = WidgetTest;

QImage Rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(HiDpiTest, TheBoardIsDrawnFromTheTwiceSizedPictures)
{
    THlavni window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.devicePixelRatio(), 2.0);

    // Logical geometry is unchanged; the grab has twice the pixels.
    EXPECT_EQ(window.width(), 320);
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.width(), 640);

    for (int tag : {1, 7, 15, 16}) {
        SCOPED_TRACE(tag);
        auto *tile = window.findChild<TTileImage *>(QStringLiteral("Image%1").arg(tag));
        const QImage grabbed = Rgb(tile->grab().toImage()).copy(0, 0, 160, 160);
        const QString name =
            tag == 16 ? QStringLiteral("blank") : QStringLiteral("tile%1").arg(tag);
        const QImage sharp = Rgb(QImage(QStringLiteral(":/%1@2x.png").arg(name)));
        const QImage enlarged =
            Rgb(QImage(QStringLiteral(":/%1.png").arg(name)))
                .scaled(160, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Every device pixel, the one-pixel outer edge of the bevel included,
        // is the 2× drawing's own.
        EXPECT_TRUE(PicturesMatch(grabbed, sharp));
        EXPECT_FALSE(PicturesMatch(grabbed, enlarged));
    }
}

}  // namespace
}  // namespace kostickovna::testing
