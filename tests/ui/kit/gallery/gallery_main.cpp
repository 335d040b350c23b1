// Renders every registered scene in light, dark and right-to-left, one PNG each, and fails
// a scene whose picture is a single flat colour (nothing was painted).

#include "tests/ui/kit/gallery/gallery_registry.h"

#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

struct Variant {
    const char* name;
    bool dark;
    const char* language;
};

// Each entry multiplies the number of pictures. Right-to-left is drawn in the light theme only.
constexpr Variant kVariants[] = {{"light", false, "en"}, {"dark", true, "en"}, {"rtl", false, "ar"}};

// Share of pixels that differ from the top-left one; a flat picture gives 0.
double paintedShare(const QImage& image)
{
    const QRgb ground = image.pixel(0, 0);
    qint64 other = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs four bytes per pixel in that order, which is why the caller
        // converts to ARGB32 first.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            other += line[x] != ground;
    }
    return image.isNull() ? 0.0 : double(other) / (double(image.width()) * image.height());
}

} // namespace

class KitGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppStorage::init();
        AppFonts::ensureLoaded();
        // End states only: the pictures must not depend on how far an entrance has run.
        Motion::setReduceMotionProvider([] { return true; });
        Motion::init();
        Translation::instance().setTables(TextTables::bundled());
        outDir_ = qEnvironmentVariable("TOLVAREN_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
        QVERIFY(QDir().mkpath(outDir_));
        // Scenes register themselves through static initialisers before main. With none linked in,
        // render would have no rows to run, so the run stops here instead.
        QVERIFY2(!GalleryRegistry::scenes().empty(), "no scene registered");
    }

    // Makes one row for each pair of scene and variant and passes only the two indexes. A row is
    // named like its picture, for example "bar_list_dark".
    void render_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<int>("variant");
        const auto& scenes = GalleryRegistry::scenes();
        for (int s = 0; s < int(scenes.size()); ++s)
            for (int v = 0; v < int(std::size(kVariants)); ++v)
                QTest::newRow(qPrintable(scenes[s].name + QLatin1Char('_') + QLatin1String(kVariants[v].name)))
                    << s << v;
    }

    void render()
    {
        QFETCH(int, scene);
        QFETCH(int, variant);
        const GalleryScene& sc = GalleryRegistry::scenes()[scene];
        const Variant& va = kVariants[variant];

        // Theme, language and direction are global and keep what the previous row left, so each
        // row sets all of them, and does so before the scene is built.
        ThemeService::I().setMode(QLatin1String(va.dark ? "dark" : "light"));
        // Without this check a theme that failed to switch would give a light picture under the
        // name "dark".
        QCOMPARE(ThemeService::isDark(), va.dark);
        AppTheme::apply(*qApp);
        Translation::instance().setLanguage(QLatin1String(va.language));
        QApplication::setLayoutDirection(va.language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);

        // The pointer also deletes the widget when one of the checks below leaves the function
        // early.
        std::unique_ptr<QWidget> w(sc.build());
        QVERIFY(w);
        // A size with a width or height of 0 counts as empty; the size hint is then used, raised
        // to at least 64 x 64.
        w->resize(sc.size.isEmpty() ? w->sizeHint().expandedTo(QSize(64, 64)) : sc.size);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // A negative settle, the default, means 60 ms; 0 is a real value and adds no delay.
        QTest::qWait(sc.settle >= 0 ? sc.settle : 60);

        const QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString file = QDir(outDir_).filePath(sc.name + QLatin1Char('_') + QLatin1String(va.name) + ".png");
        // Saved before the share is checked, so a picture that fails as empty can still be looked
        // at.
        QVERIFY2(image.save(file), qPrintable(file));
        const double share = paintedShare(image);
        // At 560 x 720 there are 403200 pixels, so at least 807 must differ from the corner pixel.
        QVERIFY2(share > 0.002, qPrintable(QStringLiteral("%1 renders empty (%2)").arg(file).arg(share)));
    }

    void cleanupTestCase() { qInfo("gallery written to %s", qPrintable(outDir_)); }

private:
    QString outDir_;
};

QTEST_MAIN(KitGallery)
#include "gallery_main.moc"
