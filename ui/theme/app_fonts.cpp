#include "ui/theme/app_fonts.h"

#include <QDebug>
#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr const char* kFontFiles[] = {
    ":/fonts/IBMPlexSans-Regular.woff2",
    ":/fonts/IBMPlexSans-Medium.woff2",
    ":/fonts/IBMPlexSans-SemiBold.woff2",
    ":/fonts/IBMPlexSans-Bold.woff2",
    ":/fonts/IBMPlexSansArabic-Regular.woff2",
    ":/fonts/IBMPlexSansArabic-Medium.woff2",
    ":/fonts/IBMPlexSansArabic-SemiBold.woff2",
    ":/fonts/IBMPlexSansArabic-Bold.woff2",
    ":/fonts/Phosphor.ttf",
    ":/fonts/Phosphor-Bold.ttf",
};

double& scaleInForce()
{
    static double scale = 1.0;
    return scale;
}

QFont withPixelSize(QFont font, qreal pixelSize, int weight)
{
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

bool AppFonts::ensureLoaded()
{
    static const bool loaded = [] {
        bool all = true;
        for (const char* file : kFontFiles) {
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
                qWarning().noquote() << "[THEME] font not loaded:" << file;
                all = false;
            }
        }
        return all;
    }();
    return loaded;
}

void AppFonts::setTextScale(double scale)
{
    scaleInForce() = scale > 0 ? scale : 1.0;
}

double AppFonts::textScale()
{
    return scaleInForce();
}

QFont AppFonts::text(qreal pixelSize, int weight)
{
    ensureLoaded();
    QFont font;
    font.setFamilies({QString::fromLatin1(kPlexSansArabic), QString::fromLatin1(kPlexSans)});
    return withPixelSize(font, pixelSize * scaleInForce(), weight);
}

QFont AppFonts::plexSans(qreal pixelSize, int weight)
{
    ensureLoaded();
    QFont font;
    font.setFamilies({QString::fromLatin1(kPlexSans)});
    return withPixelSize(font, pixelSize * scaleInForce(), weight);
}

QFont AppFonts::icons(qreal pixelSize, bool bold)
{
    ensureLoaded();
    QFont font;
    font.setFamilies({QString::fromLatin1(bold ? kIconsBold : kIcons)});
    // Glyph outlines are drawn as designed: hinting would shift strokes off the icon grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return withPixelSize(font, pixelSize, QFont::Normal);
}
