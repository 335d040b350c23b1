// The settings hub, the shop's details, selling and receipts and the print settings on a real
// root navigator against the test back office: the hub's columns, preference texts, legal
// links and tiles; what the forms show and keep across a language switch; the pictures of the
// four pages in <build>/gallery/pages/.
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "features/common/common.h"
#include "features/settings/catalog/catalog_page.h"
#include "features/settings/hub/settings_hub_page.h"
#include "features/settings/print/print_settings_page.h"
#include "features/settings/sales/sales_settings_page.h"
#include "features/settings/settings_routes.h"
#include "features/settings/store/store_settings_page.h"
#include "tests/features/settings/repair_form/form_settings_test.h"
#include "tests/features/settings/settings_page_test.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/picker_field.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QtTest/QtTest>

using namespace form_settings_test;

using settings_page_test::switchLanguage;

namespace {

// Checks the settings pages by showing each on its own section navigator, acting on it and
// comparing its widgets, its controller and the requests it sent. init() signs an admin in against
// a fresh fixture, and open() then shows one route and hands back the page once its loading has
// ended. Answers and stored preferences have to be in place before open(), because a page reads
// them while it loads. The navigator in root_ owns the page, so a page pointer is good only until
// root_ is replaced or reset.
const QString kPrint = QStringLiteral("settings_print");

} // namespace

// Holds the fixture and whatever is rebuilt for a test. cleanup() runs after each data row too, so
// a row never sees the page or launcher of the row before.
class TstSettingsStorePage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in the
    // order they are declared.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<LauncherRegistry> launcher_;
    std::unique_ptr<Navigator> root_;

    // Gives null when the route shows a page of another type, when the window is not exposed in
    // time, or when the requests do not settle. Callers check the result before using it.
    template <class P>
    P* open(const char* route, QSize size = QSize(1100, 760))
    {
        root_ = page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(route), nullptr, size);
        auto* page = qobject_cast<P*>(root_->currentPage());
        // The order matters: the type is checked first, then the window has to be on screen, and
        // only then are the page's own requests waited for.
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !bo_.settle())
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        launcher_ = std::make_unique<LauncherRegistry>();
        // Planted before the sign-in, so the session can already hold this address when
        // hubLegalRowsOpenTheirPages() asks for it.
        bo_.shop().data()["app_mode"]["links"]["privacy"] = "https://example.org/our-privacy";
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    void cleanup()
    {
        (void)bo_.settleWithTick();
        // The pages go first, while the scoped objects, the launcher registry and the session they
        // may still use are alive. Clearing those before the navigator would leave live pages
        // without them.
        root_.reset();
        Scoped::clear();
        launcher_.reset();
        f_.tearDown();
        // Language and layout direction belong to the whole process. A test that ends in Arabic
        // would otherwise hand its texts and its mirrored layout to the next one.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // The hub -----------------------------------------------------------------------------------

    void hubColumnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on both sides of each limit: 860 is the last width with two columns and 520
        // the last with one, so an off-by-one in either comparison fails here.
        QTest::newRow("861") << 861 << 3;
        QTest::newRow("860") << 860 << 2;
        QTest::newRow("521") << 521 << 2;
        QTest::newRow("520") << 520 << 1;
    }
    void hubColumnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        auto* page = open<SettingsHubPage>(SettingsRoutes::kSettings);
        QVERIFY(page);
        TileGrid* grid = page->grid(0);
        QVERIFY(grid);
        // The grid itself is resized, not the window, so the width under test is exactly the
        // grid's and the page's margins play no part.
        grid->resize(width, grid->heightForWidth(width));
        QCOMPARE(grid->columns(), columns);
        const QWidget* first = grid->tile(0);
        // The gaps are taken off before the width is shared out: at 861 with three columns a tile
        // gets (861 - 2 * kGap) / 3. One pixel of difference is allowed, as tiles have whole
        // widths.
        QVERIFY(qAbs(first->width() - (width - (columns - 1) * SettingsHubPage::kGap) / qreal(columns)) <= 1);
    }

    void hubPreferencesAndFooter()
    {
        // Mode and language are set before the page exists, so this half checks what it shows on
        // opening; the switch to English further down checks that an open page follows.
        AppStorage::setThemeMode(QStringLiteral("dark"));
        Translation::instance().setLanguage(QStringLiteral("de"));
        auto* page = open<SettingsHubPage>(SettingsRoutes::kSettings);
        QVERIFY(page);
        QCOMPARE(page->trailingText(QStringLiteral("language")), QStringLiteral("Deutsch"));
        QCOMPARE(page->row(QStringLiteral("appearance"))->icon()->icon(), AppIcons::moon);
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The page may renew its texts in a later turn of the event loop, so the first comparison
        // waits. Those after it can then be made directly.
        QTRY_COMPARE(page->trailingText(QStringLiteral("appearance")), QStringLiteral("Dark"));
        QCOMPARE(page->trailingText(QStringLiteral("language")), QStringLiteral("English"));
        QCOMPARE(page->footer()->text(), QStringLiteral("Tolvaren v2.1.2"));
        // Leaves light stored instead of dark. The resets written out in cleanup() cover the
        // language and the direction, not the mode.
        AppStorage::setThemeMode(QStringLiteral("light"));
    }

    void hubLegalRowsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"support", "about", "privacy", "terms", "refund"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void hubLegalRowsOpenTheirPages()
    {
        QFETCH(QString, key);
        auto* page = open<SettingsHubPage>(SettingsRoutes::kSettings);
        QVERIFY(page);
        SettingsRow* row = page->row(QStringLiteral("legal.") + key);
        QVERIFY(row);
        // The legal rows can lie below the visible part of the page, and a click has to land on a
        // row that is in view.
        page->scrollArea()->ensureWidgetVisible(row);
        page_test::click(row);
        QTRY_COMPARE(launcher_->launcher.calls.size(), 1);
        // The session is asked for the address, so one check serves all five keys. The privacy row
        // is also compared with the literal from init(), which proves that the shop's own link is
        // used.
        const QString expected = f_.session()->pageUrl(key);
        QCOMPARE(launcher_->launcher.calls.first().url, QUrl(expected));
        if (key == QLatin1String("privacy"))
            QCOMPARE(expected, QStringLiteral("https://example.org/our-privacy"));
    }

    void hubTileOpensItsPage()
    {
        auto* page = open<SettingsHubPage>(SettingsRoutes::kSettings);
        QVERIFY(page);
        // Tiles are looked up by the route they open, so the same constant names the tile here and
        // the page elsewhere.
        QWidget* tile = page->tile(QString::fromLatin1(SettingsRoutes::kCatalog));
        QVERIFY(tile);
        page->scrollArea()->ensureWidgetVisible(tile);
        page_test::click(tile);
        // Without a shell the push waits for it, then lands on the root navigator.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<CatalogPage*>(root_->currentPage()), 20000);
    }

    void hubKeepsItsScrollAcrossALanguageSwitch()
    {
        // A small window makes the content taller than the view, which gives the scroll bar a
        // range to work with.
        auto* page = open<SettingsHubPage>(SettingsRoutes::kSettings, QSize(600, 560));
        QVERIFY(page);
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        // The range grows only once the layout is done. Setting 200 earlier would be cut down to
        // the maximum of that moment, and the later comparison would fail.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        QVERIFY(switchLanguage(QStringLiteral("ar"), page));
        QCOMPARE(bar->value(), 200);
        // The row is fetched again after the switch, since a rebuild may have replaced it. Its new
        // title shows that the texts did change, so the kept scroll position is not just that of
        // an untouched page.
        QCOMPARE(page->row(QStringLiteral("delete"))->findChild<TextLine*>(QStringLiteral("title"))->text(),
                 tx(QStringLiteral("del.title")));
    }

    // Shop details ------------------------------------------------------------------------------

    void storeFormShowsAndKeepsItsTexts()
    {
        auto* page = open<StoreSettingsPage>(SettingsRoutes::kStore);
        QVERIFY(page);
        QCOMPARE(page->headerName()->text(), QStringLiteral("Kestrel Phone Repair – Kadıköy"));
        QVERIFY(page->publicPageButton()->isVisibleTo(page));
        QVERIFY(page->countryField()->value().has_value());
        QCOMPARE(page->currencyField()->value(), std::optional<QString>(QStringLiteral("TRY")));
        // Two blanks instead of an empty text: a name of spaces alone has to count as missing. The
        // value goes in through the controller, and the click on Save brings out the error.
        page->controller()->name.set(QStringLiteral("  "));
        page_test::click(page->saveButton());
        QTRY_COMPARE(page->field(QStringLiteral("name"))->shownError(),
                     std::optional<QString>(QStringLiteral("This field is required")));
        // This edit is never saved. It has to survive in the controller and be shown again by the
        // field after the switch.
        page->controller()->city.set(QStringLiteral("Bursa"));
        QVERIFY(switchLanguage(QStringLiteral("ar"), page));
        QCOMPARE(page->field(QStringLiteral("city"))->text(), QStringLiteral("Bursa"));
        // The error stays but in the new language, so the form has to keep which rule failed and
        // not the finished English sentence.
        QCOMPARE(page->field(QStringLiteral("name"))->shownError(),
                 std::optional<QString>(tx(QStringLiteral("val.required"))));
        // The header shows the stored name, although the name being edited is blank at this point.
        QCOMPARE(page->headerName()->text(), QStringLiteral("Kestrel Phone Repair – Kadıköy"));
        // Checked last, so it covers both the refused save and the language switch: neither may
        // send the form.
        QVERIFY(posts(bo_, QStringLiteral("settings_update")).isEmpty());
    }

    // Selling -----------------------------------------------------------------------------------

    void salesChipsFollowThePaper()
    {
        auto* page = open<SalesSettingsPage>(SettingsRoutes::kSales);
        QVERIFY(page);
        QVERIFY(page->paperChip(QStringLiteral("roll_80"))->isSelected());
        page_test::click(page->paperChip(QStringLiteral("a4")));
        QVERIFY(page->paperChip(QStringLiteral("a4"))->isSelected());
        // Only one paper can be chosen, so taking A4 has to release the roll that was selected on
        // opening.
        QVERIFY(!page->paperChip(QStringLiteral("roll_80"))->isSelected());
        QCOMPARE(page->controller()->paper.get(), QStringLiteral("a4"));
        QCOMPARE(page->paperChip(QStringLiteral("roll_58"))->text(), QStringLiteral("Roll 58 mm"));
    }

    // Print -------------------------------------------------------------------------------------

    void printSlidersAndChips()
    {
        // Set before open(), as the page asks for its settings while opening. The answer has a
        // font scale of 200 and leaves out the QR size, the margin and the copies, which the
        // checks below rely on.
        answerGets(bo_, kPrint, Json::parse(R"({"success":true,"settings":{
            "regular":{"paper":"roll_80","font_scale":200,"fields":{"qr":true}},"thermal":{"title_text":"T"}},
            "papers":{"roll_80":{"group":"roll","w":80,"h":0},"custom":{"group":"custom"}},
            "fields":{"qr":{"group":"codes","label":"QR code"}}})"));
        auto* page = open<PrintSettingsPage>(SettingsRoutes::kPrint);
        QVERIFY(page);
        // The stored 200 is above what the slider allows and shows as 160.
        QCOMPARE(page->sliderText(QStringLiteral("font_scale")), QStringLiteral("160 %"));
        // Nothing was stored for this size, so the default is shown. The copies further down
        // become 1 in the same way.
        QCOMPARE(page->sliderText(QStringLiteral("qr_size_mm")), QStringLiteral("24 mm"));
        QCOMPARE(page->paperChip(QStringLiteral("roll_80"))->text(), QStringLiteral("80 mm"));
        QVERIFY(page->paperChip(QStringLiteral("roll_80"))->isSelected());
        ChoiceChip* qr = page->fieldChip(QStringLiteral("qr"));
        QCOMPARE(qr->kind(), ChoiceChip::Kind::filter);
        QVERIFY(qr->isSelected());
        QCOMPARE(page->copiesText(), QStringLiteral("1"));
        // Cutting 200 to 160 and filling in defaults does not count as an edit: Save stays off
        // until the user changes something.
        QVERIFY(!page->saveButton()->isInteractive());

        // The slider counts in half millimetres because it holds whole numbers only: position 5 is
        // 2.5 mm.
        page->slider(QStringLiteral("margin_mm"))->setValue(5);
        QCOMPARE(page->sliderText(QStringLiteral("margin_mm")), QStringLiteral("2.5 mm"));
        QVERIFY(page->saveButton()->isInteractive());
        page_test::click(qr);
        QVERIFY(!qr->isSelected());
        // The stored paper had no size: choosing it sets one, which a custom size then keeps.
        page_test::click(page->paperChip(QStringLiteral("roll_80")));
        QVERIFY(!page->customField("width_mm"));
        page_test::click(page->paperChip(QStringLiteral("custom")));
        QVERIFY(page->customField("width_mm"));
        // The width of the 80 mm roll is carried over. A roll has height 0, meaning no fixed
        // height, and the field shows that as empty and not as "0".
        QCOMPARE(page->customField("width_mm")->text(), QStringLiteral("80"));
        QCOMPARE(page->customField("height_mm")->text(), QString());

        // The tab and the edits stay across a language switch.
        page->tabs()->pillTapped(1);
        // Pill 1 is the thermal tab. Its title comes from the "thermal" part of the answer, while
        // the edits above belong to "regular".
        QTRY_COMPARE(page->titleField()->text(), QStringLiteral("T"));
        QVERIFY(switchLanguage(QStringLiteral("ar"), page));
        QCOMPARE(page->controller()->tab.get(), QStringLiteral("thermal"));
        QCOMPARE(page->titleField()->text(), QStringLiteral("T"));
        QVERIFY(page->saveButton()->isInteractive());
        // The margin edited on the other tab is still there, kept as a number in millimetres and
        // not as the slider's position 5.
        QCOMPARE(page->controller()->settings()["regular"]["margin_mm"].dump(), std::string("2.5"));
    }

    void printScanTab()
    {
        // "usb" arrives as the text "1" and has to count as on; "phone" is not in the answer and
        // has to count as off.
        answerGets(bo_, kPrint, Json::parse(R"({"success":true,"settings":{"scan":{"action":"odd","usb":"1"}}})"));
        auto* page = open<PrintSettingsPage>(SettingsRoutes::kPrint);
        QVERIFY(page);
        page->tabs()->pillTapped(3);
        QTRY_VERIFY(page->scanRow(QStringLiteral("edit")));
        QVERIFY(page->scanSwitch("usb")->isChecked());
        QVERIFY(!page->scanSwitch("phone")->isChecked());
        page_test::click(page->scanRow(QStringLiteral("list_client")));
        // The choice replaces the stored "odd", so the settings differ from what was loaded and
        // Save becomes available.
        QTRY_COMPARE(page->controller()->scanAction(), QStringLiteral("list_client"));
        QVERIFY(page->saveButton()->isInteractive());
    }

    // Pictures ----------------------------------------------------------------------------------

    void pictures()
    {
        // Returns a function that builds the page when the gallery calls it. Route and size are
        // captured by value, because that function outlives this call.
        const auto page = [this](const char* route, QSize size) {
            return [this, route, size]() -> std::unique_ptr<Navigator> {
                // The old window is closed before the next one is built. The assignment alone
                // would create the new navigator first and have both alive for a moment.
                root_.reset();
                root_ =
                    page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(route), nullptr, size);
                // On success the navigator passes to the caller and root_ is left empty; on
                // failure root_ keeps it and the caller gets null.
                return QTest::qWaitForWindowExposed(root_.get()) && bo_.settle() ? std::move(root_) : nullptr;
            };
        };
        page_test::renderGallery(QStringLiteral("settings_hub_wide"), page(SettingsRoutes::kSettings, {1100, 900}),
                                 300);
        page_test::renderGallery(QStringLiteral("settings_hub_narrow"), page(SettingsRoutes::kSettings, {400, 900}),
                                 300);
        page_test::renderGallery(QStringLiteral("settings_store"), page(SettingsRoutes::kStore, {900, 900}), 300);
        page_test::renderGallery(QStringLiteral("settings_sales"), page(SettingsRoutes::kSales, {900, 800}), 300);
        page_test::renderGallery(QStringLiteral("settings_print_regular"), page(SettingsRoutes::kPrint, {900, 1400}),
                                 300);
        page_test::renderGallery(
            QStringLiteral("settings_print_scan"),
            [&]() -> std::unique_ptr<Navigator> {
                // Runs the maker at once, since the scan tab can be tapped only on a page that has
                // loaded. The local now owns the navigator and hands it on after the tap.
                auto nav = page(SettingsRoutes::kPrint, {900, 800})();
                auto* print = nav ? qobject_cast<PrintSettingsPage*>(nav->currentPage()) : nullptr;
                if (!print)
                    return nullptr;
                print->tabs()->pillTapped(3);
                return nav;
            },
            400);
    }
};

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TstSettingsStorePage)
#include "tst_settings_store_page.moc"
