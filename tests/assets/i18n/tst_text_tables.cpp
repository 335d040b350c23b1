// The five interface tables as they are compiled into the application: same keys everywhere,
// no holes, the same placeholders in every language, and the English texts the screens rely on.
#include "core/api/api_exception.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using Params = QList<std::pair<QString, QString>>;

namespace {

// Exact counts, to be changed together with the tables. One new key raises the first by one in
// every language; the second moves only when the part before the key's first dot is new.
constexpr int kKeyCount = 1701;
constexpr int kNamespaceCount = 66;

// English is left out because it is the reference the others are compared with.
const QStringList kOtherLanguages = {QStringLiteral("ar"), QStringLiteral("tr"), QStringLiteral("fr"),
                                     QStringLiteral("de")};

QString dataFile(const QString& name)
{
    // The macro must expand to a string literal, as it is joined to "/" at compile time.
    return QStringLiteral(TV_I18N_TEST_DATA "/") + name;
}

// An unreadable file gives an empty list, not an error. Callers notice it in their own way: the
// quoted texts demand a minimum number of rows, and a missing allowance list permits no copies.
// Lines are returned untrimmed, so a stray space becomes part of a key.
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
    // Languages order their words differently, so only the set of marks may matter, not where they
    // stand: "@n of @name" and "@name: @n" give the same list.
    found.sort();
    found.removeDuplicates();
    return found;
}

// An unknown language gives an empty table, which the key count then rejects.
QHash<QString, QString> table(const QString& language)
{
    return TextTables::bundled().value(language);
}

} // namespace

class TextTablesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The translation object is shared by the whole process. The cases that call `tx` without
        // choosing a language rely on English being set here.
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
        const auto texts = table(language);
        // With equal sizes, finding every English key below also rules out extra keys, so no check
        // in the other direction is needed.
        QCOMPARE(texts.size(), kKeyCount);

        QSet<QString> namespaces;
        QStringList empty;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            // The namespace is the text before the first dot: "err.generic" counts under "err".
            namespaces.insert(it.key().section(QLatin1Char('.'), 0, 0));
            if (it.value().trimmed().isEmpty())
                empty << it.key();
        }
        QCOMPARE(namespaces.size(), kNamespaceCount);
        // Collected first and checked after the loop, so that one run names every empty key and
        // not just the first.
        QVERIFY2(empty.isEmpty(), qPrintable(empty.join(QLatin1String(", "))));

        const auto english = table(QStringLiteral("en"));
        QStringList missing;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (!texts.contains(it.key()))
                missing << it.key();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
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
            // A key missing from this table reads as an empty text without marks, so it is
            // reported here only if the English text has some; the key test catches the rest.
            if (marks(it.value()) != marks(texts.value(it.key())))
                wrong << it.key();
        }
        // A hash has no fixed order; sorting keeps the failure message the same from run to run.
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
    }

    // A text equal to its English text is allowed only where the word truly is the same
    // (brands, codes, units); each language lists those keys beside this test.
    void noLazyCopiesOfEnglish_data() { placeholdersAgreeAcrossLanguages_data(); }

    void noLazyCopiesOfEnglish()
    {
        QFETCH(QString, language);
        // One key per line, in a file for each language, such as "identical_de.txt".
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
            // Keeps the list exact: once a text is translated its allowance must go, or a later
            // copy of the English would pass unnoticed.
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
        // Guards against a lost or cut file, which would otherwise leave few or no rows to
        // compare.
        QVERIFY(rows.size() >= 40);
        for (const QString& row : rows) {
            // Key, tab, text. A row without a tab yields an empty text and so fails against a real
            // translation.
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
        // The alias is needed by QFETCH, a macro, which would split the pair type at its comma.
        QTest::addColumn<Params>("params");
        QTest::addColumn<QString>("expected");

        // A key that is in no table comes back as it is.
        QTest::newRow("unknown key") << QStringLiteral("err.foo") << Params{} << QStringLiteral("err.foo");
        // "@n" is also the beginning of "@name". Were it replaced there first, "@name" would turn
        // into "3ame"; the expected text has both values whole.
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
        // Pins the wording as well: the comparison above would also hold if both sides fell back
        // to the bare key.
        QCOMPARE(ApiException::errorText(QStringLiteral("foo")),
                 QStringLiteral("Something went wrong, please try again"));
    }

    void arabicTextsShowRightToLeft()
    {
        Translation::instance().setLanguage(QStringLiteral("ar"));
        const QString text = tx(QStringLiteral("nav.repairs"));
        // Set back before the checks, because a failing QVERIFY returns at once and would leave
        // the shared object in Arabic.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(text != tx(QStringLiteral("nav.repairs")));
        // The emptiness test comes first, since `front()` must not be called on an empty string.
        // DirAL is the direction class of Arabic letters, so a text starting with a Latin letter
        // fails.
        QVERIFY(!text.isEmpty() && text.front().direction() == QChar::DirAL);
    }
};

QTEST_MAIN(TextTablesTest)
#include "tst_text_tables.moc"
