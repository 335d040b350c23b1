// The search picker: what its search finds, when its search box takes the focus, and the
// value it hands back when a row is tapped or the sheet is dismissed. Also the picker field.

#include "tests/support/ui/kit_c_fixture.h"

#include "ui/kit/fields/picker_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/search_picker.h"
#include "ui/nav/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// What a picker task ended with, shared between a test and the coroutine that fills it. An empty
// value alone can't tell a dismissed sheet from one still open, so the tests wait for done first
// and read value after it.
template <class T>
struct Outcome {
    std::optional<T> value;
    bool done = false;
};

// Awaits the picker in the background while the test goes on driving the sheet. Callers drop the
// returned task, and the coroutine runs on by itself. It holds its own share of out, so a test
// that fails early and returns leaves no dangling pointer. The value is stored before done is set.
template <class T>
QCoro::Task<> collect(QCoro::Task<std::optional<T>> task, std::shared_ptr<Outcome<T>> out)
{
    auto pending = std::move(task);
    out->value = co_await pending;
    out->done = true;
}

// Row i is labelled "Country i" with the code "+i" and no subtitle: n = 2 gives "Country 0" and
// "Country 1". Only the number of rows matters to the test that uses them.
QList<PickerRow> countries(int n)
{
    QList<PickerRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append(PickerRow{QStringLiteral("Country %1").arg(i), {}, std::nullopt, QStringLiteral("+%1").arg(i)});
    return rows;
}

// The order counts: tests expect these positions, 0 to 2, as search results. The last item has no
// subtitle, and its code "IQD 368" differs from its value "IQD", so a search by code can be told
// from the value handed back.
QList<PickerItem<QString>> currencies()
{
    return {
        {QStringLiteral("TRY"), QStringLiteral("Turkish lira"), QStringLiteral("₺"), std::nullopt,
         QStringLiteral("TRY")},
        {QStringLiteral("EUR"), QStringLiteral("Euro"), QStringLiteral("€"), std::nullopt, QStringLiteral("EUR")},
        {QStringLiteral("IQD"), QStringLiteral("Iraqi dinar"), {}, std::nullopt, QStringLiteral("IQD 368")},
    };
}

// Replaces the whole query, so calls can follow one another on the same sheet. The events go
// straight to the editor, which therefore needs no focus.
void typeQuery(SearchPickerSheet* sheet, const QString& text)
{
    QLineEdit* edit = sheet->searchField()->editor();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typed one character at a time, as a keyboard would (also outside ASCII).
    for (const QChar c : text) {
        // The line edit inserts the event's text, so the key code can stay unknown for characters
        // that have no Qt key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace

class SearchPickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kitc::setUp({{QStringLiteral("common.search"), QStringLiteral("Search…")},
                     {QStringLiteral("common.empty"), QStringLiteral("Nothing here yet")}});
    }

    // Runs before each test and each data row. The picker calls are given no navigator and the
    // tests look for their sheet under this one, so it has to be the root and on screen before a
    // picker opens.
    void init()
    {
        nav_ = std::make_unique<Navigator>([](const RouteSettings&) { return PageRoute{new QWidget}; });
        nav_->makeRoot();
        nav_->start(QStringLiteral("/"));
        nav_->resize(800, 700);
        nav_->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav_.get()));
    }
    // Deletes the window together with a sheet still open under it, so nothing carries over to the
    // next test.
    void cleanup() { nav_.reset(); }

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        // Rows: 0 "Turkish lira" / "₺" / "TRY", 1 "Euro" / "€" / "EUR", 2 "Iraqi dinar" / - / "IQD 368".
        QTest::newRow("empty") << QString() << QList<int>{0, 1, 2};
        QTest::newRow("label, any case") << QStringLiteral("EURO") << QList<int>{1};
        QTest::newRow("hidden code only") << QStringLiteral("368") << QList<int>{2};
        // The search runs over label, subtitle and code as one text, not field by field: "lira ₺"
        // ends one part and begins the next.
        QTest::newRow("across label and subtitle") << QStringLiteral("lira ₺") << QList<int>{0};
        QTest::newRow("across subtitle and code") << QStringLiteral("€ eur") << QList<int>{1};
        // The empty subtitle keeps its place between two separators, as in "Iraqi dinar", blank,
        // blank, "IQD 368".
        QTest::newRow("missing subtitle keeps two blanks") << QStringLiteral("dinar  iqd") << QList<int>{2};
        QTest::newRow("substring") << QStringLiteral("aqi") << QList<int>{2};
        QTest::newRow("no match") << QStringLiteral("yen") << QList<int>{};
        // The filter compares digits as given. Converting them happens earlier, when they are
        // typed into the search box, so the same digits do find row 2 in the next test.
        QTest::newRow("digit shapes are not folded") << QStringLiteral("٣٦٨") << QList<int>{};
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, found);
        QList<PickerRow> rows;
        for (const auto& item : currencies())
            rows.append(PickerRow{item.label, item.subtitle, std::nullopt, item.code});
        QCOMPARE(filterPickerRows(rows, query), found);
    }

    void searchBoxFiltersTheList()
    {
        QList<PickerRow> rows;
        for (const auto& item : currencies())
            rows.append(PickerRow{item.label, item.subtitle, std::nullopt, item.code});
        SearchPickerSheet sheet(rows, QStringLiteral("Currency"));
        sheet.resize(500, 560);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        QCOMPARE(sheet.list()->model()->rowCount(), 3);
        // Blanks alone count as no query, so every row stays.
        typeQuery(&sheet, QStringLiteral("   "));
        QCOMPARE(sheet.query(), QString());
        QCOMPARE(sheet.shownRows(), (QList<int>{0, 1, 2}));
        // Arabic-Indic digits typed into the search become ASCII before they are matched.
        typeQuery(&sheet, QStringLiteral("٣٦٨"));
        QCOMPARE(sheet.query(), QStringLiteral("368"));
        // shownRows gives positions in the full list, not in the filtered one: a single row is
        // left, and its number is still 2.
        QCOMPARE(sheet.shownRows(), QList<int>{2});
        QVERIFY(sheet.list()->isVisible());

        typeQuery(&sheet, QStringLiteral("zloty"));
        QVERIFY(sheet.shownRows().isEmpty());
        QVERIFY(!sheet.list()->isVisible());
    }

    void searchTakesTheFocusFrom13Items_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("focused");
        QTest::newRow("12") << 12 << false;
        QTest::newRow("13") << 13 << true;
    }
    void searchTakesTheFocusFrom13Items()
    {
        QFETCH(int, count);
        QFETCH(bool, focused);
        auto out = std::make_shared<Outcome<int>>();
        // The sheet is looked up right after this call without waiting, so the picker has to
        // create it before it first suspends.
        collect(showSearchPickerRows(countries(count), QStringLiteral("Country")), out);
        auto* sheet = nav_->findChild<SearchPickerSheet*>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // A widget reports focus only in the active window. The short pause below then lets a late
        // focus change arrive, which the 12-item case would otherwise miss and pass too early.
        nav_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(nav_.get()));
        QTest::qWait(20);
        QCOMPARE(sheet->searchField()->editor()->hasFocus(), focused);
        QVERIFY(nav_->handleBack());
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value);
    }

    void tappingARowHandsBackItsValue()
    {
        auto out = std::make_shared<Outcome<QString>>();
        collect(showSearchPicker<QString>(currencies(), QStringLiteral("Currency"), QStringLiteral("EUR")), out);
        auto* sheet = nav_->findChild<SearchPickerSheet*>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // The sheet is 82 % of the window's height.
        QTRY_COMPARE(sheet->parentWidget()->height(), int(nav_->height() * SearchPickerSheet::kHeightShare));

        // Only item 2 is left, now shown at row 0. The tap must be mapped back to the full list:
        // taking row 0 literally would return "TRY", and keeping the initial choice "EUR".
        typeQuery(sheet, QStringLiteral("iqd"));
        QListView* list = sheet->list();
        QCOMPARE(list->model()->rowCount(), 1);
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::optional<QString>(QStringLiteral("IQD")));
    }

    void dismissingHandsBackNothing()
    {
        // Dismissing yields no value rather than the current choice, so a caller overwrites its
        // own only when one comes back.
        std::optional<QString> kept = QStringLiteral("TRY");
        auto out = std::make_shared<Outcome<QString>>();
        collect(showSearchPicker<QString>(currencies(), QStringLiteral("Currency"), kept), out);
        auto* sheet = nav_->findChild<SearchPickerSheet*>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QVERIFY(nav_->handleBack());
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value);
        if (out->value)
            kept = out->value;
        QCOMPARE(kept, std::optional<QString>(QStringLiteral("TRY")));
    }

    // A value wins over the placeholder, and with neither the text is empty. An error thickens the
    // outline and makes the field taller; clearing it gives that height back.
    void fieldShowsValuePlaceholderOrNothing()
    {
        PickerField field(QStringLiteral("Currency"));
        field.resize(320, field.sizeHint().height());
        QCOMPARE(field.shownText(), QString());
        field.setPlaceholder(QStringLiteral("Choose"));
        QCOMPARE(field.shownText(), QStringLiteral("Choose"));
        field.setValue(QStringLiteral("Euro"));
        QCOMPARE(field.shownText(), QStringLiteral("Euro"));

        const int plain = field.sizeHint().height();
        QCOMPARE(field.outlineWidth(), 1.0);
        field.setErrorText(QStringLiteral("Required"));
        QCOMPARE(field.outlineWidth(), 1.4);
        QVERIFY(field.sizeHint().height() > plain);
        field.setErrorText(std::nullopt);
        QCOMPARE(field.sizeHint().height(), plain);
    }

    void fieldTapCallsItsOwner()
    {
        PickerField field(QStringLiteral("Currency"));
        int taps = 0;
        field.setOnTap([&] { ++taps; });
        field.resize(320, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(&field, Qt::LeftButton, {}, field.boxRect().center());
        QCOMPARE(taps, 1);
        // The label above the box is not part of the tap target.
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, 4));
        QCOMPARE(taps, 1);
    }

private:
    std::unique_ptr<Navigator> nav_;
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(SearchPickerTest)
#include "tst_search_picker.moc"
