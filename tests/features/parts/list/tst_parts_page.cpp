// The stock list in the signed-in shell against the test back office: what a row shows for its
// stock (ring, status colour, lines, the take-out button), who gets the stock buttons and which
// menu, the stock sheet's stepper, a language switch that keeps the search, the filter, the scroll
// and what the open sheet holds, the rings' fill and the count's growth only while motion is on,
// and the pictures for the gallery.
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/parts/form/part_form.h"
#include "features/parts/list/part_tile.h"
#include "features/parts/list/parts_controller.h"
#include "features/parts/list/parts_page.h"
#include "features/parts/log/part_log_page.h"
#include "features/parts/log/part_log_row.h"
#include "features/parts/parts_routes.h"
#include "features/parts/stock/stock_sheet.h"
#include "features/parts/widgets/buy_fields.h"
#include "features/store_card/widgets/spec_field.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/motion/scale_effect.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// A reply row with just the keys the tile needs here. The low flag is passed in by itself instead
// of being worked out from the two numbers, so a data row can state the combination it wants.
Json row(qint64 quantity, qint64 threshold, bool low)
{
    return {{"part_id", 5},         {"part_name", "Galaxy A52 screen"},
            {"quantity", quantity}, {"low_stock_threshold", threshold},
            {"low_stock", low},     {"unit_price", 0}};
}

// Compares actions by object name, not by text, so the expected lists hold in any language. The
// names come in menu order, so a moved entry fails the check as well as a missing one.
QStringList actionNames(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << a->objectName();
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function, so every
// row starts with a new shell and a new sign-in and may change the shop data freely.
class TstPartsPage : public QObject {
    Q_OBJECT

    ShellFixture f_;
    // The back office behind the signed-in shell. What a test writes to its shop before open() is
    // what the page then loads.
    BackofficeFixture& bo() { return f_.signedIn().bo(); }

    // Opens the section and waits until its list is on screen. A failure comes back as null
    // because QVERIFY contains a bare return and cannot be used in a function with a result;
    // callers have to verify the pointer first.
    PartsPage* open(int width = 1200, int height = 760)
    {
        auto* page = f_.openSection<PartsPage>(QString::fromLatin1(PartsRoutes::kParts), width, height);
        // The null check has to stand first, since the waiting lambda uses the page. Any state
        // other than the list after five seconds also ends in null.
        if (!page || !QTest::qWaitFor([&] { return page->list()->shown() == PagedListView::Shown::list; }, 5000))
            return nullptr;
        return page;
    }
    // Adds n parts whose quantity equals their index, all with an alert level of 3, so "Cable 0"
    // to "Cable 3" run low and the rest do not. Call it before open(): it writes to the stored
    // data and tells no page about it.
    void manyParts(int n)
    {
        // Has to be a reference; a copy would take the new parts and leave the shop as it was.
        Json& parts = bo().shop().data()["spare_parts"];
        for (int i = 0; i < n; ++i)
            parts.push_back({{"part_id", 900 + i},
                             {"s_code", 1001},
                             {"part_name", QStringLiteral("Cable %1").arg(i).toStdString()},
                             {"quantity", i},
                             {"unit_cost", 2},
                             {"low_stock_threshold", 3}});
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
        // Set before each test because a failed check inside a language loop returns at once and
        // can leave Arabic behind, while the texts compared here are English.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void cleanup() { f_.tearDown(); }

    // The expected ring fits quantity / (3 × threshold), held between 0 and 1. The colour and the
    // line follow the low flag, and a count of exactly zero has its own colour and text.
    void aRowShowsItsStock_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("low");
        QTest::addColumn<double>("ring");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("lowLine");
        QTest::addColumn<bool>("takesOut");
        // 15 / (3 × 5) = 1, the smallest stock that fills the ring at this alert level.
        QTest::newRow("three times the alert") << 15 << 5 << false << 1.0 << AppColors::success.color() << "" << true;
        // 5 / (3 × 5) is a third. Stock equal to the alert level already counts as low, yet can
        // still be taken out.
        QTest::newRow("at the alert") << 5 << 5 << true << 1.0 / 3 << AppColors::warning.color() << "Low — alert at 5"
                                      << true;
        // With no alert level there is nothing to divide by, and the two pieces in stock give a
        // full ring.
        QTest::newRow("no alert level") << 2 << 0 << false << 1.0 << AppColors::success.color() << "" << true;
        QTest::newRow("out of stock") << 0 << 2 << true << 0.0 << AppColors::danger.color() << "Out of stock" << false;
        // A negative count must not give a negative ring. It keeps the warning colour and the
        // alert line, as "Out of stock" belongs to exactly zero, but like zero it offers nothing
        // to take out.
        QTest::newRow("below zero") << -2 << 5 << true << 0.0 << AppColors::warning.color() << "Low — alert at 5"
                                    << false;
    }
    void aRowShowsItsStock()
    {
        QFETCH(int, quantity);
        QFETCH(int, threshold);
        QFETCH(bool, low);
        QFETCH(double, ring);
        QFETCH(QColor, color);
        QFETCH(QString, lowLine);
        QFETCH(bool, takesOut);
        const PartTileLook look = PartTileLook::from(row(quantity, threshold, low), true, QStringLiteral("TRY"));
        // QCOMPARE allows doubles a tiny relative difference, so a third need not match to the
        // last bit. Against an expected 0.0 that margin is nothing, and the ring must be exactly
        // zero.
        QCOMPARE(look.ring, ring);
        QCOMPARE(look.statusColor(), color);
        QCOMPARE(look.lowLine, lowLine);
        QCOMPARE(look.canTakeOut(), takesOut);
        // The row's targets lie where they are painted, in both directions.
        const QRectF card(0, 0, 600, PartTileDelegate::kHeight);
        for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
            // A round trip: the centre of the rectangle given for a part must be reported as that
            // same part. It runs for the rows with nothing to take out too, so the minus target
            // keeps its place there.
            for (PartTileLook::Part part : {PartTileLook::minus, PartTileLook::plus, PartTileLook::menu})
                QCOMPARE(look.partAt(card, dir, look.partRect(part, card, dir).center()), part);
            // A point 30 from the leading edge, which is 600 - 30 = 570 when the row is mirrored,
            // hits none of the three targets and must count as the row itself.
            QCOMPARE(look.partAt(card, dir, QPointF(dir == Qt::LeftToRight ? 30 : 570, 40)), PartTileLook::row);
        }
    }

    // The value tile is for the admin alone among these roles, and the delete entry as well. The
    // technician's empty menu list is never compared, because the test ends before a menu is
    // opened.
    void whoGetsTheButtonsAndTheMenu_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("value");
        QTest::newRow("admin") << "admin" << true << QStringList{"edit", "label", "public", "log", "delete"} << true;
        QTest::newRow("cashier") << "cashier" << true << QStringList{"edit", "label", "public", "log"} << false;
        QTest::newRow("technician") << "technician" << false << QStringList{} << false;
    }
    void whoGetsTheButtonsAndTheMenu()
    {
        QFETCH(QString, role);
        QFETCH(bool, editable);
        QFETCH(QStringList, menu);
        QFETCH(bool, value);
        // Replaces the admin sign-in from init(). It has to come before open(), so that the page
        // is built for the role under test.
        QVERIFY(f_.signedIn().signIn(role));
        PartsPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->valueTile() != nullptr, value);
        PagedListModel* model = page->list()->model();
        QVERIFY(model->rowCount() > 0);
        // Takes the look the model holds for its first row instead of building one here, so the
        // check covers the right the page itself passed on.
        const PartTileLook look = model->index(0, 0).data(PagedListModel::PreparedRole).value<PartTileLook>();
        QCOMPARE(look.editable, editable);
        QCOMPARE(page->addButton() != nullptr, editable);
        // Without the edit right there are no stock buttons and no menu to look at, so the checks
        // end here.
        if (!editable)
            return;
        // The call returns while the menu is still open, which lets the test read its entries; it
        // is then closed by hand.
        QMenu* shown = page->openMenu(page->controller()->parts.at(0), QPoint(100, 100));
        QCOMPARE(actionNames(shown), menu);
        shown->close();
    }

    // Builds up state in the search, the filter, the scroll position and an open sheet, then
    // switches the language twice and expects each of them untouched.
    void aLanguageSwitchKeepsTheSearchTheFilterAndTheSheet()
    {
        // Forty cables in a window lower than the usual one make the list long enough to scroll
        // once the filter is off.
        manyParts(40);
        PartsPage* page = open(1200, 620);
        QVERIFY(page);
        QTest::keyClicks(page->search()->editor(), QStringLiteral("Cable"));
        click(page->lowChip());
        QVERIFY(page->controller()->lowOnly.get());
        QScrollBar* bar = page->list()->itemsView()->verticalScrollBar();
        // Quantities 0..3 of the cables run low: four rows, no scroll; the filter off shows them all.
        QCOMPARE(page->list()->model()->rowCount(), 4);
        click(page->lowChip());
        // The scroll range follows the layout of the new rows, so it has to be waited for before a
        // position can be set.
        QTRY_VERIFY(bar->maximum() > 0);
        // The middle is chosen so that a jump to the top and a jump to the end would both be
        // noticed.
        bar->setValue(bar->maximum() / 2);
        const int at = bar->value();

        page->openStock(page->controller()->parts.at(0), QStringLiteral("restock"));
        StockSheet* sheet = nullptr;
        // The inner parentheses hold an assignment: each retry looks again and keeps what it
        // found. The search starts at the window because the sheet is not expected under the page.
        QTRY_VERIFY((sheet = page->window()->findChild<StockSheet*>()));
        // The stepper starts at 1, so two clicks bring it to 3.
        click(sheet->plusButton());
        click(sheet->plusButton());
        QTest::keyClicks(sheet->noteField()->editor(), QStringLiteral("box of 3"));
        // Ends on English, the language it started from, so the English texts after the loop can
        // be compared.
        for (const char* language : {"ar", "en"}) {
            Translation::instance().setLanguage(QLatin1String(language));
            // The direction changes along with the language, so the open sheet has to survive the
            // mirrored layout as well as the new texts.
            QApplication::setLayoutDirection(QByteArray(language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            QCOMPARE(page->search()->editor()->text(), QStringLiteral("Cable"));
            QVERIFY(!page->lowChip()->isSelected());
            QCOMPARE(bar->value(), at);
            // The controller's number and its label are checked apart, since a label built anew
            // could show the starting count while the controller still held 3.
            QCOMPARE(sheet->controller()->qty.get(), 3);
            QCOMPARE(sheet->countLine()->text(), QStringLiteral("3"));
            QCOMPARE(qobject_cast<QLineEdit*>(sheet->noteField()->editor())->text(), QStringLiteral("box of 3"));
        }
        // The first part has 6 in stock, and 6 + 3 = 9. The line is put together from a translated
        // text and a number, so it also shows that the sheet's texts came back to English.
        QCOMPARE(sheet->afterLine()->text(), QStringLiteral("After this: 9 in stock"));
        QCOMPARE(page->lowChip()->text(), QStringLiteral("Low stock only (%1)").arg(page->controller()->lowCount()));
        AppOverlay::close(sheet);
        QVERIFY(bo().settle());
    }

    void theMotionIsOffUnderReducedMotion_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::newRow("motion on") << true;
        QTest::newRow("reduced motion") << false;
    }
    // The load is held back at the server so that the rings can be seen at the moment the first
    // rows arrive, which open() would already have waited past.
    void theMotionIsOffUnderReducedMotion()
    {
        QFETCH(bool, motion);
        // Captures by value because the provider is kept and asked again after this call. It
        // answers whether motion is reduced, hence the negation.
        Motion::setReduceMotionProvider([motion] { return !motion; });
        // A failed check returns from the middle of the test; the guard puts the usual look back
        // on that path too, so later tests do not inherit this motion setting.
        const auto restore = qScopeGuard([] { page_test::setUpLook(false); });
        QVERIFY(f_.openShell(1200, 760));
        // Has to be set before the section is opened, or the list request could be answered before
        // anything is listening.
        bo().server().holdForLater(QStringLiteral("parts_list"));
        Scoped::find<ShellController>()->go(QString::fromLatin1(PartsRoutes::kParts));
        PartsPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<PartsPage*>(AppNav::shell()->currentPage())));
        auto* delegate = qobject_cast<PartTileDelegate*>(page->list()->itemsView()->itemDelegate());
        QVERIFY(delegate);
        // The rings start empty as the first rows come, and fill; without motion they come full.
        std::optional<qreal> fillOnArrival;
        // The fill is read inside the notification, because a check from outside could come when
        // the animation has already moved on. The subscription is declared after the things its
        // lambda refers to, so it is destroyed before them.
        const Subscription arrived = page->controller()->parts.listen([&] {
            if (!fillOnArrival)
                fillOnArrival = delegate->ringFill();
        });
        // The request must have arrived at the server before the release, otherwise there would be
        // nothing held to let go.
        QTRY_COMPARE(bo().server().heldCount(), 1);
        bo().server().releaseHeld();
        QTRY_VERIFY(fillOnArrival.has_value());
        QCOMPARE(*fillOnArrival, motion ? 0.0 : 1.0);
        // Both cases must end with full rings; motion only changes the way there.
        QTRY_COMPARE(delegate->ringFill(), 1.0);

        // A new count grows into place.
        page->openStock(page->controller()->parts.at(0), QStringLiteral("restock"));
        StockSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = page->window()->findChild<StockSheet*>()));
        click(sheet->plusButton());
        // With motion off the label has no scale effect at all, so the cast gives null and the
        // block below is skipped.
        auto* grow = qobject_cast<ScaleEffect*>(sheet->countLine()->graphicsEffect());
        QCOMPARE(grow != nullptr, motion);
        if (grow) {
            // Read straight after the click, while the label is still on its way to full size.
            QVERIFY(grow->scale() < 1.0);
            QTRY_COMPARE(grow->scale(), 1.0);
        }
        // Once faded in, the sheet draws without an effect.
        QTRY_VERIFY(!sheet->graphicsEffect());
        AppOverlay::close(sheet);
        QVERIFY(bo().settle());
    }

    // The sign of the change decides badge and colour: a gain gets a plus and the success colour,
    // while a loss and zero share the danger colour, zero without a sign.
    void aMovementShowsItsChange_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("repair");
        // There is no reason key here, which gives the "Returned / adjusted" text, and a repair id
        // of 0 means there is no repair to open.
        QTest::newRow("returned, no repair") << QByteArray(
            R"({"change_qty": -2, "repair_id": 0, "u_name": "Ayse", "log_created": "2026-03-01 10:00:00"})")
                                             << "-2" << AppColors::danger.color() << "Returned / adjusted" << false;
        QTest::newRow("restocked") << QByteArray(R"({"change_qty": 5, "reason": "restock", "u_name": "Ayse"})") << "+5"
                                   << AppColors::success.color() << "Restocked" << false;
        // The numbers arrive as texts in this row and must read the same as real numbers: "-1" is
        // a loss and "5001" a repair that can be opened.
        QTest::newRow("used on a repair")
            << QByteArray(R"({"change_qty": "-1", "reason": "used_in_repair", "repair_id": "5001"})") << "-1"
            << AppColors::danger.color() << "Used" << true;
        QTest::newRow("no change") << QByteArray(R"({"change_qty": 0, "reason": "sale"})") << "0"
                                   << AppColors::danger.color() << "Sale" << false;
    }
    void aMovementShowsItsChange()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, badge);
        QFETCH(QColor, color);
        QFETCH(QString, reason);
        QFETCH(bool, repair);
        const PartLogRowLook look = PartLogRowLook::from(Json::parse(row.constData()));
        QCOMPARE(look.badge, badge);
        QCOMPARE(look.color(), color);
        QCOMPARE(look.reason, reason);
        QCOMPARE(look.opensRepair(), repair);
        // The meta line names a repair number exactly when the row can open that repair.
        QCOMPARE(look.meta.contains(QStringLiteral(" · #")), repair);
    }

    void aRowOpensItsHistory()
    {
        PartsPage* page = open();
        QVERIFY(page);
        page->openLog(page->controller()->parts.at(0));
        PartLogPage* log = nullptr;
        QTRY_VERIFY((log = qobject_cast<PartLogPage*>(AppNav::shell()->currentPage())));
        QCOMPARE(log->titleLine()->text(), QStringLiteral("iPhone 11 battery"));
        // Waiting for the empty view matters: the row count below is zero before the answer too,
        // and alone would prove nothing.
        QTRY_VERIFY(log->list()->emptyView()->isVisible());
        QCOMPARE(log->list()->model()->rowCount(), 0);
        QVERIFY(bo().settle());
    }

    // Fills in the form, switches the language twice in the middle, saves, and then checks both
    // the list and the shop's own data.
    void anAddedPartJoinsTheList()
    {
        PartsPage* page = open();
        QVERIFY(page);
        const qsizetype before = page->controller()->parts.size();
        QVERIFY(page->addButton());
        click(page->addButton());
        PartForm* form = nullptr;
        QTRY_VERIFY((form = page->window()->findChild<PartForm*>()));
        QVERIFY(!form->moreBlock()->isVisible());
        QTest::keyClicks(form->nameField()->editor(), QStringLiteral("Lightning cable"));
        // Typed with a decimal comma, and expected back in the same spelling after the language
        // switches, so the field must not rewrite what was entered.
        QTest::keyClicks(form->priceField()->editor(), QStringLiteral("12,5"));
        form->setMoreOpen(true);
        // The purchase choice shows only once there is an opening stock.
        QTRY_VERIFY(form->moreBlock()->isVisible());
        // Asks whether the block is hidden within the form, which does not depend on the form
        // itself being on screen.
        QVERIFY(!form->buyFields()->isVisibleTo(form));
        QTest::keyClicks(form->quantityField()->editor(), QStringLiteral("3"));
        QVERIFY(form->buyFields()->isVisibleTo(form));
        for (const char* language : {"ar", "en"}) {
            Translation::instance().setLanguage(QLatin1String(language));
            QApplication::setLayoutDirection(QByteArray(language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            QCOMPARE(qobject_cast<QLineEdit*>(form->nameField()->editor())->text(), QStringLiteral("Lightning cable"));
            QCOMPARE(qobject_cast<QLineEdit*>(form->priceField()->editor())->text(), QStringLiteral("12,5"));
            QVERIFY(form->moreBlock()->isVisible());
        }
        click(form->saveButton());
        // The form has to be gone from the window, not merely hidden, as findChild also finds
        // hidden widgets.
        QTRY_VERIFY(!page->window()->findChild<PartForm*>());
        QTRY_COMPARE(page->controller()->parts.size(), before + 1);
        // Read from the shop, not from the page, so it proves that the save arrived there. A new
        // part is expected at the end of the stored list.
        const Json added = bo().shop().data()["spare_parts"].back();
        QCOMPARE(DemoShop::textOf(added, "part_name"), QStringLiteral("Lightning cable"));
        QCOMPARE(DemoShop::intOf(added, "quantity"), 3);
        QVERIFY(bo().settleWithTick());
    }

    void pictures()
    {
        // Builds a new section on each call and hands over its navigator, or null if no rows came
        // in time. The lambda captures nothing, so the later ones can hold a copy of it.
        const auto list = []() -> std::unique_ptr<Navigator> {
            auto root = page_test::showSection(PartsRoutes::sectionRoutes(), QString::fromLatin1(PartsRoutes::kParts),
                                               nullptr, QSize(1100, 720));
            auto* page = qobject_cast<PartsPage*>(root->currentPage());
            if (!page || !QTest::qWaitFor([&] { return page->list()->model()->rowCount() > 0; }, 5000))
                return nullptr;
            return root;
        };
        page_test::renderGallery(QStringLiteral("parts"), list, 400);
        page_test::renderGallery(
            QStringLiteral("parts_stock_sheet"),
            [list]() -> std::unique_ptr<Navigator> {
                auto root = list();
                if (!root)
                    return nullptr;
                // Needs no null check: list() returns a navigator only when its current page is a
                // parts page.
                auto* page = qobject_cast<PartsPage*>(root->currentPage());
                page->openStock(page->controller()->parts.at(1), QStringLiteral("use"));
                if (!QTest::qWaitFor([&] { return root->findChild<StockSheet*>() != nullptr; }, 5000))
                    return nullptr;
                return root;
            },
            500);
        page_test::renderGallery(
            QStringLiteral("parts_form"),
            [list]() -> std::unique_ptr<Navigator> {
                auto root = list();
                if (!root)
                    return nullptr;
                auto* page = qobject_cast<PartsPage*>(root->currentPage());
                page->editPart(page->controller()->parts.at(2));
                if (!QTest::qWaitFor([&] { return root->findChild<PartForm*>() != nullptr; }, 5000))
                    return nullptr;
                return root;
            },
            500);
        // The part with specs, in a window tall enough to show the store card under the fold.
        page_test::renderGallery(
            QStringLiteral("parts_form_specs"),
            []() -> std::unique_ptr<Navigator> {
                auto root = page_test::showSection(
                    PartsRoutes::sectionRoutes(), QString::fromLatin1(PartsRoutes::kParts), nullptr, QSize(1100, 1700));
                auto* page = qobject_cast<PartsPage*>(root->currentPage());
                if (!page || !QTest::qWaitFor([&] { return page->list()->model()->rowCount() > 0; }, 5000))
                    return nullptr;
                for (qsizetype i = 0; i < page->controller()->parts.size(); ++i) {
                    if (JsonRead::intv(page->controller()->parts.at(i), "part_id") == 702)
                        page->editPart(page->controller()->parts.at(i));
                }
                // Waits for a spec field and not just for the form, so that the picture is not
                // taken before the specs are there.
                if (!QTest::qWaitFor([&] { return root->findChild<SpecField*>() != nullptr; }, 5000))
                    return nullptr;
                return root;
            },
            500);
        // A history with a movement of each kind.
        Json& log = bo().shop().data()["part_log"];
        // Replaces the whole log before the page is built, since the page loads it on opening. The
        // three rows cover a gain, a loss tied to repair 5001, and a loss without a reason.
        log = Json::parse(R"([
            {"part_id": 701, "s_code": 1001, "change_qty": 5, "reason": "restock", "note": "Box from the supplier",
             "log_created": "2026-03-01 10:00:00", "u_name": "Ayşe Demir", "repair_id": 0},
            {"part_id": 701, "s_code": 1001, "change_qty": -1, "reason": "used_in_repair", "note": "",
             "log_created": "2026-03-02 12:30:00", "u_name": "Mehmet", "repair_id": 5001},
            {"part_id": 701, "s_code": 1001, "change_qty": -2, "note": "", "log_created": "2026-03-03 09:15:00",
             "u_name": "Ayşe Demir", "repair_id": 0}])");
        page_test::renderGallery(
            QStringLiteral("parts_log"),
            [this]() -> std::unique_ptr<Navigator> {
                // The history page gets its part as the route's argument; the id and the name are
                // enough for it here.
                const Json part = Json{{"part_id", 701}, {"part_name", "iPhone 11 battery"}};
                auto root = page_test::showSection(PartsRoutes::sectionRoutes(), QString::fromLatin1(PartsRoutes::kLog),
                                                   part, QSize(1100, 720));
                auto* page = qobject_cast<PartLogPage*>(root->currentPage());
                if (!page || !QTest::qWaitFor([&] { return page->list()->model()->rowCount() > 0; }, 5000))
                    return nullptr;
                return root;
            },
            400);
        QVERIFY(bo().settle());
    }
};

// The class is declared in this source file, so the moc output has to be included below it;
// without that its meta object would be missing at link time.
QTEST_MAIN(TstPartsPage)
#include "tst_parts_page.moc"
