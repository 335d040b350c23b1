// The repair form's settings pages and the template form on a real root navigator against the test
// back office: the field switches' sections, icons and Save bar; the lists' tabs, chips and who may
// change them; the template cards, the delete question and the form's chips; the faults' add card
// and the costs shown; a language switch that keeps what was typed; the pages' pictures.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/settings/repair_form/fields_settings_page.h"
#include "features/settings/repair_form/lists_settings_page.h"
#include "features/settings/repair_form/presets_settings_page.h"
#include "features/settings/repair_form/template_form.h"
#include "features/settings/repair_form/templates_settings_page.h"
#include "features/settings/settings_routes.h"
#include "tests/features/settings/repair_form/form_settings_test.h"
#include "tests/features/settings/settings_page_test.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/icon_label.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QtTest>

using page_test::click;

using namespace form_settings_test;

using settings_page_test::switchLanguage;

namespace {

// Reads the names from the text lines shown in the chips, not from the controller, so a comparison
// covers what is on screen and in which order. It needs a "chipName" text line in the chips it
// walks, as the lookup is used without a null check.
QStringList chipNames(const ListsSettingsPage* page)
{
    QStringList out;
    for (QWidget* chip : page->chips())
        out << chip->findChild<TextLine*>(QStringLiteral("chipName"))->text();
    return out;
}

// Gives null if the body's editor is not a QPlainTextEdit. The language test also compares the
// returned pointer, to see that the editor is still the same widget.
QPlainTextEdit* bodyEditor(TemplateForm* form)
{
    return qobject_cast<QPlainTextEdit*>(form->bodyField()->editor());
}

} // namespace

// The helpers open a page or form, wait until it is ready and give null on failure, so a test
// checks the pointer before using it. root_ owns the navigator and all the widgets below it; the
// returned pointers are borrowed and dangle once root_ is reset or replaced.
class TstFormSettingsPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound from f_, so f_ has to stay declared above it: members are initialised in declaration
    // order.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    // Shows the route in a new navigator and returns its page once the window is exposed and the
    // back office has settled. Null means another page type, a window that never appeared or
    // requests that did not finish. Canned answers for the first read have to be set before this
    // call.
    template <class P>
    P* open(const char* route, QSize size = QSize(1100, 760))
    {
        // The new navigator is built before the assignment destroys the old one, so for a moment
        // both exist. Pointers from an earlier open() are dead after this line.
        root_ = page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(route), nullptr, size);
        auto* page = qobject_cast<P*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !bo_.settle())
            return nullptr;
        return page;
    }

    // Searches the tree anew at each call. Null therefore means that no form exists there now,
    // which lets a test wait for a closed form to be destroyed with QTRY_VERIFY(!form()).
    TemplateForm* form() const { return root_ ? root_->findChild<TemplateForm*>() : nullptr; }

    // Passing std::nullopt opens an empty form for adding; a template opens it for editing. The
    // page's call is started without waiting for its result, and the form is polled for up to
    // three seconds while events run, since it does not have to be there on return.
    TemplateForm* openForm(TemplatesSettingsPage* page, std::optional<MessageTemplate> tmpl)
    {
        detached(page->openForm(std::move(tmpl)));
        if (!QTest::qWaitFor([this] { return form() && form()->isVisible(); }, 3000))
            return nullptr;
        return form();
    }

    // Null while no question is open, so the same call proves both that a question was asked and
    // that none was.
    ConfirmDialogView* question() const { return root_ ? root_->findChild<ConfirmDialogView*>() : nullptr; }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    // Runs before each test and each data row. If the sign-in fails here, Qt Test skips that
    // test's body. Tests for another role sign in again before they open a page.
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    // The order matters: pending requests settle while the page that started them still exists,
    // then the widgets go, then the scoped state, and the fixture last. The settle result is
    // dropped on purpose so that the teardown goes on after a failure too.
    void cleanup()
    {
        (void)bo_.settleWithTick();
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    // Field switches --------------------------------------------------------------------------

    void fieldsShowSectionsAndTheSaveBar()
    {
        answerGets(bo_, kFields, kExample);
        auto* page = open<FieldsSettingsPage>(SettingsRoutes::kFields);
        QVERIFY(page);
        // Two sections but one heading: a section without a title of its own still gets its card
        // and adds no empty entry here.
        QCOMPARE(page->headings(), QStringList{QStringLiteral("Extras")});
        QCOMPARE(page->sections(), (QList<QStringList>{{"pass", "serial"}, {"vin", "notes", "photo"}}));
        // A key that gets no row has no switch, and rowSwitch() then gives null. That null is what
        // is checked here.
        QVERIFY(!page->rowSwitch(QStringLiteral("ghost")) && !page->rowSwitch(QStringLiteral("x_new")));
        QVERIFY(page->rowSwitch(QStringLiteral("pass"))->isChecked());
        for (const char* off : {"serial", "vin", "notes", "photo"})
            QVERIFY2(!page->rowSwitch(QString::fromLatin1(off))->isChecked(), off);
        AppButton* save = page->saveButton();
        QVERIFY(save && !save->isInteractive());

        click(page->rowSwitch(QStringLiteral("pass")));
        QVERIFY(save->isInteractive());
        click(page->rowSwitch(QStringLiteral("pass")));
        QVERIFY(page->rowSwitch(QStringLiteral("pass"))->isChecked());
        // Save follows the fact that a switch was moved, not a comparison with the stored values:
        // on, off and on again still leaves it available.
        QVERIFY2(save->isInteractive(), "moved and moved back");

        click(save);
        // The click only starts the save. Waiting for saving to fall makes the next check see the
        // state after the answer, not the one during the request.
        QTRY_VERIFY(!page->controller()->saving.get());
        QVERIFY(!save->isInteractive());
        QCOMPARE(posts(bo_, kFields).size(), 1);

        // A refused save must lose nothing: vin stays switched on and Save stays available, so the
        // same change can be sent again without touching the switch.
        failPosts(bo_, kFields, 1);
        click(page->rowSwitch(QStringLiteral("vin")));
        click(save);
        QTRY_VERIFY(!page->controller()->saving.get());
        QVERIFY(save->isInteractive());
        QVERIFY(page->rowSwitch(QStringLiteral("vin"))->isChecked());
    }

    // The expected glyphs are fixed code points, so a changed icon shows up as a failing row. An
    // unknown key falls back to 0xE112, the glyph that plate, vin and mileage share. The status
    // row takes its expected value from AppIcons instead: "st_ready" must give the icon of status
    // "ready".
    void fieldIcons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("glyph");
        QTest::newRow("pass") << "pass" << 0xE2D6u;
        QTest::newRow("pattern") << "pattern" << 0xE1FCu;
        QTest::newRow("serial") << "serial" << 0xE0B8u;
        QTest::newRow("extras") << "extras" << 0xEB56u;
        QTest::newRow("notes") << "notes" << 0xE63Eu;
        QTest::newRow("fault_type") << "fault_type" << 0xE478u;
        QTest::newRow("technician") << "technician" << 0xECA0u;
        QTest::newRow("plate") << "plate" << 0xE112u;
        QTest::newRow("vin") << "vin" << 0xE112u;
        QTest::newRow("mileage") << "mileage" << 0xE112u;
        QTest::newRow("photo") << "photo" << 0xE10Eu;
        QTest::newRow("unknown") << "zz_new" << 0xE112u;
        QTest::newRow("a status") << "st_ready" << uint(AppIcons::status(QStringLiteral("ready")).codePoint());
    }
    void fieldIcons()
    {
        QFETCH(QString, key);
        // The fetched types have to match the addColumn types above, or Qt Test aborts; that is
        // why the icon's code point is cast to uint before the comparison.
        QFETCH(uint, glyph);
        const TvIcon icon = FieldsSettingsPage::iconOf(key);
        QCOMPARE(uint(icon.codePoint()), glyph);
        QVERIFY(!icon.isBold());
    }

    // The switch changes a row's colour, not its icon. When on, a status row has its status colour
    // and plate has the primary one; when off, both kinds turn faint. A key with no label, such as
    // zz_new, shows the key itself as its title.
    void rowIconsFollowTheirSwitch()
    {
        answerGets(bo_, kFields,
                   Json::parse(R"({"success":true,"fields":{"st_awaiting":true,"plate":true,"zz_new":false},
                                   "labels":{"plate":"Plate number"}})"));
        auto* page = open<FieldsSettingsPage>(SettingsRoutes::kFields);
        QVERIFY(page);
        IconLabel* awaiting = page->rowIcon(QStringLiteral("st_awaiting"));
        QCOMPARE(awaiting->icon(), AppIcons::status(QStringLiteral("awaiting")));
        QCOMPARE(awaiting->color(), AppColors::status(QStringLiteral("awaiting")));
        // The IconLabel fetched before the click is read again after it, so the row has to
        // recolour its icon in place and not replace the widget.
        click(page->rowSwitch(QStringLiteral("st_awaiting")));
        QCOMPARE(awaiting->icon(), AppIcons::status(QStringLiteral("awaiting")));
        QCOMPARE(awaiting->color(), AppColors::faint);
        QCOMPARE(page->rowIcon(QStringLiteral("plate"))->color(), AppColors::primary);
        QCOMPARE(page->rowIcon(QStringLiteral("plate"))->icon(), AppIcons::car);
        QCOMPARE(page->rowTitle(QStringLiteral("plate"))->text(), QStringLiteral("Plate number"));
        QCOMPARE(page->rowIcon(QStringLiteral("zz_new"))->icon(), AppIcons::car);
        QCOMPARE(page->rowTitle(QStringLiteral("zz_new"))->text(), QStringLiteral("zz_new"));
        QCOMPARE(page->rowIcon(QStringLiteral("zz_new"))->color(), AppColors::faint);
        // No groups: one card and no heading.
        QVERIFY(page->headings().isEmpty());
    }

    // Lists -----------------------------------------------------------------------------------

    void listsForTheAdmin()
    {
        auto* page = open<ListsSettingsPage>(SettingsRoutes::kLists);
        QVERIFY(page);
        PillTabsBase* tabs = page->tabs();
        QCOMPARE(tabs->pillLabel(0), QStringLiteral("Fault Type"));
        // The badge counts the items of its list, and the delete below takes it from 10 to 9.
        // Comparing with an optional makes a missing badge fail instead of passing as some number.
        QCOMPARE(tabs->pillBadge(0), std::optional<double>(10));
        QCOMPARE(tabs->pillBadge(1), std::optional<double>(6));
        QVERIFY(page->editRow()->isVisibleTo(page) && !page->adminNote()->isVisibleTo(page));
        QCOMPARE(chipNames(page).first(), QStringLiteral("Screen"));

        // A delete mark sends at once, without a question.
        GlyphButton* mark = page->chips().first()->findChild<GlyphButton*>(QStringLiteral("deleteItem"));
        QVERIFY(mark);
        click(mark);
        QVERIFY(!question());
        // The chip goes away after the answer, hence the wait. Its delete button goes with it, so
        // mark must not be used from here on.
        QTRY_VERIFY(!chipNames(page).contains(QStringLiteral("Screen")));
        // The raw bytes are compared, so the order of the keys and the form of the id count as
        // well: a numeric id goes out as 1, without quotes.
        QCOMPARE(posts(bo_, kLists).last().rawBody, QByteArray(R"({"action":"delete","list":"fault","id":1})"));
        QCOMPARE(tabs->pillBadge(0), std::optional<double>(9));

        // The accessory tab: its hint, its chips; blanks send nothing; Enter twice sends one add.
        Q_EMIT tabs->pillTapped(1);
        // The tap is emitted as a signal, without a mouse position, so this checks that the
        // selection follows pillTapped itself.
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(chipNames(page).value(1), QStringLiteral("Charger"));
        auto* edit = qobject_cast<QLineEdit*>(page->input()->editor());
        QCOMPARE(edit->placeholderText(), QStringLiteral("e.g. Charger"));
        // Three blanks are no name: Enter leaves them in the field and sends nothing. The count of
        // posts further down would show an add sent from here.
        QTest::keyClicks(edit, QStringLiteral("   "));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("   "));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Car charger"));
        // Holding the answer back keeps the first add under way when the second Enter arrives and
        // while loading() is read. With a quick answer, the second Enter could find the field
        // already cleared and prove nothing.
        bo_.server().delay(kLists, 300, 1);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(page->addButton()->loading());
        QTRY_VERIFY(chipNames(page).contains(QStringLiteral("Car charger")));
        // Settling before counting gives a wrongly sent second add time to reach the log. The two
        // posts are the delete above and one add.
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kLists).size(), 2);
        QCOMPARE(posts(bo_, kLists).last().rawBody,
                 QByteArray(R"({"action":"add","list":"accessory","name":"Car charger"})"));
        QCOMPARE(edit->text(), QString());
        QTRY_VERIFY(!page->addButton()->loading());
    }

    void listsReadOnly()
    {
        // Replaces the admin that init() signed in. It has to come before open(), because the page
        // shows what the current user may do.
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        auto* page = open<ListsSettingsPage>(SettingsRoutes::kLists);
        QVERIFY(page);
        QVERIFY(!page->editRow()->isVisibleTo(page));
        QVERIFY(page->adminNote()->isVisibleTo(page));
        QCOMPARE(page->adminNote()->text(), QStringLiteral("Only the store admin can change these lists."));
        // Guards the loop below, which would pass without checking anything if there were no
        // chips.
        QVERIFY(!page->chips().isEmpty());
        for (QWidget* chip : page->chips())
            QVERIFY(!chip->findChild<GlyphButton*>());
        // Both tabs can still be read.
        Q_EMIT page->tabs()->pillTapped(1);
        QCOMPARE(chipNames(page).first(), QStringLiteral("Case"));
    }

    void emptyListShowsTheEmptyView()
    {
        // The right to edit arrives here as the string "1", not as a boolean, and must still count
        // as yes. The accessory's id is a string too, to be sent back unchanged later.
        answerGets(bo_, kLists,
                   Json::parse(
                       R"({"success":true,"fault_types":[],"accessories":[{"id":"a1","name":"Bag"}],"can_edit":"1"})"));
        auto* page = open<ListsSettingsPage>(SettingsRoutes::kLists);
        QVERIFY(page);
        // The empty view goes by the selected tab: the fault list is empty while the accessory
        // list has one item, so changing tabs has to hide it.
        QVERIFY(page->emptyShown());
        QVERIFY(page->editRow()->isVisibleTo(page));
        Q_EMIT page->tabs()->pillTapped(1);
        QVERIFY(!page->emptyShown());
        QCOMPARE(chipNames(page), QStringList{QStringLiteral("Bag")});
        bo_.server().answerJson(kLists, 200, {{"success", true}}, 1);
        click(page->chips().first()->findChild<GlyphButton*>(QStringLiteral("deleteItem")));
        QVERIFY(bo_.settle());
        // The id keeps the type it came with: "a1" goes back in quotes, where the numeric id in
        // the admin test went back bare.
        QCOMPARE(posts(bo_, kLists).last().rawBody, QByteArray(R"({"action":"delete","list":"accessory","id":"a1"})"));
    }

    // Templates -------------------------------------------------------------------------------

    void templatesDeleteAsksFirst()
    {
        auto* page = open<TemplatesSettingsPage>(SettingsRoutes::kTemplates);
        QVERIFY(page);
        QCOMPARE(page->cards().size(), 3);
        QVERIFY(page->addButton());
        auto* bin = page->cards().first()->findChild<GlyphButton*>(QStringLiteral("deleteTemplate"));
        click(bin);
        QTRY_VERIFY(question());
        click(question()->cancelButton());
        QTRY_VERIFY(!question());
        // Settling first matters for the zero below: a delete still on its way would otherwise not
        // be in the log yet.
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kTemplates).size(), 0);

        // The same button is used again, so cancelling has to leave the cards in place and not
        // rebuild them.
        click(bin);
        QTRY_VERIFY(question());
        QCOMPARE(question()->confirmText(), QStringLiteral("Delete"));
        click(question()->confirmButton());
        QTRY_COMPARE(page->cards().size(), 2);
        QCOMPARE(posts(bo_, kTemplates).last().rawBody, QByteArray(R"({"action":"delete","id":1})"));
    }

    void templateFormInsertsAtTheCaret()
    {
        // In the placeholders, the key is the token put into the body and the value is the chip's
        // label: the chip "Client" inserts "{client}".
        answerGets(bo_, kTemplates,
                   Json::parse(R"({"success":true,"data":[{"tmpl_id":9,"tmpl_title":"Ready","tmpl_body":"Done"}],
                                   "placeholders":{"{client}":"Client","{device}":"Device"}})"));
        auto* page = open<TemplatesSettingsPage>(SettingsRoutes::kTemplates);
        QVERIFY(page);
        TemplateForm* sheet = openForm(page, std::nullopt);
        QVERIFY(sheet);
        QCOMPARE(sheet->heading()->text(), QStringLiteral("Add Template"));
        QCOMPARE(sheet->chips().size(), 2);
        QCOMPARE(sheet->chips().first()->text(), QStringLiteral("Client"));
        QCOMPARE(sheet->chips().first()->kind(), ChoiceChip::Kind::add);

        // A body never given the keyboard takes the token at its end.
        sheet->controller()->body = QStringLiteral("Hi");
        // Text written through the controller must not count as the user having been in the field.
        // Otherwise the chip would go by the editor's caret and this would no longer be the append
        // case.
        QVERIFY(!sheet->bodyFocusedOnce());
        click(sheet->chips().first());
        QCOMPARE(sheet->controller()->body.get(), QStringLiteral("Hi{client}"));

        // At the caret, the caret after the token; a selected range is replaced.
        QPlainTextEdit* edit = bodyEditor(sheet);
        // The text is set before the caret, since position 6 has to exist: it lies just after
        // "Hello " and before "world".
        sheet->controller()->body = QStringLiteral("Hello world");
        edit->setFocus();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(6);
        // textCursor() returns a copy, so a moved or selecting cursor has no effect on the editor
        // until it is set back.
        edit->setTextCursor(cursor);
        click(sheet->chips().first());
        QCOMPARE(sheet->controller()->body.get(), QStringLiteral("Hello {client}world"));
        // The token "{client}" has 8 characters, so the caret moves from 6 to 14 and a second chip
        // would add its token right behind the first.
        QCOMPARE(edit->textCursor().position(), 14);
        cursor = edit->textCursor();
        // The first call puts anchor and caret at 14; the second moves only the caret to 19. That
        // selects the five letters of "world", which the next token then replaces.
        cursor.setPosition(14);
        cursor.setPosition(19, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        click(sheet->chips().at(1));
        QCOMPARE(sheet->controller()->body.get(), QStringLiteral("Hello {client}{device}"));

        // An empty name: the required line under the body, nothing sent.
        click(sheet->saveButton());
        QTRY_COMPARE(sheet->bodyField()->shownError(),
                     std::optional<QString>(QStringLiteral("This field is required")));
        QCOMPARE(posts(bo_, kTemplates).size(), 0);

        // Closed without a save: the list is not read again.
        const qsizetype reads = bo_.log().count(kTemplates);
        QVERIFY(AppOverlay::close(sheet));
        QTRY_VERIFY(!form());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kTemplates), reads);

        // A card opens its template; a save closes the form and reads the list again.
        click(page->cards().first());
        // The form is looked up anew from here on, because sheet points to the one that was closed
        // and destroyed.
        QTRY_VERIFY(form() && form()->isVisible());
        QCOMPARE(form()->heading()->text(), QStringLiteral("Edit Template"));
        QCOMPARE(form()->controller()->title.get(), QStringLiteral("Ready"));
        bo_.server().answerJson(kTemplates, 200, {{"success", true}}, 1);
        click(form()->saveButton());
        QTRY_VERIFY(!form());
        QVERIFY(bo_.settle());
        // Title and body are both sent although neither was changed: an edit carries the whole
        // template, not just the differences.
        QCOMPARE(posts(bo_, kTemplates).last().rawBody,
                 QByteArray(R"({"action":"edit","id":9,"title":"Ready","body":"Done"})"));
        // The two further requests are the edit itself and the read of the list after it. Closing
        // without a save added none.
        QCOMPARE(bo_.log().count(kTemplates), reads + 2);
    }

    // Fixed-price faults -----------------------------------------------------------------------

    void presetCostAsTyped_data()
    {
        // The rows pin how typed text becomes a number: nothing is 0, a comma is the decimal mark,
        // a blank between digits is dropped so that "1 200" is 1200, and Arabic-Indic digits count
        // as digits. The number goes out with a decimal part, as in 150.0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("cost");
        QTest::newRow("nothing") << "" << QByteArray("0.0");
        QTest::newRow("comma") << "12,5" << QByteArray("12.5");
        QTest::newRow("whole") << "150" << QByteArray("150.0");
        QTest::newRow("a blank typed") << "1 200" << QByteArray("1200.0");
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٤٥") << QByteArray("45.0");
    }
    void presetCostAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, cost);
        auto* page = open<PresetsSettingsPage>(SettingsRoutes::kPresets);
        QVERIFY(page);
        const qsizetype before = page->rows().size();
        QTest::keyClicks(page->titleField()->editor(), QStringLiteral("Fan"));
        auto* costEdit = qobject_cast<QLineEdit*>(page->costField()->editor());
        // Key events with their text, as a keyboard of any layout sends them (keyClicks takes
        // only Latin-1).
        for (const QChar ch : typed) {
            // sendEvent delivers at once and does not take the event over, so one on the stack is
            // fine. The key is unknown on purpose: the field has to go by the event's text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(costEdit, &press);
        }
        // Events sent straight to the widget do not need focus, so it is given here. Without it,
        // the check that the field has lost focus after the add would prove nothing.
        costEdit->setFocus();
        QTest::keyClick(costEdit, Qt::Key_Return);
        QTRY_COMPARE(page->rows().size(), before + 1);
        // Only the end of the body is compared, which ties cost to the last place and to a bare
        // number: typing "12,5" must end in ,"cost":12.5} and not in a quoted string.
        QVERIFY(posts(bo_, kPresets).last().rawBody.endsWith(",\"cost\":" + cost + "}"));
        QCOMPARE(page->controller()->title.get(), QString());
        QCOMPARE(costEdit->text(), QString());
        QVERIFY(!costEdit->hasFocus());
    }

    void presetsShowTheirCost()
    {
        answerGets(bo_, kPresets, Json::parse(R"({"success":true,"data":[
            {"preset_id":1,"title":"Fan","cost":"99.5","currency":"USD"},
            {"preset_id":2,"title":"Board","cost":1450},
            {"preset_id":3,"title":"Glass"}]})"));
        auto* page = open<PresetsSettingsPage>(SettingsRoutes::kPresets);
        QVERIFY(page);
        // The costs arrive as a string, as a number and not at all. Two decimals appear only when
        // there is a fraction: 99.5 shows as $99.50 but 1450 as ₺1,450. A missing cost shows as
        // zero and a missing currency as lira.
        QCOMPARE(page->costs(),
                 (QStringList{QStringLiteral("$99.50"), QString::fromUtf8("₺1,450"), QString::fromUtf8("₺0")}));
        // A refused add keeps what was typed.
        failPosts(bo_, kPresets, 1);
        QTest::keyClicks(page->titleField()->editor(), QStringLiteral("Fan"));
        QTest::keyClicks(page->costField()->editor(), QStringLiteral("5"));
        click(page->addButton());
        QVERIFY(bo_.settle());
        // The fields are checked once busy has fallen. Before that they could still hold the text
        // simply because the refusal had not been dealt with yet.
        QTRY_VERIFY(!page->controller()->busy.get());
        QCOMPARE(page->controller()->title.get(), QStringLiteral("Fan"));
        QCOMPARE(page->controller()->cost.get(), QStringLiteral("5"));
        // A delete goes at once.
        click(page->rows().first()->findChild<GlyphButton*>(QStringLiteral("deletePreset")));
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kPresets).last().rawBody, QByteArray(R"({"action":"delete","id":1})"));
    }

    // A language switch ---------------------------------------------------------------------------

    void languageSwitchKeepsWhatWasTyped()
    {
        {
            // Each block opens its own page, and the braces end the name before the next open()
            // destroys the navigator it points into.
            auto* page = open<FieldsSettingsPage>(SettingsRoutes::kFields);
            QVERIFY(page);
            click(page->rowSwitch(QStringLiteral("pass")));
            QVERIFY(switchLanguage(QStringLiteral("ar"), page));
            // The labels are read again in the new language; the moved switch stays moved.
            QVERIFY(bo_.settle());
            // These labels come from the back office, so the new text needs a wait. Rows are
            // looked up by key after the switch, which works whether they were kept or rebuilt.
            QTRY_COMPARE(page->rowTitle(QStringLiteral("pass"))->text(), QString::fromUtf8("كلمة مرور الجهاز"));
            QVERIFY(!page->rowSwitch(QStringLiteral("pass"))->isChecked());
            QVERIFY(page->saveButton()->isInteractive());
            QVERIFY(switchLanguage(QStringLiteral("en"), page));
            QVERIFY(bo_.settle());
            QTRY_COMPARE(page->rowTitle(QStringLiteral("pass"))->text(), QStringLiteral("Device password"));
            QVERIFY(!page->rowSwitch(QStringLiteral("pass"))->isChecked());
        }
        {
            auto* page = open<ListsSettingsPage>(SettingsRoutes::kLists);
            QVERIFY(page);
            QTest::keyClicks(page->input()->editor(), QStringLiteral("Charger"));
            QVERIFY(switchLanguage(QStringLiteral("ar"), page));
            QCOMPARE(qobject_cast<QLineEdit*>(page->input()->editor())->text(), QStringLiteral("Charger"));
            // The expected text goes through tx(), which by now answers in Arabic. The tab's name
            // comes from the app's own translations, so it is checked without waiting.
            QCOMPARE(page->tabs()->pillLabel(0), tx(QStringLiteral("repair_form.fault_type")));
            QVERIFY(switchLanguage(QStringLiteral("en"), page));
        }
        {
            auto* page = open<TemplatesSettingsPage>(SettingsRoutes::kTemplates);
            QVERIFY(page);
            TemplateForm* sheet = openForm(page, std::nullopt);
            QVERIFY(sheet);
            QTest::keyClicks(sheet->titleField()->editor(), QStringLiteral("Pick-up"));
            QPlainTextEdit* edit = bodyEditor(sheet);
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("Hello there"));
            QTextCursor cursor = edit->textCursor();
            // Position 5 is neither the start nor the end of the 11 characters, so a caret reset
            // to either end by the language switch would be noticed.
            cursor.setPosition(5);
            edit->setTextCursor(cursor);
            QVERIFY(switchLanguage(QStringLiteral("ar"), page));
            QTRY_COMPARE(sheet->heading()->text(), tx(QStringLiteral("set.add_template")));
            // The editor has to be the same widget, not a new one with the text copied over, which
            // would start with its own caret and undo history.
            QCOMPARE(bodyEditor(sheet), edit);
            QCOMPARE(edit->toPlainText(), QStringLiteral("Hello there"));
            QCOMPARE(edit->textCursor().position(), 5);
            QCOMPARE(sheet->controller()->title.get(), QStringLiteral("Pick-up"));
            QVERIFY(switchLanguage(QStringLiteral("en"), page));
            QVERIFY(AppOverlay::close(sheet));
            QTRY_VERIFY(!form());
        }
        {
            auto* page = open<PresetsSettingsPage>(SettingsRoutes::kPresets);
            QVERIFY(page);
            QTest::keyClicks(page->titleField()->editor(), QStringLiteral("Fan"));
            QTest::keyClicks(page->costField()->editor(), QStringLiteral("12,5"));
            QVERIFY(switchLanguage(QStringLiteral("ar"), page));
            QCOMPARE(qobject_cast<QLineEdit*>(page->titleField()->editor())->text(), QStringLiteral("Fan"));
            // The cost stays exactly as typed: "12,5" must not turn into 12.5 on a language
            // switch, as it is converted for sending and not in the field.
            QCOMPARE(qobject_cast<QLineEdit*>(page->costField()->editor())->text(), QStringLiteral("12,5"));
            QVERIFY(switchLanguage(QStringLiteral("en"), page));
        }
    }

    // Pictures -----------------------------------------------------------------------------------

    void pictures()
    {
        // Makes a builder for renderGallery. A call shows the route in a new window and hands the
        // navigator over, leaving root_ empty; it gives null if the window or the requests did not
        // get ready.
        const auto page = [this](const char* route) {
            return [this, route]() -> std::unique_ptr<Navigator> {
                // Unlike in open(), the old navigator is dropped before the new one is built. A
                // failed earlier call can have left one here, as root_ is moved out only on
                // success.
                root_.reset();
                root_ = page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(route), nullptr,
                                               QSize(1100, 760));
                return QTest::qWaitForWindowExposed(root_.get()) && bo_.settle() ? std::move(root_) : nullptr;
            };
        };
        page_test::renderGallery(QStringLiteral("settings_fields"), page(SettingsRoutes::kFields), 300);
        page_test::renderGallery(QStringLiteral("settings_lists_edit"), page(SettingsRoutes::kLists), 300);
        page_test::renderGallery(QStringLiteral("settings_templates"), page(SettingsRoutes::kTemplates), 300);
        page_test::renderGallery(QStringLiteral("settings_presets"), page(SettingsRoutes::kPresets), 300);
        // This picture needs its own builder, because the form has to be opened over the page
        // before the window is handed over.
        page_test::renderGallery(
            QStringLiteral("settings_template_form"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                auto* templates = open<TemplatesSettingsPage>(SettingsRoutes::kTemplates);
                // open() has already let the requests settle, so the templates are loaded here.
                // first() needs at least one of them, which the back office's own list provides.
                if (!templates || !openForm(templates, templates->controller()->data.get()->templates.first()))
                    return nullptr;
                return std::move(root_);
            },
            400);
        // The role changes after the other pictures are done, since the editable lists picture
        // needs the admin that init() signed in.
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        page_test::renderGallery(QStringLiteral("settings_lists_read_only"), page(SettingsRoutes::kLists), 300);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include below has to stay,
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstFormSettingsPage)
#include "tst_form_settings_page.moc"
