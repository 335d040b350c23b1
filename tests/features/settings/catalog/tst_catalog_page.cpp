// The catalogue page, its sheets and the ready-made catalogue page offscreen on a real root
// navigator, against the test back office: rows opened by a click and by a search, a row's menu,
// a device added through the icon picker and the name dialog, a delete refused, the brand import
// sheet, the ready page pushed and closed with or without an import, a language switch that keeps
// what the user did, and the pictures of the gallery.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/repairs.h"
#include "features/settings/catalog/catalog_node.h"
#include "features/settings/catalog/catalog_page.h"
#include "features/settings/catalog/catalog_ready_page.h"
#include "features/settings/catalog/catalog_tree_model.h"
#include "features/settings/catalog/catalog_tree_view.h"
#include "features/settings/catalog/icon_picker.h"
#include "features/settings/catalog/import_sheet.h"
#include "features/settings/catalog/ready_brand_card.h"
#include "features/settings/settings_routes.h"
#include "tests/features/settings/catalog/catalog_seed.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/overlay_layer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>
#include <QtTest/QtTest>

namespace {

using Kind = CatalogTree::Row::Kind;

// A row without a name of its own is shown by its first action's label, which is how the row of
// buttons under an open device turns up as "Add brand" in the expected lists.
QStringList lines(const CatalogTreeModel* model)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i) {
        const NodeLook& l = model->look(i);
        out << (l.name.isEmpty() ? l.firstAction : l.name);
    }
    return out;
}

// The first match from the top wins, and -1 means no row has the name. Rows shift as devices open
// and reloads arrive, so tests look the index up again instead of keeping it.
int rowNamed(const CatalogTreeModel* model, const QString& name)
{
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->look(i).name == name)
            return i;
    }
    return -1;
}

// `at` is in the coordinates of `w` itself, so a rectangle taken from the tree has to be clicked
// on the tree's viewport.
void clickAt(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

QStringList actionNames(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << a->objectName();
    return out;
}

// Matched by object name, because the text of an action changes with the row's state and the
// language: "toggle" reads "Hide from the repair form" or "Show in the repair form". Null when the
// menu has no such action.
QAction* actionOf(const QMenu* menu, const QString& name)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// Null when the page has no card for the brand, which the pictures tolerate and the page test
// checks before using the cards.
ReadyBrandCard* cardNamed(const CatalogReadyPage* page, const QString& name)
{
    for (ReadyBrandCard* card : page->brandCards()) {
        if (card->brand().name == name)
            return card;
    }
    return nullptr;
}

} // namespace

// Drives the catalogue through real clicks and keys, then checks both what the widgets show and
// what the back office logged. Each test gets a freshly seeded shop and a new sign-in from init(),
// opens its own navigator, and leaves cleanup() to take both down.
class TstCatalogPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so f_ has to stay declared above it.
    BackofficeFixture& bo_ = f_.bo();
    // Declared after the fixture, so it is destroyed before it even if cleanup() did not run.
    std::unique_ptr<Navigator> root_;

    // Builds the navigator without waiting for anything. open() adds the waits for the tests, and
    // the pictures do their own.
    std::unique_ptr<Navigator> show(QSize size = QSize(1100, 720))
    {
        return page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(SettingsRoutes::kCatalog),
                                      nullptr, size);
    }

    // Returns the page once its window is exposed and its state has reached 2, so a test may read
    // rows straight away. On a time-out or a wrong page it returns null, which callers check with
    // QVERIFY.
    CatalogPage* open(QSize size = QSize(1100, 720))
    {
        root_ = show(size);
        if (!QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        auto* page = qobject_cast<CatalogPage*>(root_->currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->shownState() == 2; }, 5000))
            return nullptr;
        return page;
    }

    // The sheet or dialog content of type T on top of the root navigator, or null.
    template <class T>
    T* top() const
    {
        QWidget* w = root_ ? root_->currentPage() : nullptr;
        if (!w)
            return nullptr;
        // findChild looks at descendants only, so the page itself is tried first; a dialog's
        // content may be the page or sit somewhere inside it.
        if (auto* t = qobject_cast<T*>(w))
            return t;
        return w->findChild<T*>();
    }

    // Polls top() for up to 5 seconds, since sheets and dialogs open after the click has returned.
    // The wait's own result is dropped because `found` is still null after a time-out.
    template <class T>
    T* waitTop()
    {
        T* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = top<T>()) != nullptr; }, 5000);
        return found;
    }

    // The row's part clicked where it is painted.
    void clickPart(CatalogPage* page, int row, int part)
    {
        // Scrolled to first, so that the row lies inside the viewport before its rectangle is read
        // and clicked.
        page->tree()->scrollTo(page->tree()->model()->index(row, 0));
        const QRect r = page->tree()->partRect(row, part);
        // The message carries the row number, so -1 tells that the name was not found. A failed
        // check leaves this helper only: the failure is recorded and the calling test carries on.
        QVERIFY2(!r.isEmpty(), qPrintable(QString::number(row)));
        clickAt(page->tree()->viewport(), r.center());
    }

    // The name dialog answered with `name`, saved.
    void answerName(const QString& name)
    {
        OneFieldDialog* dialog = waitTop<OneFieldDialog>();
        QVERIFY(dialog);
        auto* edit = qobject_cast<QLineEdit*>(dialog->field()->editor());
        QVERIFY(edit);
        // Selecting everything makes the typed name replace whatever the dialog was opened with
        // instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        page_test::click(dialog->confirmButton());
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    // The seed goes in before the sign-in, so what is loaded from then on comes from the seeded
    // shop. Installing it per test keeps a toggle or an import from leaking into the next one.
    void init()
    {
        f_.setUp();
        catalog_seed::install(bo_.shop());
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    // The order matters: the widgets go first, so no page is left to react, then requests still
    // under way get up to the given time to finish, and last the back office itself is torn down.
    void cleanup()
    {
        root_.reset();
        (void)bo_.settleWithTick(2000);
        f_.tearDown();
    }

    void rowsOpenByAClickAndByASearch()
    {
        CatalogPage* page = open();
        QVERIFY(page);
        QCOMPARE(lines(page->rows()), (QStringList{"Phones", "Laptops", "Tablets", "Watches"}));
        QVERIFY(page->addDeviceButton()->isVisibleTo(page));
        // Opening Laptops puts its two brands and a row of actions beneath it, so 4 rows become 7
        // and the devices below move down.
        clickPart(page, rowNamed(page->rows(), QStringLiteral("Laptops")), CatalogNode::row);
        QCOMPARE(lines(page->rows()),
                 (QStringList{"Phones", "Laptops", "Orion", "Nimbus", "Add brand", "Tablets", "Watches"}));
        // Row 3 is Nimbus in the list above: a hidden brand is still listed, only marked.
        QVERIFY(page->rows()->look(3).hidden);
        // Orion is open inside Laptops now, which adds two more rows: 7 become 9.
        clickPart(page, rowNamed(page->rows(), QStringLiteral("Orion")), CatalogNode::row);
        QCOMPARE(page->rows()->rowCount(), 9);

        // The capitals show that matching ignores case, while the controller keeps the query
        // exactly as typed.
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("KESTREL k24"));
        QCOMPARE(page->controller()->query.get(), QStringLiteral("KESTREL k24"));
        QCOMPARE(lines(page->rows()).first(), QStringLiteral("Phones"));
        // The search opens more rows by itself, 13 against 9. Once the query is cleared the count
        // is 9 again, so what was opened by hand outlives a search and what the search opened does
        // not.
        QCOMPARE(page->rows()->rowCount(), 13);
        page->searchField()->editor()->selectAll();
        QTest::keyClick(page->searchField()->editor(), Qt::Key_Backspace);
        QTRY_COMPARE(page->controller()->query.get(), QString());
        QCOMPARE(page->rows()->rowCount(), 9);

        // With no match the tree shows its empty view, but the banner to the ready-made catalogue
        // stays in reach.
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("nothing like it"));
        QVERIFY(page->tree()->emptyView()->isVisible());
        QVERIFY(page->banner()->isVisible());
    }

    void aRowsMenuActs()
    {
        CatalogPage* page = open();
        QVERIFY(page);
        const int watches = rowNamed(page->rows(), QStringLiteral("Watches"));
        clickPart(page, watches, CatalogNode::menu);
        QMenu* menu = page->menu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // The order is part of the check, as the list is compared as a whole.
        QCOMPARE(actionNames(menu), (QStringList{"add_brand", "import", "rename", "toggle", "delete"}));
        QCOMPARE(actionOf(menu, QStringLiteral("toggle"))->text(), QStringLiteral("Hide from the repair form"));
        actionOf(menu, QStringLiteral("toggle"))->trigger();
        // The request is awaited first and the row checked after settling, so a failure tells
        // whether the call or the refresh went wrong.
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("categories_toggle")) == 1; }, 3000));
        QVERIFY(bo_.settle());
        QTRY_VERIFY(page->rows()->look(rowNamed(page->rows(), QStringLiteral("Watches"))).hidden);

        // Rename: the dialog holds the current name; cancelled, nothing goes out.
        clickPart(page, rowNamed(page->rows(), QStringLiteral("Watches")), CatalogNode::menu);
        // The menu is asked from the page again, as the pointer above came from the first opening.
        // The device is hidden by now, so the same action has to offer the opposite.
        QTRY_VERIFY(page->menu() && page->menu()->isVisible());
        QCOMPARE(actionOf(page->menu(), QStringLiteral("toggle"))->text(), QStringLiteral("Show in the repair form"));
        actionOf(page->menu(), QStringLiteral("rename"))->trigger();
        OneFieldDialog* dialog = waitTop<OneFieldDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->field()->text(), QStringLiteral("Watches"));
        page_test::click(dialog->cancelButton());
        QTRY_VERIFY(!top<OneFieldDialog>());
        // Settling first gives a save sent by mistake the time to reach the log; without it a
        // count of 0 would prove little.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("categories_save")), 0);
    }

    void aDeleteAsksAndARefusalToasts()
    {
        CatalogPage* page = open();
        QVERIFY(page);
        // Kept to show that a refused delete leaves the list as it was, with no row taken out
        // ahead of the answer.
        const QStringList before = lines(page->rows());
        clickPart(page, rowNamed(page->rows(), QStringLiteral("Phones")), CatalogNode::menu);
        QTRY_VERIFY(page->menu() && page->menu()->isVisible());
        actionOf(page->menu(), QStringLiteral("delete"))->trigger();
        ConfirmDialogView* question = waitTop<ConfirmDialogView>();
        QVERIFY(question);
        QCOMPARE(question->confirmText(), QStringLiteral("Delete"));
        page_test::click(question->confirmButton());
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("categories_delete")) == 1; }, 3000));
        QTRY_VERIFY(Toast::current());
        // The text is looked up by its key, so the check holds whatever the wording of the refusal
        // is.
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("err.in_use")));
        QVERIFY(bo_.settle());
        QCOMPARE(lines(page->rows()), before);
    }

    // `choice` picks the way through the picker and `body` is the exact request expected. Without
    // an icon the key is left out altogether, not sent empty. The "outside" row ends before a body
    // is compared.
    void aDeviceAddedThroughThePicker_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("body");
        QTest::newRow("no icon") << "none"
                                 << R"({"type":"device","name":"Drones","status":"public"})";
        QTest::newRow("an icon") << "icon"
                                 << R"({"type":"device","name":"Drones","status":"public","icon":"icons/phone.png"})";
        QTest::newRow("outside") << "outside" << QString();
    }
    void aDeviceAddedThroughThePicker()
    {
        QFETCH(QString, choice);
        QFETCH(QString, body);
        CatalogPage* page = open();
        QVERIFY(page);
        page_test::click(page->addDeviceButton());
        IconPicker* picker = waitTop<IconPicker>();
        QVERIFY(picker);
        // The tiles are counted only once loading is over. The first tile stands for no icon and
        // the second is the phone.
        QTRY_VERIFY(!picker->isLoading());
        QCOMPARE(picker->tiles().size(), 6);
        QCOMPARE(picker->tiles()[1]->toolTip(), QStringLiteral("Phone"));
        if (choice == QLatin1String("outside")) {
            auto* layer = qobject_cast<OverlayLayer*>(root_->findChild<OverlayLayer*>());
            QVERIFY(layer);
            // Ten pixels below the top edge, in the middle: the point has to fall on the layer and
            // not on the picker. In a layer 1100 wide that is (550, 10).
            clickAt(layer, QPoint(layer->width() / 2, 10));
            QTRY_VERIFY(!top<IconPicker>());
            // Closing the picker without a choice must end the whole flow, so neither the name
            // dialog nor a save may follow.
            QVERIFY(!top<OneFieldDialog>());
            QVERIFY(bo_.settle());
            QCOMPARE(bo_.log().count(QStringLiteral("categories_save")), 0);
            return;
        }
        page_test::click(picker->tiles()[choice == QLatin1String("none") ? 0 : 1]);
        answerName(QStringLiteral("Drones"));
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("categories_save")) == 1; }, 3000));
        // Compared as text, so the order of the keys and the absence of "icon" count as well as
        // the values.
        QCOMPARE(QString::fromStdString(bo_.log().last(QStringLiteral("categories_save")).body.dump()), body);
        QVERIFY(bo_.settle());
        // The new row comes with the refreshed list, some time after the save was answered, hence
        // the retry.
        QTRY_VERIFY(rowNamed(page->rows(), QStringLiteral("Drones")) >= 0);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Saved"));
    }

    void theImportSheetImportsOneBrand()
    {
        CatalogPage* page = open();
        QVERIFY(page);
        // Makes sure the lookups exist beforehand. Otherwise finding none after the import would
        // not show that the import dropped them.
        QVERIFY(RepairLookups::I());
        clickPart(page, rowNamed(page->rows(), QStringLiteral("Watches")), CatalogNode::row);
        // Watches has no brands in the seed, so its actions follow directly below it; the kind is
        // checked before the click relies on that.
        const int actions = rowNamed(page->rows(), QStringLiteral("Watches")) + 1;
        QCOMPARE(page->rows()->row(actions).kind, Kind::deviceActions);
        clickPart(page, actions, CatalogNode::secondAction);
        ImportSheet* sheet = waitTop<ImportSheet>();
        QVERIFY(sheet);
        // The two escapes are Unicode's first strong isolate and its closing mark. They keep a
        // name in one direction from disturbing a sentence written in the other.
        QCOMPARE(sheet->title()->text(), QString::fromUtf8("Import into \u2068Watches\u2069"));
        QTRY_COMPARE(sheet->shownState(), 2);
        QCOMPARE(sheet->importButtons().size(), 8);
        // Holds back one POST by 400 ms, so there is a moment in which the import is running and
        // the locked buttons can be seen. Other methods on the same endpoint are answered at the
        // usual pace.
        ReplyOverride slow;
        slow.delayMs = 400;
        slow.times = 1;
        slow.when = [](const HttpRequest& r) { return r.method == "POST"; };
        bo_.server().addOverride(QStringLiteral("catalog_shared"), slow);
        // Counted before the click, so that the reload is recognised by a higher number, whatever
        // was loaded earlier.
        const qsizetype loads = bo_.log().count(QStringLiteral("categories_list"));
        // The fifth button sends shared brand 5, and the target is device 4, Watches.
        page_test::click(sheet->importButtons()[4]); // Sony
        QTRY_VERIFY(sheet->search()->running.get().has_value());
        for (AppButton* button : sheet->importButtons())
            QVERIFY(!button->isInteractive());
        QTRY_VERIFY(!top<ImportSheet>());
        // The log holds a request once it was answered.
        QCOMPARE(QString::fromStdString(bo_.log().last(QStringLiteral("catalog_shared")).body.dump()),
                 QStringLiteral(R"({"shared_brand_id":5,"device":4})"));
        QCOMPARE(Toast::current()->text(), QStringLiteral("Imported with 2 models"));
        // An import makes the repair lookups out of date, so they are dropped; find() only looks
        // and does not create them again.
        QVERIFY(!Scoped::find<RepairLookups>());
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("categories_list")) > loads; }, 3000));
        QVERIFY(bo_.settle());
        // Sony is visible without another click, so Watches stayed open across the reload.
        QVERIFY(rowNamed(page->rows(), QStringLiteral("Sony")) >= 0);
    }

    // The same path is walked with and without an import, because closing the page has to refresh
    // the catalogue both times but drop the repair lookups only after an import.
    void theReadyPageIsPushedAndCloses_data()
    {
        QTest::addColumn<bool>("imports");
        QTest::newRow("after an import") << true;
        QTest::newRow("without an import") << false;
    }
    void theReadyPageIsPushedAndCloses()
    {
        QFETCH(bool, imports);
        CatalogPage* page = open();
        QVERIFY(page);
        QVERIFY(RepairLookups::I());
        page_test::click(page->banner());
        QTRY_VERIFY(qobject_cast<CatalogReadyPage*>(root_->currentPage()));
        auto* ready = qobject_cast<CatalogReadyPage*>(root_->currentPage());
        // The ready page is pushed without a route name, so the second entry is empty.
        QCOMPARE(root_->routeNames(), (QStringList{QString::fromLatin1(SettingsRoutes::kCatalog), QString()}));
        QTRY_COMPARE(ready->shownState(), 2);
        QCOMPARE(ready->treeState(), 2);

        // The three cards cover the three cases: Kestrel is partly in the catalogue, Orion
        // completely, and Lumen can be picked as a whole brand.
        ReadyBrandCard* kestrel = cardNamed(ready, QStringLiteral("Kestrel"));
        ReadyBrandCard* orion = cardNamed(ready, QStringLiteral("Orion"));
        ReadyBrandCard* lumen = cardNamed(ready, QStringLiteral("Lumen"));
        QVERIFY(kestrel && orion && lumen);
        // Closed cards build no chips.
        QVERIFY(kestrel->chips().isEmpty() && orion->chips().isEmpty());
        QCOMPARE(orion->subtitle()->text(), QStringLiteral("5 models · 5 added"));
        // All 5 of Orion's 5 models are there already, so there is nothing left to pick and no box
        // for it.
        QVERIFY(!orion->allBox());
        QCOMPARE(orion->letterColor(), AppColors::success.color());
        QVERIFY(lumen->brandBox() && !lumen->haveTag());
        QVERIFY(!ready->bottomBar()->isVisibleTo(ready));
        QCOMPARE(ready->saveTypesButton()->isInteractive(), false);

        // Ticking the box also opens the card, which builds its 5 chips. Two of the models are
        // there already, so 3 are picked.
        page_test::click(kestrel->allBox());
        QCOMPARE(kestrel->pickedText(), QStringLiteral("+3"));
        QCOMPARE(kestrel->chips().size(), 5);
        QCOMPARE(kestrel->allBox()->checkState(), Qt::Checked);
        QCOMPARE(kestrel->borderColor(), AppColors::primary.color());
        QVERIFY(ready->bottomBar()->isVisibleTo(ready));
        QCOMPARE(ready->pickedLine()->text(), QStringLiteral("3 selected"));
        // A had model's chip is ticked and takes no tap.
        ChoiceChip* had = kestrel->chips()[0];
        QVERIFY(had->isSelected());
        page_test::click(had);
        QCOMPARE(kestrel->pickedText(), QStringLiteral("+3"));
        // Taking one of the 3 picks away leaves 2, and the box falls back to partly checked.
        page_test::click(kestrel->chips()[2]);
        QCOMPARE(kestrel->pickedText(), QStringLiteral("+2"));
        QCOMPARE(kestrel->allBox()->checkState(), Qt::PartiallyChecked);

        if (imports) {
            page_test::click(ready->importButton());
            QVERIFY(QTest::qWaitFor([&] { return !ready->controller()->importing.get(); }, 5000));
            // Only the 2 models left picked are added. Their brand and device type exist already,
            // hence the zeros.
            QCOMPARE(Toast::current()->text(), QStringLiteral("Added: 2 models, 0 brands, 0 device types"));
            QVERIFY(!ready->bottomBar()->isVisibleTo(ready));
        }
        // Counted after the import, so a higher number below can come from closing the page.
        const qsizetype loads = bo_.log().count(QStringLiteral("categories_list"));
        page_test::click(ready->backButton());
        QTRY_VERIFY(root_->currentPage() == page);
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("categories_list")) > loads; }, 3000));
        // One comparison serves both rows: the lookups must be gone after an import and still
        // there without one.
        QCOMPARE(Scoped::find<RepairLookups>() == nullptr, imports);
    }

    void aLanguageSwitchKeepsWhatWasDone()
    {
        CatalogPage* page = open();
        QVERIFY(page);
        clickPart(page, rowNamed(page->rows(), QStringLiteral("Laptops")), CatalogNode::row);
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("orion"));
        // Only the number of these rows is compared after the switch, since labels such as the
        // action row's change with the language.
        const QStringList rows = lines(page->rows());
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // Returns to the event loop for a moment, so that updates queued by the switch are carried
        // out before anything is read.
        QTest::qWait(30);
        QCOMPARE(page->searchField()->editor()->text(), QStringLiteral("orion"));
        QCOMPARE(page->rows()->rowCount(), rows.size());
        // tx() answers in the language now set, so this compares with the Arabic text for 5 models
        // and fails if the row kept its English one.
        QCOMPARE(page->rows()->look(rowNamed(page->rows(), QStringLiteral("Orion"))).subtitle,
                 tx(QStringLiteral("cat.n_models"), {{QStringLiteral("n"), QStringLiteral("5")}}));
        // Device 2 is Laptops, opened by hand before the search.
        QVERIFY(page->controller()->openDevices().contains(2));

        // The ready page keeps its picks.
        page_test::click(page->banner());
        QTRY_VERIFY(qobject_cast<CatalogReadyPage*>(root_->currentPage()));
        auto* ready = qobject_cast<CatalogReadyPage*>(root_->currentPage());
        QTRY_COMPARE(ready->shownState(), 2);
        // Lumen is picked as a brand, so the controller should hold its id, 702, after the switch
        // back.
        page_test::click(cardNamed(ready, QStringLiteral("Lumen"))->brandBox());
        const QString arabicCount = ready->pickedLine()->text();
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QTest::qWait(30);
        QCOMPARE(ready->controller()->state().pickedBrands, QList<int>{702});
        QCOMPARE(ready->pickedLine()->text(), QStringLiteral("1 selected"));
        // Guards the check above: had the line been English all along, "1 selected" would have
        // matched without any switch.
        QVERIFY(arabicCount != ready->pickedLine()->text());
        QCOMPARE(cardNamed(ready, QStringLiteral("Orion"))->subtitle()->text(), QStringLiteral("5 models · 5 added"));
    }

    void theImportSheetSwitchesInPlace()
    {
        CatalogPage* page = open();
        QVERIFY(page);
        // The sheet is opened directly, with no row clicked. The index counts from 0, so this is
        // the fourth device, Watches; detached() lets the call run while the test waits for the
        // sheet.
        detached(page->importInto(page->controller()->answer.get()->devices[3]));
        ImportSheet* sheet = waitTop<ImportSheet>();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->shownState(), 2);
        QTest::keyClicks(qobject_cast<QLineEdit*>(sheet->field()->editor()), QStringLiteral("no"));
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTest::qWait(30);
        // The translation has a placeholder starting with "@", so the part before it is compared
        // and the name is looked for separately, which needs no Arabic text in the test.
        QVERIFY(sheet->title()->text().startsWith(tx(QStringLiteral("cat.import_to")).section(QLatin1Char('@'), 0, 0)));
        QVERIFY(sheet->title()->text().contains(QStringLiteral("Watches")));
        QCOMPARE(sheet->field()->text(), QStringLiteral("no"));
        Translation::instance().setLanguage(QStringLiteral("en"));
        QTest::qWait(30);
        QCOMPARE(sheet->title()->text(), QString::fromUtf8("Import into \u2068Watches\u2069"));
    }

    // Pictures -------------------------------------------------------------------------------

    void pictures()
    {
        // Turns a step into a factory for the gallery: a new navigator is built, its page awaited,
        // the step run, and the navigator handed over to the caller. `then` is copied into the
        // factory because that outlives this call. Null means the page did not load.
        const auto pageWith = [this](const std::function<void(CatalogPage*)>& then) {
            return [this, then]() -> std::unique_ptr<Navigator> {
                auto nav = show();
                auto* page = qobject_cast<CatalogPage*>(nav->currentPage());
                if (!page || !QTest::qWaitFor([page] { return page->shownState() == 2; }, 5000))
                    return nullptr;
                root_.reset();
                then(page);
                return nav;
            };
        };
        page_test::renderGallery(QStringLiteral("catalog_tree"), pageWith([](CatalogPage* page) {
                                     // The order matters: Kestrel has no row until Phones is open.
                                     // trigger() takes the row and part directly, so nothing
                                     // depends on where they are painted.
                                     page->trigger(rowNamed(page->rows(), QStringLiteral("Phones")), CatalogNode::row);
                                     page->trigger(rowNamed(page->rows(), QStringLiteral("Kestrel")), CatalogNode::row);
                                     page->trigger(rowNamed(page->rows(), QStringLiteral("Tablets")), CatalogNode::row);
                                 }),
                                 300);
        page_test::renderGallery(QStringLiteral("catalog_search"), pageWith([](CatalogPage* page) {
                                     QTest::keyClicks(page->searchField()->editor(), QStringLiteral("orion"));
                                 }),
                                 300);
        // Empties the device list on the server for one picture. The seed is installed again right
        // after, since the import sheet below needs the fourth device.
        bo_.shop().data()["repair_form"]["devices"] = Json::array();
        page_test::renderGallery(QStringLiteral("catalog_empty"), pageWith([](CatalogPage*) {}), 300);
        catalog_seed::install(bo_.shop());
        page_test::renderGallery(QStringLiteral("catalog_icon_picker"), pageWith([](CatalogPage* page) {
                                     detached(page->addDevice());
                                     // The navigator is local to the factory and root_ is empty
                                     // here, so top() would find nothing; the wait goes through
                                     // Navigator::root() instead.
                                     QVERIFY(QTest::qWaitFor([] {
                                         auto* p = Navigator::root()->currentPage()->findChild<IconPicker*>();
                                         return p && !p->isLoading();
                                     }));
                                 }),
                                 400);
        page_test::renderGallery(QStringLiteral("catalog_import_sheet"), pageWith([](CatalogPage* page) {
                                     detached(page->importInto(page->controller()->answer.get()->devices[3]));
                                     QVERIFY(QTest::qWaitFor([] {
                                         auto* s = Navigator::root()->currentPage()->findChild<ImportSheet*>();
                                         return s && s->shownState() == 2;
                                     }));
                                 }),
                                 400);
        page_test::renderGallery(QStringLiteral("catalog_ready"), pageWith([](CatalogPage* page) {
                                     detached(page->openReady());
                                     // The cast gives null as long as the catalogue is still the
                                     // current page, so the wait covers both the push and the
                                     // loading.
                                     QVERIFY(QTest::qWaitFor([] {
                                         auto* r = qobject_cast<CatalogReadyPage*>(Navigator::root()->currentPage());
                                         return r && r->shownState() == 2;
                                     }));
                                     auto* r = qobject_cast<CatalogReadyPage*>(Navigator::root()->currentPage());
                                     if (ReadyBrandCard* card = cardNamed(r, QStringLiteral("Kestrel")))
                                         page_test::click(card->allBox());
                                 }),
                                 400);
    }
};

// Supplies a main() with a QApplication, which the widgets need. The include below is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstCatalogPage)
#include "tst_catalog_page.moc"
