/*
 * Checks how a text key becomes the text shown, and what else a change of language moves with it:
 * layout direction, default locale, the change signal and Qt's own button texts. The tests share
 * the single Translation instance. Its tables are filled once in initTestCase(), while the
 * language stays as the last test left it, so the tests set the language they need before reading.
 * The lookup and parameter tests take their cases from the _data tables.
 */
#include "core/state/translation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class TranslationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lookup_data();
    void lookup();
    void parameters_data();
    void parameters();
    void rightToLeftOnlyInArabic();
    void signalsOnlyOnChange();
    void toolkitTextsFollowTheLanguage();
};

// The tables are uneven on purpose: German lacks some English keys, Arabic has a single text, and
// French and Turkish have no table, so the fallback rows have something to fall through.
void TranslationTest::initTestCase()
{
    Translation::Tables tables;
    tables[QStringLiteral("en")] = {
        {QStringLiteral("common.retry"), QStringLiteral("Retry")},
        {QStringLiteral("only.en"), QStringLiteral("English only")},
        {QStringLiteral("dash.hello"), QStringLiteral("@greet, @name")},
        {QStringLiteral("pos.below_zero"),
         QStringLiteral("Only @n of \"@name\" in stock — it will be sold and stock goes below zero.")},
        {QStringLiteral("twice"), QStringLiteral("@n of @n")},
        {QStringLiteral("step"), QStringLiteral("Step @n of @total")},
    };
    tables[QStringLiteral("de")] = {
        {QStringLiteral("common.retry"), QStringLiteral("Erneut versuchen")},
        {QStringLiteral("dash.hello"), QStringLiteral("@greet, @name!")},
    };
    tables[QStringLiteral("ar")] = {
        {QStringLiteral("common.retry"), QString::fromUtf8("\u0623\u0639\u062F")},
    };
    Translation::instance().setTables(tables);
}

void TranslationTest::lookup_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Lookup goes from the language's own table to the English one and then to the key itself.
    // With "de", common.retry stops at the first step, only.en at the second and err.foo at the
    // third.
    QTest::newRow("own language") << "de"
                                  << "common.retry"
                                  << "Erneut versuchen";
    QTest::newRow("english fallback") << "de"
                                      << "only.en"
                                      << "English only";
    QTest::newRow("unknown key as itself") << "de"
                                           << "err.foo"
                                           << "err.foo";
    QTest::newRow("arabic") << "ar"
                            << "common.retry" << QString::fromUtf8("\u0623\u0639\u062F");
    // A language with no table is still accepted by setLanguage(), and its keys go straight to the
    // English texts.
    QTest::newRow("language without a table") << "fr"
                                              << "common.retry"
                                              << "Retry";
    QTest::newRow("unknown key in english") << "en"
                                            << "err.foo"
                                            << "err.foo";
}

void TranslationTest::lookup()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Translation::instance().setLanguage(language);
    QCOMPARE(tx(key), expected);
}

using Params = QList<std::pair<QString, QString>>;

void TranslationTest::parameters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    // An ordered list and not a map, because the order in which the names are replaced can change
    // the result, as the first two rows show.
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("expected");

    QTest::newRow("longer name first") << "en"
                                       << "pos.below_zero" << Params{{"name", "Glass"}, {"n", "3"}}
                                       << "Only 3 of \"Glass\" in stock — it will be sold and stock goes below zero.";
    // @n is also the start of @name. Replacing n first turns @name into "3ame", and the later name
    // parameter finds nothing left to replace. Callers must therefore pass the longer name first.
    QTest::newRow("shorter name first eats the longer one")
        << "en"
        << "pos.below_zero" << Params{{"n", "3"}, {"name", "Glass"}}
        << "Only 3 of \"3ame\" in stock — it will be sold and stock goes below zero.";
    QTest::newRow("greeting") << "en"
                              << "dash.hello" << Params{{"greet", "Good morning"}, {"name", "Sam"}}
                              << "Good morning, Sam";
    QTest::newRow("missing value stays visible") << "en"
                                                 << "dash.hello" << Params{{"name", "Sam"}} << "@greet, Sam";
    QTest::newRow("every occurrence") << "en"
                                      << "twice" << Params{{"n", "2"}} << "2 of 2";
    QTest::newRow("translated text") << "de"
                                     << "dash.hello" << Params{{"greet", "Hallo"}, {"name", "Sam"}} << "Hallo, Sam!";
    QTest::newRow("fallback text") << "de"
                                   << "twice" << Params{{"n", "4"}} << "4 of 4";
    // With no text in either table the key comes back as it is, and a parameter that matches
    // nothing does no harm.
    QTest::newRow("unknown key") << "en"
                                 << "err.foo" << Params{{"foo", "x"}} << "err.foo";
    // A value is put in as it is, never read again for placeholders.
    QTest::newRow("value holding a later name")
        << "en"
        << "dash.hello" << Params{{"greet", "Hi @name"}, {"name", "Deniz"}} << "Hi @name, Deniz";
    // The name is put in first and brings "@greet" with it. The greet parameter then replaces the
    // @greet of the template and leaves the inserted one alone, giving "Hi, @greet".
    QTest::newRow("value holding an earlier name")
        << "en"
        << "dash.hello" << Params{{"name", "@greet"}, {"greet", "Hi"}} << "Hi, @greet";
    // Replacing must move on past what it has inserted; scanning the inserted "@n@n" again would
    // never come to an end.
    QTest::newRow("value holding its own name") << "en"
                                                << "twice" << Params{{"n", "@n@n"}} << "@n@n of @n@n";
    QTest::newRow("number value before a name")
        << "en"
        << "step" << Params{{"n", "@total"}, {"total", "9"}} << "Step @total of 9";
    // The key is unknown, so its own text goes through the replacement; an at sign with no
    // parameter name after it stays.
    QTest::newRow("lone at sign") << "en"
                                  << "err.@" << Params{{"x", "1"}} << "err.@";
}

void TranslationTest::parameters()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(Params, params);
    QFETCH(QString, expected);
    Translation::instance().setLanguage(language);
    QCOMPARE(tx(key, params), expected);
}

void TranslationTest::rightToLeftOnlyInArabic()
{
    auto& translation = Translation::instance();
    translation.setLanguage(QStringLiteral("ar"));
    QVERIFY(translation.isRtl());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    // Made after the switch and given no direction of its own, so it shows that new widgets take
    // the application's direction.
    QWidget page;
    QCOMPARE(page.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(QLocale().language(), QLocale::Arabic);
    QCOMPARE(QLocale().toString(1234), QStringLiteral("1,234")); // widgets show ASCII digits too
    QCOMPARE(tx(QStringLiteral("common.retry")), QString::fromUtf8("\u0623\u0639\u062F"));

    // The loop starts from Arabic, so its first step checks that the direction really goes back to
    // left to right.
    for (const char* code : {"tr", "en", "fr", "de"}) {
        translation.setLanguage(QString::fromLatin1(code));
        QVERIFY2(!translation.isRtl(), code);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        // The locale's name carries a territory, as in "de_DE", so the first two letters are
        // compared with the code.
        QCOMPARE(QLocale().name().left(2), QString::fromLatin1(code));
    }
}

void TranslationTest::signalsOnlyOnChange()
{
    auto& translation = Translation::instance();
    // Set before the spy is attached, so that a switch away from the previous test's language is
    // not counted.
    translation.setLanguage(QStringLiteral("en"));
    QSignalSpy spy(&translation, &Translation::languageChanged);
    translation.setLanguage(QStringLiteral("tr"));
    translation.setLanguage(QStringLiteral("tr"));
    translation.setLanguage(QStringLiteral("ar"));
    // Three calls give two signals, as the second "tr" changes nothing. Each signal carries the
    // new language code as its first argument.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("tr"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("ar"));
    QCOMPARE(translation.language(), QStringLiteral("ar"));
}

void TranslationTest::toolkitTextsFollowTheLanguage()
{
    // These words come from Qt's own translations and not from the tables above, which hold no
    // text for Cancel.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("de"), QStringLiteral("Abbrechen")},
        {QStringLiteral("fr"), QStringLiteral("Annuler")},
        {QStringLiteral("tr"), QString::fromUtf8("\u0130ptal")},
        // English last: the earlier languages' translators must all be gone.
        {QStringLiteral("en"), QStringLiteral("Cancel")},
    };
    for (const auto& [code, cancel] : cases) {
        Translation::instance().setLanguage(code);
        // A new box for each language, since a standard button is given its text when it is
        // created.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), cancel);
    }
}

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
