// The fault guide's road on the real window, in English: its sidebar entry, the demo shop's faults,
// one of them in its sheet on the sheet's own surface, and Escape closes the sheet.

#include "tests/support/display/real_app.h"
#include "ui/theme/app_colors.h"

using namespace display;

class TstRoadGuide : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void theFaultsAndAFaultsSheet()
    {
        QRect guideEntry, faultTile, sheet;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/guide")), &guideEntry));
        QVERIFY(app_.click(guideEntry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("fault.12")), &faultTile));
        for (const char* title : {"Battery drains fast", "Cracked or black screen"}) {
            const QString wanted = QString::fromUtf8(title);
            ROAD_CHECK(app_, app_.texts().contains(wanted) ? QString() : wanted + QStringLiteral(" is not shown"));
        }
        app_.shot(QStringLiteral("guide-en.png"));
        QVERIFY(app_.click(faultTile.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("faultSheet")), &sheet));
        const QString why = waitFor([&] {
            const Widget title = app_.find(QStringLiteral("faultTitle"));
            if (title.text != QLatin1String("Battery drains fast"))
                return QStringLiteral("the sheet's title reads \"%1\"").arg(title.text);
            // The sheet's own surface at its start margin, where no section is drawn.
            const QImage image = app_.grab();
            const QRect margin(sheet.x() + 3, sheet.y() + sheet.height() / 3, 12, sheet.height() / 3);
            const QColor card = AppColors::card.color();
            const qreal share = shareNear(image, margin, card, card, 12);
            return share >= 0.9 ? QString()
                                : QStringLiteral("the sheet's surface is missing (%1 %)").arg(qRound(share * 100));
        });
        app_.shot(QStringLiteral("guide-fault-en.png"));
        ROAD_CHECK(app_, why);
        QVERIFY(app_.texts().contains(QStringLiteral("Symptoms")));
        QVERIFY(app_.key(QStringLiteral("Escape")));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("faultSheet")).found ? QStringLiteral("the sheet stays")
                                                                            : QString();
                   }));
    }
};

QTEST_GUILESS_MAIN(TstRoadGuide)
#include "tst_road_guide.moc"
