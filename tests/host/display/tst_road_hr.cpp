// The HR road on the real window, in English: the owner's attendance card on the dashboard opens
// the HR board on today's attendance, the "Payroll" chip turns it to the month's payroll with its
// totals, and the "Attendance settings" chip to the settings form; back on payroll, a worker's row
// opens his salary statement.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadHr : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void theCardOpensTheBoard()
    {
        QRect card;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("attendanceCard")), &card));
        // Away from the punch button, which checks in instead.
        QVERIFY(app_.click(card.topLeft() + QPoint(12, 12)));
        QRect today;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("hrToday")), &today));
        const QString why = waitFor([&] {
            return app_.texts().contains(QStringLiteral("Emre Tekin")) ? QString()
                                                                       : QStringLiteral("Emre Tekin is not listed");
        });
        app_.shot(QStringLiteral("hr-board-en.png"));
        ROAD_CHECK(app_, why);
    }

    void thePayrollChip()
    {
        QRect chip;
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Payroll")), &chip));
        QVERIFY(app_.click(chip.center()));
        QRect payroll;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("hrPayroll")), &payroll));
        const QString why = waitFor([&] {
            return app_.texts().contains(QStringLiteral("Total earned")) ? QString()
                                                                         : QStringLiteral("the totals are not shown");
        });
        app_.shot(QStringLiteral("hr-payroll-en.png"));
        ROAD_CHECK(app_, why);
    }

    void theSettingsChip()
    {
        QRect chip;
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Attendance settings")), &chip));
        QVERIFY(app_.click(chip.center()));
        QRect form;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("hrSettingsForm")), &form));
        app_.shot(QStringLiteral("hr-settings-en.png"));
    }

    void aWorkersRowOpensHisStatement()
    {
        QRect chip;
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Payroll")), &chip));
        QVERIFY(app_.click(chip.center()));
        QRect row;
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("Emre Tekin")), &row));
        QVERIFY(app_.click(row.center()));
        QRect statement;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("hrStatement")), &statement));
        const QString why = waitFor([&] {
            return app_.texts().contains(QStringLiteral("Still owed to him"))
                       ? QString()
                       : QStringLiteral("the statement is not shown");
        });
        app_.shot(QStringLiteral("hr-worker-en.png"));
        ROAD_CHECK(app_, why);
    }
};

QTEST_GUILESS_MAIN(TstRoadHr)
#include "tst_road_hr.moc"
