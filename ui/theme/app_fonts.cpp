#include "ui/theme/app_fonts.h"

#include <QDebug>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include <iterator>

namespace {

// The first ones are the faces of the first frame: the splash draws only its word mark, in
// IBM Plex Sans semibold and bold.
constexpr int kFirstFrameFaces = 2;
constexpr const char* kFontFiles[] = {
    ":/fonts/IBMPlexSans-SemiBold.woff2",
    ":/fonts/IBMPlexSans-Bold.woff2",
    ":/fonts/IBMPlexSans-Regular.woff2",
    ":/fonts/IBMPlexSans-Medium.woff2",
    ":/fonts/IBMPlexSansArabic-Regular.woff2",
    ":/fonts/IBMPlexSansArabic-Medium.woff2",
    ":/fonts/IBMPlexSansArabic-SemiBold.woff2",
    ":/fonts/IBMPlexSansArabic-Bold.woff2",
    ":/fonts/Phosphor.ttf",
    ":/fonts/Phosphor-Bold.ttf",
};

constexpr int kFaces = int(std::size(kFontFiles));

struct Registration {
    int registered = 0; // the files before this one have been handed to the font database
    bool allLoaded = true;
    bool held = false;
};

Registration& registration()
{
    static Registration r;
    return r;
}

// The font database keeps the bytes of every font it is given: an uncompressed resource is
// handed over where it lies in the library, which stays loaded, instead of as a copy on the heap.
int add(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}

// Hands the files up to `count` to the font database, each once.
bool registerUpTo(int count)
{
    Registration& r = registration();
    for (; r.registered < count; ++r.registered) {
        const char* file = kFontFiles[r.registered];
        if (add(QString::fromLatin1(file)) < 0) {
            qWarning().noquote() << "[THEME] font not loaded:" << file;
            r.allLoaded = false;
        }
    }
    return r.allLoaded;
}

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
    return registerUpTo(registration().held ? kFirstFrameFaces : kFaces);
}

void AppFonts::holdBackUntilFirstFrame()
{
    registration().held = registration().registered < kFaces;
}

bool AppFonts::loadHeldBack()
{
    registration().held = false;
    return ensureLoaded();
}

bool AppFonts::holdingBack()
{
    return registration().held;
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
