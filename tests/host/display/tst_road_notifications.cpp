// The notification inbox's road on the real window, in English: the bell opens the inbox, a click
// on the seeded repair notification marks it read and opens that repair's detail.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadNotifications : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void theBellThenARepairNotification()
    {
        QRect bell, tabs, hero;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("NotificationBell")), &bell));
        QVERIFY(app_.click(bell.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("notifTabs")), &tabs));
        app_.shot(QStringLiteral("notifications-en.png"));
        // The newest row, the unread repair notification, under the tabs and its day heading; a
        // click the loaded machine lost is made again.
        QString why;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(app_.click(QPoint(tabs.center().x(), tabs.bottom() + 14 + 30 + 44)));
            why = app_.settled(Find::name(QStringLiteral("hero")), &hero);
            if (why.isEmpty())
                break;
        }
        ROAD_CHECK(app_, why);
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.texts().contains(QStringLiteral("#KD-24001"))
                                  ? QString()
                                  : QStringLiteral("repair KD-24001 is not on screen");
                   }));
        app_.shot(QStringLiteral("notifications-repair-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadNotifications)
#include "tst_road_notifications.moc"
