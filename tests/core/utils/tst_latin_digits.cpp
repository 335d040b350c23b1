/*
 * Checks the mapping of Arabic-Indic and Persian digits to ASCII through three entry points that
 * must agree. The table in convert_data() feeds convert(), which runs each text through
 * toLatinDigits() and Fmt::latin(). formatterKeepsSelection() then checks the same mapping on an
 * edited text with selection offsets.
 */
#include "core/format/fmt.h"
#include "core/utils/latin_digits.h"

#include <QtTest>

class LatinDigitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convert_data();
    void convert();
    void formatterKeepsSelection();
};

void LatinDigitsTest::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("arabic one two, decimal separator, five") << QString::fromUtf8("\u0661\u0662\u066B\u0665") << "12.5";
    QTest::newRow("all arabic-indic digits")
        << QString::fromUtf8("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669") << "0123456789";
    QTest::newRow("all persian digits") << QString::fromUtf8(
        "\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9")
                                        << "0123456789";
    QTest::newRow("thousands separator") << QString::fromUtf8("\u0661\u066C\u0662\u0663\u0664") << "1,234";
    QTest::newRow("mixed with text") << QString::fromUtf8("\u0631\u0642\u0645 \u0663 and 4 \u06F5")
                                     << QString::fromUtf8("\u0631\u0642\u0645 3 and 4 5");
    // U+060C is the comma of running text, unlike the thousands separator U+066C above, so it must
    // come back as it went in.
    QTest::newRow("arabic comma is not a digit separator")
        << QString::fromUtf8("\u060C") << QString::fromUtf8("\u060C");
    QTest::newRow("ascii unchanged") << "+90 (532) 123-45.67"
                                     << "+90 (532) 123-45.67";
    QTest::newRow("empty") << ""
                           << "";
}

void LatinDigitsTest::convert()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString out = toLatinDigits(text);
    QCOMPARE(out, expected);
    // One character in gives one character out, which is what lets the formatter below keep
    // offsets unadjusted.
    QCOMPARE(out.size(), text.size());
    QCOMPARE(Fmt::latin(text), expected);
}

void LatinDigitsTest::formatterKeepsSelection()
{
    const TextEditValue previous{QString::fromUtf8("\u0660"), 1, 1};
    // Two digit sets and a letter in one text: the digits become 053, the x stays, and the offsets
    // 1 and 3 pass through.
    const TextEditValue typed{QString::fromUtf8("\u0660\u0665\u06F3x"), 1, 3};
    QCOMPARE(LatinDigitsFormatter::formatEditUpdate(previous, typed), (TextEditValue{QStringLiteral("053x"), 1, 3}));

    const TextEditValue plain{QStringLiteral("0532"), 4, 4};
    QCOMPARE(LatinDigitsFormatter::formatEditUpdate(previous, plain), plain);
}

QTEST_GUILESS_MAIN(LatinDigitsTest)
#include "tst_latin_digits.moc"
