// The counter on a real root navigator against the test back office: the cart as a panel or a bar
// by width, F2 and F9, a code typed and entered, the checkout sheet's change, account note, stock
// warning and busy lines, the customer search and its new-customer button by role, the hand-off
// (printing by the store's setting, the sale-done sheet, the cursor back in the code box), a
// language switch with the sheet open, and the pictures of the counter and its sheets.
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/sales/checkout/checkout_sheet.h"
#include "features/sales/checkout/customer_pick.h"
#include "features/sales/checkout/customer_pick_sheet.h"
#include "features/sales/checkout/method_btn.h"
#include "features/sales/checkout/sale_done_sheet.h"
#include "features/sales/counter/cart_panel.h"
#include "features/sales/counter/free_item_dialog.h"
#include "features/sales/counter/pos_page.h"
#include "features/sales/model/pos_controller.h"
#include "features/sales/sales_routes.h"
#include "features/sales/widgets/line_price.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/pdf_file_printing.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"

#include <QTemporaryDir>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Endpoint names as the test server logs them. The tests use them to delay or hold an answer and
// to count or read back what the client sent.
const QString kCreate = QStringLiteral("sales_create");
const QString kSearch = QStringLiteral("customers_search");

// One stock row in the form the back office stores. Only what the tests vary is a parameter; the
// id matters beyond the row, because the cart builds its line key from it (id 2 gives "p2").
Json part(int id, int quantity, double price, const char* barcode, const char* name)
{
    return {{"part_id", id},           {"s_code", 1001},          {"part_name", name},    {"part_category", "Screens"},
            {"part_barcode", barcode}, {"part_sku", ""},          {"quantity", quantity}, {"unit_cost", 1},
            {"unit_price", price},     {"low_stock_threshold", 1}};
}

} // namespace

// Each test seeds the shop, opens a fresh window and drives it by keys and clicks or through the
// page's controller. Seeding has to come before opening, because the page loads its catalogue as
// it opens.
class TstPosPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in the
    // order of declaration.
    BackofficeFixture& bo_ = f_.bo();
    // Owns the window. The page and sheet pointers that the helpers return are found inside it, so
    // they must not be used once it is reset.
    std::unique_ptr<Navigator> root_;
    PdfFilePrinting printing_;
    // Holds a pointer to printing_, which is declared first and therefore outlives it.
    PluginRegistry registry_;
    std::unique_ptr<QTemporaryDir> dir_;

    // Replaces the whole parts list and empties the device list, so the catalogue holds just the
    // given parts and c->parts[0] is predictable. Without a receipt argument the shop's own
    // receipt settings stay as they are.
    void seed(const QList<Json>& parts, std::optional<Json> receipt = std::nullopt)
    {
        Json list = Json::array();
        for (const Json& p : parts)
            list.push_back(p);
        bo_.shop().data()["spare_parts"] = list;
        bo_.shop().data()["trading"] = Json::array();
        if (receipt)
            bo_.shop().data()["sales_settings"]["receipt"] = *receipt;
    }
    // Gives the counter once its first load has ended, or nullptr when the page is another one,
    // the window does not show or the load takes over five seconds. Callers check the pointer with
    // QVERIFY; that macro returns without a value, so it cannot be used in here.
    PosPage* open(QSize size = QSize(1280, 720))
    {
        root_ = page_test::showSection(SalesRoutes::sectionRoutes(), QString::fromLatin1(SalesRoutes::kCounter),
                                       nullptr, size);
        auto* page = qobject_cast<PosPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        if (!QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }
    // Finds a sheet or dialog by its type anywhere below the root. Hidden ones do not count, so
    // nullptr means that none is on show, and the tests wait on that both for opening and for
    // closing.
    template <class W>
    W* overlay() const
    {
        const QList<W*> all = root_->findChildren<W*>();
        for (W* w : all)
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Opens the sheet from the page, as its button would, and waits until it is visible. Gives
    // nullptr after five seconds without one.
    CheckoutSheet* checkout(PosPage* page)
    {
        page->openCheckout();
        if (!QTest::qWaitFor([this] { return overlay<CheckoutSheet>() != nullptr; }, 5000))
            return nullptr;
        return overlay<CheckoutSheet>();
    }
    // Sends real key events, so the field's own handlers run as they do for a user. Text already
    // in the field is not cleared; a test that wants to replace it has to select or delete it
    // first.
    static void typeInto(AppTextField* field, const QString& text)
    {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }
    // Acts as a scanner does: the characters and then Return, which is what enters the code.
    static void typeCode(PosPage* page, const QString& code)
    {
        QWidget* editor = page->codeField()->editor();
        editor->setFocus();
        QTest::keyClicks(editor, code);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private Q_SLOTS:
    // The printing plugin is registered once for the whole run, so pages in every test print into
    // printing_, whose job list can then be read.
    void initTestCase()
    {
        page_test::setUpLook(false);
        registry_.add<PrintingPlugin>(&printing_);
        PluginRegistry::setInstance(&registry_);
    }
    // The registry instance is a plain pointer to a member of this object, so it is taken back
    // before the object goes.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        // Cleared after the sign-in, so the log starts with the test's own requests.
        bo_.server().log().clear();
        // A new folder for each test and each data row, so a printed file never meets one from an
        // earlier row.
        dir_ = std::make_unique<QTemporaryDir>();
        printing_.path = dir_->filePath(QStringLiteral("printed.pdf"));
        // handOff compares the whole job list, so jobs from the row before must be gone.
        printing_.jobs.clear();
        Toast::hide();
    }
    // The order matters: running requests are settled while the window still exists, then the
    // window is destroyed, and only then are the scoped state and the signed-in session taken down
    // beneath it.
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        Toast::hide();
        root_.reset();
        Scoped::clear();
        // One test switches to German and leaves it so; the next one expects to start in English.
        Translation::instance().setLanguage(QStringLiteral("en"));
        f_.tearDown();
    }

    // The two widths lie on either side of the switch: 992 is the first width that shows the
    // panel.
    void cartByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("991") << 991 << false;
        QTest::newRow("992") << 992 << true;
    }
    void cartByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        seed({part(1, 5, 10, "111", "Battery")});
        PosPage* page = open(QSize(width, 720));
        QVERIFY(page);
        QCOMPARE(page->isWideLayout(), wide);
        QCOMPARE(page->cartPanel()->isVisible(), wide);
        // With nothing in the cart the bar is hidden at both widths. The panel, when there is room
        // for it, stays in view and only its checkout button is inactive.
        QVERIFY(!page->cartBar()->isVisible());
        if (wide)
            QVERIFY(!page->cartPanel()->checkoutButton()->isInteractive());
        // F9 on an empty cart opens nothing.
        page->codeField()->editor()->setFocus();
        // The key goes to the code box because that is where the cursor rests during a sale.
        QTest::keyClick(page->codeField()->editor(), Qt::Key_F9);
        QTest::qWait(50); // a pause: a sheet that should not come would be on its way by now
        QVERIFY(!overlay<CheckoutSheet>());

        PosController* c = page->controller();
        // Added through the controller, not by a click: the panel and the bar have to follow the
        // cart whoever changes it.
        c->add(c->parts[0]);
        QTRY_COMPARE(page->cartBar()->isVisible(), !wide);
        if (wide)
            QVERIFY(page->cartPanel()->checkoutButton()->isInteractive());
        else
            QCOMPARE(page->cartBar()->itemsText(),
                     tx(QStringLiteral("pos.items_n"), {{QStringLiteral("n"), QStringLiteral("1")}}));
        // Going down from one removes the line, so the cart is empty again and the bar hides.
        c->dec(c->parts[0]);
        QTRY_VERIFY(!page->cartBar()->isVisible());
    }

    // A scanner types the code and sends Enter: the part goes in, the box empties and keeps the
    // cursor; F2 brings the cursor back from a clicked card.
    void codeBoxAndKeys()
    {
        // The two barcodes differ only in the last digit, so the full code has to match for the
        // second part to be chosen.
        seed({part(1, 5, 10, "8690001", "Battery"), part(2, 5, 20, "8690002", "Screen")});
        PosPage* page = open();
        QVERIFY(page);
        typeCode(page, QStringLiteral("8690002"));
        // Entering a code runs a task, so the cart line may come a little later than the Return
        // key.
        QTRY_COMPARE(page->controller()->cart.size(), 1);
        QCOMPARE(JsonRead::str(page->controller()->cart[0], "key"), QStringLiteral("p2"));
        QCOMPARE(page->controller()->codeText.get(), QString());
        QVERIFY(page->codeField()->editor()->hasFocus());

        // The viewport is the widget that takes a click on a card. F2 is sent there to show that
        // the key works while the cursor is outside the code box.
        QWidget* grid = page->grid()->itemsView()->viewport();
        grid->setFocus();
        QVERIFY(!page->codeField()->editor()->hasFocus());
        QTest::keyClick(grid, Qt::Key_F2);
        QTRY_VERIFY(page->codeField()->editor()->hasFocus());
    }

    void checkoutSheetSums()
    {
        // Two pieces at 60 use up the whole stock and make a total of 120, the base for the sums
        // that follow.
        seed({part(1, 2, 60, "111", "Battery")});
        PosPage* page = open();
        QVERIFY(page);
        PosController* c = page->controller();
        c->add(c->parts[0]);
        c->add(c->parts[0]);
        CheckoutSheet* sheet = checkout(page);
        QVERIFY(sheet);
        QCOMPARE(sheet->totalText(), Fmt::money(120));
        // 200 received less the total of 120 gives 80 in change.
        typeInto(sheet->receivedField(), QStringLiteral("200"));
        QCOMPARE(sheet->changeText(), Fmt::money(80));
        // Three strokes remove the typed 200. The 100 typed next is below the total, and then the
        // change text is empty, not negative.
        QTest::keyClick(sheet->receivedField()->editor(), Qt::Key_Backspace);
        QTest::keyClick(sheet->receivedField()->editor(), Qt::Key_Backspace);
        QTest::keyClick(sheet->receivedField()->editor(), Qt::Key_Backspace);
        QTest::keyClicks(sheet->receivedField()->editor(), QStringLiteral("100"));
        QCOMPARE(sheet->changeText(), QString());

        // Stock 2, two in the cart: plus warns once, the line shows the stock in the warning colour.
        sheet->stepLine(0, 1);
        QTRY_VERIFY(Toast::current() != nullptr);
        // The warning does not block: the quantity still goes from 2 to 3.
        QCOMPARE(JsonRead::intv(c->cart[0], "qty"), 3);
        auto* sub = sheet->lineRows().first()->findChild<TextLine*>(QStringLiteral("checkoutLineSub"));
        // The figure on the line is the stock as stored, 2, not what would be left after this
        // sale.
        QVERIFY(sub->text().endsWith(tx(QStringLiteral("pos.stock_n"), {{QStringLiteral("n"), QStringLiteral("2")}})));
        QCOMPARE(sub->color(), AppColors::warning);

        // On account: the note names what goes on the customer's account.
        click(sheet->methodButtons().at(2));
        QCOMPARE(sheet->noteText(), tx(QStringLiteral("pos.need_client")));
        // Back to two pieces: 2 x 60 = 120, less the discount of 20 is 100. With 30 paid now, 70
        // is left for the note to name.
        c->setQty(0, 2);
        c->discount.set(20);
        c->client.set(Json{{"c_id", 1005}, {"c_name", "Fatma Kaya"}, {"c_phone", "0531"}});
        typeInto(sheet->paidNowField(), QStringLiteral("30"));
        QVERIFY2(sheet->noteText().contains(Fmt::money(70)), qPrintable(sheet->noteText()));

        // While the sale runs, the lines cannot be changed; the booking follows the lines sent.
        bo_.server().delay(kCreate, 300, 1);
        sheet->complete();
        QTRY_VERIFY(c->busy.get());
        auto* plus = sheet->lineRows().first()->findChild<GlyphButton*>(QStringLiteral("checkoutPlus"));
        QVERIFY(!plus->isEnabled());
        QVERIFY(sheet->completeButton()->loading());
        QTRY_VERIFY(overlay<SaleDoneSheet>() != nullptr);
        // For an account sale the body carries the 30 typed as paid now, not the total of 100.
        QCOMPARE(JsonRead::dbl(bo_.log().last(kCreate).body, "paid"), 30.0);
        QCOMPARE(JsonRead::dbl(bo_.log().last(kCreate).body, "discount"), 20.0);
    }

    // The second row leaves auto_print out altogether and still expects a print: a missing setting
    // counts as on, and only an explicit false stops the printing.
    void handOff_data()
    {
        QTest::addColumn<bool>("autoPrintOff");
        QTest::newRow("auto print off") << true;
        QTest::newRow("no setting") << false;
    }
    void handOff()
    {
        QFETCH(bool, autoPrintOff);
        // Both parts end below zero: two of the first are sold from a stock of 1, and one of the
        // second from a stock of 0.
        seed({part(1, 1, 50, "111", "Battery"), part(2, 0, 25, "222", "Screen")},
             autoPrintOff ? Json{{"paper", "roll_80"}, {"auto_print", false}} : Json{{"paper", "roll_58"}});
        PosPage* page = open();
        QVERIFY(page);
        PosController* c = page->controller();
        // Read before the sale, to be compared with the id in the sent body and with the one after
        // the reset.
        const QString id = c->requestId();
        c->add(c->parts[0]);
        c->add(c->parts[0]);
        c->add(c->parts[1]);
        // Method and customer are set before the sheet opens, so the sheet has to take both from
        // the controller and show the paid-now field at once.
        c->method.set(QStringLiteral("account"));
        c->client.set(Json{{"c_id", 1005}, {"c_name", "Fatma Kaya"}, {"c_phone", "0531 544 63 18"}});
        CheckoutSheet* sheet = checkout(page);
        QVERIFY(sheet);
        typeInto(sheet->paidNowField(), QStringLiteral("40"));
        sheet->complete();
        QTRY_VERIFY(overlay<SaleDoneSheet>() != nullptr);
        SaleDoneSheet* done = overlay<SaleDoneSheet>();
        QCOMPARE(JsonRead::str(bo_.log().last(kCreate).body, "request_id"), id);
        // Reset before the receipt: a new id, an empty cart.
        QVERIFY(c->cart.isEmpty());
        QVERIFY(c->requestId() != id);
        const QString ref = JsonRead::str(done->sale(), "ref");
        QVERIFY(!ref.isEmpty());
        // The reference and the name are isolated separately, so a name in a right-to-left script
        // cannot change the order of the line around it.
        QCOMPARE(done->refText(), isolated(ref) + QStringLiteral(" · ") + isolated(QStringLiteral("Fatma Kaya")));
        // 2 x 50 + 25 = 125, less the 40 paid now, leaves 85.
        QVERIFY(done->remainingText().contains(Fmt::money(85)));
        // The names are joined by the Arabic comma, written as an escape, even while the texts are
        // English.
        QCOMPARE(done->warningsText(),
                 tx(QStringLiteral("pos.sold_below_zero")) + QStringLiteral(": Battery\u060C Screen"));
        QVERIFY(done->whatsappButton());
        if (autoPrintOff)
            QCOMPARE(printing_.jobs, QStringList());
        else
            QTRY_COMPARE(printing_.jobs, QStringList{QStringLiteral("tolvaren_") + ref});
        // Starting a new sale closes the sheet and gives the cursor back, so the next scan lands
        // in the code box without a click.
        click(done->newSaleButton());
        QTRY_VERIFY(!overlay<SaleDoneSheet>());
        QTRY_VERIFY(page->codeField()->editor()->hasFocus());
    }

    // The price dialog reads a comma as the decimal point; what does not read as one number is 0.
    void linePriceAndFreeItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("price");
        // Qt stores a plain literal streamed into a row as a QString, which is the type that the
        // column and QFETCH need.
        QTest::newRow("comma") << "12,5" << 12.5;
        // Read with the comma as a point, this text has two points and is no number, so the price
        // becomes 0.
        QTest::newRow("grouped") << "1,234.50" << 0.0;
    }
    void linePriceAndFreeItem()
    {
        QFETCH(QString, typed);
        QFETCH(double, price);
        seed({part(1, 5, 40, "111", "Battery")});
        PosPage* page = open();
        QVERIFY(page);
        PosController* c = page->controller();
        c->add(c->parts[0]);
        // The task ends only when the dialog closes, so it is started without waiting; otherwise
        // the test could never reach the dialog to type in it.
        detached(editLinePrice(c, 0));
        QTRY_VERIFY(overlay<OneFieldDialog>() != nullptr);
        AppTextField* field = overlay<OneFieldDialog>()->field();
        QTRY_VERIFY(field->editor()->hasFocus());
        // Selects the old price, so the typed text replaces it and is not added to it.
        QTest::keyClick(field->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->editor(), typed);
        // This dialog has one field and Return confirms it, unlike the free-item dialog below,
        // where Return leaves it open.
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QTRY_VERIFY(!overlay<OneFieldDialog>());
        // An unreadable entry is not ignored: the 40 on the line is overwritten with 0.
        QCOMPARE(JsonRead::dbl(c->cart[0], "price"), price);

        // An item not in the list: blanks add nothing; a description and a price add a line.
        for (const QString& name : {QStringLiteral("   "), QStringLiteral("Cable")}) {
            detached(PosPage::freeItem(c));
            QTRY_VERIFY(overlay<FreeItemDialog>() != nullptr);
            FreeItemDialog* dialog = overlay<FreeItemDialog>();
            typeInto(dialog->nameField(), name);
            // Enter in a field does not close it.
            QTest::keyClick(dialog->nameField()->editor(), Qt::Key_Return);
            // Compared by pointer, so a dialog that had closed and been opened anew would not
            // pass.
            QVERIFY(overlay<FreeItemDialog>() == dialog);
            typeInto(dialog->priceField(), typed);
            click(dialog->addButton());
            QTRY_VERIFY(!overlay<FreeItemDialog>());
        }
        // The battery and the cable. The first pass had a price but only blanks as its
        // description, and left no line.
        QCOMPARE(c->cart.size(), 2);
        QCOMPARE(JsonRead::str(c->cart[1], "name"), QStringLiteral("Cable"));
        QCOMPARE(JsonRead::dbl(c->cart[1], "price"), price);
    }

    // The same sheet under two roles: the technician gets the search but no way to make a
    // customer.
    void customerPick_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("offersNew");
        QTest::newRow("cashier") << "cashier" << true;
        QTest::newRow("technician") << "technician" << false;
    }
    void customerPick()
    {
        QFETCH(QString, role);
        QFETCH(bool, offersNew);
        // init() has signed in a cashier; this puts the row's role in place before the sheet is
        // built.
        QVERIFY(f_.signIn(role));
        root_ = page_test::makeRoot(QStringLiteral("/blank"), {}, nullptr, QSize(900, 720));
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        auto* sheet = new CustomerPickSheet;
        // The task gives the chosen customer when the sheet closes. It is kept so that the end of
        // the test can look at its result.
        auto picked = showAppSheet<Json>(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // For a role without the right the button does not exist at all, so newButton() may be
        // nullptr.
        QCOMPARE(sheet->newButton() != nullptr, offersNew);
        // Cleared once the sheet is up, so the counts below cover the typed searches alone.
        bo_.server().log().clear();
        QWidget* editor = sheet->searchField()->editor();
        QTest::keyClicks(editor, QStringLiteral("a"));
        QVERIFY(bo_.settle());
        // One letter is too short for a search and sends nothing.
        QCOMPARE(bo_.log().count(kSearch), 0);
        // The answer for "ay" (which also finds "Fatma Kaya") comes after the one for "ayş": it is
        // dropped.
        bo_.server().holdForLater(kSearch, 1);
        QTest::keyClicks(editor, QStringLiteral("y"));
        // The request for "ay" has to arrive before more is typed. Otherwise the two might become
        // one search, or the hold might catch the wrong one.
        QVERIFY(bo_.waitForRequests(1));
        QCOMPARE(bo_.log().last(kSearch).query, (Json{{"q", "ay"}}));
        // QTest::keyClicks sends Latin-1 characters only, so this letter goes out as a key event
        // that carries its own text.
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ş"), Qt::NoModifier);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kSearch), 2);
        // The answer that comes last is the dropped one, and the sheet must still not be left
        // searching.
        QVERIFY(!sheet->pick().searching.get());
        QVERIFY(!sheet->pick().results.isEmpty());
        QCOMPARE(sheet->resultRows().size(), sheet->pick().results.size());
        for (const Json& r : sheet->pick().results)
            QVERIFY2(JsonRead::str(r, "c_name").contains(QStringLiteral("ayş"), Qt::CaseInsensitive),
                     qPrintable(JsonRead::str(r, "c_name")));
        // Closed from outside with nobody chosen, the sheet's task ends with an empty optional.
        AppOverlay::close(sheet);
        QVERIFY(!runTask(std::move(picked)).value->has_value());
    }

    // The read-back of a customer just made takes the name and phone the service stored, and falls
    // back to the typed name and no phone when the service cannot give the record.
    void newCustomerReadBack_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        // The stored name differs from the typed one, so this row shows which of the two was
        // taken.
        QTest::newRow("stored") << qint64(1003) << QStringLiteral("Ahmet Yılmaz") << QStringLiteral("0536 766 16 19");
        QTest::newRow("unknown to the service") << qint64(987654) << QStringLiteral("Zeynep Ak") << QString();
    }

    void newCustomerReadBack()
    {
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        // The typed name has blanks at both ends; the row without a record expects it back
        // trimmed.
        const auto out = runTask(CustomerPick::picked(id, QStringLiteral("  Zeynep Ak ")));
        QVERIFY(out.finished);
        // The whole object is compared, so the picked customer has these three keys and no more.
        QCOMPARE(*out.value, (Json{{"c_id", id}, {"c_name", name.toStdString()}, {"c_phone", phone.toStdString()}}));
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("customers_detail")).rawQuery),
                 QStringLiteral("id=%1").arg(id));
    }

    void languageSwitchKeepsTheSale()
    {
        seed({part(1, 5, 40, "111", "Battery")});
        PosPage* page = open();
        QVERIFY(page);
        PosController* c = page->controller();
        c->add(c->parts[0]);
        c->add(c->parts[0]);
        CheckoutSheet* sheet = checkout(page);
        QVERIFY(sheet);
        typeInto(sheet->discountField(), QStringLiteral("5"));
        typeInto(sheet->receivedField(), QStringLiteral("100"));
        // Switched with the sheet open and half filled in. The checks follow without a wait, so
        // the new texts have to be in place when this call returns.
        Translation::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(c->cart.size(), 1);
        QCOMPARE(c->discount.get(), 5.0);
        QCOMPARE(sheet->receivedField()->text(), QStringLiteral("100"));
        // 2 x 40 = 80, less the discount of 5 is 75; from 100 received that leaves 25.
        QCOMPARE(sheet->changeText(), Fmt::money(25));
        // The expected text is looked up after the switch, so it is the German one.
        QCOMPARE(sheet->methodButtons().first()->label(), tx(QStringLiteral("sales.m_cash")));

        // Minus on every line empties the cart; the sheet stays, with nothing to complete.
        sheet->stepLine(0, -1);
        // The quantity goes from 2 to 1 and then to 0, which removes the line.
        sheet->stepLine(0, -1);
        QVERIFY(c->cart.isEmpty());
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->lineRows().isEmpty());
        QVERIFY(!sheet->completeButton()->isInteractive());
    }

    // Each picture is made from a builder that returns a ready navigator, or nullptr when the page
    // could not be loaded.
    void pictures()
    {
        seed({part(1, 5, 950, "111", "iPhone 11 battery"), part(2, 2, 3200, "222", "iPhone 12 screen (OLED)"),
              part(3, 0, 520, "333", "Redmi Note 10 battery")});
        // Returns a builder and does not build yet. The size and the cart flag are captured by
        // value, because the builder runs after this call has returned.
        const auto counter = [this](QSize size, bool withCart) {
            return [this, size, withCart]() -> std::unique_ptr<Navigator> {
                // Cleared first, so nothing kept in scope from the picture before can show up in
                // this one.
                Scoped::clear();
                auto nav = page_test::showSection(SalesRoutes::sectionRoutes(),
                                                  QString::fromLatin1(SalesRoutes::kCounter), nullptr, size);
                auto* page = qobject_cast<PosPage*>(nav->currentPage());
                if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000))
                    return nullptr;
                if (withCart) {
                    // Three lines with four pieces: 950 + 2 x 3200 + 150 = 7500.
                    PosController* c = page->controller();
                    c->add(c->parts[0]);
                    c->add(c->parts[1]);
                    c->add(c->parts[1]);
                    c->addFree(QStringLiteral("Screen protector"), 150);
                }
                return nav;
            };
        };
        page_test::renderGallery(QStringLiteral("pos_counter_wide"), counter(QSize(1280, 720), true), 400);
        page_test::renderGallery(QStringLiteral("pos_counter_narrow"), counter(QSize(560, 720), true), 400);
        page_test::renderGallery(
            QStringLiteral("pos_checkout"),
            [this, counter]() -> std::unique_ptr<Navigator> {
                // Makes the builder and runs it at once, so the checkout picture stands on a
                // filled counter.
                auto nav = counter(QSize(1280, 800), true)();
                if (!nav)
                    return nullptr;
                auto* page = qobject_cast<PosPage*>(nav->currentPage());
                // Set before the sheet opens, so the picture shows the account fields.
                page->controller()->method.set(QStringLiteral("account"));
                page->openCheckout();
                return nav;
            },
            600);
        page_test::renderGallery(
            QStringLiteral("pos_sale_done"),
            [this]() -> std::unique_ptr<Navigator> {
                auto nav = page_test::makeRoot(QStringLiteral("/blank"), {}, nullptr, QSize(900, 720));
                // A sale written by hand in place of a reply: of 4150 in total 1150 is still open,
                // so the sheet shows its remaining amount.
                const Json sale = {{"ref", "S-00042"},
                                   {"client", {{"name", "Fatma Kaya"}}},
                                   {"total", 4150},
                                   {"remaining", 1150},
                                   {"wa", "https://wa.me/905315446318"}};
                detached(showAppSheet<std::any>(
                    new SaleDoneSheet(sale, {QStringLiteral("Battery"), QStringLiteral("Screen")}, Json::object())));
                return nav;
            },
            600);
        page_test::renderGallery(
            QStringLiteral("pos_customer_pick"),
            [this]() -> std::unique_ptr<Navigator> {
                auto nav = page_test::makeRoot(QStringLiteral("/blank"), {}, nullptr, QSize(900, 720));
                auto* sheet = new CustomerPickSheet;
                detached(showAppSheet<Json>(sheet));
                QTest::keyClicks(sheet->searchField()->editor(), QStringLiteral("ay"));
                // The search has to be answered before the picture is taken, or the list would
                // still be empty.
                bo_.settle();
                return nav;
            },
            600);
    }
};

// The tests create widgets, so this main sets up a full QApplication.
QTEST_MAIN(TstPosPage)
#include "tst_pos_page.moc"
