// A repair's detail on the real window, in Arabic: the repairs from the sidebar, a ticket of the
// table opened by a click shows its dark head card and its cards; a part booked and a status
// changed show on the cards that stand, with no frame of the page left bare while the new answer
// comes in; the page's back button returns to the list.

#include "core/state/text_tables.h"
#include "tests/support/display/real_app.h"
#include "ui/theme/app_colors.h"

#include <QDir>

#include <functional>

using namespace display;

class TstRoadRepairDetail : public QObject {
    Q_OBJECT

    RealApp app_;
    // Whether the first case reached the detail.
    bool onDetail_ = false;

    // The visible part of the detail's body.
    QRect bodyArea()
    {
        const Widget body = app_.find(QStringLiteral("RepairDetailBody"));
        const Widget page = app_.find(QStringLiteral("repairDetail"));
        return body.rect.intersected(page.rect).intersected(QRect(QPoint(0, 0), app_.windowSize()));
    }
    // How much of `area` shows nothing but the page's own colour: cards taken away, or drawn
    // faded in their entrance, leave it bare.
    static qreal bare(const QImage& image, const QRect& area)
    {
        const QColor page = AppColors::page.color();
        return shareNear(image, area, page, page, 14);
    }
    // The window's pixels read every 50 ms from a write's click until `arrived` says its answer
    // shows, and on for two seconds more (the change tick reloads the page a moment after every
    // write): empty when no frame showed the body barer than `before`, read before the write's
    // sheet opened, by more than a quarter. Frames count once `sheet` has gone.
    QString watchUntil(qreal before, const QString& sheet, const std::function<bool()>& arrived, const QString& what,
                       const QString& shot)
    {
        const QRect body = bodyArea();
        int after = -1;
        for (int i = 0; i < 600; ++i) {
            // The sheet and the dimming that leaves with it change every colour: frames count once
            // the sheet is gone.
            const bool covered = app_.find(sheet).found;
            const QImage image = app_.grab();
            if (!image.isNull() && !covered) {
                const qreal now = bare(image, body);
                if (now > before + 0.25) {
                    if (const QString folder = qEnvironmentVariable("TV_DISPLAY_SHOTS"); !folder.isEmpty())
                        image.save(QDir(folder).filePath(shot));
                    return QStringLiteral("a frame shows the page bare (%1 % of the body, %2 % before)")
                        .arg(qRound(now * 100))
                        .arg(qRound(before * 100));
                }
            }
            if (after < 0 && arrived())
                after = 40;
            if (after == 0)
                return {};
            if (after > 0)
                --after;
            QTest::qWait(50);
        }
        return what;
    }

    // Scrolls the page by the wheel until the widget stands whole in the page, below its header.
    QString scrollTo(const QString& name, QRect* where)
    {
        for (int i = 0; i < 16; ++i) {
            const Widget page = app_.find(QStringLiteral("repairDetail"));
            const QRect view = page.rect.adjusted(0, 110, 0, -12).intersected(QRect(QPoint(0, 0), app_.windowSize()));
            const Widget w = app_.find(name);
            if (w.visible && view.contains(w.rect))
                return app_.settled(Find::name(name), where);
            const bool below = !w.found || w.rect.center().y() >= view.center().y();
            if (!app_.wheel(view.center(), below ? 2 : -2))
                return QStringLiteral("the wheel could not be turned");
            QTest::qWait(150);
        }
        return QStringLiteral("%1 could not be scrolled into the page").arg(name);
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {}); }

    void aTicketsDetail()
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

        onDetail_ = true;
    }

    // A part booked from the parts card, then a new status from the hero: each shows on the page
    // that stands, and no frame read while it comes in leaves the body bare.
    void aBookingAndAStatusChangeShowInPlace()
    {
        QVERIFY2(onDetail_, "the detail was not reached");
        QRect add, row, qtyAdd;
        ROAD_CHECK(app_, scrollTo(QStringLiteral("repairPartsAdd"), &add));
        const qreal bareBefore = bare(app_.grab(), bodyArea());
        QVERIFY(app_.click(add.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("partResult")), &row));
        const QString part = app_.find(QStringLiteral("partResultName")).text;
        QVERIFY2(!part.isEmpty(), "the part search shows no name");
        QVERIFY(app_.click(row.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("partQtyAdd")), &qtyAdd));
        QVERIFY(app_.click(qtyAdd.center()));
        ROAD_CHECK(
            app_,
            watchUntil(
                bareBefore, QStringLiteral("partQtySheet"),
                [&] { return !app_.find(QStringLiteral("partQtySheet")).found && app_.find(Find::text(part)).visible; },
                QStringLiteral("the booked part does not show"), QStringLiteral("repair-detail-booking-bare-ar.png")));
        app_.shot(QStringLiteral("repair-detail-booked-ar.png"));

        QRect status, sheet, waSwitch, option;
        ROAD_CHECK(app_, scrollTo(QStringLiteral("repair.status"), &status));
        const QString before = app_.find(QStringLiteral("heroStatus")).text;
        QVERIFY2(!before.isEmpty(), "the hero shows no status");
        const qreal statusBareBefore = bare(app_.grab(), bodyArea());
        QVERIFY(app_.click(status.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("statusSheet")), &sheet));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("waAfterStatus")), &waSwitch));
        QVERIFY(app_.click(waSwitch.center()));
        const QString code = app_.find(QStringLiteral("statusOption_ready")).visible ? QStringLiteral("ready")
                                                                                     : QStringLiteral("progress");
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("statusOption_") + code), &option));
        QVERIFY(app_.click(option.center()));
        // The toast confirms the change; the hero then shows the new status.
        bool toast = false;
        ROAD_CHECK(app_, watchUntil(
                             statusBareBefore, QStringLiteral("statusSheet"),
                             [&] {
                                 toast = toast || app_.find(QStringLiteral("ToastView")).visible;
                                 const QString now = app_.find(QStringLiteral("heroStatus")).text;
                                 return toast && !now.isEmpty() && now != before
                                        && !app_.find(QStringLiteral("statusSheet")).found;
                             },
                             QStringLiteral("no toast and new status on the hero"),
                             QStringLiteral("repair-detail-status-bare-ar.png")));
        app_.shot(QStringLiteral("repair-detail-status-ar.png"));
    }

    void backToTheList()
    {
        QVERIFY2(onDetail_, "the detail was not reached");
        QRect back;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("pageBack")), &back));
        QVERIFY(app_.click(back.center()));
        const QString why = waitFor([&] {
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
