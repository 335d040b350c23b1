// A text given to a kit widget as a key follows a switch of the language in place, also on a page
// that is not shown; a finished text stays as it was. The switch reaches every window once, and a
// page's own re-reading runs for as long as the page lives.
#include "core/api/api_exception.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "tests/support/ui/kit_c_fixture.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/state_view.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/picker_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/notice_column.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/stat_tile.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Holds the test's own "t." keys next to the "common." and "err." keys that some widgets look up
// by themselves, such as the retry button of the error view.
QHash<QString, QString> english()
{
    return {{QStringLiteral("t.title"), QStringLiteral("Customers")},
            {QStringLiteral("t.text"), QStringLiteral("Nothing here yet")},
            {QStringLiteral("t.action"), QStringLiteral("Add one")},
            {QStringLiteral("t.count"), QStringLiteral("@n new bookings")},
            {QStringLiteral("t.invalid"), QStringLiteral("Enter a valid email")},
            {QStringLiteral("common.ok"), QStringLiteral("OK")},
            {QStringLiteral("common.cancel"), QStringLiteral("Cancel")},
            {QStringLiteral("common.retry"), QStringLiteral("Try again")},
            {QStringLiteral("err.timeout"), QStringLiteral("The server is taking too long")},
            {QStringLiteral("err.generic"), QStringLiteral("Something went wrong")}};
}

// Must hold the same keys as the English table, because textIn gives an empty text for a key it
// does not find. The "@n" stays as it is, since the parameter is filled in after the lookup.
QHash<QString, QString> arabic()
{
    return {{QStringLiteral("t.title"), QStringLiteral("العملاء")},
            {QStringLiteral("t.text"), QStringLiteral("لا شيء هنا بعد")},
            {QStringLiteral("t.action"), QStringLiteral("أضف واحدا")},
            {QStringLiteral("t.count"), QStringLiteral("@n حجوزات جديدة")},
            {QStringLiteral("t.invalid"), QStringLiteral("أدخل بريدا صحيحا")},
            {QStringLiteral("common.ok"), QStringLiteral("حسنا")},
            {QStringLiteral("common.cancel"), QStringLiteral("إلغاء")},
            {QStringLiteral("common.retry"), QStringLiteral("أعد المحاولة")},
            {QStringLiteral("err.timeout"), QStringLiteral("الخادم يتأخر")},
            {QStringLiteral("err.generic"), QStringLiteral("حدث خطأ")}};
}

// One text of one widget: made with a key, then read as shown. `made` receives the widget.
struct Case {
    const char* name;
    // Names the text the widget is expected to show. The two error view cases ignore the key
    // passed to them and choose their text themselves, so for them this only drives the
    // comparison.
    QString key;
    TextKey::Params params;
    // Returns a new widget without a parent; the test puts it into a layout, which takes it over.
    std::function<QWidget*(const TextKey& key)> make;
    // Reads the text back from the widget itself, so the comparison sees what the widget holds now
    // and not what it was given.
    std::function<QString(QWidget* made)> shown;
};

// The cast is not checked at run time, so the type named in `shown` must be the class that `make`
// built or one of its bases. An EmptyView is read as StateView, and a PillTabs<int> as
// PillTabsBase.
template <class W>
W* as(QWidget* w)
{
    return static_cast<W*>(w);
}

// The fields take a text object from outside, so it has to outlive them; one static serves each
// case. No case writes to it, so it stays empty.
Obs<QString>& fieldText()
{
    static Obs<QString> text;
    return text;
}

// Built once and shared by the data function and the test, so an index from a row means the same
// case in both. A further widget is covered by adding an entry: how to make it with a key and how
// to read its text.
const QList<Case>& cases()
{
    static const QList<Case> list{
        {"text line",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return new TextLine(k, AppTextStyles::font(TextRole::bodyMedium), AppColors::ink); },
         [](QWidget* w) { return as<TextLine>(w)->text(); }},
        {"text line with data",
         QStringLiteral("t.count"),
         {{QStringLiteral("n"), QStringLiteral("3")}},
         [](const TextKey& k) { return new TextLine(k, AppTextStyles::font(TextRole::bodyMedium), AppColors::ink); },
         [](QWidget* w) { return as<TextLine>(w)->text(); }},
        {"button",
         QStringLiteral("t.action"),
         {},
         [](const TextKey& k) { return new AppButton(k, [] {}); },
         [](QWidget* w) { return as<AppButton>(w)->label(); }},
        {"text button",
         QStringLiteral("t.action"),
         {},
         [](const TextKey& k) { return new TextButton(k, AppColors::primary); },
         [](QWidget* w) { return as<TextButton>(w)->text(); }},
        {"round button's tooltip",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) {
             // The tooltip is read through plain QWidget, so this case needs no cast.
             auto* b = new CircleBtn(AppIcons::bell);
             b->setTooltip(k);
             return b;
         },
         [](QWidget* w) { return w->toolTip(); }},
        {"field label",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) {
             // The label is found as the first TextLine below the label row, so another TextLine
             // placed ahead of it there would be read instead.
             auto* f = new AppTextField(fieldText());
             f->setLabel(k);
             return f;
         },
         [](QWidget* w) { return as<AppTextField>(w)->labelRow()->findChild<TextLine*>()->text(); }},
        {"field hint",
         QStringLiteral("t.text"),
         {},
         [](const TextKey& k) {
             // The hint is compared as the placeholder of the QLineEdit inside the field, which is
             // where the user sees it.
             auto* f = new AppTextField(fieldText());
             f->setHint(k);
             return f;
         },
         [](QWidget* w) { return qobject_cast<QLineEdit*>(as<AppTextField>(w)->editor())->placeholderText(); }},
        {"field error",
         QStringLiteral("t.invalid"),
         {},
         [](const TextKey& k) {
             // Sets the error directly, with no validator involved, so the key held by the error
             // has to be read again after a switch.
             auto* f = new AppTextField(fieldText());
             f->setErrorText(UiText(k));
             return f;
         },
         [](QWidget* w) { return as<AppTextField>(w)->errorLine()->text(); }},
        {"field validator's message",
         QStringLiteral("t.invalid"),
         {},
         [](const TextKey& k) {
             auto* f = new AppTextField(fieldText());
             // The validator returns a finished string, made from the key at the moment it is
             // called. The field therefore cannot translate an old message; the Arabic text can
             // appear only if the validator is called again after the switch.
             f->setValidator([k](const QString&) { return std::optional<QString>(k.text()); });
             // Run once by hand so that the English message is already there for the first
             // comparison.
             f->validate();
             return f;
         },
         [](QWidget* w) { return as<AppTextField>(w)->errorLine()->text(); }},
        {"picker label",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return new PickerField(k); },
         [](QWidget* w) { return as<PickerField>(w)->label(); }},
        {"picker placeholder",
         QStringLiteral("t.text"),
         {},
         [](const TextKey& k) {
             // Label and value are left empty, so the text shown can only come from the
             // placeholder.
             auto* p = new PickerField(QString());
             p->setPlaceholder(k);
             return p;
         },
         [](QWidget* w) { return as<PickerField>(w)->shownText(); }},
        {"picker error",
         QStringLiteral("t.invalid"),
         {},
         [](const TextKey& k) {
             // The error is optional when read back; a missing one becomes an empty text and fails
             // the comparison instead of being read while unset.
             auto* p = new PickerField(QString());
             p->setErrorText(UiText(k));
             return p;
         },
         [](QWidget* w) { return as<PickerField>(w)->errorText().value_or(QString()); }},
        {"search hint",
         QStringLiteral("t.text"),
         {},
         [](const TextKey& k) {
             auto* s = new SearchField(fieldText());
             s->setHint(k);
             return s;
         },
         [](QWidget* w) { return as<SearchField>(w)->editor()->placeholderText(); }},
        {"state view title",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) {
             // Only the title carries a key; the optional texts are left unset so that nothing
             // else on the view is under test.
             return new StateView(StateViewSpec{AppIcons::bell, k, std::nullopt, std::nullopt, {}, AppColors::primary});
         },
         [](QWidget* w) { return as<StateView>(w)->titleLine()->text(); }},
        {"empty view text",
         QStringLiteral("t.text"),
         {},
         [](const TextKey& k) { return new EmptyView(QStringLiteral("—"), AppIcons::bell, UiText(k)); },
         [](QWidget* w) { return as<StateView>(w)->textLine()->text(); }},
        {"empty view action",
         QStringLiteral("t.action"),
         {},
         [](const TextKey& k) { return new EmptyView(QStringLiteral("—"), AppIcons::bell, std::nullopt, k, [] {}); },
         [](QWidget* w) { return as<StateView>(w)->actionButton()->label(); }},
        {"error view message",
         QStringLiteral("err.timeout"),
         {},
         [](const TextKey&) { return new ErrorView(ApiException(ApiException::kTimeout), [] {}); },
         [](QWidget* w) { return as<StateView>(w)->titleLine()->text(); }},
        {"error view retry",
         QStringLiteral("common.retry"),
         {},
         [](const TextKey&) { return new ErrorView(ApiException(ApiException::kTimeout), [] {}); },
         [](QWidget* w) { return as<StateView>(w)->actionButton()->label(); }},
        {"page title",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return new PageScaffold(k); },
         [](QWidget* w) { return as<PageScaffold>(w)->titleLine()->text(); }},
        {"page subtitle",
         QStringLiteral("t.text"),
         {},
         [](const TextKey& k) {
             auto* p = new PageScaffold(QString());
             p->setSubtitle(k);
             return p;
         },
         [](QWidget* w) { return as<PageScaffold>(w)->subtitleLine()->text(); }},
        {"choice row",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return new ChoiceRow(k, false, {}); },
         [](QWidget* w) { return as<ChoiceRow>(w)->title(); }},
        {"dialog's own button",
         QStringLiteral("common.ok"),
         {},
         [](const TextKey& k) { return new ConfirmDialogView(k, ConfirmOptions{}); },
         [](QWidget* w) { return as<ConfirmDialogView>(w)->confirmText(); }},
        {"section title",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return new SectionTitle(k); },
         [](QWidget* w) { return as<SectionTitle>(w)->titleLine()->text(); }},
        {"notice title",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return NoticeColumn::title(k); },
         [](QWidget* w) { return as<TextLine>(w)->text(); }},
        {"figure tile",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) { return new StatTile(AppIcons::bell, k, 3, AppColors::primary); },
         [](QWidget* w) { return as<StatTile>(w)->labelLine()->text(); }},
        {"filter pills",
         QStringLiteral("t.title"),
         {},
         [](const TextKey& k) {
             // The pill gets its label from a function that returns a finished string, so
             // following the language means calling that function again. The one option has the
             // value 1, but its label is read by position, 0.
             return new PillTabs<int>(
                 {1}, 1, [k](const int&) { return k.text(); }, [](const int&) {});
         },
         [](QWidget* w) { return as<PillTabsBase>(w)->pillLabel(0); }},
    };
    return list;
}

// Builds the expected text straight from the tables and not through Translation, so the code under
// test is not compared with itself. Only "ar" selects Arabic; another name reads the English
// table.
QString textIn(const QString& language, const QString& key, const TextKey::Params& params)
{
    QString text = (language == QLatin1String("ar") ? arabic() : english()).value(key);
    // Replaces each "@name" with its value: "@n new bookings" with n = 3 becomes "3 new bookings".
    for (const auto& [name, value] : params)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

// Returns only after the posted events have run, so a test may compare texts on the very next
// line.
void switchTo(const char* language)
{
    Translation::instance().setLanguage(QLatin1String(language));
    // The change arrives as a posted event, as in the application.
    QCoreApplication::processEvents();
}

// Counts the language changes that reach one top-level window, which tells a missed switch (0)
// from a doubled one (2).
class CountingWindow : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        // Only counts the event and then passes it on, so the widget's usual handling still takes
        // place.
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

} // namespace

class TstLanguageFollow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitc::setUp(english(), arabic()); }

    // Runs after each test function and each data row, also after a failed one, so the next always
    // starts in English whatever language was left behind.
    void cleanup() { switchTo("en"); }

    // Makes one row per case under the case's own name, so a failure names the widget and text
    // concerned. The row carries only the index into cases().
    void keyedTextFollows_data()
    {
        QTest::addColumn<int>("which");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }

    // On a page that is not shown, as the pages below the top of a navigator.
    void keyedTextFollows()
    {
        QFETCH(int, which);
        const Case& c = cases().at(which);
        QWidget window;
        auto* hidden = new QWidget(&window);
        // Hidden explicitly, because window.show() would otherwise show this child along with the
        // window.
        hidden->hide();
        auto* column = new QVBoxLayout(hidden);
        QWidget* made = c.make(TextKey(c.key, c.params));
        // The layout makes the widget a child of the hidden page, so it is deleted with the window
        // at the end of the row.
        column->addWidget(made);
        window.show();
        QCOMPARE(c.shown(made), textIn(QStringLiteral("en"), c.key, c.params));
        switchTo("ar");
        QCOMPARE(c.shown(made), textIn(QStringLiteral("ar"), c.key, c.params));
        // Switching back catches a widget that follows the first change but loses its key in doing
        // so: it would stay Arabic here.
        switchTo("en");
        QCOMPARE(c.shown(made), textIn(QStringLiteral("en"), c.key, c.params));
    }

    void finishedTextStays()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Resolved before the widget sees it, so the line receives the plain string "Customers".
        // It must keep that after the switch, although the table has an Arabic text for the key it
        // came from.
        const QString name = tx(QStringLiteral("t.title"));
        auto* line = new TextLine(name, AppTextStyles::font(TextRole::bodyMedium), AppColors::ink);
        auto* button = new AppButton(QStringLiteral("Kestrel Phones"), [] {});
        column->addWidget(line);
        column->addWidget(button);
        window.show();
        switchTo("ar");
        QCOMPARE(line->text(), name);
        QCOMPARE(button->label(), QStringLiteral("Kestrel Phones"));
    }

    // Also a window that is not shown, and once per switch however often the relay is asked for.
    void everyWindowHearsOncePerSwitch()
    {
        // Asked for twice on purpose of the test: if each request added a relay, the windows below
        // would count 2 for one switch.
        relayLanguageChanges();
        relayLanguageChanges();
        switchTo("xx"); // no translator of Qt's own comes or goes between these two
        // Created after the first switch, so both counters start at 0 and see only the change from
        // "xx" to "yy". Neither has a parent, so each is a window in its own right, and one is
        // never shown.
        CountingWindow shown, hidden;
        shown.show();
        switchTo("yy");
        QCOMPARE(shown.changes, 1);
        QCOMPARE(hidden.changes, 1);
    }

    void pageRereadsWhileItLives()
    {
        switchTo("xx"); // languages without a translator of Qt's own: one event per switch
        int reads = 0;
        auto* page = new QWidget;
        // The page is passed along with the callback and sets how long it stays active. The
        // counter is captured by reference, which holds because it outlives the page.
        onLanguageChange(page, [&reads] { ++reads; });
        page->show();
        switchTo("yy");
        QCOMPARE(reads, 1);
        // Another kind of change event sent to the same page must not trigger a reading, so the
        // count has to stay at 1.
        QEvent other(QEvent::FontChange);
        QApplication::sendEvent(page, &other);
        QCOMPARE(reads, 1);
        // The page is deleted before the last switch. A callback that was still active would raise
        // the count to 2.
        delete page;
        switchTo("xx");
        QCOMPARE(reads, 1);
    }
};

QTEST_MAIN(TstLanguageFollow)
#include "tst_language_follow.moc"
