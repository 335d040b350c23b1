// Texts of a megabyte from the service, on the screens that show them: the list, the detail and
// a sheet each lay out no more than a view shows, so that the page settles at once.
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/utils/shown_text.h"
#include "features/repairs/detail/repair_detail_body.h"
#include "features/repairs/detail/repair_detail_page.h"
#include "features/repairs/list/repair_tile.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/list/repairs_page.h"
#include "features/repairs/repairs_routes.h"
#include "features/repairs/status/status_sheet.h"
#include "testing/backoffice/demo_shop.h"
#include "tests/support/app/shell_fixture.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"

#include <QLabel>
#include <QtTest/QtTest>

namespace {

constexpr qint64 kRepair = 5001;
const QString kMegabyte = QString(1 << 20, QLatin1Char('x'));
// Words of a quarter megabyte, four times what a view keeps: wrapping has a break to look for at
// every space. (A megabyte of them would put the detail's answer, which carries the WhatsApp
// messages with their percent-encoded links, past the largest answer the client reads.)
const QString kWords = QStringLiteral("word ").repeated((1 << 18) / 5);

// The longest text any text line of `root` holds.
qsizetype longestLine(QWidget* root)
{
    qsizetype longest = 0;
    for (const TextLine* line : root->findChildren<TextLine*>())
        longest = std::max(longest, line->text().size());
    return longest;
}

} // namespace

class TstLongTexts : public QObject {
    Q_OBJECT

    ShellFixture f_;
    BackofficeFixture& bo_ = f_.signedIn().bo();

    // The seeded repair and its customer given texts of a megabyte.
    void lengthen(const QString& text)
    {
        Json& data = bo_.shop().data();
        for (Json& r : data["repairs"]) {
            if (JsonRead::intv(r, "r_id") == kRepair) {
                r["problem"] = text.toStdString();
                r["notes"] = text.toStdString();
                r["serial"] = text.toStdString();
                for (Json& c : data["customers"]) {
                    if (c.value("c_id", Json()) == r.value("c_id", Json()))
                        c["c_name"] = text.toStdString();
                }
            }
        }
    }

    QString trackOf(qint64 id)
    {
        for (const Json& r : bo_.shop().data()["repairs"]) {
            if (JsonRead::intv(r, "r_id") == id)
                return JsonRead::str(r, "track");
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
    }
    void cleanup() { f_.tearDown(); }

    void theDetailLaysOutAViewsWorth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one word") << kMegabyte;
        QTest::newRow("words") << kWords;
    }
    void theDetailLaysOutAViewsWorth()
    {
        QFETCH(QString, text);
        lengthen(text);
        QVERIFY(f_.openShell(1280, 800));
        detached(AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(kRepair)));
        RepairDetailPage* page = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                page = qobject_cast<RepairDetailPage*>(AppNav::shell()->currentPage());
                return page && page->detailBody();
            },
            20000));
        auto* problem = page->findChild<QLabel*>(QStringLiteral("problem"));
        QVERIFY(problem);
        const QString cut = tx(QStringLiteral("common.text_cut"));
        QVERIFY(problem->text().startsWith(text.left(ShownText::kBlock)));
        QVERIFY(problem->text().endsWith(QStringLiteral("\n\n") + cut));
        QCOMPARE(problem->textFormat(), Qt::PlainText);
        for (const QLabel* label : page->findChildren<QLabel*>())
            QVERIFY(label->text().size() <= ShownText::kBlock + 2 + cut.size());
        QVERIFY(longestLine(page) <= ShownText::kLine);
        QVERIFY(longestLine(page) > 0);
    }

    void theListPreparesAViewsWorth()
    {
        lengthen(kWords);
        auto* page = f_.openSection<RepairsPage>(QString::fromLatin1(RepairsRoutes::kList), 1280);
        QVERIFY(page);
        // The lengthened repair alone, wherever the newest first would put it.
        page->controller().applyArgs(Json{{"search", trackOf(kRepair).toStdString()}});
        QVERIFY(bo_.settle(20000));
        QTRY_VERIFY_WITH_TIMEOUT(page->list()->model()->rowCount() > 0, 20000);
        bool seen = false;
        for (int i = 0; i < page->list()->model()->rowCount(); ++i) {
            const Json row = page->list()->model()->row(i);
            if (JsonRead::intv(row, "r_id") != kRepair)
                continue;
            seen = true;
            const RepairTileLook look = RepairTileLook::from(row);
            QCOMPARE(look.row.problem.size(), ShownText::kLine);
            QVERIFY(look.row.problem.endsWith(QChar(0x2026)));
            QCOMPARE(look.row.clientName.size(), ShownText::kLine);
        }
        QVERIFY(seen);
        QVERIFY(longestLine(page) <= ShownText::kLine);
    }

    void theStatusSheetNamesTheClientInAViewsWorth()
    {
        QVERIFY(f_.openShell(800, 700));
        detached(showStatusSheet(QStringLiteral("ready"), kWords));
        StatusSheet* sheet = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                sheet = f_.root ? f_.root->findChild<StatusSheet*>() : nullptr;
                return sheet && sheet->isVisible();
            },
            20000));
        QVERIFY(longestLine(sheet) <= ShownText::kLine);
        QVERIFY(longestLine(sheet) > 100);
        AppNav::close();
        QTRY_VERIFY(!f_.root->findChild<StatusSheet*>());
    }
};

QTEST_MAIN(TstLongTexts)
#include "tst_long_texts.moc"
