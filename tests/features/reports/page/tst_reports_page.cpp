// The reports page on a root navigator against the test back office: the period and section
// chips and the requests they send, the custom chip, the figures' and charts' columns by width,
// the table cards (search, the first 25 rows, red negatives, state kept over a reload and reset
// by other dates, blank columns), the export sheet's rows, a language switch, and the pictures.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "features/reports/model/report_table_state.h"
#include "features/reports/page/chip_strip.h"
#include "features/reports/page/report_export_sheet.h"
#include "features/reports/page/report_kpi_tile.h"
#include "features/reports/page/report_section_view.h"
#include "features/reports/page/report_table_card.h"
#include "features/reports/page/report_table_model.h"
#include "features/reports/page/reports_controller.h"
#include "features/reports/page/reports_page.h"
#include "features/reports/page/reports_skeleton.h"
#include "features/reports/reports_routes.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/paint/text_line.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// The route name that the overrides, the request log and the delay are all keyed by, so counts and
// queries below concern the reports request alone.
const QString kReports = QStringLiteral("reports_v2");

// A sales answer whose one table has `rows` rows, the eighth a refund; "to" as given.
Json salesAnswer(int rows, const char* to = "2026-12-21")
{
    // Sums are ten times the row index, except that row 7 carries -5 in place of 70. With nine
    // rows the largest sum is therefore 80, in row 8. The third cell is the string "-5", not a
    // number, and sits in column 2, the one listed under "blank".
    Json body = Json::array();
    for (int i = 0; i < rows; ++i)
        body.push_back(Json::array({"row " + std::to_string(i), i == 7 ? Json(-5) : Json(i * 10), "-5"}));
    // The section in the answer is fixed to sales whatever the request asked for, so a page that
    // requested overview also gets a table from it. "to" is the one date a caller can vary, which
    // is how a test makes the dates of two answers differ.
    return Json{{"success", true},
                {"currency", "TRY"},
                {"from", "2026-12-01"},
                {"to", to},
                {"sections", Json::array({{{"key", "overview"}, {"title", "Overview"}}, {{"key", "sales"}}})},
                {"section",
                 {{"key", "sales"},
                  {"title", "Sales"},
                  {"tables", Json::array({{{"key", "t"},
                                           {"title", "Invoices"},
                                           {"cols", Json::array({{{"label", "Name"}, {"type", "text"}},
                                                                 {{"label", "Sum"}, {"type", "money"}},
                                                                 {{"label", "Count"}, {"type", "money"}}})},
                                           {"rows", body},
                                           {"blank", Json::array({2})},
                                           {"total", Json::array({"Total", 100, 7})}}})}}}};
}

// Strips the Unicode directional isolates U+2066 to U+2069, which are invisible but count in
// string comparison. Without this a cell that reads -5 could fail to equal "-5".
QString plain(QString text)
{
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

} // namespace

// Each test signs in afresh, usually opens the page through open(), acts on chips, cards or the
// controller, waits with idle(), and then compares either the widgets or the query the test back
// office logged. A test that needs known rows sets its override before open(), because opening
// already sends the first request.
class TstReportsPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in
    // declaration order.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    // Returns null instead of asserting, because QVERIFY returns from a void function and cannot
    // be used here; callers check the pointer themselves. root_ keeps the navigator alive, so the
    // page pointer is good until root_ is replaced or reset.
    ReportsPage* open(QSize size = QSize(1280, 720))
    {
        root_ = page_test::showSection(ReportsRoutes::sectionRoutes(), QString::fromLatin1(ReportsRoutes::kReports),
                                       nullptr, size);
        auto* page = qobject_cast<ReportsPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !idle(page))
            return nullptr;
        return page;
    }
    // Waits up to five seconds for loading to turn false, then lets the back office settle.
    // loading is also false before a request has begun, so a caller whose request may start late
    // must first see it in the log, as runReload does.
    bool idle(ReportsPage* page)
    {
        return QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) && bo_.settle();
    }
    QByteArray lastQuery() const { return bo_.log().last(kReports).rawQuery; }
    // Gives the first table card of the section on show, or null when it has none. The tests ask
    // for it again after a reload rather than keep an earlier pointer.
    static ReportTableCard* table(ReportsPage* page)
    {
        const QList<ReportTableCard*> t = page->content()->tables();
        return t.isEmpty() ? nullptr : t.first();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    // The log is cleared after signing in, so counts and last queries start with the requests of
    // the test itself.
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
    }
    // The order matters: traffic settles while the page still exists, canned answers are dropped
    // so they cannot reach the next test, the navigator goes before the scoped objects such as the
    // controller, and the fixture closes last.
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        bo_.server().clearOverrides();
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    void theChipsAndWhatTheyAsk()
    {
        ReportsPage* page = open();
        QVERIFY(page);
        // The raw bytes are compared, so the order of the parameters is checked along with their
        // values. These are the defaults of a freshly opened page.
        QCOMPARE(lastQuery(), QByteArray("section=overview&p=this_month"));
        QCOMPARE(page->periodChips()->keys(), (QStringList{"today", "yesterday", "7d", "30d", "this_month",
                                                           "last_month", "this_year", "last_year"}));
        QVERIFY(page->periodChips()->chip(QStringLiteral("this_month"))->isSelected());
        QCOMPARE(page->sectionChips()->keys(), (QStringList{"overview", "sales", "stock"}));
        QCOMPARE(page->sectionChips()->chip(QStringLiteral("sales"))->text(), QStringLiteral("Sales"));
        QVERIFY(!page->subtitleLine()->text().isEmpty());

        click(page->sectionChips()->chip(QStringLiteral("sales")));
        QVERIFY(idle(page));
        QCOMPARE(lastQuery(), QByteArray("section=sales&p=this_month"));
        QVERIFY(page->sectionChips()->chip(QStringLiteral("sales"))->isSelected());
        QCOMPARE(table(page)->model()->rowCount(), 25 + 3); // the first 25, the total, two closing rows
        // The chosen section again sends nothing; the chosen period again reloads.
        const qsizetype asked = bo_.log().count(kReports);
        click(page->sectionChips()->chip(QStringLiteral("sales")));
        // No load is expected here, so there is no new request to wait for; settling gives an
        // unwanted one the chance to show up in the count.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kReports), asked);
        click(page->periodChips()->chip(QStringLiteral("this_month")));
        QVERIFY(idle(page));
        QCOMPARE(bo_.log().count(kReports), asked + 1);

        // The range is handed straight to the controller, not picked through a chip. The request
        // then carries from and to in place of p, and a custom chip joins the end of the strip,
        // selected.
        page->controller()->setRange(DateRange{QDate(2026, 11, 3), QDate(2026, 11, 20)});
        QVERIFY(idle(page));
        QCOMPARE(lastQuery(), QByteArray("section=sales&from=2026-11-03&to=2026-11-20"));
        QCOMPARE(page->periodChips()->keys().last(), QStringLiteral("custom"));
        QVERIFY(page->periodChips()->chip(QStringLiteral("custom"))->isSelected());
        click(page->periodChips()->chip(QStringLiteral("last_month")));
        QVERIFY(idle(page));
        QCOMPARE(lastQuery(), QByteArray("section=sales&p=last_month"));
        // Going back to a preset removes the custom chip again; it exists just while a range is in
        // force.
        QVERIFY(!page->periodChips()->keys().contains(QStringLiteral("custom")));
    }

    // The widths sit on both sides of each breakpoint. Figures take 4 columns above 1000, 3 from
    // 641 to 1000 and 2 at 640; charts take 2 above 900 and 1 from there down. So 1000 and 900
    // themselves belong to the narrower layout.
    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("kpis");
        QTest::addColumn<int>("charts");
        QTest::newRow("1001") << 1001 << 4 << 2;
        QTest::newRow("1000") << 1000 << 3 << 2;
        QTest::newRow("901") << 901 << 3 << 2;
        QTest::newRow("900") << 900 << 3 << 1;
        QTest::newRow("641") << 641 << 3 << 1;
        QTest::newRow("640") << 640 << 2 << 1;
    }
    // The shapes are static, so the breakpoints are checked as plain arithmetic without opening a
    // page.
    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, kpis);
        QFETCH(int, charts);
        QCOMPARE(ReportSectionView::kpiShape().columnsAt(width), kpis);
        QCOMPARE(ReportSectionView::chartShape().columnsAt(width), charts);
    }

    // No override is set, so the figures come from the test back office's own overview data;
    // changing that data changes the counts expected here.
    void theDemoOverview()
    {
        ReportsPage* page = open();
        QVERIFY(page);
        ReportSectionView* s = page->content();
        QVERIFY(s->isVisibleTo(page));
        QVERIFY(!page->skeleton()->isVisibleTo(page));
        QCOMPARE(s->kpis()->count(), 5);
        QCOMPARE(s->charts()->count(), 3);
        QVERIFY(s->otherCurrencyNote());
        QVERIFY(s->notes());
        QVERIFY(s->tables().isEmpty());
        // A tile with a comparison shows the pill and the earlier value; one without, its hint or nothing.
        const QList<ReportKpiTile*> tiles = s->findChildren<ReportKpiTile*>();
        QCOMPARE(tiles.size(), 5);
        QVERIFY(tiles.first()->deltaLine());
        // The isolates are stripped first, since one between the label and the amount would break
        // the prefix match.
        QVERIFY(plain(tiles.first()->beforeLine()->text()).startsWith(QStringLiteral("Before: ₺")));
        QVERIFY(!tiles.last()->deltaLine());
    }

    void aLongValueIsDrawnSmallerNotCut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("wide") << 420 << false;
        QTest::newRow("narrow") << 130 << true;
    }
    void aLongValueIsDrawnSmallerNotCut()
    {
        QFETCH(int, width);
        QFETCH(bool, smaller);
        ReportKpi kpi = ReportKpi::from(Json{{"label", "Revenue"}, {"value", 123456789.5}, {"type", "money"}});
        ReportKpiTile tile(kpi, QStringLiteral("TRY"));
        // A copy of the font taken before the resize, as the full size to measure against.
        const QFont full = tile.valueLine()->textFont();
        tile.resize(width, tile.sizeHint().height());
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        TextLine* value = tile.valueLine();
        QCOMPARE(value->text(), QStringLiteral("₺123,456,789.50"));
        // Holds for both widths: the text stays whole, and what gives way is the font.
        QVERIFY(!value->isElided(value->width()));
        // Compares two booleans, so it checks both directions: at 130 the font must have shrunk,
        // and at 420 it must not have.
        QCOMPARE(value->textFont().pixelSize() < full.pixelSize(), smaller);
    }

    // Columns are as wide as the widest text shown, the total row's included, so no cell is cut.
    void columnsFitTheirTexts()
    {
        Json rows = Json::array();
        // The long name is in row 3, inside the first 25, so it is among the rows shown. The sums
        // run from 0 to 29, which leaves the total of 123456789.5 as the widest text of its
        // column.
        for (int i = 0; i < 30; ++i)
            rows.push_back(Json::array({i == 3 ? "A customer with a rather long name, Ltd." : "row", i}));
        const ReportTable t = ReportTable::from(
            Json{{"key", "t"},
                 {"cols", Json::array({{{"label", "Name"}, {"type", "text"}}, {{"label", "Sum"}, {"type", "money"}}})},
                 {"rows", rows},
                 {"total", Json::array({"Total", 123456789.5})}});
        ReportTableCard card(t, std::make_shared<ReportTableState>());
        card.resize(1200, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        ReportTableModel* m = card.model();
        // The total is the last row here: of 30 rows 25 are shown, so the model has 26 and the
        // total is at index 25. The next line confirms the kind before its width is relied on.
        const int total = m->rowCount() - 1;
        QCOMPARE(m->kindOf(total), ReportTableModel::Kind::Total);
        // Pairs of row and column, one for the widest text of each column.
        const QList<std::pair<int, int>> widest{{3, 0}, {total, 1}};
        for (const auto& [row, column] : widest) {
            // Numeric columns have a font of their own, and measuring with the other one would
            // give a width that does not match what is drawn.
            const QFont font = m->isNumeric(column) ? m->numberFontOf(row) : m->fontOf(row);
            const double text = QFontMetricsF(font).horizontalAdvance(m->cellText(row, column));
            // The column needs the text's width plus 20 pixels: a text 150 wide asks for a column
            // of at least 170.
            QVERIFY2(card.view()->columnWidth(column) >= text + 20, qPrintable(m->cellText(row, column)));
        }
    }

    // Two limits are tested from both sides: the search field appears between 8 and 9 rows, the
    // button between 25 and 26. An empty "more" means that the button is hidden.
    void searchFromNineRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("more");
        QTest::newRow("8") << 8 << false << "";
        QTest::newRow("9") << 9 << true << "";
        QTest::newRow("25") << 25 << true << "";
        QTest::newRow("26") << 26 << true << "Show all (26)";
    }
    void searchFromNineRows()
    {
        QFETCH(int, rows);
        QFETCH(bool, search);
        QFETCH(QString, more);
        bo_.server().answerJson(kReports, 200, salesAnswer(rows));
        ReportsPage* page = open();
        QVERIFY(page);
        ReportTableCard* card = table(page);
        QVERIFY(card);
        QCOMPARE(card->search() != nullptr, search);
        // The pill counts the rows of the answer, not those on show: it reads 26 while 25 are
        // visible.
        QCOMPARE(card->countPill()->text(), QString::number(rows));
        QCOMPARE(card->moreButton()->isVisibleTo(card), !more.isEmpty());
        // The extra one is the total row, which the limit of 25 does not count. For 26 rows this
        // gives 25 + 1 = 26, and 27 once expanded.
        QCOMPARE(card->model()->rowCount(), std::min(rows, 25) + 1);
        if (more.isEmpty())
            return;
        QCOMPARE(card->moreButton()->text(), more);
        click(card->moreButton());
        QCOMPARE(card->model()->rowCount(), rows + 1);
        QCOMPARE(card->moreButton()->text(), QStringLiteral("Show less"));
        // The view is as tall as its rows: the page scrolls, not the table.
        QCOMPARE(card->view()->verticalScrollBar()->maximum(), 0);
    }

    void cellsOfATable()
    {
        bo_.server().answerJson(kReports, 200, salesAnswer(9));
        ReportsPage* page = open();
        QVERIFY(page);
        ReportTableModel* m = table(page)->model();
        // The number -5 is red; the text -5 reads the same in a blank column's body, which stays empty.
        QCOMPARE(plain(m->cellText(7, 1)), QStringLiteral("-5"));
        // Row 7 holds the number -5 and row 6 holds 60, so the colour is seen to follow the sign.
        QVERIFY(m->isRed(7, 1));
        QVERIFY(!m->isRed(6, 1));
        QCOMPARE(m->cellText(7, 2), QString());
        // The total row writes its label as it is and fills the blank column.
        QCOMPARE(m->kindOf(9), ReportTableModel::Kind::Total);
        QCOMPARE(m->cellText(9, 0), QStringLiteral("Total"));
        QCOMPARE(plain(m->cellText(9, 2)), QStringLiteral("7"));
        // A blank column's heading does not sort; a numeric one starts with the largest.
        QHeaderView* header = table(page)->view()->horizontalHeader();
        // The click goes to the header's viewport, which is what receives its mouse events, five
        // pixels inside the column's left edge. The blank column is tried first, while the rows
        // are still in their original order, so row 0 staying on top shows that nothing was
        // sorted.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(m->cellText(0, 0), QStringLiteral("row 0"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // Row 8 has the largest sum, 80. An ascending sort would have put row 7 with its -5 on
        // top, and no sort at all row 0, so this tells the three cases apart.
        QCOMPARE(m->cellText(0, 0), QStringLiteral("row 8"));
    }

    void aTablesStateOverReloadsAndDates()
    {
        // Two requests are to get this answer: the one that opens the page and the first reload.
        bo_.server().answerJson(kReports, 200, salesAnswer(30), 2);
        ReportsPage* page = open();
        QVERIFY(page);
        click(table(page)->moreButton());
        QTest::keyClicks(table(page)->search()->editor(), QStringLiteral("row 1"));
        // "row 1" matches row 1 and rows 10 to 19, which makes 11, and the total row stays under
        // the filter.
        QCOMPARE(table(page)->model()->rowCount(), 11 + 1);
        // A reload of the same dates keeps the filter and the expansion.
        QVERIFY(runReload(page));
        QCOMPARE(table(page)->search()->editor()->text(), QStringLiteral("row 1"));
        QCOMPARE(table(page)->model()->rowCount(), 11 + 1);
        // Other dates start afresh.
        bo_.server().answerJson(kReports, 200, salesAnswer(30, "2026-12-22"), 1);
        // The same preset is requested again and just the "to" of the answer moves, from the 21st
        // to the 22nd. The state thus follows the dates that come back, not the period that was
        // asked for.
        QVERIFY(runReload(page));
        QCOMPARE(table(page)->search()->editor()->text(), QString());
        // 25 rows and the total show that the expansion was reset too, not the filter alone: a
        // card still expanded would have 31.
        QCOMPARE(table(page)->model()->rowCount(), 25 + 1);
        QCOMPARE(table(page)->moreButton()->text(), QStringLiteral("Show all (30)"));
    }

    void theExportSheetsRows_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("rows");
        QTest::newRow("overview") << "overview" << 5;
        QTest::newRow("stock") << "stock" << 7;
    }
    void theExportSheetsRows()
    {
        QFETCH(QString, section);
        QFETCH(int, rows);
        ReportsPage* page = open();
        QVERIFY(page);
        page->controller()->setSection(section);
        QVERIFY(idle(page));
        // The sheet is built directly and not opened over the page, so the test owns the widget
        // and has to delete it, which the unique_ptr does.
        std::unique_ptr<QWidget> sheet(reportExportSheet(page->controller()));
        QCOMPARE(sheet->findChildren<ReportExportTile*>().size(), rows);
    }

    void aLanguageSwitchAsksAgainAndKeepsTheChoices()
    {
        // Set without a count, since it has to serve four loads: the opening, the change of period
        // and both language switches.
        bo_.server().answerJson(kReports, 200, salesAnswer(30));
        ReportsPage* page = open();
        QVERIFY(page);
        click(page->periodChips()->chip(QStringLiteral("last_month")));
        QVERIFY(idle(page));
        QTest::keyClicks(table(page)->search()->editor(), QStringLiteral("row 2"));
        const qsizetype asked = bo_.log().count(kReports);
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QVERIFY(idle(page));
        // Exactly one more request: the switch must reload the report, but not twice.
        QCOMPARE(bo_.log().count(kReports), asked + 1);
        // The section is still overview because no section chip was clicked; the sales table on
        // screen comes from the canned answer.
        QCOMPARE(lastQuery(), QByteArray("section=overview&p=last_month"));
        QCOMPARE(table(page)->search()->editor()->text(), QStringLiteral("row 2"));
        // The language is set on a shared instance, so English is put back for later tests that
        // compare English labels. Waiting afterwards lets the reload this causes finish before
        // cleanup.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(idle(page));
    }

    void pictures()
    {
        // Builds one page for the gallery and hands over its navigator, or null on failure. The
        // scoped objects are cleared first so that no controller from the previous picture carries
        // its section over. With hold set, the next answer is delayed and the page is returned
        // while it is still loading.
        const auto build = [this](const QString& section, bool hold) -> std::unique_ptr<Navigator> {
            Scoped::clear();
            if (hold)
                bo_.server().delay(kReports, 1000, 1);
            // The controller is put in place before the page is shown, so the page opens on the
            // wanted section without a chip being clicked.
            auto* c = Scoped::put<ReportsController>([] { return std::make_unique<ReportsController>(); });
            c->setSection(section);
            root_ = page_test::showSection(ReportsRoutes::sectionRoutes(), QString::fromLatin1(ReportsRoutes::kReports),
                                           nullptr, QSize(1280, 900));
            auto* page = qobject_cast<ReportsPage*>(root_->currentPage());
            // A held page skips the wait: idle() would last until the delayed answer arrived, and
            // the skeleton would be gone by then.
            if (!page || (!hold && !idle(page)))
                return nullptr;
            // root_ is a member, so it has to be moved explicitly. Afterwards it is null and the
            // caller owns the navigator.
            return std::move(root_);
        };
        page_test::renderGallery(
            QStringLiteral("reports_overview"), [&] { return build("overview", false); }, 400);
        page_test::renderGallery(
            QStringLiteral("reports_sales"), [&] { return build("sales", false); }, 400);
        page_test::renderGallery(
            QStringLiteral("reports_stock"), [&] { return build("stock", false); }, 400);
        page_test::renderGallery(
            QStringLiteral("reports_skeleton"), [&] { return build("overview", true); }, 150);
        // The stock section's sheet, with its count sheet rows.
        page_test::renderGallery(
            QStringLiteral("reports_export_sheet"),
            [&]() -> std::unique_ptr<Navigator> {
                std::unique_ptr<Navigator> nav = build("stock", false);
                auto* page = nav ? qobject_cast<ReportsPage*>(nav->currentPage()) : nullptr;
                if (!page)
                    return nullptr;
                openReportExportSheet(page->controller());
                // The tiles are searched from the window, not from the page, and the picture waits
                // until all seven exist, the same number theExportSheetsRows expects for stock.
                if (!QTest::qWaitFor([&] { return nav->window()->findChildren<ReportExportTile*>().size() == 7; },
                                     3000))
                    return nullptr;
                return nav;
            },
            500);
        bo_.server().clearOverrides();
    }

private:
    // Setting the current preset again is what triggers a reload, as clicking the chosen period
    // does. The log count is awaited first: straight after the call loading may still be false,
    // and idle() alone could then pass on the old content.
    bool runReload(ReportsPage* page)
    {
        const qsizetype asked = bo_.log().count(kReports);
        page->controller()->setPreset(page->controller()->preset.get());
        return QTest::qWaitFor([&] { return bo_.log().count(kReports) > asked; }, 5000) && idle(page);
    }
};

// Supplies main, which runs the private slots as tests, with the _data slots filling the rows for
// their namesakes. The class uses Q_OBJECT inside a .cpp file, so its moc output has to be
// included after it.
QTEST_MAIN(TstReportsPage)
#include "tst_reports_page.moc"
