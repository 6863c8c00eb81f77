// Writes every picture of the game, at 1× and 2×, into the directory given first on the command
// line, and the icon theme's sizes of the window icon into the second one, if given.
#include "boardart.h"
#include "menuicons.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// Bundled with the build dependencies; loading the file itself keeps a
// differently configured fontconfig from swapping in another face.
constexpr const char *kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

QFont numeralFont()
{
    QString family = QStringLiteral("DejaVu Sans");
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kFontFile));
    if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
        family = QFontDatabase::applicationFontFamilies(id).first();
    else
        std::fprintf(stderr,
                     "warning: %s not loaded; the pictures will differ from the committed ones\n",
                     kFontFile);
    QFont font(family);
    font.setBold(true);
    // Large, so the outline is precise before it is scaled down; no hinting,
    // which would snap it to this size's pixel grid.
    font.setPixelSize(200);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    // The face's wide digit spacing would push two-digit numerals into the bevel.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -14);
    return font;
}

bool save(const QImage &image, const QDir &dir, const QString &name, int scale)
{
    const QString file = dir.filePath(scale == 1 ? name + QStringLiteral(".png")
                                                 : name + QStringLiteral("@%1x.png").arg(scale));
    // Maximum compression: the files are committed.
    if (!image.save(file, "PNG", 0)) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Fonts need a GUI application, but there is nothing to show.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: kostickovna_artwork OUTPUT_DIR [ICON_THEME_DIR]\n");
        return EXIT_FAILURE;
    }
    for (const QString &path : args.mid(1)) {
        if (!QDir().mkpath(path)) {
            std::fprintf(stderr, "error: cannot create %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
    }
    const QDir dir(args.at(1));

    const QFont font = numeralFont();
    bool ok = true;
    for (int scale : {1, 2}) {
        for (int number = 1; number <= 15; ++number)
            ok &= save(artwork::drawTile(number, scale, font), dir,
                       QStringLiteral("tile%1").arg(number), scale);
        ok &= save(artwork::drawBlank(scale), dir, QStringLiteral("blank"), scale);
        ok &= save(artwork::drawWindowIcon(scale), dir, QStringLiteral("icon"), scale);
        for (int index = 0; index < artwork::kMenuIconCount; ++index)
            ok &= save(artwork::drawMenuIcon(index, scale, font), dir,
                       QStringLiteral("imagelist%1").arg(index), scale);
    }
    if (args.size() == 3) {
        // One file per theme size, named after the theme's folder for it.
        const QDir themeDir(args.at(2));
        for (int size : artwork::kThemeIconSizes)
            ok &= save(artwork::drawIcon(size), themeDir, QStringLiteral("%1x%1").arg(size), 1);
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
