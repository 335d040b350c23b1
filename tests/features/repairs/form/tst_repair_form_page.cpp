// The repair intake page on a root navigator against the test back office over real HTTP: the
// steps through the page's own buttons and stepper, the brand chips and their "+N more", the
// device columns by width, the due chips, the technician chips by role, the warranty chips,
// leaving with the draft kept, a whole new repair saved from the four steps with its detail
// opened after the page closed, and the pictures of the four steps.
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/form/chip_choice.h"
#include "features/repairs/form/client_step.h"
#include "features/repairs/form/device_step.h"
#include "features/repairs/form/due_picker.h"
#include "features/repairs/form/field_error.h"
#include "features/repairs/form/form_bars.h"
#include "features/repairs/form/form_stepper.h"
#include "features/repairs/form/money_step.h"
#include "features/repairs/form/problem_step.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/form/repair_form_page.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/repairs_routes.h"
#include "features/repairs/widgets/pattern_lock.h"
#include "features/repairs/widgets/warranty_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QtTest>

namespace {

// Ids start at 101, so brand i has id 100 + i. A test can name a brand by its place: place 17 is
// id 117, "Brand 17".
Json brandList(int n)
{
    Json data = Json::array();
    for (int i = 1; i <= n; ++i)
        data.push_back({{"b_id", 100 + i}, {"b_name", "Brand " + std::to_string(i)}});
    return data;
}

// Keeps the order of the chips, so comparing the result with a list checks their order as well as
// their texts.
QStringList chipTexts(const QList<ChoiceChip*>& chips)
{
    QStringList out;
    for (ChoiceChip* c : chips)
        out << c->text();
    return out;
}

} // namespace

// A test opens the form with open() or openOn(), acts on its widgets, and checks either the
// controller's values or what the page shows. The fixture, the navigator and the layout direction
// are set up or put back around a test, so a test starts from a fresh sign-in. Step views are
// replaced as the step changes, which is why the tests fetch them again through stepView() and
// wait for the right type.
class TstRepairFormPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to stay declared after f_: members are initialised in the
    // order of their declaration.
    BackofficeFixture& bo_ = f_.bo();
    // Owns the navigator and the pages on it. cleanup() empties it before the fixture is torn
    // down.
    std::unique_ptr<Navigator> root_;

    // The form on the root navigator, opened as callers open it; null when it did not load.
    RepairFormPage* open(const Json& args = nullptr, std::shared_ptr<TaskOutcome<std::optional<std::any>>> out = {},
                         const char* route = RepairsRoutes::kAdd)
    {
        // Assigning here destroys the navigator of an earlier open() in the same test, together
        // with its pages, so page pointers taken from that one no longer hold.
        root_ = page_test::makeRoot(QStringLiteral("/host"), RepairsRoutes::routes());
        // A fixed size keeps the layout the same from run to run. It is tall as well, and a test
        // about scrolling has to shrink it first.
        root_->resize(900, 1000);
        // Without an outcome from the caller one is made here. The coroutine holds its own share
        // of it, so it can be written long after open() has returned.
        auto result = out ? out : std::make_shared<TaskOutcome<std::optional<std::any>>>();
        // The coroutine captures nothing and takes its inputs by value. Parameters are copied into
        // the coroutine's frame, while captures would live in the lambda object, which is gone at
        // the end of this statement although the route stays open.
        [](QString route, Json args, std::shared_ptr<TaskOutcome<std::optional<std::any>>> out) -> QCoro::Task<> {
            // Resumes when the route closes. The value is stored before `finished` is set, so a
            // test that waits for `finished` can read the value at once.
            out->value = co_await AppNav::full<std::any>(route, args);
            out->finished = true;
        }(QString::fromLatin1(route), args, result);
        RepairFormPage* page = nullptr;
        // Runs the event loop until the form is the current page, its data has loaded and a step
        // is shown. `page` is looked up anew on each poll, and it is null while another page is on
        // top.
        const bool loaded = QTest::qWaitFor(
            [&] {
                page = qobject_cast<RepairFormPage*>(root_->currentPage());
                return page && page->controller()->loaded.get() && page->stepView();
            },
            5000);
        return loaded ? page : nullptr;
    }

    // The form opened and moved straight to `step`, shown as `S`; null when it did not come.
    template <class S>
    S* openOn(int step, RepairFormPage** page = nullptr)
    {
        // `S` must be the view of `step`: 0 is ClientStep, 1 DeviceStep, 2 ProblemStep, 3
        // MoneyStep. Any other pairing waits out the time and gives null.
        RepairFormPage* p = open();
        if (!p)
            return nullptr;
        // Writes the step straight into the controller, so the checks behind the Next button do
        // not hold it back. That is how a test reaches the money step with no client or device
        // filled in.
        p->controller()->step.set(step);
        S* shown = nullptr;
        // The view may follow the step a little later, so it is polled. The predicate stores the
        // cast, which leaves the last view found in `shown`.
        if (!QTest::qWaitFor([&] { return (shown = qobject_cast<S*>(p->stepView())) != nullptr; }, 3000))
            return nullptr;
        if (page)
            *page = p;
        return shown;
    }

    // Goes through the button, so the checks of the current step run. Setting the controller's
    // step would skip them.
    static void tapNext(RepairFormPage* page) { page_test::click(page->nextButton()); }

    // Fills the client step with a new client and the device step with the demo shop's phone.
    static bool throughDevice(RepairFormPage* page)
    {
        // The page must stand on the client step. On success it stands on the device step with a
        // brand chosen, and the caller taps Next to go on. False means that one of the waits ran
        // out or the step was another one.
        RepairFormController* c = page->controller();
        auto* client = qobject_cast<ClientStep*>(page->stepView());
        if (!client)
            return false;
        page_test::click(client->newSegment());
        QTest::keyClicks(client->nameField()->editor(), QStringLiteral("Ayla Demir"));
        QTest::keyClicks(client->phoneField()->editor(), QStringLiteral("0555 123 45 67"));
        tapNext(page);
        // The page moves on when the client step accepts the name and phone typed above. If it
        // refuses them, this wait runs out.
        if (!QTest::qWaitFor([&] { return qobject_cast<DeviceStep*>(page->stepView()) != nullptr; }, 3000))
            return false;
        auto* device = qobject_cast<DeviceStep*>(page->stepView());
        page_test::click(device->deviceTiles().first());
        // The brands arrive after the tile is tapped, so the chips can be missing or empty for a
        // while. Both are tested before first() is called, which must not be used on an empty
        // list.
        if (!QTest::qWaitFor([&] { return device->brandChips() && !device->brandChips()->chips().isEmpty(); }, 3000))
            return false;
        page_test::click(device->brandChips()->chips().first());
        // Waits for the controller and not the chip, because the next step is decided from the
        // controller's value.
        return QTest::qWaitFor([&] { return c->brand.get().has_value(); }, 3000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // No shell here: routes meant for it open on the root at once.
        AppNav::setShellWait(1, std::chrono::milliseconds(10));
    }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after signing in, so the log a test looks at starts with its own requests.
        bo_.log().clear();
    }

    void cleanup()
    {
        // The order matters: the page goes first so that it starts nothing new, then the requests
        // under way are settled, and the session and server are taken down last.
        root_.reset();
        // What the closed form still had under way is answered and taken in before the session goes.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
        // The layout direction belongs to the whole application. Putting it back here, and not at
        // the end of a test, also covers a right-to-left test that stopped at a failed check.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void stepsThroughThePage()
    {
        RepairFormPage* page = open();
        QVERIFY(page);
        RepairFormController* c = page->controller();
        // The step counts from 0 in the controller and from 1 in the text, so step 0 reads "Step 1
        // of 4".
        QCOMPARE(page->subtitleLine()->text(), QStringLiteral("Step 1 of 4"));
        QCOMPARE(page->nextButton()->label(), QStringLiteral("Next"));
        QCOMPARE(page->backButton()->label(), QStringLiteral("Cancel"));

        // Next without a client stays and says why under the search.
        tapNext(page);
        QCOMPARE(c->step.get(), 0);
        auto* client = qobject_cast<ClientStep*>(page->stepView());
        QVERIFY(client);
        QVERIFY(!client->findChild<FieldError*>()->text().isEmpty());

        // Choosing the other segment clears the messages.
        page_test::click(client->newSegment());
        QVERIFY(c->newClient.get());
        QVERIFY(c->errors.get().isEmpty());
        QTest::keyClicks(client->nameField()->editor(), QStringLiteral("Ayla"));
        // No brand or device is needed yet. This short number is enough for the client step to
        // pass, since the stepper tap below gets beyond it.
        QTest::keyClicks(client->phoneField()->editor(), QStringLiteral("0555 1234"));
        QCOMPARE(c->clientName.get(), QStringLiteral("Ayla"));

        // The stepper's last step stops on the device step, the first that does not pass.
        QTest::mouseClick(page->stepper(), Qt::LeftButton, {}, page->stepper()->centreOf(3));
        // Tapped was index 3, reached is index 1: the client step passes, the device step is empty
        // and holds the form there.
        QTRY_COMPARE(c->step.get(), 1);
        QVERIFY(qobject_cast<DeviceStep*>(page->stepView()));
        QCOMPARE(page->subtitleLine()->text(), QStringLiteral("Step 2 of 4"));
        QCOMPARE(page->stepper()->current(), 1);
        QCOMPARE(page->backButton()->label(), QStringLiteral("Back"));
        // The step that stopped the jump also shows its message, just as if Next had been tapped
        // on it.
        QVERIFY(!page->stepView()->findChild<FieldError*>()->text().isEmpty());

        // Back goes one step back, without a question.
        page_test::click(page->backButton());
        QTRY_VERIFY(qobject_cast<ClientStep*>(page->stepView()));
        // Back on a later step changes the step and leaves the route alone. On step 0 the same
        // button is "Cancel" and leaves the form.
        QCOMPARE(root_->currentPage(), page);
        // The typed name survived the step change.
        QCOMPARE(qobject_cast<ClientStep*>(page->stepView())->nameField()->text(), QStringLiteral("Ayla"));
    }

    void stepsInRightToLeftAndAtTheEnd()
    {
        // Set before the page is opened, so the page is built mirrored from the start.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        RepairFormPage* page = open();
        QVERIFY(page);
        QVERIFY(throughDevice(page));
        tapNext(page);
        QTRY_VERIFY(qobject_cast<ProblemStep*>(page->stepView()));
        // Nothing is typed on the problem step, and Next still goes on to the money step: an empty
        // problem does not hold up a new repair.
        tapNext(page);
        QTRY_VERIFY(qobject_cast<MoneyStep*>(page->stepView()));
        QCOMPARE(page->stepper()->current(), 3);
        // On the last step the same button saves, and its label says so.
        QCOMPARE(page->nextButton()->label(), tx(QStringLiteral("repair_form.save")));
        // Step 0 is at the right in right to left: a tap there goes back to the client.
        QVERIFY(page->stepper()->centreOf(0).x() > page->stepper()->centreOf(3).x());
        QTest::mouseClick(page->stepper(), Qt::LeftButton, {}, page->stepper()->centreOf(0));
        QTRY_VERIFY(qobject_cast<ClientStep*>(page->stepView()));
    }

    // The reader scrolled down the problem step; the money step opens at its top, its total first.
    void eachStepOpensAtItsTop()
    {
        RepairFormPage* page = nullptr;
        QVERIFY(openOn<ProblemStep>(2, &page));
        // At 420 high the step no longer fits and the bar gets a range. At the 1000 from open()
        // there might be nothing to scroll, and the test would show nothing.
        root_->resize(900, 420);
        QScrollBar* bar = page->scrollArea() ? page->scrollArea()->verticalScrollBar() : nullptr;
        QVERIFY(bar);
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        page->controller()->step.set(3);
        QTRY_VERIFY(qobject_cast<MoneyStep*>(page->stepView()));
        // The money step has to overflow too. With a range of 0 the bar would stand at 0 whatever
        // the page did about the scroll position.
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
    }

    // A step that stands is drawn directly, not through the fade it came in with: the effects of
    // its own pieces (a tile's entrance, a pressed chip) cannot paint inside another's picture.
    void aShownStepWearsNoEffect()
    {
        RepairFormPage* page = nullptr;
        QVERIFY(openOn<ProblemStep>(2, &page));
        // Waited for, since the effect may still be on while the step fades in. The same is
        // checked below for a step reached by a change, not just for the one shown first.
        QTRY_VERIFY(!page->stepView()->graphicsEffect());
        page->controller()->step.set(1);
        QTRY_VERIFY(qobject_cast<DeviceStep*>(page->stepView()));
        QTRY_VERIFY(!page->stepView()->graphicsEffect());
    }

    void aLanguageSwitchKeepsWhatWasTyped()
    {
        RepairFormPage* page = open();
        QVERIFY(page);
        auto* client = qobject_cast<ClientStep*>(page->stepView());
        page_test::click(client->newSegment());
        QTest::keyClicks(client->nameField()->editor(), QStringLiteral("Ayla"));
        // A name without a phone is refused, which puts an error under the phone field. Its
        // English text is kept to show that the message itself is translated later.
        tapNext(page);
        QCOMPARE(page->controller()->step.get(), 0);
        QVERIFY(client->phoneField()->shownError().has_value());
        const QString englishError = *client->phoneField()->shownError();

        Translation::instance().setLanguage(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // Delivers the events queued by the switch, and the short wait below lets the event loop
        // run for what follows from them.
        QCoreApplication::sendPostedEvents();
        QTest::qWait(20);
        // The same object must still be shown: the language switch renews the texts in place and
        // does not rebuild the step.
        QCOMPARE(page->stepView(), client);
        QCOMPARE(client->nameField()->text(), QStringLiteral("Ayla"));
        // The expected text is built from the same key and values the page needs. The later
        // comparison with the English text guards against both sides having stayed English.
        QCOMPARE(page->subtitleLine()->text(),
                 tx(QStringLiteral("repair_form.step_of"),
                    {{QStringLiteral("n"), QStringLiteral("1")}, {QStringLiteral("t"), QStringLiteral("4")}}));
        QCOMPARE(page->nextButton()->label(), tx(QStringLiteral("common.next")));
        QVERIFY(page->subtitleLine()->text() != QStringLiteral("Step 1 of 4"));
        QVERIFY(client->phoneField()->shownError().has_value());
        QVERIFY(*client->phoneField()->shownError() != englishError);
        // The language is shared by the whole process, and other tests compare with English texts.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    // Up to 14 brands are all shown. Above that 13 are, and the rest are counted: 15 gives 13 and
    // "+2 more".
    void brandChips_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chosenAt"); // 0: none chosen
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("more");
        QTest::newRow("14 all shown") << 14 << 0 << 14 << QStringLiteral("Brand 1") << QString();
        QTest::newRow("15 show 13") << 15 << 0 << 13 << QStringLiteral("Brand 1") << QStringLiteral("+2 more");
        // Brand 17 is not among the first 13, so it is put in front of them: 14 chips, and 20 - 14
        // = 6 more.
        QTest::newRow("20 with the chosen at 17")
            << 20 << 17 << 14 << QStringLiteral("Brand 17") << QStringLiteral("+6 more");
        // Brand 3 is among the first 13 already, so it keeps its place and no chip is added: 13
        // chips, and 20 - 13 = 7 more.
        QTest::newRow("20 with the chosen at 3")
            << 20 << 3 << 13 << QStringLiteral("Brand 1") << QStringLiteral("+7 more");
    }
    void brandChips()
    {
        QFETCH(int, count);
        QFETCH(int, chosenAt);
        QFETCH(int, chips);
        QFETCH(QString, first);
        QFETCH(QString, more);
        const Json list = brandList(count);
        QList<Json> items(list.begin(), list.end());
        // 0 in the table becomes "no id chosen", other places become 100 + place as in
        // brandList(). The last value is the label for adding; without one there is no add chip,
        // which the end of the test checks.
        ChipChoice::Spec spec{"b_id", "b_name", chosenAt ? std::optional<int>(100 + chosenAt) : std::nullopt,
                              TextKey("repair_form.brand"), std::nullopt};
        ChipChoice choice(items, spec);
        QCOMPARE(choice.chips().size(), chips);
        QCOMPARE(choice.chips().first()->text(), first);
        // The first chip is the selected one just when the chosen brand was moved to the front.
        // With place 3 chosen it is "Brand 1", which is not selected.
        QCOMPARE(choice.chips().first()->isSelected(), chosenAt == 17);
        // A missing "more" chip is read as an empty text, to match the empty column of the row
        // with 14 brands.
        QCOMPARE(choice.moreChip() ? choice.moreChip()->text() : QString(), more);
        QVERIFY(!choice.addChip());
    }

    void brandSheetSearchesAndAdds()
    {
        root_ = page_test::makeRoot(QStringLiteral("/host"));
        Json list = brandList(15);
        list.push_back({{"b_id", 300}, {"b_name", "Xiaomi"}});
        QList<Json> items(list.begin(), list.end());
        // Its parent is the host page, which deletes it along with the navigator.
        auto* choice = new ChipChoice(
            items,
            {"b_id", "b_name", std::nullopt, TextKey("repair_form.brand"), UiText(TextKey("repair_form.qa_brand"))},
            root_->currentPage());
        // A child made after its parent was shown stays hidden until it is shown itself, and a
        // hidden chip could not be tapped.
        choice->show();
        QSignalSpy added(choice, &ChipChoice::addRequested);
        QSignalSpy picked(choice, &ChipChoice::picked);
        page_test::click(choice->moreChip());
        ChipSearchSheet* sheet = nullptr;
        // The sheet opens on the same navigator and becomes its current page, so it is looked for
        // there and not under the chips.
        QTRY_VERIFY((sheet = root_->currentPage()->findChild<ChipSearchSheet*>()));
        // 15 numbered brands and Xiaomi. With nothing typed there is no add row.
        QCOMPARE(sheet->rows().size(), 16);
        // Matches inside the name and not just at its start. The add row stays although brands
        // match, because none of them is called exactly "AND 1".
        QTest::keyClicks(sheet->searchEditor(), QStringLiteral("AND 1"));
        // Brand 1 and Brand 10 to Brand 15, in any case, and the add row.
        QCOMPARE(sheet->rows().size(), 8);
        QVERIFY(sheet->showsAddRow());
        static_cast<QLineEdit*>(sheet->searchEditor())->clear();
        // The spaces around the text and the case are ignored, so this equals "Xiaomi" in full,
        // and the add row goes to avoid a second brand of the same name.
        QTest::keyClicks(sheet->searchEditor(), QStringLiteral("  xiaomi "));
        QCOMPARE(sheet->rows().size(), 1);
        QVERIFY(!sheet->showsAddRow());
        static_cast<QLineEdit*>(sheet->searchEditor())->clear();
        QTest::keyClicks(sheet->searchEditor(), QStringLiteral("Vestel"));
        QVERIFY(sheet->showsAddRow());
        // The add row stands last. With no brand matching "Vestel" it is the one to tap.
        page_test::click(sheet->rows().last());
        QTRY_COMPARE(added.count(), 1);
        QCOMPARE(added.first().first().toString(), QStringLiteral("Vestel"));
        // Adding and picking are separate signals: a new name has no id yet, so it is not reported
        // as picked.
        QCOMPARE(picked.count(), 0);
    }

    void deviceColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on both sides of each limit: 380 and 560 still belong to the smaller number
        // of columns, and one pixel more adds a column.
        QTest::newRow("380") << 380 << 3;
        QTest::newRow("381") << 381 << 4;
        QTest::newRow("560") << 560 << 4;
        QTest::newRow("561") << 561 << 5;
    }
    void deviceColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        DeviceStep* device = openOn<DeviceStep>(1);
        QVERIFY(device);
        TileGrid* grid = device->grid();
        // Sized directly, past the page's layout, so the width is exact. The height is the one the
        // grid itself asks for at that width.
        grid->resize(width, grid->heightForWidth(width));
        QCOMPARE(grid->columns(), columns);
        // The tiles of the first row (the owner's add tile ends the grid) stand side by side, the
        // next one below them.
        QVERIFY(grid->count() > columns);
        QCOMPARE(grid->tile(columns - 1)->y(), grid->tile(0)->y());
        QVERIFY(grid->tile(columns)->y() > grid->tile(0)->y());
    }

    void oneBrandIsPickedAlone()
    {
        RepairFormPage* page = nullptr;
        DeviceStep* device = openOn<DeviceStep>(1, &page);
        QVERIFY(device);
        RepairFormController* c = page->controller();
        // The answer has to be in place before the tile is tapped, because the tap is what asks
        // for the brands.
        bo_.server().answerJson(QStringLiteral("lookup_brands"), 200,
                                {{"success", true}, {"data", Json::array({{{"b_id", 77}, {"b_name", "Solo"}}})}}, 1);
        page_test::click(device->deviceTiles().last());
        // No brand chip is tapped in this test: a list with a single brand chooses it by itself.
        QTRY_VERIFY(c->brand.get().has_value());
        QCOMPARE(JsonRead::intv(*c->brand.get(), "b_id"), 77);
        QTRY_VERIFY(device->brandChips() && device->brandChips()->chips().size() == 1);
        QVERIFY(device->brandChips()->chips().first()->isSelected());
    }

    void dueChipsAndTheTodayEvening()
    {
        // A fixed time at the end of a month, so that the dates have to run over into April: 1, 3
        // and 7 April are 1, 3 and 7 days later, at noon.
        const QList<DueChip> chips = dueChips(QDateTime(QDate(2025, 3, 31), QTime(20, 30)));
        QCOMPARE(chips.size(), 4);
        // "Today evening" is 19:00 of the same day even at 20:30, when that time has passed.
        QCOMPARE(chips[0].at, QDateTime(QDate(2025, 3, 31), QTime(19, 0)));
        QCOMPARE(chips[1].at, QDateTime(QDate(2025, 4, 1), QTime(12, 0)));
        QCOMPARE(chips[2].at, QDateTime(QDate(2025, 4, 3), QTime(12, 0)));
        QCOMPARE(chips[3].at, QDateTime(QDate(2025, 4, 7), QTime(12, 0)));
        // A due time counts as the chip's when it is less than a minute away on either side: 30
        // and 59 seconds match, 60 do not.
        QVERIFY(dueMatches(chips[0].at.addSecs(30), chips[0].at));
        QVERIFY(dueMatches(chips[0].at.addSecs(-59), chips[0].at));
        QVERIFY(!dueMatches(chips[0].at.addSecs(60), chips[0].at));

        RepairFormPage* page = nullptr;
        MoneyStep* money = openOn<MoneyStep>(3, &page);
        QVERIFY(money);
        RepairFormController* c = page->controller();
        const QList<ChoiceChip*> shown = money->dueChips();
        QCOMPARE(chipTexts(shown), (QStringList{QStringLiteral("Today evening"), QStringLiteral("Tomorrow"),
                                                QStringLiteral("In 3 days"), QStringLiteral("In a week")}));
        page_test::click(shown[0]);
        QCOMPARE(c->dueAt.get(), std::optional<QDateTime>(QDateTime(QDate::currentDate(), QTime(19, 0))));
        // The chips are asked for again after the tap, as `shown` may hold chips that were
        // replaced. The size is checked first so that the index is valid.
        QTRY_VERIFY(money->dueChips().size() == 4 && money->dueChips()[0]->isSelected());
        QVERIFY(!money->dueChips()[1]->isSelected());
        QVERIFY(money->dueText().contains(QStringLiteral("19:00")));
    }

    void technicianChipsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("owner") << QStringLiteral("admin") << true;
        QTest::newRow("technician") << QStringLiteral("technician") << false;
    }
    void technicianChipsByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, shown);
        // init() has already signed in as admin, so the fixture is started over to sign in with
        // the role of this row.
        f_.tearDown();
        f_.setUp();
        QVERIFY(f_.signIn(role));
        RepairFormPage* page = nullptr;
        MoneyStep* money = openOn<MoneyStep>(3, &page);
        QVERIFY(money);
        RepairFormController* c = page->controller();
        // For a technician there is no chip row at all, not an empty or disabled one.
        QCOMPARE(money->technicianChips() != nullptr, shown);
        if (!shown)
            return;
        const QList<ChoiceChip*> chips = money->technicianChips()->findChildren<ChoiceChip*>();
        QCOMPARE(chips.first()->text(), QStringLiteral("Unassigned"));
        QVERIFY(chips.first()->isSelected());
        // The first chip stands for nobody and the last for a technician, so tapping the last must
        // give the controller a value.
        page_test::click(chips.last());
        QVERIFY(c->technician.get().has_value());
        QTRY_VERIFY(!money->technicianChips()->findChildren<ChoiceChip*>().first()->isSelected());
    }

    void warrantyAndStatusChipsWriteTheForm()
    {
        RepairFormPage* page = nullptr;
        MoneyStep* money = openOn<MoneyStep>(3, &page);
        QVERIFY(money);
        RepairFormController* c = page->controller();
        QVERIFY(money->warrantyPicker());
        page_test::click(money->warrantyPicker()->chips()[3]);
        QCOMPARE(c->warrantyDays.get(), 90);
        QVERIFY(money->warrantyPicker()->chips()[3]->isSelected());
        // Set in the controller, not by a tap: the picker has to follow a value that came from
        // elsewhere. 45 has no chip of its own, so the "other" chip shows and holds it.
        c->warrantyDays.set(45);
        QCOMPARE(money->warrantyPicker()->otherChip()->text(), QStringLiteral("45 days"));
        QVERIFY(money->warrantyPicker()->otherChip()->isSelected());

        QStringList codes;
        // A status chip carries its code as object name, so the codes can be checked without
        // depending on the translated labels.
        for (ChoiceChip* chip : money->statusChips())
            codes << chip->objectName();
        QCOMPARE(codes.first(), QStringLiteral("pending"));
        QVERIFY(codes.contains(QStringLiteral("progress")));
        ChoiceChip* progress = money->findChild<ChoiceChip*>(QStringLiteral("progress"));
        page_test::click(progress);
        QCOMPARE(c->status.get(), QStringLiteral("progress"));
        // Looked up by name again and tested for null, since the tap may have replaced the chip
        // that `progress` points to.
        QTRY_VERIFY(money->findChild<ChoiceChip*>(QStringLiteral("progress"))
                    && money->findChild<ChoiceChip*>(QStringLiteral("progress"))->isSelected());
    }

    void leavingKeepsTheDraft()
    {
        auto out = std::make_shared<TaskOutcome<std::optional<std::any>>>();
        RepairFormPage* page = open(nullptr, out);
        QVERIFY(page);
        auto* client = qobject_cast<ClientStep*>(page->stepView());
        page_test::click(client->newSegment());
        QTest::keyClicks(client->nameField()->editor(), QStringLiteral("Deniz"));
        page_test::click(page->backButton());
        QTRY_VERIFY(out->finished);
        // There are two layers here: the outcome has a value because the route closed, and that
        // value is empty because the form gave no result.
        QVERIFY(!out->value->has_value());
        QCOMPARE(Toast::current() ? Toast::current()->text() : QString(), tx(QStringLiteral("repair_form.draft_kept")));

        // The next add comes back with it and the bar; "Start over" empties the form.
        RepairFormPage* again = open();
        QVERIFY(again);
        QTRY_VERIFY(again->draftBar() && again->draftBar()->isVisible());
        QCOMPARE(again->controller()->clientName.get(), QStringLiteral("Deniz"));
        page_test::click(static_cast<DraftBar*>(again->draftBar())->discardButton());
        QTRY_VERIFY(!again->draftBar()->isVisible());
        // "Start over" empties the controller's values as well as hiding the bar.
        QCOMPARE(again->controller()->clientName.get(), QString());
    }

    void anEditWithAProblemAsksBeforeLeaving()
    {
        auto out = std::make_shared<TaskOutcome<std::optional<std::any>>>();
        // The repair is handed over with the route. Its problem text is what makes leaving ask,
        // even though nothing is edited in this test.
        const Json args = {{"id", 41}, {"repair", {{"r_id", 41}, {"problem", "Battery swells"}}}};
        RepairFormPage* page = open(args, out, RepairsRoutes::kEdit);
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Edit Repair"));
        page->controller()->step.set(3);
        QTRY_COMPARE(page->nextButton()->label(), QStringLiteral("Save changes"));
        // Back to step 0, where the button leaves the form. On step 3 it would go one step back
        // and no question would come. The label is waited for so that the tap is not too early.
        page->controller()->step.set(0);
        QTRY_COMPARE(page->backButton()->label(), QStringLiteral("Cancel"));

        // Unchanged, but the problem holds text: leaving asks, and "Keep editing" stays.
        page_test::click(page->backButton());
        ConfirmDialogView* dialog = nullptr;
        QTRY_VERIFY((dialog = root_->currentPage()->findChild<ConfirmDialogView*>()));
        QCOMPARE(dialog->confirmText(), QStringLiteral("Leave"));
        QCOMPARE(dialog->confirmColor(), AppColors::danger.color());
        page_test::click(dialog->cancelButton());
        QTRY_COMPARE(root_->currentPage(), page);
        // Gives a form that closes by mistake the time to do so. Checked at once, `finished` could
        // still be false.
        QTest::qWait(30);
        QVERIFY(!out->finished);

        // "Leave" closes it with no result and no draft kept.
        page_test::click(page->backButton());
        // The second tap opens a new dialog, so the pointer is fetched again: the first one was
        // closed by "Keep editing".
        QTRY_VERIFY((dialog = root_->currentPage()->findChild<ConfirmDialogView*>()));
        page_test::click(dialog->confirmButton());
        QTRY_VERIFY(out->finished);
        QVERIFY(!out->value->has_value());
    }

    void anUnchangedFormClosesAtOnce()
    {
        auto out = std::make_shared<TaskOutcome<std::optional<std::any>>>();
        RepairFormPage* page = open(nullptr, out);
        QVERIFY(page);
        // A toast left from an earlier test would make the check at the end fail.
        Toast::hide();
        page_test::click(page->backButton());
        QTRY_VERIFY(out->finished);
        QVERIFY(!Toast::current());
    }

    void aNewRepairIsSavedAndItsDetailOpens()
    {
        auto out = std::make_shared<TaskOutcome<std::optional<std::any>>>();
        RepairFormPage* page = open(nullptr, out);
        QVERIFY(page);
        RepairFormController* c = page->controller();
        QVERIFY(throughDevice(page));
        tapNext(page);
        ProblemStep* problem = nullptr;
        QTRY_VERIFY((problem = qobject_cast<ProblemStep*>(page->stepView())));
        QTest::keyClicks(problem->problemField()->editor(), QStringLiteral("Screen cracked"));
        // The password field and the pattern pad are filled in where the step has them. Either may
        // be null.
        if (problem->passField())
            QTest::keyClicks(problem->passField()->editor(), QStringLiteral("1234"));
        if (PatternInput* pad = problem->patternInput()) {
            // The pad is three cells wide, so half a cell is the middle of the first dot. At a
            // width of 240 a cell is 80 and the press lands on (40, 40). Released without moving,
            // it gives the pattern "0".
            const double cell = pad->pad()->width() / 3.0;
            QTest::mousePress(pad->pad(), Qt::LeftButton, {}, QPoint(int(cell / 2), int(cell / 2)));
            QTest::mouseRelease(pad->pad(), Qt::LeftButton, {}, QPoint(int(cell / 2), int(cell / 2)));
            QCOMPARE(c->pattern.get(), QStringLiteral("0"));
        }
        tapNext(page);
        MoneyStep* money = nullptr;
        QTRY_VERIFY((money = qobject_cast<MoneyStep*>(page->stepView())));
        // The field drops the letter and keeps the comma as typed. The controller holds the amount
        // as text, not as a number.
        QTest::keyClicks(money->totalField()->editor(), QStringLiteral("12,5x"));
        QCOMPARE(c->total.get(), QStringLiteral("12,5"));
        page_test::click(money->dueChips()[1]);

        // Counted before the tap, so the check below shows that saving sent exactly one request.
        const qsizetype before = bo_.log().count(QStringLiteral("repairs_add"));
        tapNext(page);
        QTRY_VERIFY_WITH_TIMEOUT(out->finished, 5000);
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_add")), before + 1);
        QVERIFY(out->value->has_value());
        // The first star opens the outcome, the second the form's result, which leaves a std::any.
        // It must hold an int, as any_cast throws for another type.
        const int id = std::any_cast<int>(**out->value);
        QVERIFY(id > 0);
        // The detail of the new repair comes a moment after the form closed.
        QTRY_COMPARE_WITH_TIMEOUT(root_->currentRoute()->name, QString::fromLatin1(RepairsRoutes::kDetail), 3000);
        // The detail route gets the bare id as its argument, the same one the form returned.
        QCOMPARE(root_->currentRoute()->arguments, Json(id));
    }

    void pictures()
    {
        for (int step = 0; step < 4; ++step) {
            page_test::renderGallery(
                QStringLiteral("repair_form_step%1").arg(step + 1),
                [&]() -> std::unique_ptr<Navigator> {
                    // Closes a page still held here before the next one opens, so two forms do not
                    // stand at once.
                    root_.reset();
                    RepairFormPage* page = open();
                    if (!page)
                        return nullptr;
                    RepairFormController* c = page->controller();
                    // The picture of the other language comes back from this one's draft.
                    if (c->restored.get())
                        c->discardDraft();
                    // The first picture shows the empty client step. The later ones need a client,
                    // a device and a problem to look filled in.
                    if (step > 0) {
                        c->newClient.set(true);
                        c->clientName.set(QStringLiteral("Ayla Demir"));
                        c->clientPhone.set(QStringLiteral("0555 123 45 67"));
                        const QList<Json> devices = c->lookups()->devices();
                        // The pick runs on its own while the wait below keeps the event loop going
                        // until its brands are in. If they do not come within 3 seconds, the
                        // picture is taken without them.
                        if (!devices.isEmpty())
                            detached(c->pickDevice(devices.first()));
                        (void)QTest::qWaitFor([&] { return !c->brands.get().isEmpty(); }, 3000);
                        c->problem.set(QStringLiteral("Screen cracked, touch dead in the lower half"));
                        // Set last, so that the step's view is built from the values above.
                        c->step.set(step);
                    }
                    (void)QTest::qWaitFor([&] { return page->stepView() != nullptr; }, 3000);
                    // The gallery takes over the navigator and root_ is left null. The move has to
                    // be written out because root_ is a member, not a local variable.
                    return std::move(root_);
                },
                500);
        }
    }
};

// Makes the application object and runs the slots as tests. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstRepairFormPage)
#include "tst_repair_form_page.moc"
