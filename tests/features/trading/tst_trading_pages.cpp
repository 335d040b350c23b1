// The trading pages on a root navigator against the test back office and its demo devices: the
// cards' look, the list's search and tabs and its "Buy device" by role, the detail's actions and
// money lines by role and permission, its two columns, deleting, the sell sheet's checks and
// sale, the person cards' WhatsApp digits, a language switch that keeps what was typed, and the
// pictures of the list, the detail and the sell sheet.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/platform/plugin_registry.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/store_card/widgets/store_card_fields.h"
#include "features/trading/detail/person_card.h"
#include "features/trading/detail/sell_sheet.h"
#include "features/trading/detail/trading_detail_body.h"
#include "features/trading/detail/trading_detail_controller.h"
#include "features/trading/detail/trading_detail_page.h"
#include "features/trading/form/form_photo.h"
#include "features/trading/form/trading_form_page.h"
#include "features/trading/list/trade_card.h"
#include "features/trading/list/trading_controller.h"
#include "features/trading/list/trading_page.h"
#include "features/trading/trading_routes.h"
#include "features/trading/widgets/profit_box.h"
#include "features/trading/widgets/trading_pieces.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/visible_texts.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/paged_search.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using page_test::click;

namespace {

const QString kList = QStringLiteral("inventory_list");
const QString kSell = QStringLiteral("inventory_sell");
const QString kDelete = QStringLiteral("inventory_delete");
const QString kAdd = QStringLiteral("inventory_add");
const QString kEdit = QStringLiteral("inventory_edit");
const QString kUpload = QStringLiteral("upload_image");

// Removes the invisible isolate marks U+2066 to U+2069, which keep a number or a price together in
// right-to-left text. They would make equal-looking strings differ; the argument is a copy, so the
// caller's text is untouched.
QString plain(QString text)
{
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

QStringList badgeLabels(const TradeCardLook& l)
{
    QStringList out;
    for (const TradeBadge& b : l.badges)
        out << b.label;
    return out;
}

} // namespace

// The helpers open a page, wait until its data is there and return a borrowed pointer, or null
// when something on the way failed, so a test verifies it first. From then on a test clicks and
// types as a user would, reads the widgets back and compares the back office's log with what
// should have been sent.
class TstTradingPages : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // Holds the window of the running test. Opening another page through a helper replaces it, and
    // pointers to pages of the earlier navigator are then dangling.
    std::unique_ptr<Navigator> root_;

    // The registry keeps the address of the picker and is itself installed globally by address, so
    // both have to live until cleanupTestCase() takes the registry out again.
    PluginRegistry registry_;
    ScriptedPicker picker_;
    // Holds the picture files the picker hands out; the folder is removed together with the test
    // object.
    QTemporaryDir dir_;

    QList<SectionRoute> routes() const { return TradingRoutes::sectionRoutes(); }

    // The form on a root navigator of its own, for `record` or a new device.
    TradingFormPage* openForm(const Json& record = nullptr)
    {
        root_ = page_test::makeRoot(QString::fromLatin1(TradingRoutes::kForm), TradingRoutes::routes(), record,
                                    QSize(900, 900));
        auto* page = qobject_cast<TradingFormPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        return bo_.settle() ? page : nullptr;
    }
    // The demo shop's record of a device, as the detail page hands it to the form.
    Json recordOf(qint64 id)
    {
        const auto got = runTask(ApiClient::I().get(QStringLiteral("inventory_detail"), Json{{"id", id}}));
        return got.value ? JsonRead::mapv(*got.value, "item") : Json();
    }
    // The file format follows from the name's suffix. An empty path means that saving failed.
    QString picture(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        const QString path = dir_.filePath(name);
        return image.save(path) ? path : QString();
    }

    TradingPage* openList(QSize size = QSize(1100, 720))
    {
        root_ = page_test::showSection(routes(), QString::fromLatin1(TradingRoutes::kList), nullptr, size);
        auto* page = qobject_cast<TradingPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        // Loading being over is not enough: the view must also have switched to its rows. A list
        // that ends empty or in an error therefore runs into the timeout and gives null.
        const bool ready = QTest::qWaitFor(
            [page] { return !page->controller().loading.get() && page->list()->shown() == PagedListView::Shown::list; },
            5000);
        return ready && bo_.settle() ? page : nullptr;
    }
    TradingDetailPage* openDetail(qint64 id, QSize size = QSize(1100, 900))
    {
        root_ = page_test::showSection(routes(), QString::fromLatin1(TradingRoutes::kDetail), Json(id), size);
        auto* page = qobject_cast<TradingDetailPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        // The page exists at once, but its body is built when the record has arrived, so the body
        // is what tells that the detail can be examined.
        return QTest::qWaitFor([page] { return page->detailBody() != nullptr; }, 5000) && bo_.settle() ? page : nullptr;
    }
    // Presses the page's sell button, so it needs a device that is still for sale and a user who
    // may sell; without the button it returns null at once.
    SellSheet* openSheet(TradingDetailPage* page)
    {
        auto* sell = page->findChild<AppButton*>(QStringLiteral("tradingSell"));
        if (!sell)
            return nullptr;
        click(sell);
        SellSheet* sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // The sheet opens as a page of the navigator, so the current page is read anew on
                // each poll; the page passed in would never contain it.
                sheet = root_->currentPage() ? root_->currentPage()->findChild<SellSheet*>() : nullptr;
                return sheet != nullptr;
            },
            5000);
        return sheet;
    }
    // The labels come in the order of the widget tree, so comparing them with a list checks the
    // sequence of the money lines too.
    static QStringList lineLabels(QWidget* page)
    {
        QStringList out;
        for (TradingLine* l : page->findChildren<TradingLine*>())
            out << l->labelText();
        return out;
    }
    static QString toast() { return Toast::current() ? Toast::current()->text() : QString(); }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // Stands in for the system's file dialog: choosing a photo returns the path a test put in
        // picker_.answer, without a window that would wait for a user.
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
        AppNav::setShellWait(1, std::chrono::milliseconds(1));
    }
    void cleanupTestCase()
    {
        // The global pointer leads to a member of this object, so it is cleared before the object
        // goes; the shell wait is global as well and is set back to zero.
        PluginRegistry::setInstance(nullptr);
        AppNav::setShellWait(0, std::chrono::milliseconds(0));
    }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
        // A toast left from an earlier test could satisfy a check for the same text, so none may
        // be showing at the start.
        Toast::hide();
    }

    void cleanup()
    {
        // Running requests end first, then the widgets go, then the controllers in Scoped that
        // they show, and the fixture comes last. Dropping the controllers earlier would leave live
        // pages pointing at them.
        QVERIFY(bo_.settleWithTick());
        Toast::hide();
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    // What a card paints, by what the device holds and whether the user sees money earned.
    void theCardsLook_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("finance");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("struck");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QStringList>("badges");
        // Without a sell price neither the original price of 900 nor a profit appears, although
        // both an original and a purchase price are given and the user has finance.
        QTest::newRow("no price, finance: a dash, nothing else")
            << R"({"i_id": 1, "i_sell_price": 0, "i_original_price": 900, "i_buy_price": 100})" << true << "—"
            << ""
            << "" << QStringList{};
        // The two conditions are separate: 500 is not above 500, so nothing is struck, and without
        // finance the 300 that would be earned stays hidden.
        QTest::newRow("original equal to sell: not struck")
            << R"({"i_id": 2, "i_sell_price": 500, "i_original_price": 500, "i_buy_price": 200})" << false << "₺500"
            << ""
            << "" << QStringList{};
        // 500 - 450 - 100 = -50, so the repair cost alone turns a gain into a loss. The original
        // 650 is above the price and is struck.
        QTest::newRow("sold, featured, used: three badges in order, and a loss")
            << R"({"i_id": 3, "i_status": "sold", "i_featured": 1, "i_condition": "used", "i_sell_price": 500,
                  "i_original_price": 650, "i_buy_price": 450, "i_repair_cost": 100})"
            << true << "₺500"
            << "₺650"
            << "Profit: ₺-50" << QStringList{"Sold", "Featured", "Used"};
        QTest::newRow("bought in TRY, priced in USD: no profit")
            << R"({"i_id": 4, "i_sell_price": 600, "i_buy_price": 15000, "i_sell_currency": "USD"})" << true << "$600"
            << ""
            << "" << QStringList{};
    }
    void theCardsLook()
    {
        QFETCH(QString, json);
        QFETCH(bool, finance);
        QFETCH(QString, price);
        QFETCH(QString, struck);
        QFETCH(QString, profit);
        QFETCH(QStringList, badges);
        const TradeCardLook l = TradeCardLook::from(Json::parse(json.toStdString()), finance, QStringLiteral("TRY"));
        QCOMPARE(plain(l.price), price);
        QCOMPARE(plain(l.struck), struck);
        QCOMPARE(plain(l.profit), profit);
        QCOMPARE(badgeLabels(l), badges);
        // The one row that expects a profit text is the loss, so the negative flag can be required
        // whenever there is a text.
        if (!profit.isEmpty())
            QVERIFY(l.profitNegative);
    }

    // A search is sent without the tab's status and dims the tabs; the selected tab sends
    // nothing; "Buy device" is there for the admin.
    void theListSearchesAndKeepsItsTab()
    {
        TradingPage* page = openList();
        QVERIFY(page);
        QVERIFY(page->buyButton() && page->buyButton()->isVisible());
        QCOMPARE(page->list()->model()->rowCount(), 3);
        QCOMPARE(page->tabsOpacity(), 1.0);
        const qsizetype before = bo_.log().count(kList);
        // Taps the pill that is already selected. Settling before the count is compared gives an
        // unwanted request time to appear.
        page->tabs()->pillTapped(0);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), before);

        // Typed key by key into the editor, so the test covers the way from the field to the
        // request. The query checked below must hold the complete word, not its first letter.
        QTest::keyClicks(page->search()->field()->editor(), QStringLiteral("iph"));
        QTRY_COMPARE(bo_.log().count(kList), before + 1);
        QVERIFY(bo_.settle());
        const Json q = bo_.log().last(kList).query;
        QCOMPARE(JsonRead::str(q, "search"), QStringLiteral("iph"));
        QVERIFY(!q.contains("status"));
        QTRY_COMPARE(page->tabsOpacity(), TradingPage::kSearchingOpacity);
        // Two rows in place of three: the matches are sold devices, which the "available" tab
        // would not have shown.
        QTRY_COMPARE(page->list()->model()->rowCount(), 2);

        // A language switch keeps the search, the tab and the dimming.
        Translation::instance().setLanguage(QStringLiteral("ar"));
        // A failed check returns from the function at once. The guard restores English on that
        // path too, as other tests compare English texts.
        const auto back = qScopeGuard([] { Translation::instance().setLanguage(QStringLiteral("en")); });
        QTRY_COMPARE(page->tabs()->pillLabel(1), tx(QStringLiteral("trading.status_sold")));
        // The check before this would also pass if the language had not changed at all, so the
        // label must also differ from the English one.
        QVERIFY(page->tabs()->pillLabel(1) != QStringLiteral("Sold"));
        QCOMPARE(page->search()->field()->editor()->text(), QStringLiteral("iph"));
        QCOMPARE(page->tabs()->selected(), QStringLiteral("available"));
        QCOMPARE(page->tabsOpacity(), TradingPage::kSearchingOpacity);
        QCOMPARE(page->list()->model()->rowCount(), 2);
    }

    void aTechnicianCannotBuy()
    {
        // With "trading" granted the technician can open the list, so the absence of the button is
        // down to the role and not to a page that was refused.
        bo_.shop().data()["roles"]["technician"]["trading"] = true;
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        TradingPage* page = openList();
        QVERIFY(page);
        QVERIFY(!page->buyButton());
        QVERIFY(!page->findChild<AppButton*>(QStringLiteral("tradingBuy")));
    }

    // The detail's actions by role and state, and the money lines by the "finance" permission.
    void theDetailByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("lines");
        // An empty action means that neither the sell button nor the invoice button may exist.
        // Without finance the lines stop after the two prices a customer may see.
        QTest::newRow("technician, available")
            << "technician" << 7005 << false << false << "" << QStringList{"Sell Price", "Original Price (optional)"};
        // Once sold, the first line changes its label to "Sold for", the invoice takes the place
        // of the sale, and finance adds cost, repair and profit.
        QTest::newRow("admin, sold") << "admin" << 7001 << true << true << "tradingInvoice"
                                     << QStringList{"Sold for", "Original Price (optional)", "Purchase price",
                                                    "Repair/Prep Cost", "Profit"};
        QTest::newRow("cashier without finance, available") << "cashier" << 7005 << true << false << "tradingSell"
                                                            << QStringList{"Sell Price", "Original Price (optional)"};
        QTest::newRow("admin, bought in TRY and priced in USD: no profit")
            << "admin" << 7007 << true << true << "tradingSell"
            << QStringList{"Sell Price", "Original Price (optional)", "Purchase price"};
    }
    void theDetailByRole()
    {
        QFETCH(QString, role);
        QFETCH(int, id);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QString, action);
        QFETCH(QStringList, lines);
        // Both roles get the permission whatever the row, since otherwise the page could not load
        // and the row would test access instead of the actions. It is granted before signing in.
        for (const char* r : {"technician", "cashier"})
            bo_.shop().data()["roles"][r]["trading"] = true;
        QVERIFY(f_.signIn(role));
        TradingDetailPage* page = openDetail(id);
        QVERIFY(page);
        QCOMPARE(page->editButton() != nullptr, edit);
        QCOMPARE(page->deleteButton() != nullptr, remove);
        // Both buttons are compared with the same column, so a row that names one of them also
        // requires that the other is absent.
        QCOMPARE(page->findChild<AppButton*>(QStringLiteral("tradingSell")) != nullptr, action == "tradingSell");
        QCOMPARE(page->findChild<AppButton*>(QStringLiteral("tradingInvoice")) != nullptr, action == "tradingInvoice");
        QCOMPARE(lineLabels(page), lines);
    }

    // Two columns from 820 px of the body's own width, one below.
    void theBodyTakesTwoColumnsFrom820()
    {
        // The item has a seller and a spec so that the person card and the spec section exist and
        // can be placed; the body is tested by itself, without a page around it.
        const Json item = Json::parse(R"({"i_id": 9, "i_name": "Phone", "i_buy_client": "Ali",
                                          "specs": {"Colour": "Blue"}})");
        TradingDetailBody body(item, {});
        body.resize(820, 900);
        body.show();
        QVERIFY(body.isWide());
        // In two columns the order runs down the first (photo, specs, person) and then down the
        // second. In one column the head, the money and the action move up behind the photo, so
        // the sale is reached before the details.
        QCOMPARE(body.order(), (QStringList{"tradingPhoto", "tradingSpecs", "tradingPerson", "tradingHead",
                                            "tradingMoney", "tradingSell"}));
        // One pixel less switches the layout, so 820 itself still counts as wide. The widget is
        // resized while shown, which also checks that a live body rearranges itself.
        body.resize(819, 900);
        QVERIFY(!body.isWide());
        QCOMPARE(body.order(), (QStringList{"tradingPhoto", "tradingHead", "tradingMoney", "tradingSell",
                                            "tradingSpecs", "tradingPerson"}));
    }

    // Delete asks first, then sends, tells, reloads the list and leaves the page.
    void deletingConfirmsAndGoesBack()
    {
        // The list is opened first, so that the detail has a page below it to return to and a list
        // that can be reloaded.
        TradingPage* list = openList();
        QVERIFY(list);
        // The push finishes when the pushed page closes, so it is left running; waiting for it
        // here would block the test before anything could be clicked.
        detached(root_->push(QString::fromLatin1(TradingRoutes::kDetail), Json(7007)));
        TradingDetailPage* page = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                page = qobject_cast<TradingDetailPage*>(root_->currentPage());
                return page && page->deleteButton();
            },
            5000));
        QVERIFY(bo_.settle());
        const qsizetype lists = bo_.log().count(kList);
        click(page->deleteButton());
        ConfirmDialogView* confirm = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                confirm = root_->currentPage() ? root_->currentPage()->findChild<ConfirmDialogView*>() : nullptr;
                return confirm != nullptr;
            },
            5000));
        // Nothing may have been sent while the question is still open.
        QCOMPARE(bo_.log().count(kDelete), 0);
        click(confirm->confirmButton());
        QTRY_COMPARE(bo_.log().count(kDelete), 1);
        QTRY_COMPARE(toast(), QStringLiteral("Device deleted"));
        // Compares the pointer, so the list page must be the same object as before and not a new
        // one. The detail page is leaving the navigator here, so `page` must not be used from this
        // point on.
        QTRY_VERIFY(qobject_cast<TradingPage*>(root_->currentPage()) == list);
        QTRY_VERIFY(bo_.log().count(kList) > lists);
        QVERIFY(bo_.settle());
        QTRY_COMPARE(list->list()->model()->rowCount(), 2);
    }

    // The sheet refuses a price not above 0 under the field, then sells with the buyer trimmed;
    // with "finance" a price under the cost shows a loss; the typed text outlives a language switch.
    void theSellSheet()
    {
        TradingDetailPage* page = openDetail(7005);
        QVERIFY(page);
        SellSheet* sheet = openSheet(page);
        QVERIFY(sheet);
        // The sheet starts with the device's own sell price. With a purchase price of 4200 and a
        // repair cost of 300 the box shows 5900 - 4200 - 300 = 1400.
        QCOMPARE(sheet->price.get(), QStringLiteral("5900"));
        QVERIFY(sheet->profitBox() && sheet->profitBox()->isVisible());
        QCOMPARE(sheet->profitBox()->amount(), 5900.0 - 4200 - 300);

        // An empty text and a zero are refused alike here, unlike the purchase price in the form,
        // where "0" is accepted.
        for (const QString& text : {QString(), QStringLiteral("0")}) {
            sheet->price.set(text);
            click(sheet->confirmButton());
            QVERIFY(sheet->priceRefused());
            QVERIFY(page_test::visibleTexts(sheet).contains(QStringLiteral("This field is required")));
        }
        sheet->price.set(QStringLiteral("100"));
        // 100 - 4200 - 300 = -4400. A loss is shown but is not a reason to refuse: the sale below
        // goes through at 350, which is also under the cost.
        QVERIFY(sheet->profitBox()->negative());
        QCOMPARE(plain(sheet->profitBox()->amountText()), QStringLiteral("₺-4,400"));
        QVERIFY(bo_.settle());
        // Covers both refused clicks above; the settling before it makes sure that no request is
        // still on its way.
        QCOMPARE(bo_.log().count(kSell), 0);

        sheet->price.set(QStringLiteral("350"));
        QTest::keyClicks(sheet->buyerField()->editor(), QStringLiteral("  walk-in  "));
        Translation::instance().setLanguage(QStringLiteral("ar"));
        // Waits for the translated text, so the values below are read after the sheet has been
        // relabelled. The buyer still has its spaces: trimming belongs to the sending, not to the
        // typing.
        QTRY_VERIFY(page_test::visibleTexts(sheet).contains(tx(QStringLiteral("trading.confirm_sale"))));
        QCOMPARE(sheet->price.get(), QStringLiteral("350"));
        QCOMPARE(sheet->buyer.get(), QStringLiteral("  walk-in  "));
        Translation::instance().setLanguage(QStringLiteral("en"));
        QTRY_VERIFY(page_test::visibleTexts(sheet).contains(QStringLiteral("Confirm sale")));

        click(sheet->confirmButton());
        QTRY_COMPARE(bo_.log().count(kSell), 1);
        QCOMPARE(bo_.log().last(kSell).body,
                 (Json{{"id", 7005}, {"sell_price", 350}, {"client", "walk-in"}, {"phone", ""}}));
        QTRY_COMPARE(toast(), QStringLiteral("Sale saved"));
        // The sheet has closed and the same detail page is on top again, so `page` stays valid for
        // the checks that follow.
        QTRY_VERIFY(qobject_cast<TradingDetailPage*>(root_->currentPage()) == page);
        // Sold now: the admin's invoice in place of the sale, and the buyer's card.
        QTRY_VERIFY(page->findChild<AppButton*>(QStringLiteral("tradingInvoice")));
        QVERIFY(!page->findChild<AppButton*>(QStringLiteral("tradingSell")));
        // The seller's card was there before; the second one is the buyer, which appears after the
        // device has been loaded again.
        QCOMPARE(page->findChildren<PersonCard*>().size(), 2);
    }

    // A device bought in TRY and priced in USD: no profit line, and none in the sheet either.
    void noProfitAcrossCurrencies()
    {
        TradingDetailPage* page = openDetail(7007);
        QVERIFY(page);
        QVERIFY(lineLabels(page).contains(QStringLiteral("Purchase price")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("tradingProfitLine")));
        SellSheet* sheet = openSheet(page);
        QVERIFY(sheet);
        // The box exists but is hidden. isVisibleTo() asks for its state relative to the sheet, so
        // the answer does not depend on whether the sheet itself is on the screen.
        QVERIFY(sheet->profitBox() && !sheet->profitBox()->isVisibleTo(sheet));
    }

    // The WhatsApp digits of a phone under the store's calling code (+90), and a card without
    // a phone: the date alone, no buttons.
    void personCards_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("digits");
        // The digits are formed in three ways: a plus is dropped and the rest kept, one leading
        // zero is replaced by 90 (0532 1 becomes 905321), and two zeros are dropped without adding
        // 90 (0044 20 becomes 4420).
        QTest::newRow("plus") << "+90 555 1"
                              << "905551";
        QTest::newRow("one zero") << "0532 1"
                                  << "905321";
        QTest::newRow("two zeros") << "0044 20"
                                   << "4420";
        QTest::newRow("none") << ""
                              << "";
    }
    void personCards()
    {
        QFETCH(QString, phone);
        QFETCH(QString, digits);
        PersonCard card(UiText(TextKey("trading.seller")), QStringLiteral("Ali"), phone, Json("2024-09-12 15:40:00"),
                        AppIcons::user);
        QCOMPARE(card.whatsappDigits(), digits);
        // The call button depends on the phone as written, the WhatsApp button on the digits
        // derived from it.
        QCOMPARE(card.callButton() != nullptr, !phone.isEmpty());
        QCOMPARE(card.whatsappButton() != nullptr, !digits.isEmpty());
        // The expected day goes through the same formatter as the card, so the test does not fix a
        // date format.
        const QString day = Fmt::date(Json("2024-09-12 15:40:00"));
        QCOMPARE(plain(card.detailText()), phone.isEmpty() ? day : phone + QStringLiteral(" · ") + day);
    }

    // A blank name and a blank purchase price: the message under both, nothing sent; a price of
    // "0" is a price.
    void theFormRefusesBlanks()
    {
        TradingFormPage* form = openForm();
        QVERIFY(form);
        click(form->saveButton());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kAdd), 0);
        // Both fields must show their message after one click, so the check may not stop at the
        // first blank it finds.
        for (const char* key : {"name", "buy"}) {
            AppTextField* f = form->field(QString::fromLatin1(key));
            QVERIFY(f);
            QCOMPARE(f->errorLine()->text(), QStringLiteral("This field is required"));
            QVERIFY(f->errorLine()->isVisibleTo(form));
        }
        form->controller().name.set(QStringLiteral("Pixel 8"));
        // A zero is a filled price, a blank is not: the same button that was refused above now
        // sends the add.
        form->controller().buy.set(QStringLiteral("0"));
        click(form->saveButton());
        QTRY_COMPARE(bo_.log().count(kAdd), 1);
        QVERIFY(bo_.settle());
    }

    // What an add sends: trimmed texts, "" for blank prices, a comma as the decimal point, a
    // grade only with "used", the chosen category with its non-blank values only; the form
    // closes with the reply's new id.
    void anAddSendsItsBody()
    {
        // The form is pushed on top of a start page and not opened as the root, since its result
        // is handed over by closing and returning to the page below.
        root_ = page_test::makeRoot(QStringLiteral("/start"), TradingRoutes::routes(), nullptr, QSize(900, 900));
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        auto closedWith = std::make_shared<std::optional<qint64>>();
        // The lambda captures nothing and takes its values as parameters, because parameters are
        // kept in the coroutine's frame while captures would die with the temporary lambda. The
        // shared pointer keeps the result's slot alive even if the test returns early.
        detached([](Navigator* nav, std::shared_ptr<std::optional<qint64>> out) -> QCoro::Task<> {
            auto pushed = nav->push<qint64>(QString::fromLatin1(TradingRoutes::kForm));
            *out = co_await pushed;
        }(root_.get(), closedWith));
        TradingFormPage* form = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                form = qobject_cast<TradingFormPage*>(root_->currentPage());
                return form != nullptr;
            },
            5000));
        QVERIFY(bo_.settle());
        TradingFormController& c = form->controller();
        QVERIFY(form->specsSection()->isVisible());
        c.name.set(QStringLiteral("  Pixel 8  "));
        c.buy.set(QStringLiteral("12,5"));
        click(form->conditionChip(QStringLiteral("used")));
        QVERIFY(form->gradeRow()->isVisible());
        click(form->gradeChip(QStringLiteral("good")));
        click(form->conditionChip(QStringLiteral("new")));
        QVERIFY(!form->gradeRow()->isVisible());
        // Going back to "new" hides the grade but does not erase it, so the choice returns if
        // "used" is picked again. It is the body that leaves it out, as "" below.
        QCOMPARE(c.grade.get(), std::optional<QString>(QStringLiteral("good")));
        click(form->specChip(QStringLiteral("3")));
        // The fields of a category are built after it is chosen, so the test waits for one of them
        // before it gives values.
        QTRY_VERIFY(form->findChild<QWidget*>(QStringLiteral("spec_8")));
        c.setSpecValue(8, QStringLiteral("  Blue "));
        c.setSpecValue(9, QStringLiteral("   "));
        click(form->saveButton());
        QTRY_COMPARE(bo_.log().count(kAdd), 1);
        const Json body = bo_.log().last(kAdd).body;
        QCOMPARE(JsonRead::str(body, "name"), QStringLiteral("Pixel 8"));
        // The text "12,5" arrives as the number 12.5, while the blank prices below stay empty
        // texts and do not turn into 0.
        QCOMPARE(body["buy_price"], Json(12.5));
        QCOMPARE(body["sell_price"], Json(""));
        QCOMPARE(body["original_price"], Json(""));
        QCOMPARE(body["grade"], Json(""));
        QCOMPARE(body["condition"], Json("new"));
        QCOMPARE(JsonRead::intv(body, "spec_category"), 3);
        QCOMPARE(body["field_8"], Json("Blue"));
        // A spec value of spaces is left out completely, in contrast to a blank price, whose key
        // is sent with "".
        QVERIFY(!body.contains("field_9"));
        QVERIFY(!body.contains("image"));
        QTRY_VERIFY(closedWith->has_value());
        // The first star reaches the optional in the shared pointer, the second its id, which is
        // why has_value() is awaited first. An id above 7008 is a new one.
        QVERIFY(**closedWith > 7008);
        QVERIFY(bo_.settle());
    }

    // Without a category no "spec_category"; a filled sell price is a number.
    void anAddWithoutCategory()
    {
        TradingFormPage* form = openForm();
        QVERIFY(form);
        TradingFormController& c = form->controller();
        c.name.set(QStringLiteral("Pixel 8"));
        c.buy.set(QStringLiteral("100"));
        c.sell.set(QStringLiteral("150"));
        QVERIFY(form->profitBox()->isVisible());
        // 150 - 100 = 50; the repair cost was left blank and counts as nothing.
        QCOMPARE(form->profitBox()->amount(), 50.0);
        click(form->saveButton());
        QTRY_COMPARE(bo_.log().count(kAdd), 1);
        const Json body = bo_.log().last(kAdd).body;
        QVERIFY(!body.contains("spec_category"));
        QCOMPARE(body["sell_price"], Json(150.0));
        QVERIFY(bo_.settle());
    }

    // An edit of a sold device sends its buyer and status back as they were, and no spec keys.
    void anEditKeepsTheSale()
    {
        TradingFormPage* form = openForm(recordOf(7001));
        QVERIFY(form);
        // The section is hidden for an existing device, which goes together with the check below
        // that no spec key is sent.
        QVERIFY(!form->specsSection()->isVisible());
        // The price is put in the field without separators or decimals, so saving it unchanged
        // gives the same number again.
        QCOMPARE(form->controller().buy.get(), QStringLiteral("14000"));
        form->controller().serial.set(QStringLiteral("356728114093726"));
        // The store card's sections: "No section" first, then the store's; the chosen one is sent.
        auto* store = form->findChild<StoreCardFields*>();
        QVERIFY(store);
        // The chips depend on the store's sections, which load separately, so their number is
        // awaited. Index 0 is "No section", so index 1 is the first real one, sent as section 1.
        QTRY_VERIFY(store->sectionChips().size() == 3);
        click(store->sectionChips().at(1));
        click(form->saveButton());
        QTRY_COMPARE(bo_.log().count(kEdit), 1);
        const Json body = bo_.log().last(kEdit).body;
        QCOMPARE(body["id"], Json(7001));
        QCOMPARE(body["section"], Json(1));
        QCOMPARE(body["sell_client"], Json("Ahmet Yılmaz"));
        QCOMPARE(body["sell_phone"], Json("0536 766 16 19"));
        QCOMPARE(body["status"], Json("sold"));
        QCOMPARE(body["buy_client"], Json("Selin Aydın"));
        // Goes through the keys one by one: rfind() from position 0 is a test for the prefix
        // "field_", and a failure prints the key that should not be there.
        for (const auto& it : body.items())
            QVERIFY2(it.key().rfind("field_", 0) != 0 && it.key() != "spec_category", it.key().c_str());
        QTRY_COMPARE(toast(), QStringLiteral("Saved"));
        QVERIFY(bo_.settle());
    }

    // Editing as a user without "finance" a device bought at 0: the hidden price cannot be
    // shown under its field, so the save says so in a toast and sends nothing.
    void aHiddenBlankPriceIsTold()
    {
        bo_.shop().data()["roles"]["cashier"]["trading"] = true;
        // The array counts from zero, so entry 7 is the device 7008 opened below. It is changed
        // before recordOf() reads the record, or the form would still get the old price.
        bo_.shop().data()["trading"][7]["buy_price"] = 0;
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        TradingFormPage* form = openForm(recordOf(7008));
        QVERIFY(form);
        QVERIFY(!form->buyShown());
        QVERIFY(!form->field(QStringLiteral("buy")));
        click(form->saveButton());
        // The toast names the field, since there is no field on the form that the message could
        // stand under.
        QTRY_COMPARE(toast(), QStringLiteral("Purchase price: This field is required"));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kEdit), 0);
    }

    // A refused upload toasts and leaves no photo to send; an upload goes as "photo" under
    // "inventory", at most 1400 px, with Save held while it runs.
    void thePhotoUploads()
    {
        TradingFormPage* form = openForm();
        QVERIFY(form);
        TradingFormController& c = form->controller();
        // The refusal counts for one request, so the second photo below is answered normally.
        bo_.server().answerJson(kUpload, 422, Json{{"success", false}, {"error", "invalid_image"}}, 1);
        picker_.answer = picture(QStringLiteral("first.png"), QSize(600, 400));
        // Runs the upload to its end, so the form can be examined after the refusal: the preview
        // is gone, the path is empty and the body has no "image".
        runTask(form->pickPhoto());
        QTRY_VERIFY(!toast().isEmpty());
        QVERIFY(!form->photo()->hasPicked());
        QVERIFY(c.imagePath.get().isEmpty());
        QVERIFY(!c.body({}).contains("image"));

        picker_.answer = picture(QStringLiteral("big.png"), QSize(2800, 2100));
        // The delay holds the answer back for a moment, and the picking is left running, so that
        // the state during the upload can be seen at all.
        bo_.server().delay(kUpload, 300, 1);
        detached(form->pickPhoto());
        QTRY_VERIFY(c.uploading.get());
        QVERIFY(!form->saveButton()->isEnabled());
        // The picture is shown while the upload is still running, before the back office has given
        // it a path.
        QVERIFY(form->photo()->hasPicked());
        QTRY_VERIFY(!c.uploading.get());
        QVERIFY(form->saveButton()->isEnabled());
        const HttpRequest up = bo_.log().last(kUpload);
        QCOMPARE(JsonRead::str(up.body, "subfolder"), QStringLiteral("inventory"));
        QCOMPARE(up.files.size(), 1);
        QCOMPARE(up.files.first().field, QStringLiteral("photo"));
        const QImage sent = QImage::fromData(up.files.first().data);
        // The file of 2800 by 2100 goes out at half its size, 1400 by 1050, so the limit applies
        // to the longer side. The size is read from the bytes that were sent, not from the
        // preview.
        QCOMPARE(std::max(sent.width(), sent.height()), 1400);
        QVERIFY(c.imagePath.get().startsWith(QStringLiteral("uploads/inventory/")));
        // The device is sent with the path from the upload's answer, not with the local file's
        // name.
        QCOMPARE(c.body({})["image"], Json(c.imagePath.get().toStdString()));
        QVERIFY(bo_.settle());
    }

    void pictures()
    {
        page_test::renderGallery(
            QStringLiteral("trading_list"),
            [this] {
                // Drops the list controller from an earlier rendering, so the page starts with a
                // fresh load and not with state that was left behind.
                Scoped::clear();
                return page_test::showSection(routes(), QString::fromLatin1(TradingRoutes::kList), nullptr,
                                              QSize(1100, 720));
            },
            900);
        page_test::renderGallery(
            QStringLiteral("trading_detail"),
            [this] {
                return page_test::showSection(routes(), QString::fromLatin1(TradingRoutes::kDetail), Json(7001),
                                              QSize(1100, 860));
            },
            900);
        page_test::renderGallery(
            QStringLiteral("trading_sell_sheet"),
            [this] {
                auto nav = page_test::showSection(routes(), QString::fromLatin1(TradingRoutes::kDetail), Json(7005),
                                                  QSize(900, 760));
                auto* page = qobject_cast<TradingDetailPage*>(nav->currentPage());
                // The button appears with the record, so it has to be awaited before the click. An
                // empty pointer tells the gallery that there is nothing to render.
                if (!page
                    || !QTest::qWaitFor([page] { return page->findChild<AppButton*>(QStringLiteral("tradingSell")); },
                                        5000))
                    return std::unique_ptr<Navigator>();
                click(page->findChild<AppButton*>(QStringLiteral("tradingSell")));
                // The navigator is handed over to the gallery and never stored in root_, so
                // cleanup() has no part in its end.
                return nav;
            },
            900);
        page_test::renderGallery(
            QStringLiteral("trading_form"),
            [] {
                return page_test::makeRoot(QString::fromLatin1(TradingRoutes::kForm), TradingRoutes::routes(), nullptr,
                                           QSize(900, 900));
            },
            900);
    }
};

// Widgets need a full application object, so this file uses the main function that creates one,
// unlike the tests of the controllers alone.
QTEST_MAIN(TstTradingPages)
#include "tst_trading_pages.moc"
