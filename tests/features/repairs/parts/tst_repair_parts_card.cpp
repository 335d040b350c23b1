// The parts card with its picker and destination dialog, offscreen over real HTTP against the
// test back office: what the search sheet sends as it opens and as the user types, the quantity
// sheet's bounds, a booking and a return from the card through to the reloaded lines, the
// supplier rule of the dialog, the read-only card, and the pictures of each in light, dark and
// right to left.
#include "core/api/api_client.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/parts/part_dest_dialog.h"
#include "features/repairs/parts/part_search_sheet.h"
#include "features/repairs/parts/repair_parts_card.h"
#include "features/repairs/parts/repair_parts_controller.h"
#include "testing/backoffice/demo_repairs.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/card_host.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/theme_service.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest/QtTest>

namespace {

// Drives the parts card through real clicks and keys, then checks both what the back office
// received and what the card shows. A test opens the card in a navigator, goes through the picker,
// quantity sheet or destination dialog on top of it, and waits until the change and the reload are
// over. The navigator owns the widgets, while the fixture owns the session and the back office.
// For that reason cleanup destroys the navigator first, then lets the back office settle, and
// tears the fixture down last.
constexpr int kRepair = 5003; // DC-in jack and Charging IC booked, editable for the owner

} // namespace

class TstRepairPartsCard : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to be declared after it: members are initialised in
    // declaration order.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;
    // Turns null by itself when the page that holds the card is destroyed, which the reload relies
    // on after its await.
    QPointer<RepairPartsCard> card_;
    // Counts the reloads the card asks for, not the first load, so one booking must leave it at 1.
    int reloads_ = 0;

    // Fetches the repair over HTTP as the signed-in user. A failed request gives an empty object
    // instead of an error.
    Json detail(int id)
    {
        Json query = Json::object();
        query["id"] = id;
        auto outcome = runTask(ApiClient::I().get(QStringLiteral("repairs_detail"), query));
        return outcome.value ? *outcome.value : Json::object();
    }
    // The card on a page of its own, reloading the detail after each change as the detail page does.
    RepairPartsCard* open(int id, const std::function<void(Json&)>& adjust = {}, int width = 720)
    {
        // The adjustment touches just this first copy. A reload fetches the detail anew and shows
        // it as the back office has it, without the adjustment.
        Json d = detail(id);
        if (adjust)
            adjust(d);
        // The builder takes id and d by value, so it does not depend on this function's locals.
        // Assigning the result destroys the page of an earlier call.
        root_ = page_test::hostCard(
            [this, id, d] {
                card_ = new RepairPartsCard(id, d, [this, id]() -> QCoro::Task<> {
                    ++reloads_;
                    Json query = Json::object();
                    query["id"] = id;
                    const Json fresh = co_await ApiClient::I().get(QStringLiteral("repairs_detail"), query);
                    // The page may have been closed while the request was running; without this
                    // check the answer would be set on a destroyed card.
                    if (card_)
                        card_->setDetail(fresh);
                });
                return card_.data();
            },
            QSize(width, 720));
        if (!root_)
            return nullptr;
        return card_;
    }
    // Finds the first widget of type W anywhere below the navigator, or null when there is no page
    // or no such widget. Callers wait on it after a click until it is no longer null.
    template <class W>
    W* overlay() const
    {
        return root_ ? root_->findChild<W*>() : nullptr;
    }
    QList<HttpRequest> partsRequests() const { return bo_.log().of(QStringLiteral("repairs_parts")); }
    QString actionOf(const HttpRequest& r) const { return JsonRead::str(r.body, "action"); }
    int searchCount() const
    {
        int n = 0;
        // The comparison adds 1 for a search and 0 for another action, as searches, bookings and
        // returns share one endpoint.
        for (const HttpRequest& r : partsRequests())
            n += actionOf(r) == QLatin1String("search");
        return n;
    }
    // Opens the picker by its button and returns it once its first search has finished, so that
    // rows can be used straight away. Null means that the sheet did not appear within 2 seconds or
    // was still loading 3 seconds later.
    PartSearchSheet* openPicker(RepairPartsCard* card)
    {
        page_test::click(card->addButton());
        if (!QTest::qWaitFor([this] { return overlay<PartSearchSheet>() != nullptr; }, 2000))
            return nullptr;
        PartSearchSheet* sheet = overlay<PartSearchSheet>();
        if (!QTest::qWaitFor([sheet] { return !sheet->search()->loading.get(); }, 3000))
            return nullptr;
        return sheet;
    }
    // Reads the stock from the back office's own data, not through a request, so it shows the
    // effect of a change without adding to the log. An unknown part gives -1.
    int stockOf(int partId) const
    {
        for (const Json& p : DemoShop::listOf(bo_.shop().data(), "spare_parts"))
            if (DemoShop::intOf(p, "part_id") == partId)
                return DemoShop::intOf(p, "quantity");
        return -1;
    }
    // Returns the index of the first result with this name, or -1. The index is used on the
    // sheet's rows too, which works because rows and results are in the same order.
    int rowOf(PartSearchSheet* sheet, const QString& name) const
    {
        const QList<PartSearchItem>& items = sheet->search()->results.get();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).name == name)
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
        reloads_ = 0;
    }
    void cleanup()
    {
        Toast::hide();
        // Widgets go before the back office settles and the fixture is torn down, so none of them
        // outlives the session it uses.
        root_.reset();
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void theCardShowsTheBookedLines()
    {
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        QCOMPARE(card->parts().size(), 2);
        const QList<TextLine*> names = card->findChildren<TextLine*>(QStringLiteral("repairPartName"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(0)->text(), QStringLiteral("DC-in jack"));
        QCOMPARE(card->returnButtons().size(), 2);
        QVERIFY(card->addButton()->isVisible());
        // The owner sees costs.
        QCOMPARE(card->findChildren<TextLine*>(QStringLiteral("repairPartCost")).size(), 2);
    }

    void aReadOnlyRepairShowsItsLinesWithoutButtons()
    {
        // The owner could edit this repair, so the flag is turned off in the loaded detail before
        // the card is built.
        RepairPartsCard* card = open(kRepair, [](Json& d) { d["repair"]["can_edit"] = false; });
        QVERIFY(card);
        QCOMPARE(card->findChildren<TextLine*>(QStringLiteral("repairPartName")).size(), 2);
        QVERIFY(card->returnButtons().isEmpty());
        // Asks whether the button is hidden within the card itself. Plain isVisible would also be
        // false if merely the page were not shown.
        QVERIFY(!card->addButton()->isVisibleTo(card));
    }

    void thePickerSearchesTheEmptyTextAtOnceThenOnceForThreeLetters()
    {
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        PartSearchSheet* sheet = openPicker(card);
        QVERIFY(sheet);
        QCOMPARE(searchCount(), 1);
        QCOMPARE(JsonRead::str(partsRequests().first().body, "q"), QString());
        QVERIFY(!sheet->rows().isEmpty());
        QCOMPARE(sheet->rows().size(), sheet->search()->results.get().size());

        // The keys come 40 ms apart, and the three of them together may cause one search more, not
        // three.
        QTest::keyClicks(sheet->field()->editor(), QStringLiteral("scr"), Qt::NoModifier, 40);
        // The count rises when the request reaches the back office, before its answer is shown, so
        // loading has to end as well.
        QVERIFY(QTest::qWaitFor([&] { return searchCount() == 2 && !sheet->search()->loading.get(); }, 3000));
        // A pause, not a wait: the search's pause passes again, and no second search may come.
        QTest::qWait(PartSearch::kDebounceMs + 80);
        QCOMPARE(searchCount(), 2);
        QCOMPARE(JsonRead::str(partsRequests().last().body, "q"), QStringLiteral("scr"));
        QCOMPARE(sheet->rows().size(), 3);

        // The field still holds scr, so these keys extend it to scrzzz, which matches no part.
        QTest::keyClicks(sheet->field()->editor(), QStringLiteral("zzz"));
        QVERIFY(QTest::qWaitFor([&] { return searchCount() == 3 && !sheet->search()->loading.get(); }, 3000));
        QVERIFY(sheet->emptyLine()->isVisible());
        QCOMPARE(sheet->emptyLine()->text(), tx(QStringLiteral("repair.no_parts_found")));
    }

    void theQuantityIsBoundedByTheStock_data()
    {
        QTest::addColumn<Json>("quantity");
        QTest::addColumn<int>("max");
        // The three rows cover both ends: 20000 in stock is capped at 9999, 3 stays 3, and 0 still
        // gives an upper bound of 1.
        QTest::newRow("plenty") << Json(20000) << 9999;
        QTest::newRow("three") << Json(3) << 3;
        QTest::newRow("none") << Json(0) << 1;
    }
    void theQuantityIsBoundedByTheStock()
    {
        QFETCH(Json, quantity);
        QFETCH(int, max);
        QtySheet sheet(PartSearchItem::from(Json{{"part_id", 1}, {"part_name", "Screw"}, {"quantity", quantity}}));
        sheet.show();
        QCOMPARE(sheet.max(), max);
        QCOMPARE(sheet.findChild<TextLine*>(QStringLiteral("partQtyAvailable"))->text(),
                 tx(QStringLiteral("repair.available")) + QStringLiteral(": ") + QString::number(max));
        auto* minus = static_cast<CircleBtn*>(sheet.minusButton());
        auto* plus = static_cast<CircleBtn*>(sheet.plusButton());
        // The sheet starts at 1, the lowest quantity, so there is nothing to take away yet.
        QVERIFY(!minus->isActive());
        QCOMPARE(plus->isActive(), max > 1);
        // Steps past the bound where that is cheap. With a maximum of 3 there are 6 steps and the
        // quantity stops at 3; with 1 there are 4 steps and it stays 1; with 9999 the loop ends
        // after 12 steps, at 1 + 12 = 13.
        for (int i = 0; i < max + 3 && i < 12; ++i)
            sheet.step(1);
        QCOMPARE(sheet.qty(), std::min(max, 13));
        // With 9999 the quantity has only reached 13, so plus is not expected to be off there.
        if (max <= 12)
            QVERIFY(!plus->isActive());
        QVERIFY(minus->isActive() == (sheet.qty() >= 2));
    }

    void aPickedPartIsBookedAndTheCardReloads()
    {
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        PartSearchSheet* sheet = openPicker(card);
        QVERIFY(sheet);
        const int row = rowOf(sheet, QStringLiteral("USB-C charging board"));
        QVERIFY(row >= 0);
        // Taken before the booking, which lowers it by 2; the same figure must be the sheet's
        // upper bound.
        const int stock = stockOf(704);
        page_test::click(sheet->rows().at(row));
        QVERIFY(QTest::qWaitFor([this] { return overlay<QtySheet>() != nullptr; }, 2000));
        QtySheet* qty = overlay<QtySheet>();
        QCOMPARE(qty->max(), stock);
        page_test::click(qty->plusButton());
        QCOMPARE(qty->qty(), 2);
        page_test::click(qty->addButton());
        // Three lines show that the reload arrived, and busy being off shows that the change has
        // ended. The checks below need both.
        QVERIFY(QTest::qWaitFor([&] { return card->parts().size() == 3 && !card->controller()->busy.get(); }, 5000));
        const HttpRequest add = partsRequests().last();
        QCOMPARE(actionOf(add), QStringLiteral("add"));
        // Comparing the raw text also fixes the order of the keys and that the ids and the
        // quantity are sent as numbers, which reading single fields would not show.
        QCOMPARE(QString::fromUtf8(add.rawBody),
                 QStringLiteral("{\"action\":\"add\",\"repair_id\":5003,\"part_id\":704,\"qty\":2}"));
        QCOMPARE(stockOf(704), stock - 2);
        QCOMPARE(reloads_, 1);
        QCOMPARE(card->parts().last().name, QStringLiteral("USB-C charging board"));
        QCOMPARE(card->parts().last().qty, 2);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("repair.part_added")));
    }

    void dismissingTheQuantitySheetBooksNothing()
    {
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        PartSearchSheet* sheet = openPicker(card);
        QVERIFY(sheet);
        page_test::click(sheet->rows().first());
        QVERIFY(QTest::qWaitFor([this] { return overlay<QtySheet>() != nullptr; }, 2000));
        // Closes the quantity sheet, which is on top, without a press on its add button.
        QVERIFY(root_->pop());
        // A booking sent by mistake would need time to arrive; settling first keeps the check
        // below from passing too early.
        QVERIFY(bo_.settle());
        for (const HttpRequest& r : partsRequests())
            QVERIFY(actionOf(r) != QLatin1String("add"));
        QCOMPARE(card->parts().size(), 2);
    }

    void aSupplierReturnNeedsAChosenSupplier()
    {
        // Thermal paste has no supplier it was last bought from.
        RepairPartsController booking(kRepair);
        // Booked through a separate controller before the card opens, so the card loads with 2 + 1
        // = 3 lines and the new one is last. Both an error and a false result fail here.
        QVERIFY(runTask(booking.addPart(PartSearchItem::from(Json{{"part_id", 705}, {"quantity", 20}}), 1))
                    .value.value_or(false));
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        QCOMPARE(card->parts().size(), 3);
        // Read after the booking, so an unchanged figure at the end proves that the return did not
        // go through stock.
        const int stock = stockOf(705);
        page_test::click(card->returnButtons().last());
        QVERIFY(QTest::qWaitFor([this] { return overlay<PartDestDialog>() != nullptr; }, 3000));
        PartDestDialog* dialog = overlay<PartDestDialog>();
        QCOMPARE(actionOf(partsRequests().last()), QStringLiteral("remove_options"));
        QCOMPARE(dialog->findChildren<ChoiceRow*>().size(), 3);

        dialog->choose(QStringLiteral("supplier"));
        // With no last supplier to preselect, choosing this destination leaves the supplier open.
        QVERIFY(!dialog->choice().supplier());
        auto* confirm = dialog->findChild<AppButton*>(QStringLiteral("partDestConfirm"));
        page_test::click(confirm);
        QTRY_VERIFY(Toast::current());
        QVERIFY(bo_.settle());
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("repair.dest_pick_supplier")));
        // The refused press must leave this very dialog open, and the last request is still the
        // one that fetched its options.
        QCOMPARE(overlay<PartDestDialog>(), dialog);
        QCOMPARE(actionOf(partsRequests().last()), QStringLiteral("remove_options"));

        // The supplier's id is part of the object name, and the same 33 must be sent with the
        // return.
        auto* chip = dialog->findChild<QAbstractButton*>(QStringLiteral("partDestSupplier_33"));
        QVERIFY(chip);
        page_test::click(chip);
        // The spaces at both ends are there on purpose: the note must arrive as "wrong size".
        QTest::keyClicks(dialog->note()->editor(), QStringLiteral("  wrong size "));
        page_test::click(dialog->findChild<AppButton*>(QStringLiteral("partDestConfirm")));
        QVERIFY(QTest::qWaitFor([&] { return card->parts().size() == 2 && !card->controller()->busy.get(); }, 5000));
        const HttpRequest sent = partsRequests().last();
        QCOMPARE(actionOf(sent), QStringLiteral("remove"));
        QCOMPARE(JsonRead::str(sent.body, "dest"), QStringLiteral("supplier"));
        QCOMPARE(JsonRead::intv(sent.body, "supplier"), 33);
        QCOMPARE(JsonRead::str(sent.body, "note"), QStringLiteral("wrong size"));
        // The service's message takes the place of the generic one; nothing went back to stock.
        QCOMPARE(Toast::current()->text(), QStringLiteral("Returned to Vida Market: 60.00 taken off the debt"));
        QCOMPARE(stockOf(705), stock);
    }

    void theOpenDialogFollowsALanguageSwitch()
    {
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        page_test::click(card->returnButtons().first());
        QVERIFY(QTest::qWaitFor([this] { return overlay<PartDestDialog>() != nullptr; }, 3000));
        PartDestDialog* dialog = overlay<PartDestDialog>();
        dialog->choose(QStringLiteral("damaged"));
        QTest::keyClicks(dialog->note()->editor(), QStringLiteral("cracked"));
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // Lets the event loop deliver the language and direction changes to the widgets before
        // their texts are read.
        QTest::qWait(50);
        QStringList shown;
        for (const TextLine* line : dialog->findChildren<TextLine*>())
            shown << line->text();
        // Looked up while Arabic is still set; after the switch back the same keys would give the
        // English texts.
        const QString title = tx(QStringLiteral("repair.dest_title"));
        const QString damaged = tx(QStringLiteral("repair.dest_damaged"));
        const QString back = card->returnButtons().first()->text();
        // Language and direction are restored before the first check, because a failed check
        // returns from the test at once and would leave the later tests in Arabic and right to
        // left.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // Shows that the title really differs from the English one; otherwise the next checks
        // could pass with texts that never changed.
        QVERIFY(title != QStringLiteral("Where does the part go?"));
        QVERIFY(shown.contains(title));
        QVERIFY(shown.contains(damaged));
        QCOMPARE(back, QStringLiteral("إرجاع"));
        // What was chosen and typed stays.
        QCOMPARE(dialog->choice().dest(), QStringLiteral("damaged"));
        QCOMPARE(dialog->note()->text(), QStringLiteral("cracked"));
    }

    void returnButtonsAreOffWhileAChangeRuns()
    {
        RepairPartsCard* card = open(kRepair);
        QVERIFY(card);
        // Set after the card has loaded and for the parts endpoint alone, so the change stays
        // unanswered until releaseHeld.
        bo_.server().holdForLater(QStringLiteral("repairs_parts"));
        PartDestination back;
        back.dest = QStringLiteral("stock");
        // The change is started but not awaited, since its answer is being held. The task is kept
        // in a local so that it lives until the test ends.
        auto running = card->controller()->removePart(card->parts().first(), back);
        // Once the request is held at the back office, the change is surely under way and the busy
        // state can be checked without a race.
        QVERIFY(QTest::qWaitFor([this] { return bo_.server().heldCount() == 1; }, 3000));
        QVERIFY(card->controller()->busy.get());
        for (TextButton* b : card->returnButtons())
            QVERIFY(!b->isEnabled());
        QVERIFY(card->spinner()->isVisible());
        QVERIFY(!card->addButton()->isVisible());
        page_test::click(card->returnButtons().first());
        // A pause, not a wait: the held answer keeps the back office from settling, and a request
        // the press sent would have reached it by now.
        QTest::qWait(50);
        // The one request is the held removal; the press on a disabled button added none.
        QCOMPARE(partsRequests().size(), 1);
        bo_.server().releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return card->parts().size() == 1 && !card->controller()->busy.get(); }, 5000));
        // The buttons are asked for again, since the reload has replaced two lines with one.
        for (TextButton* b : card->returnButtons())
            QVERIFY(b->isEnabled());
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("repair.part_removed")));
    }

    void pictures()
    {
        // The builder hands the page over to the gallery, which leaves root_ null. The move
        // therefore comes last, after the steps that look for overlays through root_. Null is
        // returned when a step fails.
        page_test::renderGallery(
            QStringLiteral("repair_parts_card"),
            [&]() -> std::unique_ptr<Navigator> { return open(kRepair, {}, 640) ? std::move(root_) : nullptr; }, 120);
        page_test::renderGallery(
            QStringLiteral("repair_part_search"),
            [&]() -> std::unique_ptr<Navigator> {
                RepairPartsCard* card = open(kRepair, {}, 640);
                return card && openPicker(card) ? std::move(root_) : nullptr;
            },
            300);
        page_test::renderGallery(
            QStringLiteral("repair_part_qty"),
            [&]() -> std::unique_ptr<Navigator> {
                RepairPartsCard* card = open(kRepair, {}, 640);
                PartSearchSheet* sheet = card ? openPicker(card) : nullptr;
                if (!sheet || sheet->rows().isEmpty())
                    return nullptr;
                // Picks the first row directly, without a click; the empty search has to have
                // found at least one part.
                sheet->pick(0);
                if (!QTest::qWaitFor([this] { return overlay<QtySheet>() != nullptr; }, 2000))
                    return nullptr;
                return std::move(root_);
            },
            300);
        page_test::renderGallery(
            QStringLiteral("repair_part_dest"),
            [&]() -> std::unique_ptr<Navigator> {
                // This builder books a part, so the shop is reset on each call. Otherwise a second
                // picture would show one more line than the first. The old page is closed before
                // its data is replaced, and the sign-in follows the reset.
                root_.reset();
                bo_.shop().reset();
                if (!f_.signIn(QStringLiteral("admin")))
                    return nullptr;
                // A line booked from stock, so the supplier it came from is offered.
                RepairPartsController booking(kRepair);
                if (!runTask(booking.addPart(PartSearchItem::from(Json{{"part_id", 704}, {"quantity", 12}}), 1))
                         .value.value_or(false))
                    return nullptr;
                RepairPartsCard* card = open(kRepair, {}, 640);
                if (!card)
                    return nullptr;
                // The line just booked is the last one, so its button opens the dialog with that
                // part's supplier.
                page_test::click(card->returnButtons().last());
                if (!QTest::qWaitFor([this] { return overlay<PartDestDialog>() != nullptr; }, 3000))
                    return nullptr;
                overlay<PartDestDialog>()->choose(QStringLiteral("supplier"));
                return std::move(root_);
            },
            300);
        // Drops the booking of the last picture and signs in again, so the test ends on a fresh
        // shop with a valid session.
        bo_.shop().reset();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }
};

// The generated main runs initTestCase once, then the tests in the order they are declared, each
// between init and cleanup.
QTEST_MAIN(TstRepairPartsCard)
#include "tst_repair_parts_card.moc"
