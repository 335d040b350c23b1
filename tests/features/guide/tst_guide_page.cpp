// The guide page, the fault sheet and the suggestions panel on a real root navigator against the
// test back office: the route's fault opened once over the drawn page, a tile's sheet reloading
// the list, the tile columns, the empty views, the sheet's sections, facts, link and note card by
// role, saving through the form, and the pictures of the page and a sheet.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "features/guide/fact.h"
#include "features/guide/fault_sheet.h"
#include "features/guide/fault_tile.h"
#include "features/guide/guide_icon.h"
#include "features/guide/guide_page.h"
#include "features/guide/guide_routes.h"
#include "features/guide/guide_suggest.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/theme/app_icons.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// The name under which the request log files these calls and under which the test server is told
// how to answer, so both must use the same text.
const QString kGuide = QStringLiteral("guide");

// Counts the logged guide requests that carry one action. The count runs from the last clearing of
// the log, so a test either reckons with the requests made while opening or clears the log just
// before the step it measures.
int requestsOf(BackofficeFixture& bo, const char* action)
{
    int n = 0;
    for (const HttpRequest& r : bo.log().of(kGuide)) {
        // A GET carries its action in the query, other methods in the body; looking on the wrong
        // side would count nothing and let a check for zero pass.
        const Json& values = r.method == "GET" ? r.query : r.body;
        n += DemoShop::textOf(values, "action") == QLatin1String(action) ? 1 : 0;
    }
    return n;
}

} // namespace

// A test signs in with the role it needs, then brings up a window through open() for the whole
// page or openSheet() for a sheet alone. Both leave the window in root_ and give back a plain
// pointer into it, which is good only while that window, or that sheet, lives. Both return null
// when something did not come up in time, so each result is checked before use.
class TstGuidePage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, which must therefore stay declared above it: members are initialised in
    // the order of declaration.
    BackofficeFixture& bo_ = f_.bo();
    // Owns the window under test. open() and openSheet() replace it, which ends the page and sheet
    // pointers taken from the one before.
    std::unique_ptr<Navigator> root_;

    // Shows the guide section and hands back its page once the first load is over and the back
    // office is idle. The argument is the route's own; the default is a JSON null, as for a route
    // opened without one. The width is the window's, not that of the tile area.
    GuidePage* open(const Json& argument = nullptr, int width = 1100)
    {
        root_ = page_test::showSection(GuideRoutes::sectionRoutes(), QString::fromLatin1(GuideRoutes::kGuide), argument,
                                       QSize(width, 760));
        auto* page = qobject_cast<GuidePage*>(root_->currentPage());
        // The order counts: the null check comes first because the wait reads the page's
        // controller, and settling comes last so that requests begun by the first load are
        // answered too.
        if (!page || !QTest::qWaitForWindowExposed(root_.get())
            || !QTest::qWaitFor([page] { return !page->controller()->firstLoad.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }

    // Searches the window anew on each call, so the answer follows the sheet's real life: null
    // before it opens and again once it has been destroyed.
    FaultSheet* sheet() const { return root_ ? root_->findChild<FaultSheet*>() : nullptr; }

    // Waits for a sheet to exist and to leave its loading phase. Any other phase ends the wait, so
    // the pointer alone does not prove that the fault was read; tests go on to check the id, facts
    // or texts.
    FaultSheet* waitForSheet()
    {
        if (!QTest::qWaitFor(
                [this] { return sheet() && sheet()->controller()->phase() != FaultNoteController::Phase::Loading; },
                5000)
            || !bo_.settle())
            return nullptr;
        return sheet();
    }

    // Opens a sheet over a bare root, without the guide page, so no list request or tile is
    // involved. The call that shows the sheet is started detached and not awaited here; the sheet
    // is picked up by polling instead. A second call in one test starts with a new window.
    FaultSheet* openSheet(int id)
    {
        root_ = page_test::makeRoot(QStringLiteral("/"));
        detached(showGuideFault(id));
        return waitForSheet();
    }

    // False when there is no sheet, when the close is not accepted, or when the sheet is still
    // there after three seconds. After a true result the caller's old sheet pointer must not be
    // used.
    bool closeSheet()
    {
        FaultSheet* s = sheet();
        // The wait asks sheet() again instead of looking at s, because s may point to a destroyed
        // object by then.
        return s && AppOverlay::close(s) && QTest::qWaitFor([this] { return !sheet(); }, 3000);
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        // suggestionsPanel() presses the hide button, and that choice reaches panels made later,
        // so each test begins by switching the suggestions on.
        AppStorage::setGuideOff(false);
    }

    void cleanup()
    {
        // Every request answered and its answer taken in: none is left to land in the next test.
        (void)bo_.settleWithTick();
        // The window goes first, so none of its widgets is left when the scoped state is cleared
        // and the fixture is torn down.
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    // The last three rows share one glyph, the fallback: a name must match exactly, so a missing
    // letter, a capital or an empty name all end there instead of at a near match.
    void guideIconTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("glyph");
        QTest::newRow("power") << "power" << 0xE3DAu;
        QTest::newRow("plug-charging") << "plug-charging" << 0xEB5Cu;
        QTest::newRow("battery-warning") << "battery-warning" << 0xE0C8u;
        QTest::newRow("monitor") << "monitor" << 0xE32Eu;
        QTest::newRow("speaker-high") << "speaker-high" << 0xE44Au;
        QTest::newRow("camera") << "camera" << 0xE10Eu;
        QTest::newRow("wifi-high") << "wifi-high" << 0xE4EAu;
        QTest::newRow("drop") << "drop" << 0xE210u;
        QTest::newRow("thermometer-hot") << "thermometer-hot" << 0xE5CAu;
        QTest::newRow("game-controller") << "game-controller" << 0xE26Eu;
        QTest::newRow("hard-drives") << "hard-drives" << 0xE2A0u;
        QTest::newRow("code") << "code" << 0xE1BCu;
        QTest::newRow("misspelt") << "batery-warning" << 0xE5D4u;
        QTest::newRow("other case") << "Power" << 0xE5D4u;
        QTest::newRow("empty") << "" << 0xE5D4u;
    }
    void guideIconTable()
    {
        QFETCH(QString, name);
        QFETCH(uint, glyph);
        const TvIcon icon = guideIcon(name);
        QCOMPARE(uint(icon.codePoint()), glyph);
        QVERIFY(!icon.isBold());
    }

    // Each pair of rows stands on both sides of a step: the second column comes at 560 and the
    // third at 900, the limit itself already counting as the wider layout.
    void tileColumnsFollowTheBodyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("559") << 559 << 1;
        QTest::newRow("560") << 560 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
    }
    // Checks the column count, then the tile width and the gap between the first two tiles, so a
    // grid that reports the right number but places its tiles wrongly still fails.
    void tileColumnsFollowTheBodyWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        GuidePage* page = open(nullptr, 1280);
        QVERIFY(page);
        // The page's first group, laid out at the body width asked for.
        TileGrid* grid = page->grids().value(0);
        QVERIFY(grid);
        // Three tiles are enough to fill a row in the widest case, and the gap checks below need
        // the second one.
        QVERIFY(grid->count() >= 3);
        // The width is forced on the grid itself, so the step is tested exactly, whatever margins
        // the page has; the short wait then lets the event loop lay it out again.
        grid->setFixedWidth(width);
        QTest::qWait(20);
        QCOMPARE(grid->columns(), columns);
        // The gaps lie between columns only: three columns lose two gaps before the rest is
        // divided by three. The check after it allows one pixel for rounding to whole pixels.
        const qreal cell = (width - GuidePage::kTileGap * (columns - 1)) / qreal(columns);
        QVERIFY(qAbs(grid->tile(0)->width() - cell) <= 1);
        // QRect's right() is the last pixel inside the tile, hence the extra 1: a tile at 0 and
        // 100 wide has right() 99, so a neighbour at 100 plus the gap gives the gap exactly. In
        // one column the neighbour lies below, and bottom() works the same way.
        if (columns > 1)
            QCOMPARE(grid->tile(1)->x() - grid->tile(0)->geometry().right() - 1, GuidePage::kTileGap);
        else
            QCOMPARE(grid->tile(1)->y() - grid->tile(0)->geometry().bottom() - 1, GuidePage::kTileGap);
    }

    void groupsAndChipsShowTheList()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        GuidePage* page = open();
        QVERIFY(page);
        QStringList names;
        // The headings are compared with the controller's groups in order, so a missing, doubled
        // or misplaced group shows up.
        for (const GuideGroup& g : page->controller()->groups())
            names << g.name;
        QCOMPARE(page->headings(), names);
        QCOMPARE(names.value(0), QStringLiteral("Battery & charging"));
        QCOMPARE(page->chips()->pillCount(), 5);
        QCOMPARE(page->chips()->pillLabel(0), QStringLiteral("Phone (9)"));
        QCOMPARE(page->chips()->selectedIndex(), 0);
        // A fault with the shop's note carries the mark.
        auto* noted = page->findChild<FaultTile*>(QStringLiteral("fault.12"));
        QVERIFY(noted && noted->noteMark());
        auto* plain = page->findChild<FaultTile*>(QStringLiteral("fault.16"));
        QVERIFY(plain && !plain->noteMark());

        // Typed text: no chip is chosen; a chip tap clears the field and loads its kind.
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("zzz"));
        // Read straight after the typing, without a wait: the chip loses its mark at once, not
        // when the search is answered.
        QCOMPARE(page->chips()->selectedIndex(), -1);
        QVERIFY(QTest::qWaitFor([page] { return page->emptyTitle() == QStringLiteral("No results for this search."); },
                                3000));
        // The signal is emitted directly, so the chip need not be in view. Position and device are
        // different numbers here: the chip at index 3 loads device 4.
        Q_EMIT page->chips()->pillTapped(3);
        QCOMPARE(page->searchField()->editor()->text(), QString());
        QVERIFY(QTest::qWaitFor([page] { return page->controller()->device.get() == 4; }, 3000));
        // This title differs from the one for a search without results, so it also shows that the
        // typed text no longer counts.
        QTRY_COMPARE(page->emptyTitle(), QStringLiteral("No faults for this device yet."));
        QCOMPARE(page->chips()->selectedIndex(), 3);
    }

    // The argument is kept as JSON text, which lets one column hold an object as well as a bare
    // null. In the second column 0 means that no sheet may open.
    void routeFaultOpensOnceAndTilesReload_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("opened");
        QTest::newRow("id 12") << R"({"id":12})" << 12;
        QTest::newRow("id 0") << R"({"id":0})" << 0;
        QTest::newRow("no argument") << "null" << 0;
    }
    // Follows the number of list requests: one for opening the page, still one after the route's
    // sheet has closed, and a second only after a tile's sheet has closed.
    void routeFaultOpensOnceAndTilesReload()
    {
        QFETCH(QString, argument);
        QFETCH(int, opened);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        GuidePage* page = open(Json::parse(argument.toStdString()));
        QVERIFY(page);
        if (opened) {
            FaultSheet* s = waitForSheet();
            QVERIFY(s);
            QCOMPARE(s->controller()->id(), opened);
            QCOMPARE(page->sheetsOpened(), 1);
            QVERIFY(closeSheet());
        } else {
            // A pause, not a wait: the page has been drawn by then, and a sheet its route asked
            // for would have opened.
            QTest::qWait(200);
            QVERIFY(!sheet());
        }
        // A reload wrongly started by closing the route's sheet would be logged by the time the
        // back office is idle, so the count after it can be relied on.
        QVERIFY(bo_.settle());
        QCOMPARE(requestsOf(bo_, "list"), 1);
        QCOMPARE(page->sheetsOpened(), opened ? 1 : 0);

        // A tile's sheet reloads the list when it closes.
        auto* tile = page->findChild<FaultTile*>(QStringLiteral("fault.16"));
        QVERIFY(tile);
        click(tile);
        FaultSheet* s = waitForSheet();
        QVERIFY(s);
        QCOMPARE(s->controller()->id(), 16);
        // Opening the tile's sheet costs no list request; the next one belongs to the closing.
        QCOMPARE(requestsOf(bo_, "list"), 1);
        QVERIFY(closeSheet());
        QTRY_COMPARE(requestsOf(bo_, "list"), 2);
        QVERIFY(bo_.settle());
        QVERIFY(!page->controller()->error.get());
    }

    void sheetShowsOnlyWhatTheFaultHas()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        FaultSheet* whole = openSheet(12);
        QVERIFY(whole);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // the macro's arguments.
        QCOMPARE(whole->facts(), (QStringList{"Difficulty: Medium", "Time: 40 min"}));
        QCOMPARE(whole->headings().mid(0, 2), (QStringList{"Symptoms", "Possible causes"}));
        QVERIFY(whole->publicButton());
        QCOMPARE(whole->noteButton()->isVisibleTo(whole), true);
        QVERIFY(closeSheet());

        // Fault 16: no working time, no page, no causes, no note.
        FaultSheet* slim = openSheet(16);
        QVERIFY(slim);
        const GuideFault& f = *slim->controller()->fault.get();
        QCOMPARE(f.minutes, 0);
        QCOMPARE(slim->facts(), (QStringList{QStringLiteral("Difficulty: ") + f.difficultyName}));
        QVERIFY(!slim->publicButton());
        // Written as an equality, this checks both directions: a heading without content fails,
        // and so does content without its heading. The heading's text comes from the fault's own
        // labels.
        QCOMPARE(slim->headings().contains(f.labels.causes), !f.causes.isEmpty());
        QCOMPARE(slim->headings().contains(f.labels.warning), !f.warning.isEmpty());
        // An admin sees the hint on an empty note card, whereas a technician, who has no button to
        // add one, reads "No shop notes." in noteCardByRole().
        QCOMPARE(slim->noteTexts(), QStringList{tx(QStringLiteral("guide.note_hint"))});
    }

    // The lines come in a fixed order, price, time, then the note's text, and a part that is not
    // set leaves out its line: the note on fault 15 yields the price alone.
    void noteCardByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("technician, no note") << "technician" << 16 << false << QStringList{"No shop notes."};
        QTest::newRow("technician, a note") << "technician" << 12 << false
                                            << QStringList{"Your price: 850 TRY", "Time (min): 40",
                                                           "Original-grade battery only; we keep two in stock."};
        QTest::newRow("cashier, a note without time") << "cashier" << 15 << true << QStringList{"Your price: 2400 TRY"};
    }
    void noteCardByRole()
    {
        QFETCH(QString, role);
        QFETCH(int, fault);
        QFETCH(bool, button);
        QFETCH(QStringList, texts);
        QVERIFY(f_.signIn(role));
        FaultSheet* s = openSheet(fault);
        QVERIFY(s);
        // Visibility is asked relative to the sheet, so the result does not depend on whether the
        // window itself is on screen.
        QCOMPARE(s->noteButton()->isVisibleTo(s), button);
        QCOMPARE(s->noteTexts(), texts);
    }

    // A refused character is skipped and typing goes on: in the time field 1.5 loses its point and
    // becomes 15. The price takes the comma as a decimal sign.
    void numberFieldsTakeOnlyNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("price with a letter") << "price"
                                             << "12,5x"
                                             << "12,5";
        QTest::newRow("time with a unit") << "minutes"
                                          << "30m"
                                          << "30";
        QTest::newRow("time with a point") << "minutes"
                                           << "1.5"
                                           << "15";
    }
    // What a field cannot hold is not taken, and a price that still cannot be read is said at
    // the field: nothing is sent and no "Saved" is shown for a value that would be dropped.
    void numberFieldsTakeOnlyNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        FaultSheet* s = openSheet(13);
        QVERIFY(s);
        click(s->noteButton());
        AppTextField* target = field == QLatin1String("price") ? s->priceField() : s->minutesField();
        auto* line = qobject_cast<QLineEdit*>(target->editor());
        QVERIFY(line);
        // The text goes in key by key, so the field judges each character as it would for a user;
        // setting the text in one call would not test that.
        QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), kept);

        auto* price = qobject_cast<QLineEdit*>(s->priceField()->editor());
        // Selecting everything makes the new keys replace what the row typed before. The text
        // 1.2.3 has only digits and points, yet it cannot be read as one number.
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("1.2.3"));
        // Cleared just before the click, so that the zero below speaks of this save alone;
        // settling first gives a request time to be logged.
        bo_.log().clear();
        click(s->saveButton());
        QVERIFY(bo_.settle());
        QCOMPARE(requestsOf(bo_, "note"), 0);
        QVERIFY(s->noteForm()->isVisibleTo(s));
        QCOMPARE(s->priceField()->shownError(), std::optional<QString>(QStringLiteral("Enter a number")));
    }

    void theNoteFormSavesAndKeepsWhatFailed()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // A fault without a note, with its public page further down the sheet.
        FaultSheet* s = openSheet(13);
        QVERIFY(s);
        QVERIFY(s->publicButton());
        QCOMPARE(s->noteButton()->text(), QStringLiteral("Add"));
        auto* scroll = s->findChild<QScrollArea*>(QStringLiteral("faultContent"));
        // Without something to scroll, the later checks that the sheet stays at the top would pass
        // whatever happened.
        QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0);
        click(s->noteButton());
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QVERIFY(s->noteForm()->isVisibleTo(s));
        // The button vanishes while the form is open. When Qt hides a widget that has the focus,
        // it passes the focus along the tab order, so the form has to claim it for the price
        // field.
        QVERIFY(!s->noteButton()->isVisibleTo(s));
        auto* price = qobject_cast<QLineEdit*>(s->priceField()->editor());
        QVERIFY(price);
        // The keyboard goes to the form, not further down the sheet.
        QVERIFY(QTest::qWaitForWindowActive(root_.get()));
        // QApplication reports a focus widget only for an active window, hence the wait before
        // this. The cast gives both sides the same pointer type, which the macro needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(price));
        QTest::keyClicks(price, QStringLiteral("12,5"));
        auto* note = qobject_cast<QPlainTextEdit*>(s->noteField()->editor());
        QVERIFY(note);
        note->setFocus();
        // One insertion, 50 characters over the limit, as a paste would be: the note is cut at the
        // limit, not refused whole.
        note->insertPlainText(QString(FaultNoteController::kMaxNote + 50, QLatin1Char('x')));
        QCOMPARE(s->controller()->note.get().size(), FaultNoteController::kMaxNote);

        // Refused once: the form and its text stay.
        bo_.server().answer(kGuide, 500, "{}", "application/json", 1);
        click(s->saveButton());
        QVERIFY(QTest::qWaitFor([s] { return !s->controller()->saving.get(); }, 3000));
        QVERIFY(s->noteForm()->isVisibleTo(s));
        QCOMPARE(price->text(), QStringLiteral("12,5"));

        // The long text is selected so that the next keys replace it.
        note->selectAll();
        QTest::keyClicks(note, QStringLiteral("Flex first"));
        click(s->saveButton());
        // The end of editing marks success; after the refusal only the saving flag had gone down
        // and the form had stayed.
        QVERIFY(QTest::qWaitFor([s] { return !s->controller()->editing.get(); }, 3000));
        // The price typed as 12,5 comes back as 12.5, so the comma was read as a decimal sign. No
        // time was entered, so there is no time line.
        QCOMPARE(s->noteTexts(), (QStringList{"Your price: 12.5 TRY", "Flex first"}));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s->noteButton()));
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QCOMPARE(s->noteButton()->text(), QStringLiteral("Edit"));
    }

    void suggestionsPanel()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        root_ = page_test::makeRoot(QStringLiteral("/"));
        // The panel is a window of its own, while its sheets open on the root made above. Being a
        // local, it is destroyed when the test returns, before cleanup() drops that root.
        GuideSuggest panel(1, 11, std::nullopt);
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitFor([&] { return !panel.chips().isEmpty(); }, 5000));
        const QList<GuideSuggestion>& items = panel.controller()->items.get();
        QCOMPARE(panel.chips().size(), items.size());
        bool anyClose = false;
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(panel.chips().at(i)->property("close").toBool(), items.at(i).close);
            anyClose = anyClose || items.at(i).close;
        }
        // If no suggestion had the flag set, the loop would only have compared false with false.
        QVERIFY(anyClose);

        // A chip opens its fault's sheet.
        click(panel.chips().first());
        FaultSheet* s = waitForSheet();
        QVERIFY(s);
        QCOMPARE(s->controller()->id(), items.first().id);
        QVERIFY(closeSheet());

        // Hidden: only the offer to show it again, and the next panel starts so.
        click(panel.hideButton());
        QTRY_VERIFY(panel.showButton());
        QTRY_VERIFY(panel.chips().isEmpty());
        bo_.log().clear();
        // Built while the choice to hide is in force and with an empty log: it must offer the
        // button at once and send no request for suggestions.
        GuideSuggest next(1, 11, std::nullopt);
        QVERIFY(next.showButton());
        QVERIFY(bo_.settle());
        QCOMPARE(requestsOf(bo_, "suggest"), 0);
        // No device kind: nothing at all.
        next.setPicks(0, std::nullopt, std::nullopt);
        QTRY_VERIFY(!next.showButton());
    }

    // Each builder makes a fresh window and moves it out, so the gallery owns it and root_ is left
    // empty. A null result tells the gallery that the window did not come up.
    void gallery()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        page_test::renderGallery(
            QStringLiteral("guide"),
            [&]() -> std::unique_ptr<Navigator> {
                // Dropped before the next is built; plain assignment in open() would keep the old
                // window alive until the new one was ready.
                root_.reset();
                GuidePage* page = open();
                return page ? std::move(root_) : nullptr;
            },
            80);
        page_test::renderGallery(
            QStringLiteral("guide_fault"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                GuidePage* page = open(Json{{"id", 12}});
                // The sheet is awaited before the move, since waitForSheet() looks for it through
                // root_.
                return page && waitForSheet() ? std::move(root_) : nullptr;
            },
            400);
        // The note form open: the note two lines tall until more is typed.
        page_test::renderGallery(
            QStringLiteral("guide_fault_note"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                FaultSheet* s = openSheet(13);
                if (!s || !s->noteButton())
                    return nullptr;
                click(s->noteButton());
                return std::move(root_);
            },
            400);
        // The rest of the sheet: steps, parts, tips and the public page.
        page_test::renderGallery(
            QStringLiteral("guide_fault_end"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                GuidePage* page = open(Json{{"id", 12}});
                FaultSheet* s = page ? waitForSheet() : nullptr;
                auto* scroll = s ? s->findChild<QScrollArea*>(QStringLiteral("faultContent")) : nullptr;
                if (!scroll)
                    return nullptr;
                QTest::qWait(400);
                // The maximum is read after the pause, so layout done in the meantime is included
                // and the picture shows the true end of the sheet.
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                return std::move(root_);
            },
            80);
    }
};

// Starts a full QApplication, which widgets need.
QTEST_MAIN(TstGuidePage)
#include "tst_guide_page.moc"
