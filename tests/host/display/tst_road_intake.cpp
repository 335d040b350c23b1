// The intake's road on the real window, in Arabic: in a phone-wide window, a repair goes in from
// the shell's add button through the form's four steps to the new repair's detail, with real
// clicks and key presses.

#include "core/state/text_tables.h"
#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadIntake : public QObject {
    Q_OBJECT

    RealApp app_;

    // The form's button to the next step (Save on the last).
    bool next()
    {
        QRect button;
        const QString missing = app_.settled(Find::name(QStringLiteral("formNext")), &button);
        return missing.isEmpty() && app_.click(button.center());
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {}); }

    void aRepairGoesInThroughTheFourSteps()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(true); }));

        // A phone-wide window, where the shell's centre button adds a repair.
        ROAD_CHECK(app_, app_.resize(QSize(760, 860)));
        QRect at;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("centreButton")), &at));
        QVERIFY(app_.click(at.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("ClientStep")), &at));
        app_.shot(QStringLiteral("intake-client-ar.png"));

        // A new customer, typed in.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("newClient")), &at).isEmpty()
                             ? QString()
                             : QStringLiteral("no segment"));
        QVERIFY(app_.click(at.center()));
        for (const auto& [field, text] :
             {std::pair{"clientName", "Ayla Demir"}, std::pair{"clientPhone", "05551234567"}}) {
            ROAD_CHECK(app_, app_.settled(Find::name(QString::fromLatin1(field)), &at));
            QVERIFY(app_.click(at.center()));
            QVERIFY(app_.type(QString::fromLatin1(text)));
        }
        QVERIFY(next());

        // The device step: the first device, then its first brand.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("DeviceStep")), &at));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("device")), &at).isEmpty()
                             ? QString()
                             : QStringLiteral("no device"));
        QVERIFY(app_.click(at.center()));
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Apple")), &at));
        QVERIFY(app_.click(at.center()));
        app_.shot(QStringLiteral("intake-device-ar.png"));
        QVERIFY(next());

        // The problem.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("problemField")), &at));
        QVERIFY(app_.click(at.center()));
        QVERIFY(app_.type(QStringLiteral("Screen cracked")));
        QVERIFY(next());

        // The price, and Save: the form closes and the new repair's detail follows.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("MoneyStep")), &at));
        app_.shot(QStringLiteral("intake-money-ar.png"));
        QVERIFY(next());
        // Until the detail page comes, its route shows the coming-soon page with that text as its
        // title too (the dashboard's own title is its name).
        const QString soon = TextTables::bundled().value(QStringLiteral("ar")).value(QStringLiteral("common.soon"));
        QVERIFY(!soon.isEmpty());
        const QString why = waitFor([&] {
            if (app_.find(QStringLiteral("RepairFormPage")).found)
                return QStringLiteral("the form stays open");
            if (app_.find(QStringLiteral("RepairDetailPage")).visible)
                return QString();
            return app_.texts().count(soon) >= 2 ? QString() : QStringLiteral("no detail page is shown");
        });
        app_.shot(QStringLiteral("intake-saved-ar.png"));
        ROAD_CHECK(app_, why);

        app_.closeWindow();
        QVERIFY2(app_.waitForExit(), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRoadIntake)
#include "tst_road_intake.moc"
