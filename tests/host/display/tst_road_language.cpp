// The language road on the real window: signed in to the shell in Arabic, English is chosen with
// real clicks (the language pill, then its row in the sheet); the shell's pixels, its direction and
// every text shown follow in place.

#include "core/state/text_tables.h"
#include "tests/support/display/real_app.h"

#include <QRegularExpression>

using namespace display;

namespace {

bool hasArabicLetters(const QString& text)
{
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    return text.contains(arabic);
}

} // namespace

class TstRoadLanguage : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {}); }

    void englishByClicksFollowsInPlace()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(true); }));

        // English, by clicks: the language pill, then the row in the sheet once it has stopped
        // sliding. A click a loaded machine took while the sheet still moved is made again.
        const Find englishRow = Find::text(QStringLiteral("English"));
        const Find languagePill = Find::name(QStringLiteral("LanguagePill"));
        QString why;
        for (int attempt = 0; attempt < 3 && app_.find(QStringLiteral("shellPage")).rtl; ++attempt) {
            QRect pill, english;
            if (!app_.find(englishRow).found) {
                ROAD_CHECK(app_, app_.settled(languagePill, &pill).isEmpty() ? QString() : QStringLiteral("no pill"));
                QVERIFY(app_.click(pill.center()));
            }
            ROAD_CHECK(app_, app_.settled(englishRow, &english));
            QVERIFY(app_.click(english.center()));
            why = waitFor([&] { return app_.find(englishRow).found ? QStringLiteral("the sheet stays") : QString(); },
                          kStepMs / 3);
        }

        why = waitFor([&] { return app_.shellOnScreen(false); });
        app_.shot(QStringLiteral("shell-en.png"));
        ROAD_CHECK(app_, why);
        // The texts follow in place: none of those shown is left in Arabic (the shop's data is
        // Latin), and the sidebar's support card reads its English text.
        const QString supportTitle =
            TextTables::bundled().value(QStringLiteral("en")).value(QStringLiteral("support.title"));
        QVERIFY(!supportTitle.isEmpty());
        ROAD_CHECK(app_, waitFor([&] {
                       const QStringList now = app_.texts();
                       if (!now.contains(supportTitle))
                           return QStringLiteral("\"%1\" is not shown; shown: %2").arg(supportTitle, now.join(u'|'));
                       for (const QString& text : now) {
                           if (hasArabicLetters(text))
                               return QStringLiteral("still in Arabic: ") + text;
                       }
                       return QString();
                   }));
    }
};

QTEST_GUILESS_MAIN(TstRoadLanguage)
#include "tst_road_language.moc"
