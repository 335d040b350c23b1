// A repair's detail on the real window, in Arabic: the repairs from the sidebar, a ticket of the
// table opened by a click shows its dark head card and its cards, and the page's back button
// returns to the list.

#include "core/state/text_tables.h"
#include "tests/support/display/real_app.h"
#include "ui/theme/app_colors.h"

using namespace display;

class TstRoadRepairDetail : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {}); }

    void aTicketsDetailAndBack()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(true); }));
        QRect repairsEntry, list;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/repairs")), &repairsEntry));
        QVERIFY(app_.click(repairsEntry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("repairsList")), &list));
        ROAD_CHECK(app_, waitFor([&] {
                       return shareNear(app_.grab(), list, AppColors::card.color(), AppColors::card.color(), 6) >= 0.3
                                  ? QString()
                                  : QStringLiteral("no rows in the list");
                   }));

        // The first row of the table, under its header; a click the loaded machine lost is made again.
        QRect hero;
        QString why;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(app_.click(QPoint(list.center().x(), list.top() + 70)));
            why = app_.settled(Find::name(QStringLiteral("hero")), &hero);
            if (why.isEmpty())
                break;
        }
        ROAD_CHECK(app_, why);
        const auto arabic = TextTables::bundled().value(QStringLiteral("ar"));
        why = waitFor([&] {
            const QColor dark = AppColors::darkFixed.color();
            const qreal share = shareNear(app_.grab(), hero.adjusted(hero.width() / 3, 12, -12, -12), dark, dark, 40);
            if (share < 0.4)
                return QStringLiteral("the head card is not dark (%1 %)").arg(qRound(share * 100));
            const QStringList now = app_.texts();
            for (const char* key : {"repair.device_problem", "repair.print"}) {
                const QString wanted = arabic.value(QString::fromLatin1(key));
                if (wanted.isEmpty() || !now.contains(wanted))
                    return QStringLiteral("\"%1\" is not shown").arg(wanted);
            }
            return QString();
        });
        app_.shot(QStringLiteral("repair-detail-ar.png"));
        ROAD_CHECK(app_, why);

        QRect back;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("pageBack")), &back));
        QVERIFY(app_.click(back.center()));
        why = waitFor([&] {
            if (app_.find(QStringLiteral("hero")).visible)
                return QStringLiteral("the detail stays");
            return app_.shown(QStringLiteral("repairsList"));
        });
        app_.shot(QStringLiteral("repair-detail-back-ar.png"));
        ROAD_CHECK(app_, why);

        app_.closeWindow();
        QVERIFY2(app_.waitForExit(), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRoadRepairDetail)
#include "tst_road_repair_detail.moc"
