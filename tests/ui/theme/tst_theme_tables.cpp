// Status colours and icons, the bundled fonts and the icon's mirroring.
#include "core/storage/app_storage.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QtTest>

// Checks the status tables, the bundled fonts and the icon label against fixed values, partly by
// lookup and partly by painting labels into images. A painted test goes through render for a
// picture of the glyph alone, then compares whole pictures or takes one colour from solidPixel.
// The theme mode and the application's layout direction are shared by the whole process, so
// cleanup resets both after each test and each data row.
class ThemeTablesTest : public QObject {
    Q_OBJECT

private:
    // DrawChildren without DrawWindowBackground leaves the area round the glyph transparent, so
    // two pictures differ only by what the widget paints. The pixels are premultiplied, which is
    // why a colour check has to undo that first.
    static QImage render(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // The colour of the most opaque pixel: the inside of a stroke, free of edge blending.
    static QRgb solidPixel(const QImage& image)
    {
        // Starts fully transparent, and the strict comparison keeps the first of equally opaque
        // pixels. An empty picture therefore gives 0, which iconMirroredRightToLeft uses to tell
        // that something was drawn.
        QRgb best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                    best = image.pixel(x, y);
        return best;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppStorage::init();
        // A fixed light reading keeps the results independent of the machine's own setting; it is
        // in place before init reads the mode.
        ThemeService::I().setSystemPrefersDark([] { return false; });
        ThemeService::I().init();
    }

    void cleanup()
    {
        // Done here and not at the end of a test, because QtTest runs cleanup after a failed check
        // too, where the rest of the test is skipped.
        ThemeService::I().setMode(QStringLiteral("light"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void status_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<uint>("light");
        QTest::addColumn<uint>("dark");
        // Rows must supply exactly the column's type. Without its u suffix 0xE19A would be an int
        // and would not fit a uint column.
        QTest::addColumn<uint>("icon");

        QTest::newRow("pending") << "pending" << 0xFFE8590Cu << 0xFFF08A4Bu << 0xE19Au;
        QTest::newRow("progress") << "progress" << 0xFF0E8FC9u << 0xFF4CB8E8u << 0xE66Cu;
        QTest::newRow("ready") << "ready" << 0xFF4F46E5u << 0xFF8C86F0u << 0xE184u;
        QTest::newRow("delivered") << "delivered" << 0xFF10A673u << 0xFF3CC48Au << 0xE4B4u;
        QTest::newRow("cancelled") << "cancelled" << 0xFFDC3B3Bu << 0xFFEE6F68u << 0xE4F8u;
        QTest::newRow("overdue") << "overdue" << 0xFFE11D48u << 0xFFF0587Au << 0xE492u;
        QTest::newRow("awaiting") << "awaiting" << 0xFFD97706u << 0xFFE9A13Bu << 0xE2B8u;
        QTest::newRow("rejected") << "rejected" << 0xFFDB2777u << 0xFFEC6AA6u << 0xE57Eu;
        QTest::newRow("unrepairable") << "unrepairable" << 0xFF64748Bu << 0xFF94A3B8u << 0xE3DEu;
        // Unknown codes read as muted with the pending icon; matching is exact.
        QTest::newRow("unknown") << "lost" << 0xFF5F6E69u << 0xFFA1AFA9u << 0xE19Au;
        QTest::newRow("empty") << "" << 0xFF5F6E69u << 0xFFA1AFA9u << 0xE19Au;
        QTest::newRow("other case") << "Pending" << 0xFF5F6E69u << 0xFFA1AFA9u << 0xE19Au;
        QTest::newRow("padded") << " ready" << 0xFF5F6E69u << 0xFFA1AFA9u << 0xE19Au;
    }

    void status()
    {
        QFETCH(QString, code);
        QFETCH(uint, light);
        QFETCH(uint, dark);
        QFETCH(uint, icon);

        // Fetched once and read in both modes, so the colour has to follow the mode by itself: for
        // "pending" it gives FFE8590C, then FFF08A4B.
        const TvColor color = AppColors::status(code);
        ThemeService::I().setMode(QStringLiteral("light"));
        QCOMPARE(color.color().rgba(), QRgb(light));
        ThemeService::I().setMode(QStringLiteral("dark"));
        QCOMPARE(color.color().rgba(), QRgb(dark));

        const TvIcon glyph = AppIcons::status(code);
        QCOMPARE(uint(glyph.codePoint()), icon);
        QVERIFY(!glyph.isBold());
        // The code point names a real glyph of the regular icon font.
        QVERIFY(QFontMetrics(glyph.font(24)).inFontUcs4(glyph.codePoint()));
    }

    void minusIsBold()
    {
        QCOMPARE(uint(AppIcons::minusBold.codePoint()), 0xE32Au);
        QVERIFY(AppIcons::minusBold.isBold());
        // family() returns the name that was asked for, whether or not such a font exists; the
        // glyph lookup on the next line tests the font really used.
        QCOMPARE(AppIcons::minusBold.font(20).family(), QStringLiteral("Phosphor-Bold"));
        QVERIFY(QFontMetrics(AppIcons::minusBold.font(20)).inFontUcs4(0xE32A));
    }

    void fontsRegister()
    {
        QVERIFY(AppFonts::ensureLoaded());
        const QStringList families = QFontDatabase::families();
        for (const char* family :
             {AppFonts::kPlexSans, AppFonts::kPlexSansArabic, AppFonts::kIcons, AppFonts::kIconsBold})
            QVERIFY2(families.contains(QString::fromLatin1(family)), family);

        // The text font finds the bundled Arabic family first, and it has Arabic letters.
        const QFont text = AppFonts::text(14);
        // QFontInfo reports the family that was matched, so a silent fallback to another font
        // fails here, where QFont::family() would still return the requested name.
        QCOMPARE(QFontInfo(text).family(), QString::fromLatin1(AppFonts::kPlexSansArabic));
        QVERIFY(QFontMetrics(text).inFontUcs4(U'\u0639'));
        // Latin letters have to work in the text font as well.
        QVERIFY(QFontMetrics(text).inFontUcs4(U'a'));
        QCOMPARE(QFontInfo(AppFonts::plexSans(14, QFont::DemiBold)).family(), QString::fromLatin1(AppFonts::kPlexSans));
        QCOMPARE(QFontInfo(AppFonts::icons(14, true)).family(), QString::fromLatin1(AppFonts::kIconsBold));
    }

    void iconMirroredRightToLeft_data()
    {
        QTest::addColumn<bool>("fromApplication");
        QTest::newRow("widget direction") << false;
        QTest::newRow("application direction") << true;
    }

    void iconMirroredRightToLeft()
    {
        QFETCH(bool, fromApplication);

        // Odd room around the glyph, so that a placement that is not mirrored shows; a chevron,
        // since only an icon that points somewhere mirrors.
        IconLabel label(AppIcons::caretRight, 32, AppColors::ink);
        // 41 less the 32 of the glyph leaves 9 pixels across, which cannot be halved: a centred
        // glyph has 4 on one side and 5 on the other, and must swap them.
        label.setFixedSize(41, 36);
        const QImage ltr = render(label);
        QVERIFY(solidPixel(ltr) != 0);
        // A symmetric glyph would equal its own mirror image, and the comparison below would pass
        // without any mirroring.
        QVERIFY2(ltr != ltr.mirrored(true, false), "the sample glyph must not be symmetric");

        // The application's direction reaches the label because the label has none of its own yet;
        // a direction set on the widget would take precedence.
        if (fromApplication)
            QApplication::setLayoutDirection(Qt::RightToLeft);
        else
            label.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(label.layoutDirection(), Qt::RightToLeft);
        const QImage rtl = render(label);
        QCOMPARE(rtl, ltr.mirrored(true, false));

        if (fromApplication)
            QApplication::setLayoutDirection(Qt::LeftToRight);
        else
            label.setLayoutDirection(Qt::LeftToRight);
        // Turning back must give the first picture again, pixel for pixel, so nothing mirrored may
        // linger in the label.
        QCOMPARE(render(label), ltr);
    }

    void viewRepaintedAfterModeChangeUsesNewMode()
    {
        ThemeService::I().setMode(QStringLiteral("light"));
        // Large enough for strokes with fully opaque insides.
        IconLabel label(AppIcons::status(QStringLiteral("ready")), 96, AppColors::status(QStringLiteral("ready")));
        label.setFixedSize(96, 96);
        // Unpremultiplying leaves an opaque pixel as it is and restores the colour of a partly
        // transparent one.
        QCOMPARE(qUnpremultiply(solidPixel(render(label))), QRgb(0xFF4F46E5));

        ThemeService::I().setMode(QStringLiteral("dark"));
        // The label is the same one and is told nothing of the change, so it has to look its
        // colour up while painting and keep no pixmap of the old mode.
        QCOMPARE(qUnpremultiply(solidPixel(render(label))), QRgb(0xFF8C86F0));
    }
};

QTEST_MAIN(ThemeTablesTest)
#include "tst_theme_tables.moc"
