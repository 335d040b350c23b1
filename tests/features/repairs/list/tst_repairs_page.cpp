// The repairs page in the signed-in shell against the test back office: the status tabs and
// their counts, cards below 992 pixels and the table with its header from there, the tap, the
// long press and the status chip, the context menu, the next page, the change tick, a patched
// row, the filter sheet and its badge, the empty views, and the pictures for the gallery.
#include "core/api/data_sync.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/list/repair_filter_sheet.h"
#include "features/repairs/list/repair_tile.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/list/repairs_page.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/model/repair_statuses.h"
#include "features/repairs/status/status_sheet.h"
#include "features/shell/shell_controller.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/visible_texts.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/date_range_picker.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"
#include "ui/theme/theme_service.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QtTest>

// Each test slot starts signed in as admin through init(), builds its window with open(), and
// counts requests in the back office's log. The canned answers replace the back office's own data
// only in tests that need exact rows or counts. The window lives in root_, so a test that wants a
// fresh one resets it or lets open() assign over it.
class TstRepairsPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ must stay declared above it: members are initialised in the order
    // of their declaration.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    // How many list requests the log holds so far. Tests take this number before an action and
    // compare against before + 1, so a request too many fails as well as a missing one.
    qsizetype lists() const { return bo_.log().count(QStringLiteral("repairs_list")); }

    // Opens the window at the given width, goes to the repairs route with `args`, and returns the
    // page once its first answer is shown. Returns null when any step fails or takes over five
    // seconds, so callers check the result first. Pass rows = false when the answer has no rows,
    // otherwise the wait for a first row runs out and the result is null.
    RepairsPage* open(int width, std::optional<Json> args = std::nullopt, bool rows = true)
    {
        root_ = shell_test::openShell(width, 800);
        if (!root_)
            return nullptr;
        Scoped::find<ShellController>()->go(QStringLiteral("/repairs"), args);
        RepairsPage* page = nullptr;
        // The page change runs in the event loop; on a busy machine it takes more than a moment.
        const bool shown = QTest::qWaitFor(
            [&] {
                page = qobject_cast<RepairsPage*>(AppNav::shell()->currentPage());
                return page != nullptr;
            },
            5000);
        if (!shown)
            return nullptr;
        // Three things must hold together: the controller has stopped loading, the view shows its
        // list rather than another state, and, if rows are expected, the model has some. Looking
        // at the loading flag alone could let a test read the model too early.
        const bool settled = QTest::qWaitFor(
            [&] {
                return !page->controller().loading.get() && page->list()->shown() == PagedListView::Shown::list
                       && (!rows || page->list()->model()->rowCount() > 0);
            },
            5000);
        // After the page looks ready, the requests still under way are waited for too, so that a
        // test's own counts do not pick up late ones.
        return settled && bo_.settle() ? page : nullptr;
    }
    static PagedItemsView* items(RepairsPage* p) { return p->list()->itemsView(); }
    // The row's rectangle in viewport coordinates, which is why the mouse events built from it go
    // to the viewport and not to the view.
    static QRect rowRect(RepairsPage* p, int row) { return items(p)->visualRect(p->list()->model()->index(row)); }
    // A point of row `row` on the delegate's part `part`.
    static QPoint pointOnPart(RepairsPage* p, int row, int part)
    {
        const QRect r = rowRect(p, row);
        for (int x = r.left() + 1; x < r.right(); x += 2) {
            const QPoint at(x, r.center().y());
            if (items(p)->partAt(at) == std::make_pair(row, part))
                return at;
        }
        return {};
    }
    Navigator* content() const { return AppNav::shell(); }
    // What the window sends after a right click (offscreen test clicks bring no such event).
    static void menuRequest(QWidget* w, const QPoint& at)
    {
        // sendEvent delivers the event before it returns, so the view's handler has already run by
        // the next line. Tests that expect a menu therefore arm their timer before calling this.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
    }
    // The filter sheet, once open and the lookups it asked for answered.
    RepairFilterSheet* openSheet(RepairsPage* page)
    {
        page_test::click(page->filterButton());
        RepairFilterSheet* sheet = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // The sheet is looked for in the window's outer navigator, not in the shell's one
                // that content() returns. The current page is checked first because this runs
                // again and again while the page changes.
                sheet = root_->currentPage() ? root_->currentPage()->findChild<RepairFilterSheet*>() : nullptr;
                return sheet != nullptr;
            },
            5000);
        return shown && bo_.settle() ? sheet : nullptr;
    }
    static void tapPill(PillTabsBase* tabs, int index)
    {
        // pillRect() is taken in the strip's coordinates, so the click has to go to the strip and
        // not to the tabs widget around it.
        QTest::mouseClick(tabs->strip(), Qt::LeftButton, Qt::NoModifier, tabs->pillRect(index).center());
    }
    // A list answer with `rows` pending repairs, numbered from r_id 900, on a single page. The
    // counts are passed in separately and need not agree with the rows: canned(2, {{"all", 12}})
    // gives two rows and a count of 12, which lets a test tell the two apart.
    static Json canned(int rows, Json counts)
    {
        Json data = Json::array();
        for (int i = 0; i < rows; ++i)
            data.push_back({{"r_id", 900 + i},
                            {"track", "T-" + std::to_string(i)},
                            {"status", "pending"},
                            {"client", {{"name", "Client " + std::to_string(i)}, {"phone", "0555"}}},
                            {"device_title", "Phone"},
                            {"total", 100},
                            {"currency", "TRY"}});
        return {{"success", true},
                {"data", data},
                {"pagination", {{"page", 1}, {"pages", 1}, {"total", rows}}},
                {"counts", counts}};
    }

    // The status sheet over the window, when one is open.
    StatusSheet* statusSheet() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        if (!top)
            return nullptr;
        // The sheet may be the current page itself or sit somewhere inside it, so both are tried.
        // Null also when there is no window or no current page.
        if (auto* s = qobject_cast<StatusSheet*>(top))
            return s;
        return top->findChild<StatusSheet*>();
    }
    // Waits for the status sheet the page opened, and whether it is the one of `row` (its status
    // checked, its client named); closes it with nothing picked.
    bool statusSheetOpensFor(const Json& row)
    {
        if (!QTest::qWaitFor([this] { return statusSheet() != nullptr; }, 5000))
            return false;
        StatusSheet* sheet = statusSheet();
        QString checked;
        // Reads the chosen option back from the sheet. If none is selected, `checked` stays empty
        // and the comparison with the row's status fails.
        for (const StatusOption* o : sheet->options()) {
            if (o->isSelected())
                checked = o->code();
        }
        // The client's name is what tells two cards with the same status apart. An empty name
        // would prove nothing, so it counts as a failure.
        const QString client = JsonRead::str(JsonRead::mapv(row, "client"), "name");
        const bool its = checked == JsonRead::str(row, "status") && !client.isEmpty()
                         && page_test::visibleTexts(sheet->window()).contains(client);
        AppNav::close();
        // The wait stands before `its` on purpose: && would skip it if `its` came first and were
        // false, and the sheet could still be open for the next check.
        return QTest::qWaitFor([this] { return statusSheet() == nullptr; }, 5000) && its;
    }
    // No status sheet opens meanwhile.
    bool noStatusSheet() const { return statusSheet() == nullptr; }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in makes requests of its own. They are dropped here so that the counts in a test
        // start from the opening of its window.
        bo_.server().log().clear();
    }

    void cleanup()
    {
        // Every request answered and its answer taken: none may reach the next test's back office.
        QVERIFY(bo_.settleWithTick());
        // The window goes before the fixture is torn down, because its pages still use the session
        // and the back office the fixture holds.
        root_.reset();
        f_.tearDown();
    }

    void theOverdueTabShowsWithACountOrWhenChosen()
    {
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, canned(2, {{"all", 12}, {"overdue", 0}}));
        RepairsPage* page = open(800);
        QVERIFY(page);
        QStringList values = page->tabs()->values();
        QCOMPARE(values.first(), QString());
        QVERIFY(!values.contains(QStringLiteral("overdue")));
        // Without the overdue tab, what follows the first tab must be exactly the known statuses,
        // in their own order.
        QCOMPARE(values.mid(1), repairStatuses());
        QCOMPARE(page->tabs()->pillLabel(0), QStringLiteral("All"));

        root_.reset();
        // The same canned answer still applies, with its overdue count of 0. The tab can therefore
        // appear only because the route's argument chose it, and it takes the place right after
        // the first one.
        page = open(800, Json{{"overdue", true}});
        QVERIFY(page);
        QCOMPARE(page->tabs()->values().at(1), QStringLiteral("overdue"));
        QCOMPARE(page->tabs()->selectedIndex(), 1);
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("repairs_list")).rawQuery),
                 QStringLiteral("page=1&limit=25&overdue=1"));
    }

    // A later answer brings other counts, and the overdue tab with one: the pills show the
    // counts of the last answer and keep the tab chosen.
    void theTabsFollowEachAnswer_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("overdue");
        QTest::newRow("all chosen, counts change") << "" << 0;
        QTest::newRow("all chosen, overdue comes") << "" << 2;
        QTest::newRow("a status chosen, counts change") << "ready" << 0;
        QTest::newRow("a status chosen, overdue comes") << "ready" << 2;
    }
    void theTabsFollowEachAnswer()
    {
        QFETCH(QString, chosen);
        QFETCH(int, overdue);
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200,
                                canned(2, {{"all", 12}, {"overdue", 0}, {"ready", 3}}));
        RepairsPage* page = open(800);
        QVERIFY(page);
        if (!chosen.isEmpty()) {
            // The index is looked up by value, since the place of a status depends on whether the
            // overdue tab is present.
            tapPill(page->tabs(), int(page->tabs()->values().indexOf(chosen)));
            QTRY_COMPARE(page->controller().status.get(), chosen);
            QVERIFY(bo_.settle());
        }
        // The badge shows the answer's count of 12, not the two rows that came with it.
        QCOMPARE(page->tabs()->pillBadge(0), std::optional<double>(12));
        // The first canned answer is taken away before the second is set, so that the reload below
        // meets only the new one.
        bo_.server().clearOverrides();
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200,
                                canned(2, {{"all", 13}, {"overdue", overdue}, {"ready", 4}}));
        // runTask waits for the load to finish, so the checks after it can be plain comparisons
        // without retries.
        runTask(page->controller().load());
        const QStringList values = page->tabs()->values();
        QCOMPARE(values.contains(QStringLiteral("overdue")), overdue > 0);
        QCOMPARE(page->tabs()->pillBadge(0), std::optional<double>(13));
        QCOMPARE(page->tabs()->pillBadge(int(values.indexOf(QStringLiteral("ready")))), std::optional<double>(4));
        if (overdue > 0)
            QCOMPARE(page->tabs()->pillBadge(int(values.indexOf(QStringLiteral("overdue")))),
                     std::optional<double>(overdue));
        // The overdue tab comes in ahead of the statuses and moves them one place on. With "ready"
        // chosen, the selected index must grow by one along with it; a selection kept by number
        // would now point at the status before it.
        QCOMPARE(page->tabs()->selectedIndex(), int(values.indexOf(chosen)));
        QCOMPARE(page->tabs()->pillCount(), int(values.size()));
    }

    void aTabAsksForItsRows()
    {
        RepairsPage* page = open(800);
        QVERIFY(page);
        const int ready = page->tabs()->values().indexOf(QStringLiteral("ready"));
        QVERIFY(ready > 0);
        QCOMPARE(page->tabs()->selectedIndex(), 0);
        tapPill(page->tabs(), ready);
        QTRY_COMPARE(page->controller().status.get(), QStringLiteral("ready"));
        // The rows are compared with the count the same answer carried, here from the back
        // office's own data. This holds only while the ready repairs fit on one page of 25, as no
        // further page is asked for.
        QTRY_COMPARE_WITH_TIMEOUT(page->list()->model()->rowCount(),
                                  page->controller().counts.get().value(QStringLiteral("ready")), 5000);
        QCOMPARE(page->tabs()->selectedIndex(), ready);
    }

    void cardsBelow992AndTheTableFromThere_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("991") << 991 << false;
        QTest::newRow("992") << 992 << true;
    }
    void cardsBelow992AndTheTableFromThere()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        RepairsPage* page = open(width);
        QVERIFY(page);
        QCOMPARE(page->isWide(), wide);
        // The two widths are one pixel apart, so the pair of cases pins the exact switch. Cards
        // and table differ in delegate, long press, add button and header, and each is checked so
        // that none of them can switch at another width.
        QCOMPARE(qobject_cast<RepairTileDelegate*>(page->list()->delegate()) != nullptr, !wide);
        QCOMPARE(items(page)->longPressEnabled(), !wide);
        QCOMPARE(page->addButton()->isVisible(), wide);
        QCOMPARE(page->list()->header() != nullptr, wide);
        if (wide) {
            // The column header is the first thing of the list, the rows under it.
            QCOMPARE(page->list()->header()->parentWidget(), items(page)->viewport());
            // Both values are in viewport coordinates, as the header was just found to be a child
            // of the viewport, so they can be compared directly.
            QVERIFY2(rowRect(page, 0).top() >= page->list()->header()->geometry().bottom(),
                     "the first row under the header");
            QCOMPARE(rowRect(page, 0).height(), 66);
        } else {
            QCOMPARE(rowRect(page, 0).height(), RepairTileDelegate::kHeight);
        }
        // More pages exist: the spinner closes the list.
        QVERIFY(items(page)->hasSpinner());
    }

    void theColumnHeaderOnlyAboveRows_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("then");
        QTest::newRow("none, then rows") << 0 << 3;
        QTest::newRow("rows, then none") << 3 << 0;
    }
    // The table's column names stand above rows only: never above the empty view, and they
    // follow when a reload brings rows or takes them away.
    void theColumnHeaderOnlyAboveRows()
    {
        QFETCH(int, first);
        QFETCH(int, then);
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, canned(first, {{"all", first}}));
        RepairsPage* page = open(1280, std::nullopt, first > 0);
        QVERIFY(page);
        QVERIFY(page->isWide());
        // The first pass only checks what open() loaded; the second brings in the other number of
        // rows and checks again. The reload is skipped when both numbers are equal, so a data row
        // needs two different ones to test anything.
        for (const int rows : {first, then}) {
            if (rows != first) {
                bo_.server().clearOverrides();
                bo_.server().answerJson(QStringLiteral("repairs_list"), 200, canned(rows, {{"all", rows}}));
                // The load is started and left to run; the row count and settle() below do the
                // waiting.
                page->controller().load();
                QTRY_COMPARE(page->list()->model()->rowCount(), rows);
                QVERIFY(bo_.settle());
            }
            QWidget* header = page->list()->header();
            // The header object must exist with no rows as well. It is hidden then, not removed,
            // and the next line tests its visibility.
            QVERIFY(header);
            QCOMPARE(header->isVisible(), rows > 0);
            QCOMPARE(page->list()->emptyView()->isVisible(), rows == 0);
        }
    }

    void theChipChangesTheStatusAndTheRowOpensTheRepair()
    {
        RepairsPage* page = open(1280);
        QVERIFY(page);
        // Part 1 of a table row is its status chip; part 0, used further down, is the rest of the
        // row.
        const QPoint chip = pointOnPart(page, 0, 1);
        QVERIFY(!chip.isNull());
        QTest::mouseClick(items(page)->viewport(), Qt::LeftButton, Qt::NoModifier, chip);
        QVERIFY(statusSheetOpensFor(page->list()->model()->row(0)));
        // The chip must not also count as a tap on the row, so the shell is still on the list with
        // nothing pushed over it.
        QCOMPARE(content()->routeNames(), QStringList{"/repairs"});

        const QPoint elsewhere = pointOnPart(page, 1, 0);
        const qint64 id = page->list()->model()->row(1).value("r_id", qint64(0));
        QTest::mouseClick(items(page)->viewport(), Qt::LeftButton, Qt::NoModifier, elsewhere);
        QTRY_COMPARE(content()->routeNames(), (QStringList{"/repairs", "/repairs/detail"}));
        // The detail route receives the bare r_id as its argument, not the whole row.
        QVERIFY(content()->currentRoute()->arguments == Json(id));
        QVERIFY(noStatusSheet());
    }

    void aHeldOrRightClickedCardChangesTheStatus()
    {
        RepairsPage* page = open(800);
        QVERIFY(page);
        QWidget* vp = items(page)->viewport();
        const QPoint card = rowRect(page, 0).center();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, card);
        // The long press comes from its timer while the button is held, late on a busy machine:
        // released only once it has come, so that the release cannot turn it into a tap.
        QTRY_VERIFY_WITH_TIMEOUT(statusSheet(), 5000);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, card);
        QVERIFY(statusSheetOpensFor(page->list()->model()->row(0)));
        QCOMPARE(content()->routeNames(), QStringList{"/repairs"});

        // A right click is the same long press, and no menu opens over a card.
        bool menu = false;
        bool looked = false;
        // The timer's context. If a check fails and the slot returns early, this object is
        // destroyed and the timer with it, so the lambda cannot write to locals that are gone. It
        // is declared after them and so destroyed before them.
        QObject watch;
        QTimer::singleShot(100, &watch, [&] {
            looked = true;
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu = true;
                m->close();
            }
        });
        QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, rowRect(page, 1).center());
        menuRequest(vp, rowRect(page, 1).center());
        // `menu` being false means something only after the timer has looked, so the test waits
        // for that first.
        QTRY_VERIFY(looked);
        QVERIFY(!menu);
        // Both the click and the menu request are the one long press: one sheet, of that card.
        QVERIFY(statusSheetOpensFor(page->list()->model()->row(1)));
    }

    void emptySpaceOffersRefresh()
    {
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, canned(2, {{"all", 2}}));
        RepairsPage* page = open(800);
        QVERIFY(page);
        QWidget* vp = items(page)->viewport();
        const QPoint below(vp->width() / 2, rowRect(page, 1).bottom() + 60);
        // Guards the test itself: 60 pixels under the second card must really be empty space,
        // otherwise the request would land on a card and test the long press.
        QVERIFY(!items(page)->indexAt(below).isValid());
        const qsizetype before = lists();
        QString offered;
        QObject watch;
        QTimer::singleShot(100, &watch, [&] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // The texts of all actions are joined, so a second entry in the menu would make
                // the comparison below fail.
                for (QAction* a : m->actions())
                    offered += a->text();
                m->close();
            }
        });
        menuRequest(vp, below);
        QTRY_COMPARE(offered, tx(QStringLiteral("common.refresh")));
        QVERIFY(noStatusSheet());
        // The timer closed the menu without a choice, so the action is triggered directly to see
        // that it reloads the list once.
        page->list()->refreshAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 5000);
        QTRY_VERIFY(!items(page)->isRefreshing());
    }

    void nearTheEndAsksForPageTwoOnce()
    {
        RepairsPage* page = open(800);
        QVERIFY(page);
        QScrollBar* bar = items(page)->verticalScrollBar();
        QVERIFY(bar->maximum() > 400);
        const qsizetype before = lists();
        // Exactly 400 pixels from the end is still too far to ask for more; 399, a few lines down,
        // is near enough. settle() comes before the count so that a request sent by mistake would
        // have arrived.
        bar->setValue(bar->maximum() - 400);
        QVERIFY(bo_.settle());
        QCOMPARE(lists(), before);
        // The answer is delayed so that page two is still on its way when the bar moves on to the
        // very end. That second move must not ask again.
        bo_.server().delay(QStringLiteral("repairs_list"), 200, 1);
        bar->setValue(bar->maximum() - 399);
        bar->setValue(bar->maximum());
        // The first page holds 25 rows and the second the remaining 8, which makes 33. With the
        // last page in, the spinner must go.
        QTRY_COMPARE_WITH_TIMEOUT(page->list()->model()->rowCount(), 33, 5000);
        QCOMPARE(lists(), before + 1);
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("repairs_list")).rawQuery),
                 QStringLiteral("page=2&limit=25"));
        QVERIFY(!items(page)->hasSpinner());
    }

    void aChangeTickKeepsTheRowsOnScreenAndAPatchChangesOneRow()
    {
        RepairsPage* page = open(800);
        QVERIFY(page);
        PagedListModel* model = page->list()->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        bool placeholders = false;
        // Latches: once loading has been true for a moment, `placeholders` stays true, even if it
        // is false again by the time of the check. The subscription is kept in a variable so that
        // it lasts through the reload.
        Subscription watch = page->controller().loading.listen([&](const bool& on) { placeholders |= on; });
        const qsizetype before = lists();
        DataSync::changed(QStringLiteral("repairs_update_status"));
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 5000);
        // The reload answered and taken in: the rows it brought replaced the shown ones in place.
        QVERIFY(bo_.settle());
        QVERIFY(!placeholders);
        QCOMPARE(page->list()->shown(), PagedListView::Shown::list);
        QCOMPARE(resets.size(), 0);

        // The reload may have announced changed rows itself. They are cleared so that the count
        // below belongs to the patch alone.
        changed.clear();
        const qint64 id = model->row(2).value("r_id", qint64(0));
        // The patch names a row by its id and must touch only that one: a single dataChanged whose
        // first and last index are both row 2, and no reset, which would lose the scroll position.
        page->controller().patch(id, Json{{"status", "ready"}, {"status_label", "Ready to collect"}});
        QCOMPARE(resets.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
        // What the card draws comes from the prepared look, not from the raw row, so this shows
        // that the patch prepared the look again.
        const auto look = model->index(2).data(PagedListModel::PreparedRole).value<RepairTileLook>();
        QCOMPARE(look.statusText, QStringLiteral("Ready to collect"));
        QCOMPARE(look.row.status, QStringLiteral("ready"));
    }

    void aLanguageSwitchWordsTheStatusesAgain()
    {
        RepairsPage* page = open(800);
        QVERIFY(page);
        PagedListModel* model = page->list()->model();
        // Reads the prepared look anew at each call, so that the retrying checks below see the
        // current wording.
        const auto chip = [model] {
            return model->index(0).data(PagedListModel::PreparedRole).value<RepairTileLook>().statusText;
        };
        QCOMPARE(chip(), QStringLiteral("Pending"));
        // The shop words the status its own way in Arabic.
        bo_.shop().data()["status_labels"]["ar"]["pending"] = "بانتظار الفحص";
        const qsizetype before = lists();
        // The reload's answer is kept back until the chip has been looked at, however long that takes.
        bo_.server().holdForLater(QStringLiteral("repairs_list"));
        Translation::instance().setLanguage(QStringLiteral("ar"));
        // The service's English wording goes at once; its Arabic wording comes with the reload.
        QTRY_COMPARE(chip(), tx(QStringLiteral("status.pending")));
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 5000);
        QCOMPARE(bo_.log().last(QStringLiteral("repairs_list")).header("X-Lang").value_or(QByteArray()),
                 QByteArray("ar"));
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 1, 5000);
        // The request has arrived but its answer is held, so the chip can only have the app's own
        // translation here. Only after the release may the shop's wording replace it.
        QCOMPARE(chip(), tx(QStringLiteral("status.pending")));
        bo_.server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(chip(), QStringLiteral("بانتظار الفحص"), 5000);
        QCOMPARE(page->list()->shown(), PagedListView::Shown::list);
        // Taken before the switch back, or the reload it starts could already be counted in. The
        // language belongs to one shared instance, so it must be English again for the tests that
        // follow.
        const qsizetype asked = lists();
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The reload in English is asked and answered here, not in the next test's back office.
        QTRY_COMPARE_WITH_TIMEOUT(lists(), asked + 1, 5000);
    }

    void theFilterSheetCountsAndResets()
    {
        RepairsPage* page = open(800);
        QVERIFY(page);
        QVERIFY(!page->filterBadge()->isVisible());
        RepairFilterSheet* sheet = openSheet(page);
        QVERIFY(sheet);
        QVERIFY(sheet->hasTechSection());
        // The chips exist only once the lookup has been answered, so the pointer itself is waited
        // for before it is used.
        QTRY_VERIFY_WITH_TIMEOUT(sheet->techChips(), 5000);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 1);
        QCOMPARE(sheet->techChips()->pillCount(), 3); // all, and the two technicians
        QCOMPARE(sheet->techChips()->pillLabel(2), QStringLiteral("Kerem Doğan"));
        tapPill(sheet->sortChips(), 2);
        tapPill(sheet->techChips(), 2);
        QVERIFY(!sheet->clearDates()->isVisible());

        // The period: two days picked in the dialog, within the days it offers.
        page_test::click(sheet->datesButton());
        DateRangePicker* picker = nullptr;
        QTRY_VERIFY((picker = root_->currentPage() ? root_->currentPage()->findChild<DateRangePicker*>() : nullptr));
        const int year = QDate::currentDate().year();
        QCOMPARE(picker->calendar()->minimumDate(), QDate(year - 5, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(year + 1, 1, 1));
        // The 9th is taken as the start. The 7th lies before it and becomes the new start, so
        // there is no range yet; the 9th picked again then completes 7 to 9 March.
        picker->pick(QDate(year, 3, 9));
        picker->pick(QDate(year, 3, 7)); // earlier: starts over
        QVERIFY(!picker->range());
        picker->pick(QDate(year, 3, 9));
        page_test::click(picker->okButton());
        QTRY_VERIFY(sheet->dates().has_value());
        QCOMPARE(*sheet->dates(), (DateRange{QDate(year, 3, 7), QDate(year, 3, 9)}));
        QVERIFY(sheet->clearDates()->isVisible());

        const qsizetype before = lists();
        page_test::click(sheet->applyButton());
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 5000);
        // Sorting, technician and period count as one filter each, so the period is one although
        // it sends both `from` and `to`.
        QCOMPARE(page->controller().activeFilters(), 3);
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("repairs_list")).rawQuery),
                 QStringLiteral("page=1&limit=25&sort=due&technician=4&from=%1-03-07&to=%1-03-09").arg(year));
        QTRY_VERIFY(page->filterBadge()->isVisible());
        QCOMPARE(page->filterBadge()->count(), 3);

        // A sheet opened again shows the filters in force; closed without a choice it changes nothing.
        sheet = openSheet(page);
        QVERIFY(sheet);
        QCOMPARE(sheet->sort(), QStringLiteral("due"));
        tapPill(sheet->sortChips(), 0);
        // A QPointer turns null when the sheet is deleted, which is how the test knows that it is
        // really gone. The plain pointer would dangle from then on.
        QPointer<RepairFilterSheet> closing(sheet);
        AppNav::close();
        QTRY_VERIFY(!closing);
        QVERIFY(bo_.settle());
        QCOMPARE(page->controller().sort.get(), QStringLiteral("due"));
        QCOMPARE(lists(), before + 1);

        sheet = openSheet(page);
        QVERIFY(sheet);
        page_test::click(sheet->resetButton());
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 2, 5000);
        // Three filters are cleared at once but may cost only one request. Settling and counting
        // again would catch a second one that came late.
        QVERIFY(bo_.settle());
        QCOMPARE(lists(), before + 2);
        QCOMPARE(page->controller().activeFilters(), 0);
        QVERIFY(!page->filterBadge()->isVisible());
        // The lookups were asked once for the account.
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 1);
    }

    void aTechniciansSheetAsksNothing()
    {
        // init() has signed in an admin, so the fixture is built again for a technician, with any
        // window gone first. The log is not cleared after this sign-in, so the zero below covers
        // its requests too.
        root_.reset();
        f_.tearDown();
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        RepairsPage* page = open(800);
        QVERIFY(page);
        RepairFilterSheet* sheet = openSheet(page);
        QVERIFY(sheet);
        QVERIFY(!sheet->hasTechSection());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 0);
    }

    void theEmptyViewsAndClearFilters()
    {
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, canned(0, {{"all", 0}}));
        RepairsPage* page = open(800, std::nullopt, false);
        QVERIFY(page);
        QVERIFY(page->list()->emptyView()->isVisible());
        // Nothing asked for: the first-repair view, without an action.
        QVERIFY(page->currentEmpty()->isVisible());
        QVERIFY(!page->currentEmpty()->findChild<AppButton*>());

        page->controller().setFilters(QStringLiteral("oldest"));
        QTRY_VERIFY(!page->controller().loading.get());
        // Fetched again after the filters changed, because the page may now show a different empty
        // view from the one checked above.
        QWidget* filtered = page->currentEmpty();
        QVERIFY(filtered->isVisible());
        auto* action = filtered->findChild<AppButton*>();
        QVERIFY(action && action->isVisible());
        const qsizetype before = lists();
        page_test::click(action);
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 5000);
        QVERIFY(bo_.settle());
        // Counted again after settling: clearing the filters must reload once, and the sort must
        // be back at its default.
        QCOMPARE(lists(), before + 1);
        QCOMPARE(page->controller().sort.get(), QStringLiteral("newest"));
        QVERIFY(!page->currentEmpty()->findChild<AppButton*>());
    }

    // On a narrow card the status line's pieces never draw over each other or past the line:
    // the due date goes first, then the overdue mark, and the chip is cut to fit.
    void theStatusLineFitsItsCard_data()
    {
        QTest::addColumn<int>("room"); // 3: all three, 2: no date, 1: the chip alone, 0: less than the chip
        QTest::addColumn<bool>("overdueShown");
        QTest::addColumn<bool>("dueShown");
        QTest::newRow("wide") << 3 << true << true;
        QTest::newRow("no room for the date") << 2 << true << false;
        QTest::newRow("no room for the mark") << 1 << false << false;
        QTest::newRow("narrower than the chip") << 0 << false << false;
    }

    void theStatusLineFitsItsCard()
    {
        QFETCH(int, room);
        QFETCH(bool, overdueShown);
        QFETCH(bool, dueShown);
        RepairTileLook look;
        look.row.status = QStringLiteral("waiting_approval");
        look.row.overdue = true;
        look.statusText = QStringLiteral("Waiting for the customer");
        look.overdueText = QStringLiteral("Overdue");
        look.due = QStringLiteral("12 Jan 2027");
        const qreal left = 10;
        // The pieces' own widths, from a line with room for everything.
        const RepairTileLook::StatusLine free = look.statusLine(left, left + 2000, 0);
        const qreal chip = free.chip.width();
        // Indexed by `room`. With a chip 100 wide, a mark ending 160 from the left and a date 70
        // wide, the widths are 50, 110, 170 and 260: half the chip, the chip alone, chip and mark,
        // and all three. Taking them from the measured line keeps the cases right whatever font is
        // in use.
        const qreal widths[] = {chip / 2, chip + 10, free.overdue.right() - left + 10,
                                free.overdue.right() - left + 30 + free.due.width()};
        const qreal width = widths[room];
        const RepairTileLook::StatusLine line = look.statusLine(left, left + width, 0);
        QCOMPARE(!line.overdue.isNull(), overdueShown);
        QCOMPARE(!line.due.isNull(), dueShown);
        // The pieces in the order they are numbered in a failure message: 0 chip, 1 mark, 2 date
        // icon, 3 date.
        const QList<QRectF> shown = {line.chip, line.overdue, line.dueIcon, line.due};
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i].isNull())
                continue;
            // The 0.01 allows for rounding in the floating-point positions; a real overrun is
            // larger.
            QVERIFY2(shown[i].left() >= left && shown[i].right() <= left + width + 0.01,
                     qPrintable(QString::number(i)));
            // Starting at i + 1 compares each pair once and no piece with itself. Pieces left out
            // are null and cannot overlap.
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(shown[j].isNull() || !shown[i].intersects(shown[j]),
                         qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        }
    }

    void pictures()
    {
        for (int width : {1280, 800}) {
            const QString name = QStringLiteral("repairs_%1").arg(width == 1280 ? "wide" : "phone");
            page_test::renderGallery(
                name,
                [&]() -> std::unique_ptr<Navigator> {
                    // Each picture starts from nothing: first the old window goes, then the scoped
                    // objects, so that open() builds the page with a controller that carries no
                    // filters or rows over.
                    root_.reset();
                    Scoped::clear();
                    RepairsPage* page = open(width);
                    if (!page)
                        return nullptr;
                    // The gallery takes over the window, and root_ is empty afterwards, so
                    // cleanup() has nothing left to destroy. The explicit move is needed because
                    // root_ is a member and not a local.
                    return std::move(root_);
                },
                80);
        }
        page_test::renderGallery(
            QStringLiteral("repairs_filters"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                Scoped::clear();
                RepairsPage* page = open(800);
                if (!page || !openSheet(page))
                    return nullptr;
                // The technicians come with the lookup, so the picture waits for them; taken
                // earlier, it could show the sheet without its chips.
                if (!QTest::qWaitFor([] { return RepairLookups::I()->form.get().has_value(); }, 3000))
                    return nullptr;
                return std::move(root_);
            },
            350);
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so its moc output has to
// be included below, after the class.
QTEST_MAIN(TstRepairsPage)
#include "tst_repairs_page.moc"
