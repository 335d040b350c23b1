// The store card's form pieces offscreen over the test back office's metadata: a spec field's
// choices and free text, the spec picker keeping what was typed across categories, the condition
// chips, and the public store block with its sections and price before discount.
#include "core/state/obs.h"
#include "core/utils/json_read.h"
#include "features/store_card/store_card.h"
#include "features/store_card/widgets/condition_picker.h"
#include "features/store_card/widgets/spec_field.h"
#include "features/store_card/widgets/spec_picker.h"
#include "features/store_card/widgets/store_card_fields.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/card_host.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"

#include <QLineEdit>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Builds each form piece of the store card inside an offscreen card window, taps its chips and
// types into it as a user would, then compares what the widget shows with the observable it writes
// to. host() makes the widget and keeps its window in root_ until cleanup() drops it, so a widget
// pointer is good for one test run at most. The signed-in fixture is shared by the whole class,
// and so is the metadata in ProductsMeta once a test has loaded it, which is why tests that need
// it load it themselves or ask first whether it is there.
QStringList textsOf(const QList<ChoiceChip*>& chips)
{
    QStringList out;
    for (const ChoiceChip* c : chips)
        out << c->text();
    return out;
}

// Gives the chosen state by position, so one comparison shows both that the right chip is on and
// that the others are off: {false, true, false} means the second of three.
QList<bool> selectedOf(const QList<ChoiceChip*>& chips)
{
    QList<bool> out;
    for (const ChoiceChip* c : chips)
        out << c->isSelected();
    return out;
}

// Reads the editor itself, so it tells what is on screen and not what the observable holds. It
// needs a free-text field whose editor is a QLineEdit; a field with choices has no textField().
QString typed(SpecField* field)
{
    return qobject_cast<QLineEdit*>(field->textField()->editor())->text();
}

} // namespace

// Qt Test runs the slots in the order they are declared: initTestCase() once, then each test once
// per data row with cleanup() after it, and cleanupTestCase() at the end.
class TstStoreCardWidgets : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Holds the window of the widget under test. It is declared after the fixture and so is
    // destroyed before it.
    std::unique_ptr<Navigator> root_;

    // W cannot be deduced from a lambda passed as a std::function, so callers name it, as in
    // host<SpecField>(...).
    template <class W>
    W* host(std::function<W*()> make)
    {
        W* made = nullptr;
        // The factory notes the widget in `made` on its way into the card. It captures locals by
        // reference, so it has to run before host() returns. Assigning root_ also drops a window
        // hosted earlier.
        root_ = page_test::hostCard(
            [&] {
                made = make();
                return made;
            },
            QSize(560, 720));
        // Null tells the caller that no window came up, which each test checks before it touches
        // the widget.
        return root_ ? made : nullptr;
    }
    // Finds a field by its object name, which is "spec_" and the field's id, so field 7 is
    // "spec_7". Null means the chosen category does not show that field.
    SpecField* fieldOf(SpecPicker* picker, const char* name) const
    {
        for (SpecField* f : picker->fields()) {
            if (f->objectName() == QLatin1String(name))
                return f;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }
    // The window goes before the fixture it was built over is torn down.
    void cleanupTestCase()
    {
        root_.reset();
        f_.tearDown();
    }
    void cleanup() { root_.reset(); }

    void aFieldOffersItsChoicesOrFreeText_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("tapFirst");
        QTest::addColumn<QString>("tapLast");
        // Three options give two chips, since the empty one is dropped. The first tap reports "128
        // GB"; after the value is put back to "256 GB", tapping that chosen chip reports an empty
        // text.
        QTest::newRow("trimmed, empty dropped, chosen taps back to none")
            << R"([" 128 GB ", "", "256 GB"])"
            << "256 GB" << QStringList{"128 GB", "256 GB"} << "128 GB"
            << "";
        // One chip is both first and last here. Both taps report "64" because the value is set
        // back to empty between them; otherwise the second tap would find the chip chosen.
        QTest::newRow("numbers as text, nothing chosen") << R"([64, " "])"
                                                         << "" << QStringList{"64"} << "64"
                                                         << "64";
        QTest::newRow("an empty list is free text") << "[]"
                                                    << "" << QStringList{} << ""
                                                    << "";
        QTest::newRow("no list is free text") << "null"
                                              << "" << QStringList{} << ""
                                              << "";
    }
    void aFieldOffersItsChoicesOrFreeText()
    {
        QFETCH(QString, options);
        QFETCH(QString, value);
        QFETCH(QStringList, chips);
        QFETCH(QString, tapFirst);
        QFETCH(QString, tapLast);
        Json field{{"field_id", 7}, {"field_label", "Storage"}, {"field_icon", "ph-hard-drives"}};
        const Json parsed = Json::parse(options.toStdString());
        // A null leaves the key out of the field altogether, so the last row tests a missing list
        // and the row before it a list that is there but empty.
        if (!parsed.is_null())
            field["options"] = parsed;
        QStringList reported;
        SpecField* view = host<SpecField>(
            [&] { return new SpecField(field, value, [&reported](const QString& t) { reported << t; }); });
        QVERIFY(view);
        QCOMPARE(textsOf(view->chips()), chips);
        if (chips.isEmpty()) {
            // A free-text field is optional and tells every change as typed.
            QVERIFY(view->textField());
            // The leading space has to come through: the field reports the text untrimmed while it
            // is being typed.
            QTest::keyClicks(view->textField()->editor(), QStringLiteral(" 6 in"));
            QCOMPARE(reported.last(), QStringLiteral(" 6 in"));
            return;
        }
        QVERIFY(!view->textField());
        // With an empty value no chip text matches, so this also checks that nothing is chosen at
        // first.
        for (int i = 0; i < chips.size(); ++i)
            QCOMPARE(view->chips()[i]->isSelected(), chips[i] == value);
        click(view->chips().first());
        QCOMPARE(reported.last(), tapFirst);
        // Puts the starting choice back, so the second tap is judged from the same state as the
        // first.
        view->setValue(value);
        click(view->chips().last());
        QCOMPARE(reported.last(), tapLast);
    }

    void thePickerKeepsWhatWasTypedAcrossCategories()
    {
        Obs<SpecsValue> value;
        // Counts each report of the picker, including the one for tapping the category that is
        // already chosen. The category taps below are chips 1, 2, 2, 0 and 1, which makes five.
        int changes = 0;
        SpecPicker* picker = host<SpecPicker>([&] { return new SpecPicker(value, [&changes] { ++changes; }); });
        QVERIFY(picker);
        // ProductsMeta outlives a single test, so the hidden state can be checked only if nothing
        // has loaded it yet.
        if (!ProductsMeta::I()->loaded()) {
            // Nothing to offer before the store's categories have come.
            QVERIFY(!picker->isVisibleTo(root_.get()));
            runTask(ProductsMeta::I()->load());
        }
        // The picker was built before the load and must appear by itself once the categories are
        // there.
        QVERIFY(picker->isVisibleTo(root_.get()));
        QCOMPARE(textsOf(picker->categoryChips()), (QStringList{"No specs", "Phones", "Screen"}));
        QCOMPARE(selectedOf(picker->categoryChips()), (QList<bool>{true, false, false}));
        QVERIFY(picker->fields().isEmpty());

        click(picker->categoryChips()[1]);
        // The chips stand in the order "No specs", then the categories with ids 3 and 4, so a
        // chip's index is not its category's id.
        QCOMPARE(value.get().specCategory, std::optional<qint64>(3));
        QCOMPARE(picker->fields().size(), 3);
        SpecField* storage = fieldOf(picker, "spec_7");
        QVERIFY(storage);
        QCOMPARE(textsOf(storage->chips()), (QStringList{"64 GB", "128 GB", "256 GB"}));
        click(storage->chips()[1]);
        QCOMPARE(selectedOf(storage->chips()), (QList<bool>{false, true, false}));
        // The trailing space is typed on purpose: the value and the field keep it, while toBody()
        // sends "Blue".
        QTest::keyClicks(fieldOf(picker, "spec_8")->textField()->editor(), QStringLiteral("Blue "));

        click(picker->categoryChips()[2]);
        QCOMPARE(picker->fields().size(), 1);
        QTest::keyClicks(fieldOf(picker, "spec_12")->textField()->editor(), QStringLiteral("6.1 in"));
        // The chosen category tapped again stays chosen.
        click(picker->categoryChips()[2]);
        QCOMPARE(value.get().specCategory, std::optional<qint64>(4));
        // The body carries the values of both categories, not just those of category 4: fields 7
        // and 8 were filled in under category 3.
        QCOMPARE(value.get().toBody(),
                 (Json{{"spec_category", 4}, {"field_7", "128 GB"}, {"field_8", "Blue"}, {"field_12", "6.1 in"}}));

        // "No specs" leaves the category and keeps the values; a category again shows them.
        click(picker->categoryChips()[0]);
        QCOMPARE(value.get().specCategory, std::nullopt);
        QVERIFY(picker->fields().isEmpty());
        QCOMPARE(value.get().values.size(), 3);
        click(picker->categoryChips()[1]);
        // The field was taken away and is shown again from the stored value, so the space at the
        // end is still there.
        QCOMPARE(typed(fieldOf(picker, "spec_8")), QStringLiteral("Blue "));
        QCOMPARE(selectedOf(fieldOf(picker, "spec_7")->chips()), (QList<bool>{false, true, false}));
        // Five category taps, a chip, and one change per typed character.
        QCOMPARE(changes, 5 + 1 + 5 + 6);
    }

    void aValueSetFromOutsideIsShown_data()
    {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QList<bool>>("chips");
        QTest::addColumn<int>("fields");
        QTest::newRow("a known category") << qint64(4) << QList<bool>{false, false, true} << 1;
        // An unknown id is shown as "No specs", with no fields under it.
        QTest::newRow("a category the store does not have") << qint64(99) << QList<bool>{true, false, false} << 0;
    }
    void aValueSetFromOutsideIsShown()
    {
        QFETCH(qint64, category);
        QFETCH(QList<bool>, chips);
        QFETCH(int, fields);
        // Loads the categories here so that the test also works when it is run alone.
        runTask(ProductsMeta::I()->load());
        Obs<SpecsValue> value;
        SpecPicker* picker = host<SpecPicker>([&] { return new SpecPicker(value); });
        QVERIFY(picker);
        // As the part form fills it once an edited part's specs are read.
        value.set(SpecsValue{category, {{12, QStringLiteral("6.1 in")}}});
        // There is no wait between setting the value and this check, so the picker has to follow
        // the observable at once.
        QCOMPARE(selectedOf(picker->categoryChips()), chips);
        QCOMPARE(picker->fields().size(), fields);
        if (fields)
            QCOMPARE(typed(picker->fields().first()), QStringLiteral("6.1 in"));
        // Showing an unknown category as none must not clear it: the body still carries 99, so an
        // untouched form does not lose what was stored.
        QCOMPARE(value.get().toBody()["spec_category"], Json(category));
    }

    void theConditionIsAlwaysTheTappedOne()
    {
        Obs<QString> value;
        ConditionPicker* picker = host<ConditionPicker>([&] { return new ConditionPicker(value); });
        QVERIFY(picker);
        // An empty value chooses neither chip, so the form can tell that no condition has been
        // picked yet.
        QVERIFY(!picker->newChip()->isSelected() && !picker->usedChip()->isSelected());
        click(picker->usedChip());
        // The second tap must not clear the choice, unlike a spec field's chip, where it does.
        click(picker->usedChip());
        QCOMPARE(value.get(), QStringLiteral("used"));
        QVERIFY(picker->usedChip()->isSelected() && !picker->newChip()->isSelected());
        // The chosen chip still has the default, empty glyph, so its selection is not marked by an
        // icon.
        QCOMPARE(picker->usedChip()->glyph(), TvIcon());
        click(picker->newChip());
        QCOMPARE(value.get(), QStringLiteral("new"));
    }

    void theStoreBlockFollowsItsSwitch_data()
    {
        QTest::addColumn<bool>("withPrice");
        QTest::newRow("the part form's, with the price") << true;
        QTest::newRow("the trading form's, without") << false;
    }
    void theStoreBlockFollowsItsSwitch()
    {
        QFETCH(bool, withPrice);
        runTask(ProductsMeta::I()->load());
        Obs<bool> shown;
        // Starts from a section id that is not among the store's, to see how the block shows it.
        Obs<std::optional<qint64>> section{std::optional<qint64>(99)};
        Obs<QString> price{QStringLiteral("150")};
        // A null price pointer is how a form asks for the block without a price field;
        // priceField() is then null as well.
        StoreCardFields* fields =
            host<StoreCardFields>([&] { return new StoreCardFields(shown, section, withPrice ? &price : nullptr); });
        QVERIFY(fields);
        QCOMPARE(bool(fields->priceField()), withPrice);
        // isVisibleTo() asks whether the block would show if its parent did, so the answer does
        // not depend on the window being on screen.
        QVERIFY(!fields->sectionsBlock()->isVisibleTo(fields));
        click(fields->toggle());
        QVERIFY(shown.get());
        QVERIFY(fields->sectionsBlock()->isVisibleTo(fields));
        if (withPrice)
            QVERIFY(fields->priceField()->isVisibleTo(fields));
        // A section the store does not have shows as none until one is picked.
        QCOMPARE(textsOf(fields->sectionChips()), (QStringList{"No section", "Phones", "Spare parts"}));
        QCOMPARE(selectedOf(fields->sectionChips()), (QList<bool>{true, false, false}));
        // The chip at index 2 stands for section 2 and the one at index 1 for section 1, while
        // index 0 clears the section.
        click(fields->sectionChips()[2]);
        QCOMPARE(section.get(), std::optional<qint64>(2));
        QCOMPARE(selectedOf(fields->sectionChips()), (QList<bool>{false, false, true}));
        click(fields->sectionChips()[0]);
        QCOMPARE(section.get(), std::nullopt);
        // Picks a section again, so that there is a value that switching off could lose.
        click(fields->sectionChips()[1]);
        // Off hides the section and the price, and keeps them.
        click(fields->toggle());
        QVERIFY(!shown.get());
        QVERIFY(!fields->sectionsBlock()->isVisibleTo(fields));
        if (withPrice)
            QVERIFY(!fields->priceField()->isVisibleTo(fields));
        QCOMPARE(section.get(), std::optional<qint64>(1));
        QCOMPARE(price.get(), QStringLiteral("150"));
    }
};

QTEST_MAIN(TstStoreCardWidgets)
#include "tst_store_card_widgets.moc"
