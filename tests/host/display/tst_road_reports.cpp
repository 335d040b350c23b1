// The reports' road on the real window, in English: the section from the sidebar, the Sales chip
// by a click, whose table card comes with the answer, then the export sheet from the header,
// which Escape closes.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadReports : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void salesThenTheExportSheet()
    {
        QRect entry, chip, exportButton, sheet;
        // Tall enough for the sidebar to show Reports above its support card.
        ROAD_CHECK(app_, app_.resize(QSize(1280, 860)));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/reports")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("reportSection")), &sheet));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("chip_sales")), &chip));
        app_.shot(QStringLiteral("reports-overview-en.png"));
        QVERIFY(app_.click(chip.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("reportTable_invoices")), &sheet));
        ROAD_CHECK(app_, app_.texts().contains(QStringLiteral("Invoices of the period"))
                             ? QString()
                             : QStringLiteral("no sales table"));
        app_.shot(QStringLiteral("reports-sales-en.png"));

        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("reportsExport")), &exportButton));
        QVERIFY(app_.click(exportButton.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("reportExportSheet")), &sheet));
        ROAD_CHECK(app_, app_.texts().contains(QStringLiteral("Excel · Sales")) ? QString()
                                                                                : QStringLiteral("no row for Sales"));
        app_.shot(QStringLiteral("reports-export-en.png"));
        QVERIFY(app_.key(QStringLiteral("Escape")));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("reportExportSheet")).found ? QStringLiteral("the sheet stays")
                                                                                   : QString();
                   }));
    }
};

QTEST_GUILESS_MAIN(TstRoadReports)
#include "tst_road_reports.moc"
