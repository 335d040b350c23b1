// The expenses month view on a real root navigator against the test back office and its demo
// shop: the month card through the months, the bar and its legend, deleting by a swipe or a long
// press (a locked row refused), the expense form opened from the page with its messages, its
// toast for an advance without employees and a saved expense in the list, a language switch in
// the middle of it all, and the pictures of the month view and the form.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/expenses/expenses_routes.h"
#include "features/expenses/form/expense_form.h"
#include "features/expenses/list/category_bar.h"
#include "features/expenses/list/expenses_controller.h"
#include "features/expenses/list/expenses_page.h"
#include "features/expenses/list/month_card.h"
#include "features/expenses/list/month_title.h"
#include "features/expenses/model/expense_month.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/visible_texts.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QtTest>

using page_test::click;

namespace {

const QString kList = QStringLiteral("expenses_list");
const QString kDelete = QStringLiteral("expenses_delete");
const QString kAdd = QStringLiteral("expenses_add");

// A text without the direction marks that keep data apart inside a line.
QString plain(QString text)
{
    // The direction isolates and their closing mark. They are invisible, so a comparison would
    // fail on two texts that look alike.
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

QDate thisMonth()
{
    // The day is read once, so year and month belong to the same date even at midnight.
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

QString englishMonth(const QDate& month)
{
    // Written out with a fixed locale instead of monthTitle(), so the expected name does not
    // follow the app's language; the language switch test relies on that.
    return QLocale(QLocale::English).toString(month, QStringLiteral("MMMM yyyy"));
}

} // namespace

class TstExpensesPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to be declared before it.
    BackofficeFixture& bo_ = f_.bo();
    // Owns the pages. The tests keep plain pointers to the page and its parts, which are good
    // until root_ is reset or handed to a gallery.
    std::unique_ptr<Navigator> root_;

    // Opens the expenses section in a window of its own and waits for the first month. Null stands
    // for a wrong page, a window that never appeared or a list that did not load in time.
    ExpensesPage* open(QSize size = QSize(1100, 720))
    {
        root_ = page_test::showSection(ExpensesRoutes::sectionRoutes(), QString::fromLatin1(ExpensesRoutes::kExpenses),
                                       nullptr, size);
        auto* page = qobject_cast<ExpensesPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !idle(page))
            return nullptr;
        return page;
    }
    bool idle(ExpensesPage* page)
    {
        return QTest::qWaitFor(
                   [page] {
                       // A failed load ends the loading too, so the list itself must also be
                       // shown. A month without rows counts as shown, which lets the tests walk
                       // into empty months.
                       return !page->controller().loading.get() && page->list()->shown() == PagedListView::Shown::list;
                   },
                   5000)
               && bo_.settle();
    }
    static PagedItemsView* items(ExpensesPage* p) { return p->list()->itemsView(); }
    // In the viewport's coordinates and moving with the scroll, so it is asked for right before
    // the mouse is used.
    static QRect rowRect(ExpensesPage* p, int row) { return items(p)->visualRect(p->list()->model()->index(row)); }
    // The row whose title is `title`, -1 for none.
    static int rowOf(ExpensesPage* p, const QString& title)
    {
        // The model holds the expenses alone; the month card above them is not counted as a row.
        for (int i = 0; i < p->list()->model()->rowCount(); ++i) {
            if (JsonRead::str(p->list()->model()->row(i), "exp_title") == title)
                return i;
        }
        return -1;
    }

    template <class W>
    W* shown() const
    {
        // Only the navigator's current page is searched, so a form or a dialog counts as shown
        // while it is on top, and null tells that it has closed.
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        if (!top)
            return nullptr;
        // findChild looks at descendants and never at the object itself, so the page is tried
        // first.
        if (auto* w = qobject_cast<W*>(top))
            return w;
        return top->findChild<W*>();
    }
    // Clicks the page's add button and waits up to 5 seconds for the form to come up as the
    // current page or inside it; null if it does not.
    ExpenseForm* openForm(ExpensesPage* page)
    {
        click(page->addButton());
        if (!QTest::qWaitFor([this] { return shown<ExpenseForm>() != nullptr; }, 5000))
            return nullptr;
        return shown<ExpenseForm>();
    }
    static void tap(QWidget* w) { click(w); }
    // Empty when no toast is up, so a test can compare with an empty text to say that none was
    // shown.
    static QString toast() { return Toast::current() ? Toast::current()->text() : QString(); }

    // A drag across row `row` from `from`'s share of its width by `dx`, as the mouse gives it.
    static void drag(ExpensesPage* page, int row, qreal from, int dx)
    {
        // An item view takes its mouse events through the viewport, and rowRect() is in the
        // viewport's coordinates too.
        QWidget* vp = items(page)->viewport();
        const QRect r = rowRect(page, row);
        // The start is a share of the row's width: 0.95 begins near the right edge and leaves room
        // for a drag to the left.
        const QPoint start(r.left() + int(r.width() * from), r.center().y());
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, start);
        // The way is made in ten moves, as a hand would make it: a `dx` of -260 gives -26, -52 and
        // so on, and the tenth ends exactly at `dx`.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(vp, start + QPoint(dx * i / 10, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
    }

    static Json answer(Json rows, Json extra)
    {
        Json out = {{"success", true},
                    {"data", rows},
                    {"pagination", {{"page", 1}, {"pages", 1}, {"total", int(rows.size())}}}};
        // A key in `extra` replaces a default of the same name. The default page is the only one,
        // so scrolling finds nothing more to load.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            out[it.key()] = it.value();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so the counts begin with what the page asks.
        bo_.server().log().clear();
        Toast::hide();
    }

    void cleanup()
    {
        // Every request answered and its answer taken in: none is left for the next test.
        QVERIFY(bo_.settleWithTick());
        Toast::hide();
        // The widgets go first, while the controllers in Scoped and the signed-in services they
        // use still exist; the fixture goes last.
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    // The demo shop's present month and three before it: the name, the chevrons, the total, the
    // advances and drawings, the bar without them, and the rows of each month.
    void theMonthCardThroughTheMonths()
    {
        ExpensesPage* page = open();
        QVERIFY(page);
        MonthCard* card = page->card();
        QCOMPARE(card->title()->text(), englishMonth(thisMonth()));
        // The present month is the latest one, so there is a way back but none forward.
        QVERIFY(!card->nextButton()->isEnabled());
        QVERIFY(card->previousButton()->isEnabled());
        QCOMPARE(card->total()->value(), 27278.5);
        QVERIFY(card->notCostLine()->isVisible());
        // The 8,000 stand on their own line and are part of neither the total above nor the bar
        // below.
        QCOMPARE(plain(card->notCostLine()->text()), QStringLiteral("+ advances & drawings: ₺8,000 (not costs)"));
        QVERIFY(card->bar()->isVisible());
        QStringList legend;
        for (QWidget* item : card->bar()->legendItems())
            legend << plain(item->findChild<TextLine*>()->text());
        // Largest first. The five add up to 27,278.50, which is the card's total, so the bar shows
        // the whole of the costs.
        QCOMPARE(legend, (QStringList{"Rent · ₺18,000", "Bills · ₺3,249.50", "Supplies · ₺2,989",
                                      "Damaged parts · ₺2,400", "Other · ₺640"}));
        QCOMPARE(page->list()->model()->rowCount(), 9);
        // The empty view shows only for a month without rows.
        QVERIFY(!page->emptyView()->isVisible());

        click(card->previousButton());
        // The month is waited for before the rows, because right after the click the page could
        // still be idle with the old month.
        QTRY_COMPARE(page->controller().month.get(), thisMonth().addMonths(-1));
        QVERIFY(idle(page));
        QCOMPARE(card->title()->text(), englishMonth(thisMonth().addMonths(-1)));
        QVERIFY(card->nextButton()->isEnabled());
        QCOMPARE(page->list()->model()->rowCount(), 8);
        // A row known by its title shows that the list really changed, which the count alone would
        // not.
        QVERIFY(rowOf(page, QStringLiteral("Instagram ads")) >= 0);

        // Three months back the shop took no advance and drew nothing: no such line.
        click(card->previousButton());
        QVERIFY(idle(page));
        click(card->previousButton());
        QTRY_COMPARE(page->controller().month.get(), thisMonth().addMonths(-3));
        QVERIFY(idle(page));
        QVERIFY(!card->notCostLine()->isVisible());
        QVERIFY(card->bar()->isVisible());
        QCOMPARE(page->list()->model()->rowCount(), 5);

        // One month forward again the line returns: it follows each month's answer and is not
        // hidden for good by a month without it.
        click(card->nextButton());
        QTRY_COMPARE(page->controller().month.get(), thisMonth().addMonths(-2));
        QVERIFY(idle(page));
        QVERIFY(card->notCostLine()->isVisible());

        // Far back, a month without rows: the empty view under the card, the card as it was told.
        for (int i = 0; i < 3; ++i) {
            // From two months back to five. Each click waits for its month to load, so none of the
            // moves overtakes another.
            click(card->previousButton());
            QVERIFY(idle(page));
        }
        QCOMPARE(page->list()->model()->rowCount(), 0);
        QVERIFY(page->emptyView()->isVisible());
        QWidget* viewport = items(page)->viewport();
        auto* empty = page->emptyView()->findChild<EmptyView*>();
        QVERIFY(empty && empty->isVisible());
        // Both edges are mapped into the viewport so that they can be compared: the empty view
        // begins kEmptyGap below the card's lower edge.
        QCOMPARE(empty->mapTo(viewport, QPoint(0, 0)).y(),
                 card->mapTo(viewport, QPoint(0, card->height())).y() + ExpensesPage::kEmptyGap);
        // With a total of 0 there are no shares to draw, so the bar is hidden along with its
        // legend.
        QVERIFY(!card->bar()->isVisible());
        QCOMPARE(card->total()->value(), 0.0);
    }

    void theBarAndItsLegend_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("legend");
        // The cases share these rows, so any difference in the legend comes from the figures
        // beside them.
        const QString two = R"([{"exp_id": 1, "exp_category": "rent", "exp_amount": 300, "exp_title": "Rent"},
                                {"exp_id": 2, "exp_category": "advance", "exp_amount": 50, "exp_title": "Advance"}])";
        // by_category decides here: the advance and the drawing in it are left out, and the
        // advance among the rows is not looked at.
        QTest::newRow("by_category: rent alone")
            << R"({"total_cost": 300, "by_category": {"rent": {"v": 300}, "advance": {"v": 50}, "owner_draw": {"v": 20}}})"
            << two << QStringList{"Rent · ₺300"};
        // With no by_category the bar is made from the rows, which leaves the advance of 50 in,
        // next to the rent of 300.
        QTest::newRow("without by_category: the rows, advances included")
            << R"({"total_cost": 300})" << two << QStringList{"Rent · ₺300", "Employee advance · ₺50"};
        // The shares are taken of the month's total, so 0 gives no bar although the rows hold 350.
        QTest::newRow("a month total of 0: no bar, rows or not") << R"({"total_cost": 0})" << two << QStringList{};
    }
    void theBarAndItsLegend()
    {
        QFETCH(QString, extra);
        QFETCH(QString, rows);
        QFETCH(QStringList, legend);
        bo_.server().answerJson(kList, 200, answer(Json::parse(rows.toStdString()), Json::parse(extra.toStdString())));
        ExpensesPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->list()->model()->rowCount(), 2);
        CategoryBar* bar = page->card()->bar();
        // The bar is hidden as a whole when it has nothing to show, not left as an empty strip.
        QCOMPARE(bar->isVisible(), !legend.isEmpty());
        QStringList shown;
        for (QWidget* item : bar->legendItems())
            shown << plain(item->findChild<TextLine*>()->text());
        QCOMPARE(shown, legend);
        // The strip and the legend are separate widgets and must agree: one segment for each
        // legend entry.
        QCOMPARE(bar->strip()->segments().size(), legend.size());
        // None of these answers carries total_not_cost, and an advance listed in by_category does
        // not bring the line up by itself.
        QVERIFY(!page->card()->notCostLine()->isVisible());
    }

    void deletingARow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("title");
        // Whether the gesture leads to the question; a locked row gives the note in a toast
        // instead.
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("note");
        const QString locked =
            QStringLiteral("This expense is part of a paid salary. Cancel the payment from the employee page.");
        QTest::newRow("swiped past the threshold") << "swipe"
                                                   << "Printer paper" << true << "";
        QTest::newRow("pressed long") << "long press"
                                      << "Printer paper" << true << "";
        QTest::newRow("a locked row swiped") << "swipe"
                                             << "September salary" << false << locked;
        QTest::newRow("a locked row pressed long") << "long press"
                                                   << "September salary" << false << locked;
        // 60 pixels do not reach the threshold, so the row slides back with neither a question nor
        // a toast.
        QTest::newRow("short of the threshold") << "short swipe"
                                                << "Printer paper" << false << "";
        // A drag of the full length, but to the other side, where no deletion waits.
        QTest::newRow("towards the end side") << "swipe to the end"
                                              << "Printer paper" << false << "";
    }
    void deletingARow()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, title);
        QFETCH(bool, asks);
        QFETCH(QString, note);
        // The first id is a text, so the request checked at the end shows that it goes back with
        // its quotes. The second row is locked.
        const Json rows = Json::parse(R"([
            {"exp_id": "17", "exp_title": "Printer paper", "exp_category": "supplies", "exp_amount": 120,
             "exp_currency": "TRY", "exp_created": "2026-03-02 10:00:00"},
            {"exp_id": 5, "exp_title": "September salary", "exp_category": "salaries", "exp_amount": 22000,
             "exp_currency": "TRY", "exp_created": "2026-03-01 18:00:00", "emp_name": "Emre Tekin", "locked": true}])");
        bo_.server().answerJson(kList, 200, answer(rows, {{"total_cost", 22120}}));
        bo_.server().answerJson(kDelete, 200, {{"success", true}});
        ExpensesPage* page = open(QSize(900, 720));
        QVERIFY(page);
        const int row = rowOf(page, title);
        QVERIFY(row >= 0);
        // Counted once the page is open, so the reload after a deletion shows as an increase.
        const qsizetype listed = bo_.log().count(kList);

        if (gesture == QLatin1String("long press")) {
            const QPoint at = rowRect(page, row).center();
            QTest::mousePress(items(page)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            // Held until the long press has come.
            QTRY_VERIFY_WITH_TIMEOUT(shown<ConfirmDialogView>() || !toast().isEmpty(), Activation::kLongPressMs * 6);
            // Sent to the same viewport even if a dialog now lies over it, so the press begun
            // there is also ended there.
            QTest::mouseRelease(items(page)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else if (gesture == QLatin1String("swipe")) {
            drag(page, row, 0.95, -260);
        } else if (gesture == QLatin1String("short swipe")) {
            drag(page, row, 0.95, -60);
        } else {
            // Begins at 30% of the row, which leaves room for 260 pixels to the right.
            drag(page, row, 0.3, 260);
        }
        // The row is back in its place whatever the drag did.
        QCOMPARE(items(page)->swipe()->row(), -1);
        // A question or a request that the gesture should not have caused gets the time to appear
        // here, before its absence is checked.
        QVERIFY(bo_.settle());
        QCoreApplication::processEvents();
        QCOMPARE(toast(), note);
        if (!asks) {
            QCOMPARE(shown<ConfirmDialogView>(), nullptr);
            QCOMPARE(bo_.log().count(kDelete), 0);
            return;
        }
        QTRY_VERIFY(shown<ConfirmDialogView>());
        ConfirmDialogView* dialog = shown<ConfirmDialogView>();
        const QStringList texts = page_test::visibleTexts(dialog->window());
        QVERIFY2(texts.contains(QStringLiteral("Delete this expense?")), qPrintable(texts.join(" | ")));
        // The dialog names the row, so the user sees which expense is about to go.
        QVERIFY(texts.contains(title));
        QCOMPARE(dialog->confirmText(), QStringLiteral("Delete"));
        click(dialog->confirmButton());
        QTRY_COMPARE(bo_.log().count(kDelete), 1);
        // The id is sent as the text it was received as, and nothing else goes with it.
        QCOMPARE(QString::fromUtf8(bo_.log().last(kDelete).rawBody), QStringLiteral(R"({"id":"17"})"));
        QTRY_COMPARE(toast(), QStringLiteral("Expense deleted"));
        // At least one more, not exactly one: the change tick may ask for the month again after
        // the reload.
        QTRY_VERIFY(bo_.log().count(kList) > listed);
        QVERIFY(idle(page));
    }

    // What the form shows and says as it is used, opened from the page on the shop's own
    // categories and active employees; a saved expense is in the month's rows.
    void theFormFromThePage()
    {
        ExpensesPage* page = open();
        QVERIFY(page);
        // The demo shop's number of rows is not assumed; the saved expense is looked for as one
        // more than this.
        const int before = page->list()->model()->rowCount();
        ExpenseForm* form = openForm(page);
        QVERIFY(form);
        // The shop's list offers advances; only active employees are offered.
        QVERIFY(form->categoryChip(QStringLiteral("advance")));
        QVERIFY(form->categoryChip(QStringLiteral("other"))->isSelected());
        QVERIFY(form->employeeChip(11) && form->employeeChip(12));
        QVERIFY(!form->employeeChip(13));
        // The employees' chips already exist while their section is hidden; choosing the advance
        // category is what brings it up.
        QVERIFY(!form->employeeSection()->isVisible());
        QVERIFY(!form->hint()->isVisible());
        // Under the category other the title is required, so the mark for an optional field is
        // hidden.
        QVERIFY(!form->titleField()->optionalTag()->isVisible());

        // Saving the untouched form marks both required fields at once and not just the first.
        click(form->saveButton());
        QTRY_COMPARE(form->titleField()->shownError(),
                     std::optional<QString>(QStringLiteral("This field is required")));
        QCOMPARE(form->amountField()->shownError(), std::optional<QString>(QStringLiteral("This field is required")));

        // An advance turns the rules round: the title becomes optional and an employee is needed.
        click(form->categoryChip(QStringLiteral("advance")));
        QVERIFY(form->categoryChip(QStringLiteral("advance"))->isSelected());
        QVERIFY(form->employeeSection()->isVisible());
        QVERIFY(form->hint()->isVisible());
        QCOMPARE(form->hint()->text(),
                 QStringLiteral("An advance is not a cost: it is taken off his salary when paid."));
        QVERIFY(form->titleField()->optionalTag()->isVisible());
        click(form->saveButton());
        QTRY_VERIFY(form->employeeError()->isVisible());
        QCOMPARE(form->employeeError()->text(), QStringLiteral("Choose the employee for the advance"));
        // The error of the first attempt is gone, because an advance needs no title.
        QCOMPARE(form->titleField()->shownError(), std::nullopt);
        // Neither of the two refused saves has reached the service.
        QCOMPARE(bo_.log().count(kAdd), 0);

        // An employee is chosen and the category then changed to one that has none. The choice
        // must not travel along, which the check on emp_id below proves.
        click(form->employeeChip(12));
        QVERIFY(form->employeeChip(12)->isSelected());
        click(form->categoryChip(QStringLiteral("rent")));
        QVERIFY(!form->employeeSection()->isVisible());
        auto* amount = qobject_cast<QLineEdit*>(form->amountField()->editor());
        QVERIFY(amount);
        amount->setFocus();
        // Typed key by key so that the field can filter: the letter is dropped, while the comma
        // stays in the text and is read as the decimal sign, giving 1250.5.
        QTest::keyClicks(amount, QStringLiteral("1a250,5"));
        QCOMPARE(amount->text(), QStringLiteral("1250,5"));
        // The title is still empty: rent is saved without one, unlike other above.
        click(form->saveButton());
        QTRY_COMPARE(toast(), QStringLiteral("Expense added"));
        QTRY_COMPARE(shown<ExpenseForm>(), nullptr);
        const Json body = bo_.log().last(kAdd).body;
        QCOMPARE(JsonRead::str(body, "category"), QStringLiteral("rent"));
        QCOMPARE(JsonRead::dbl(body, "amount"), 1250.5);
        QVERIFY(!body.contains("emp_id"));
        // The list is loaded again after the save, so the new row comes from the shop's answer.
        QTRY_COMPARE(page->list()->model()->rowCount(), before + 1);
        QVERIFY(idle(page));
    }

    // With no active employee the chooser is hidden: an advance is refused with a toast.
    void anAdvanceWithNoEmployeeToChoose()
    {
        const Json rows =
            Json::parse(R"([{"exp_id": 1, "exp_category": "rent", "exp_amount": 300, "exp_title": "Rent"}])");
        // The one employee in the answer is inactive, which leaves nobody to choose.
        bo_.server().answerJson(
            kList, 200,
            answer(rows, {{"total_cost", 300},
                          {"categories", {"rent", "advance", "other"}},
                          {"employees", {{{"id", 13}, {"name", "Selin Aydın"}, {"active", false}}}}}));
        ExpensesPage* page = open();
        QVERIFY(page);
        ExpenseForm* form = openForm(page);
        QVERIFY(form);
        // The categories offered are the three of this answer, so bills has no chip.
        QCOMPARE(form->categoryChip(QStringLiteral("bills")), nullptr);
        click(form->categoryChip(QStringLiteral("advance")));
        QVERIFY(!form->employeeSection()->isVisible());
        // With an amount set, and the title optional for an advance, the missing employee is all
        // that can stop the save.
        form->controller().amount = 100;
        click(form->saveButton());
        // The error line beside the chooser is of no use while its section is hidden, so the same
        // words come as a toast.
        QTRY_COMPARE(toast(), QStringLiteral("Choose the employee for the advance"));
        QCOMPARE(bo_.log().count(kAdd), 0);
        QVERIFY(shown<ExpenseForm>());
        // The refused save leaves the form open, so the test closes it itself.
        QVERIFY(AppOverlay::close(form));
    }

    // A switch of the language with the list scrolled and the form half filled: every text is in
    // the new language, the month, the scroll, what was typed and the category stay.
    void aLanguageSwitchKeepsEverything()
    {
        // A low window, so that the month's rows need scrolling.
        ExpensesPage* page = open(QSize(1000, 560));
        QVERIFY(page);
        click(page->card()->previousButton());
        QVERIFY(idle(page));
        QScrollBar* bar = items(page)->verticalScrollBar();
        // The scroll bar would cut 120 down to its maximum, and the comparison after the switch
        // would then fail for the wrong reason.
        QVERIFY(bar->maximum() > 120);
        bar->setValue(120);
        ExpenseForm* form = openForm(page);
        QVERIFY(form);
        click(form->categoryChip(QStringLiteral("bills")));
        auto* title = qobject_cast<QLineEdit*>(form->titleField()->editor());
        auto* amount = qobject_cast<QLineEdit*>(form->amountField()->editor());
        QVERIFY(title && amount);
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("Water bill"));
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("310"));
        // The English texts are first shown to be on the screen; otherwise their absence after the
        // switch would prove nothing.
        const QStringList english = page_test::visibleTexts(root_.get());
        for (const char* text : {"Add Expense", "Expense Title", "Amount", "Bills", "Payment method", "Save"})
            QVERIFY2(english.contains(QString::fromUtf8(text)), text);

        Translation::instance().setLanguage(QStringLiteral("ar"));
        // A failed check returns from the test early, and the guard puts English back for the next
        // one even then.
        const auto back = qScopeGuard([] { Translation::instance().setLanguage(QStringLiteral("en")); });
        QTRY_COMPARE(page->card()->title()->text(), monthTitle(thisMonth().addMonths(-1)));
        // The comparison with monthTitle() would also hold if that still gave the English name, so
        // the name must differ from it as well.
        QVERIFY(page->card()->title()->text() != englishMonth(thisMonth().addMonths(-1)));
        // The chips take the widths of their new texts in the layout pass the switch asks for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QStringList arabic = page_test::visibleTexts(root_.get());
        for (const char* key : {"nav.expenses", "expenses.add", "expenses.title_field", "expenses.amount",
                                "expenses.cat_bills", "pay_method.title", "common.save"}) {
            // Looked up after the switch, so this is the Arabic text of the key.
            const QString text = tx(QString::fromLatin1(key));
            QVERIFY2(arabic.contains(text), key);
        }
        for (const QString& text : arabic) {
            // Whole texts are compared, so a longer text that merely contains one of these words
            // is not taken for a leftover.
            for (const char* gone : {"Add Expense", "Expense Title", "Payment method", "Amount", "Save"})
                QVERIFY2(text != QString::fromUtf8(gone), gone);
        }
        QCOMPARE(page->controller().month.get(), thisMonth().addMonths(-1));
        QCOMPARE(bar->value(), 120);
        // Both editors were found before the switch, so this reads the same widgets and not newly
        // built ones.
        QCOMPARE(title->text(), QStringLiteral("Water bill"));
        QCOMPARE(amount->text(), QStringLiteral("310"));
        // The controller's value and the marked chip are checked apart, as either could be lost
        // without the other.
        QCOMPARE(form->controller().category.get(), QStringLiteral("bills"));
        QVERIFY(form->categoryChip(QStringLiteral("bills"))->isSelected());
        QVERIFY(AppOverlay::close(form));
    }

    // A failed first load takes the whole list, card included, and its retry loads the month;
    // a failed load over shown rows leaves them, and the figures, under the new month's name.
    void aFailedLoad()
    {
        // Fails one request only, so the retry gets the shop's own answer.
        bo_.server().answerJson(kList, 500, {{"success", false}, {"message", "server_error"}}, 1);
        // open() waits for a loaded list and would return null here, so the section is shown
        // directly.
        root_ = page_test::showSection(ExpensesRoutes::sectionRoutes(), QString::fromLatin1(ExpensesRoutes::kExpenses),
                                       nullptr, QSize(1000, 720));
        auto* page = qobject_cast<ExpensesPage*>(root_->currentPage());
        QVERIFY(page);
        QTRY_COMPARE(page->list()->shown(), PagedListView::Shown::error);
        QVERIFY(page->list()->errorView()->isVisible());
        QVERIFY(!page->card()->isVisible());
        auto* retry = page->list()->errorView()->findChild<AppButton*>();
        QVERIFY(retry);
        click(retry);
        QVERIFY(idle(page));
        QVERIFY(page->card()->isVisible());
        const int rows = page->list()->model()->rowCount();
        QVERIFY(rows > 0);
        // Kept for the second failure, which must leave this total standing.
        const double total = page->card()->total()->value();

        bo_.server().answerJson(kList, 500, {{"success", false}, {"message", "server_error"}}, 1);
        click(page->card()->previousButton());
        QVERIFY(bo_.settle());
        // The new month's name appears before its answer, so the end of the load is what has to be
        // awaited before the rows are checked.
        QTRY_VERIFY(!page->controller().loading.get());
        QCOMPARE(page->list()->shown(), PagedListView::Shown::list);
        QCOMPARE(page->card()->title()->text(), englishMonth(thisMonth().addMonths(-1)));
        QCOMPARE(page->list()->model()->rowCount(), rows);
        QCOMPARE(page->card()->total()->value(), total);
    }

    void pictures()
    {
        page_test::renderGallery(
            QStringLiteral("expenses_month"),
            [this]() -> std::unique_ptr<Navigator> {
                if (!open(QSize(1100, 760)))
                    return nullptr;
                // The gallery takes the navigator over and root_ is left empty, so each picture
                // has to open a page of its own.
                return std::move(root_);
            },
            400);
        page_test::renderGallery(
            QStringLiteral("expenses_form"),
            [this]() -> std::unique_ptr<Navigator> {
                ExpensesPage* page = open(QSize(1100, 760));
                ExpenseForm* form = page ? openForm(page) : nullptr;
                // Null tells the gallery that there is nothing to draw, whether the page or the
                // form failed to open.
                if (!form)
                    return nullptr;
                // The advance comes first, as it brings up the section that holds the employee
                // chosen next.
                click(form->categoryChip(QStringLiteral("advance")));
                click(form->employeeChip(11));
                form->controller().title = QStringLiteral("Advance for the holiday");
                // Handed over last: the form was found through root_, which is empty from here on.
                return std::move(root_);
            },
            500);
    }
};

// The tests show real widgets, so they need a full QApplication.
QTEST_MAIN(TstExpensesPage)
#include "tst_expenses_page.moc"
