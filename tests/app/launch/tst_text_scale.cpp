// The platform's text scaling as the started application applies it: clamped to 0.9 … 1.25,
// on the application font and on every text font of the interface, not on the icons.
#include "tests/app/startup/started_app.h"

#include "app/root_view.h"
#include "core/api/api_client.h"
#include "tests/support/temp_store.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_text_styles.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

class TstTextScale : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        // Nothing answers: the splash lands at once and the test stays off the network.
        ApiClient::I().setApiBase(QStringLiteral("http://127.0.0.1:9"));
    }

    void init() { store_ = std::make_unique<TempStore>(); }

    void cleanup()
    {
        RootView::setPlatformTextScale({});
        AppFonts::setTextScale(1.0);
        store_.reset();
    }

    void platformScaleIsClamped_data()
    {
        QTest::addColumn<double>("platform"); // negative: no reading of the platform's own
        QTest::addColumn<double>("applied");
        QTest::newRow("2.0 → 1.25") << 2.0 << 1.25;
        QTest::newRow("0.5 → 0.9") << 0.5 << 0.9;
        QTest::newRow("0.8 → 0.9") << 0.8 << 0.9;
        QTest::newRow("1.1 kept") << 1.1 << 1.1;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("system setting here") << -1.0 << 1.0;
    }
    void platformScaleIsClamped()
    {
        QFETCH(double, platform);
        QFETCH(double, applied);
        if (platform >= 0 || std::isnan(platform))
            RootView::setPlatformTextScale([platform] { return platform; });

        StartedApp app;
        QVERIFY(app.started());
        QVERIFY(app.view()->findChild<RootView*>());
        QCOMPARE(RootView::textScale(), applied);

        // Sizes as designed, times the scale, to the nearest pixel.
        const auto scaled = [applied](qreal px) { return qRound(px * applied); };
        QCOMPARE(AppFonts::text(20).pixelSize(), scaled(20));
        QCOMPARE(AppFonts::text(16, QFont::Bold).pixelSize(), scaled(16));
        QCOMPARE(AppFonts::plexSans(40).pixelSize(), scaled(40));
        QCOMPARE(AppTextStyles::style(TextRole::headlineSmall).font.pixelSize(), scaled(24));
        // The application font is body medium, 14 px as designed.
        QCOMPARE(QApplication::font().pixelSize(), scaled(14));
        // Icons are drawn at their own size.
        QCOMPARE(AppFonts::icons(20).pixelSize(), 20);
    }
};

QTEST_MAIN(TstTextScale)
#include "tst_text_scale.moc"
