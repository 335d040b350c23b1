// The repairs' road on the real window, in English: the section from the sidebar shows the demo
// shop's tickets, the "Ready" tab leaves only ready tickets, and a long press on a ticket's card
// changes its status.

#include "tests/support/display/real_app.h"
#include "ui/theme/app_colors.h"

using namespace display;

class TstRoadRepairs : public QObject {
    Q_OBJECT

    RealApp app_;
    // The repairs list as the first case left it, on the "Ready" tab.
    QRect readyList_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    // The section from the sidebar shows the demo shop's tickets in its table (the newest wait, so
    // the pending colour is among the status chips), and the "Ready" tab leaves only ready tickets.
    void theListAndItsReadyTab()
    {
        QRect repairsEntry, tabs, list;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/repairs")), &repairsEntry));
        QVERIFY(app_.click(repairsEntry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("repairsList")), &list));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("repairsTabs")), &tabs));
        const QColor pendingColor = AppColors::status(QStringLiteral("pending")).color();
        const QColor readyColor = AppColors::status(QStringLiteral("ready")).color();
        const auto chipPixels = [&](const QImage& image, const QColor& c) { return shareNear(image, list, c, c, 10); };
        QString why = waitFor([&] {
            const QImage image = app_.grab();
            if (shareNear(image, list, AppColors::card.color(), AppColors::card.color(), 6) < 0.3)
                return QStringLiteral("no rows in the list");
            return chipPixels(image, pendingColor) > 0 ? QString() : QStringLiteral("no pending repair is shown");
        });
        app_.shot(QStringLiteral("repairs-en.png"));
        ROAD_CHECK(app_, why);

        // The pills from the pixels: runs of the card colour (or the chosen pill's primary) along
        // a line above their labels; all, overdue, then the statuses in their order.
        const int line = tabs.center().y() - 9;
        const auto pills = [&](const QImage& image) {
            QList<std::pair<int, int>> runs;
            int start = -1;
            for (int x = tabs.left(); x <= tabs.right() + 1; ++x) {
                const bool inPill = x <= tabs.right()
                                    && (distance(image.pixelColor(x, line), AppColors::card.color()) <= 10
                                        || distance(image.pixelColor(x, line), AppColors::primary.color()) <= 30
                                        || distance(image.pixelColor(x, line), readyColor) <= 30);
                if (inPill && start < 0)
                    start = x;
                if (!inPill && start >= 0) {
                    if (x - start >= 30)
                        runs.append({start, x - 1});
                    start = -1;
                }
            }
            return runs;
        };
        const QList<std::pair<int, int>> found = pills(app_.grab());
        ROAD_CHECK(app_, found.size() >= 6 ? QString() : QStringLiteral("%1 pills seen").arg(found.size()));
        const std::pair<int, int> ready = found.at(5);
        QVERIFY(app_.click(QPoint((ready.first + ready.second) / 2, tabs.center().y())));
        why = waitFor([&] {
            const QImage image = app_.grab();
            const QColor pill = image.pixelColor((ready.first + ready.second) / 2, line);
            if (distance(pill, readyColor) > 30)
                return QStringLiteral("the Ready tab is not chosen");
            if (chipPixels(image, pendingColor) > 0)
                return QStringLiteral("pending repairs are still listed");
            return chipPixels(image, readyColor) > 0 ? QString() : QStringLiteral("no ready repair is shown");
        });
        app_.shot(QStringLiteral("repairs-ready-en.png"));
        ROAD_CHECK(app_, why);
        readyList_ = list;
    }

    // On the "Ready" tab left by the case above, in a narrower window: a long press on the first
    // ticket opens the status sheet; with the WhatsApp switch turned off, "In progress" changes the
    // ticket, a toast confirms it and the ticket leaves the tab.
    void aLongPressChangesATicketsStatus()
    {
        QVERIFY2(readyList_.isValid(), "the repairs list was not reached");
        // Below 992 pixels the list shows cards, which take the long press (the wide table has
        // its status chip and its context menu instead).
        ROAD_CHECK(app_, app_.resize(QSize(900, app_.windowSize().height())));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("repairsList")), &readyList_));
        const QColor readyColor = AppColors::status(QStringLiteral("ready")).color();
        // The first row: where the first ready chip is painted.
        int rowY = -1;
        ROAD_CHECK(app_, waitFor([&] {
                       const QImage image = app_.grab();
                       for (int y = readyList_.top(); y <= readyList_.bottom() && rowY < 0; ++y) {
                           for (int x = readyList_.left(); x <= readyList_.right(); x += 2) {
                               if (distance(image.pixelColor(x, y), readyColor) <= 10) {
                                   rowY = y + 6;
                                   break;
                               }
                           }
                       }
                       return rowY >= 0 ? QString() : QStringLiteral("no ready ticket is shown");
                   }));
        const int readyBefore = qRound(shareNear(app_.grab(), readyList_, readyColor, readyColor, 10) * 1e6);
        QVERIFY(app_.longPress(QPoint(readyList_.left() + 24, rowY), 900));
        QRect sheet, waSwitch, option;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("statusSheet")), &sheet));
        QVERIFY(app_.texts().contains(QStringLiteral("Change status")));
        app_.shot(QStringLiteral("repairs-status-sheet-en.png"));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("waAfterStatus")), &waSwitch));
        QVERIFY(app_.click(waSwitch.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("statusOption_progress")), &option));
        QVERIFY(app_.click(option.center()));
        const QString why = waitFor([&] {
            if (app_.find(QStringLiteral("statusSheet")).found)
                return QStringLiteral("the status sheet stays");
            return app_.find(QStringLiteral("ToastView")).visible ? QString()
                                                                  : QStringLiteral("no toast confirms the change");
        });
        app_.shot(QStringLiteral("repairs-status-changed-en.png"));
        ROAD_CHECK(app_, why);
        // The changed ticket leaves the "Ready" tab: fewer ready chips than before.
        ROAD_CHECK(app_, waitFor([&] {
                       const int now = qRound(shareNear(app_.grab(), readyList_, readyColor, readyColor, 10) * 1e6);
                       return now < readyBefore ? QString() : QStringLiteral("the ticket is still on the Ready tab");
                   }));
    }
};

QTEST_GUILESS_MAIN(TstRoadRepairs)
#include "tst_road_repairs.moc"
