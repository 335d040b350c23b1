// The five interface tables as they are compiled into the application: the same keys in every
// language, no holes, the same placeholders everywhere, every key the screens and error texts are
// known to use, and the English texts they rely on. Nothing here counts the keys: an area adds
// its texts to the five tables and edits no test.
#include "core/api/api_exception.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using Params = QList<std::pair<QString, QString>>;

namespace {

const QStringList kOtherLanguages = {QStringLiteral("ar"), QStringLiteral("tr"), QStringLiteral("fr"),
                                     QStringLiteral("de")};

QString dataFile(const QString& name)
{
    return QStringLiteral(TV_I18N_TEST_DATA "/") + name;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

// "@name" placeholders and the "{terms}"/"{privacy}" markers, as a sorted list so that a
// placeholder used twice in one language and once in another shows up.
QStringList marks(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("@[a-z]+|\\{terms\\}|\\{privacy\\}"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

QHash<QString, QString> table(const QString& language)
{
    return TextTables::bundled().value(language);
}

QString nameSpace(const QString& key)
{
    return key.section(QLatin1Char('.'), 0, 0);
}

QString listed(QStringList keys)
{
    keys.sort();
    return keys.join(QLatin1String(", "));
}

} // namespace

class TextTablesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void everyLanguageHasTheSameKeys_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : TextTables::languages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void everyLanguageHasTheSameKeys()
    {
        QFETCH(QString, language);
        const auto english = table(QStringLiteral("en"));
        const auto texts = table(language);
        QStringList missing;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (!texts.contains(it.key()))
                missing << it.key();
        }
        QStringList extra;
        QStringList empty;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (!english.contains(it.key()))
                extra << it.key();
            if (it.value().trimmed().isEmpty())
                empty << it.key();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + listed(missing)));
        QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("not in English: ") + listed(extra)));
        QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("empty: ") + listed(empty)));
    }

    // A key is a namespace and a name, in lower-case ASCII letters, digits and underscores.
    void keysAreNamespacedNames()
    {
        static const QRegularExpression shape(QStringLiteral("^[a-z0-9_]+(\\.[a-z0-9_]+)+$"));
        const auto english = table(QStringLiteral("en"));
        QStringList wrong;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (!shape.match(it.key()).hasMatch())
                wrong << it.key();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(listed(wrong)));
    }

    // Every key of the known inventory, in every language; keys beyond it are the areas' own.
    void everyKnownKeyIsThere_data() { everyLanguageHasTheSameKeys_data(); }

    void everyKnownKeyIsThere()
    {
        QFETCH(QString, language);
        const QStringList known = readLines(dataFile(QStringLiteral("required_keys.txt")));
        QVERIFY2(!known.isEmpty(), "required_keys.txt is missing or empty");
        const auto texts = table(language);
        QSet<QString> namespaces;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            namespaces.insert(nameSpace(it.key()));
        QSet<QString> missingNamespaces;
        QStringList missing;
        for (const QString& key : known) {
            if (!namespaces.contains(nameSpace(key)))
                missingNamespaces.insert(nameSpace(key));
            else if (!texts.contains(key))
                missing << key;
        }
        QVERIFY2(missingNamespaces.isEmpty(),
                 qPrintable(QStringLiteral("missing namespaces: ") + listed(missingNamespaces.values())));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + listed(missing)));
    }

    void placeholdersAgreeAcrossLanguages_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : kOtherLanguages)
            QTest::newRow(qPrintable(language)) << language;
    }

    void placeholdersAgreeAcrossLanguages()
    {
        QFETCH(QString, language);
        const auto english = table(QStringLiteral("en"));
        const auto texts = table(language);
        QStringList wrong;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (marks(it.value()) != marks(texts.value(it.key())))
                wrong << it.key();
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
    }

    // A text equal to its English text is allowed only where the word truly is the same
    // (brands, codes, units); each language lists those keys beside this test.
    void noLazyCopiesOfEnglish_data() { placeholdersAgreeAcrossLanguages_data(); }

    void noLazyCopiesOfEnglish()
    {
        QFETCH(QString, language);
        const QStringList allowedList = readLines(dataFile(QStringLiteral("identical_%1.txt").arg(language)));
        const QSet<QString> allowed(allowedList.cbegin(), allowedList.cend());
        const auto english = table(QStringLiteral("en"));
        const auto texts = table(language);
        QStringList copies;
        QStringList staleAllowances;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const bool same = texts.value(it.key()) == it.value();
            if (same && !allowed.contains(it.key()))
                copies << it.key();
            if (!same && allowed.contains(it.key()))
                staleAllowances << it.key();
        }
        copies.sort();
        QVERIFY2(copies.isEmpty(),
                 qPrintable(QStringLiteral("copied from English: ") + copies.join(QLatin1String(", "))));
        QVERIFY2(staleAllowances.isEmpty(),
                 qPrintable(QStringLiteral("allowed but translated: ") + staleAllowances.join(QLatin1String(", "))));
    }

    void quotedEnglishTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QStringList rows = readLines(dataFile(QStringLiteral("quoted_en.tsv")));
        QVERIFY(rows.size() >= 40);
        for (const QString& row : rows) {
            const QStringList cols = row.split(QLatin1Char('\t'));
            QTest::newRow(qPrintable(cols.value(0))) << cols.value(0) << cols.value(1);
        }
    }

    void quotedEnglishTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(tx(key), text);
    }

    void lookupEdgeCases_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Params>("params");
        QTest::addColumn<QString>("expected");

        QTest::newRow("unknown key") << QStringLiteral("err.foo") << Params{} << QStringLiteral("err.foo");
        QTest::newRow("longer name first")
            << QStringLiteral("pos.below_zero")
            << Params{{QStringLiteral("name"), QStringLiteral("Glass")}, {QStringLiteral("n"), QStringLiteral("3")}}
            << QStringLiteral("Only 3 of \"Glass\" in stock — it will be sold and stock goes below zero");
        QTest::newRow("greeting") << QStringLiteral("dash.hello")
                                  << Params{{QStringLiteral("greet"), QStringLiteral("Good morning")},
                                            {QStringLiteral("name"), QStringLiteral("Sam")}}
                                  << QStringLiteral("Good morning, Sam");
    }

    void lookupEdgeCases()
    {
        QFETCH(QString, key);
        QFETCH(Params, params);
        QFETCH(QString, expected);
        QCOMPARE(tx(key, params), expected);
    }

    void unknownErrorCodeShowsTheGenericText()
    {
        QCOMPARE(ApiException::errorText(QStringLiteral("foo")), tx(QStringLiteral("err.generic")));
        QCOMPARE(ApiException::errorText(QStringLiteral("foo")),
                 QStringLiteral("Something went wrong, please try again"));
    }

    void arabicTextsShowRightToLeft()
    {
        Translation::instance().setLanguage(QStringLiteral("ar"));
        const QString text = tx(QStringLiteral("nav.repairs"));
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(text != tx(QStringLiteral("nav.repairs")));
        QVERIFY(!text.isEmpty() && text.front().direction() == QChar::DirAL);
    }
};

QTEST_MAIN(TextTablesTest)
#include "tst_text_tables.moc"
