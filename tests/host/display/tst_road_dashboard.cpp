// The dashboard's road on the real window, in English: after sign-in the owner lands on the demo
// shop's dashboard with its counters, checks in from the attendance card, finds the lime finance
// card further down, and the "Ready" counter opens the repairs list with only ready tickets.

#include "tests/support/display/real_app.h"
#include "ui/theme/app_colors.h"

using namespace display;

class TstRoadDashboard : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    // The counters are painted: the ready tile's status mark in its colour.
    void theCountersAfterSignIn()
    {
        QRect ready;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("stat.ready")), &ready));
        const QColor readyColor = AppColors::status(QStringLiteral("ready")).color();
        const QString why = waitFor([&] {
            return shareNear(app_.grab(), ready, readyColor, readyColor, 12) > 0
                       ? QString()
                       : QStringLiteral("the ready counter is not painted");
        });
        app_.shot(QStringLiteral("dashboard-en.png"));
        ROAD_CHECK(app_, why);
        for (const char* label : {"Ready", "In progress", "Overdue"}) {
            const QString wanted = QString::fromUtf8(label);
            ROAD_CHECK(app_, app_.texts().contains(wanted) ? QString() : wanted + QStringLiteral(" is not shown"));
        }
    }

    void checkingIn()
    {
        QRect punch;
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Check in")), &punch));
        QVERIFY(app_.click(punch.center()));
        const QString why = waitFor([&] {
            return app_.texts().contains(QStringLiteral("Check out")) ? QString()
                                                                      : QStringLiteral("\"Check out\" is not shown");
        });
        app_.shot(QStringLiteral("dashboard-checked-in-en.png"));
        ROAD_CHECK(app_, why);
    }

    // The finance card, scrolled into view with the wheel, is lime over a good share of it; the
    // page goes back to its top for the next case.
    void theLimeFinanceCard()
    {
        QRect page;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("dashboardPage")), &page));
        const QPoint over(page.center().x(), page.bottom() - 80);
        ROAD_CHECK(app_, waitFor([&] {
                       const Widget card = app_.find(QStringLiteral("financeCard"));
                       if (card.found && page.contains(card.rect))
                           return QString();
                       app_.wheel(over, 2);
                       return QStringLiteral("the finance card is not in view");
                   }));
        QRect finance;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("financeCard")), &finance));
        const QString why = waitFor([&] {
            const qreal lime =
                shareNear(app_.grab(), finance, AppColors::lime.color(), AppColors::limeDeep.color(), 16);
            return lime >= 0.3 ? QString()
                               : QStringLiteral("the finance card is not lime (%1 %)").arg(qRound(lime * 100));
        });
        app_.shot(QStringLiteral("dashboard-finance-en.png"));
        ROAD_CHECK(app_, why);
        QVERIFY(app_.wheel(over, -30));
    }

    // The list behind the counter holds ready tickets and none of another status.
    void theReadyCounterOpensItsTab()
    {
        QRect ready, list;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("stat.ready")), &ready));
        QVERIFY(app_.click(ready.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("repairsList")), &list));
        const QColor readyColor = AppColors::status(QStringLiteral("ready")).color();
        const QColor pendingColor = AppColors::status(QStringLiteral("pending")).color();
        const QString why = waitFor([&] {
            const QImage image = app_.grab();
            if (shareNear(image, list, pendingColor, pendingColor, 10) > 0)
                return QStringLiteral("pending repairs are listed");
            return shareNear(image, list, readyColor, readyColor, 10) > 0 ? QString()
                                                                          : QStringLiteral("no ready repair is shown");
        });
        app_.shot(QStringLiteral("dashboard-ready-en.png"));
        ROAD_CHECK(app_, why);
    }
};

QTEST_GUILESS_MAIN(TstRoadDashboard)
#include "tst_road_dashboard.moc"
