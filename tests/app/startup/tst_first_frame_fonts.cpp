// The fonts at start-up: the first frame waits only for the faces the splash draws, and every
// other face is registered right after that frame, before any page that needs it is shown.
#include "tests/app/startup/started_app.h"

#include "core/api/api_client.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_text_styles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

namespace {

bool registered(const char* family)
{
    return QFontDatabase::families().contains(QString::fromLatin1(family));
}

// The face the font database gives `font`: its family and style, as a page would draw it.
QString face(const QFont& font)
{
    const QFontInfo info(font);
    return info.family() + QLatin1Char(' ') + info.styleName();
}

} // namespace

class TstFirstFrameFonts : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
    }

    void cleanup() { store_.reset(); }

    // First: nothing in this process has registered a font before.
    void theSplashHasItsFacesAndTheRestFollowItsFirstFrame()
    {
        QVERIFY(!registered(AppFonts::kPlexSans));
        StartedApp app;
        QVERIFY(app.started());
        QVERIFY(AppFonts::holdingBack());
        // The word mark's two weights are the real faces, not a fallback.
        QCOMPARE(face(AppTextStyles::fitted(40, QFont::DemiBold, TextFamily::latin)),
                 QStringLiteral("IBM Plex Sans SemiBold"));
        QCOMPARE(face(AppTextStyles::fitted(40, QFont::Bold, TextFamily::latin)), QStringLiteral("IBM Plex Sans Bold"));
        QVERIFY(!registered(AppFonts::kPlexSansArabic));
        QVERIFY(!registered(AppFonts::kIcons));

        app.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.view()));
        // On the first turn of the event loop after the first paint.
        QTRY_VERIFY(!AppFonts::holdingBack());
        QVERIFY(registered(AppFonts::kPlexSansArabic));
        QVERIFY(registered(AppFonts::kIcons));
        QVERIFY(registered(AppFonts::kIconsBold));
    }

    void everyFaceIsThereRightAfterTheFirstFrame_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("expected");

        QTest::newRow("arabic regular") << AppFonts::text(14) << "IBM Plex Sans Arabic Regular";
        QTest::newRow("arabic medium") << AppFonts::text(14, QFont::Medium) << "IBM Plex Sans Arabic Medium";
        QTest::newRow("arabic semibold") << AppFonts::text(14, QFont::DemiBold) << "IBM Plex Sans Arabic SemiBold";
        QTest::newRow("arabic bold") << AppFonts::text(14, QFont::Bold) << "IBM Plex Sans Arabic Bold";
        QTest::newRow("latin regular") << AppFonts::plexSans(14) << "IBM Plex Sans Regular";
        QTest::newRow("latin medium") << AppFonts::plexSans(14, QFont::Medium) << "IBM Plex Sans Medium";
        QTest::newRow("icons") << AppFonts::icons(20) << "Phosphor Regular";
        QTest::newRow("bold icons") << AppFonts::icons(20, true) << "Phosphor-Bold Regular";
    }

    void everyFaceIsThereRightAfterTheFirstFrame()
    {
        QFETCH(QFont, font);
        QFETCH(QString, expected);
        StartedApp app;
        QVERIFY(app.started());
        app.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.view()));
        QTRY_VERIFY(!AppFonts::holdingBack());
        QCOMPARE(face(font), expected);
        // The application's font, which every text without a role of its own takes.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString::fromLatin1(AppFonts::kPlexSansArabic));
    }
};

QTEST_MAIN(TstFirstFrameFonts)
#include "tst_first_frame_fonts.moc"
