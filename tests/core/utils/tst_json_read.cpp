/*
 * Reads members of one shared JSON record through the JsonRead functions and checks what each
 * gives for values of the right kind, of another kind, null or absent. The data-driven tests pass
 * a key and the expected result, so a row depends on the value stored under that key in the
 * record. Unusable input is expected to give a default rather than an error: the caller's text,
 * zero, false, or an empty container. The last test asks the same of values that are not objects
 * at all.
 */
#include "core/utils/json_read.h"

#include <QtTest>

#include <limits>

namespace {

const Json& record()
{
    // Parsed once, on the first call, and handed out as const, so no test can change what another
    // reads. Its keys tell apart values that look alike, such as 12, 12.0 and the text "12".
    static const Json r = Json::parse(R"({
        "int": 12, "float": 12.9, "whole_float": 12.0, "text": "12", "text_frac": "12.5",
        "text_blank": " 7 ", "letters": "abc", "null": null, "neg": -7.9, "huge": 1e30,
        "true": true, "false": false, "one": 1, "one_float": 1.0, "one_text": "1",
        "true_text": "true", "True_text": "True", "yes": "yes", "zero": 0, "two": 2,
        "obj": {"b": 2, "a": 1}, "list": [{"a": 1}, 2, "x", null, [1], {"b": 2}]
    })");
    return r;
}

} // namespace

class JsonReadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void str_data();
    void str();
    void intv_data();
    void intv();
    void dbl_data();
    void dbl();
    void boolv_data();
    void boolv();
    void mapv();
    void listv();
    void notAnObject();
};

// The text "(none)" stands for the default and occurs nowhere in the record, so a row expecting it
// shows that no stored value was returned.
void JsonReadTest::str_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << "letters"
                          << "abc";
    QTest::newRow("integer") << "int"
                             << "12";
    QTest::newRow("real") << "float"
                          << "12.9";
    // The point stays, so 12.0 and 12 give different texts although they are equal as numbers.
    QTest::newRow("real that is whole keeps its point") << "whole_float"
                                                        << "12.0";
    QTest::newRow("boolean") << "true"
                             << "true";
    QTest::newRow("null gives the default") << "null"
                                            << "(none)";
    QTest::newRow("absent gives the default") << "missing"
                                              << "(none)";
}

void JsonReadTest::str()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(JsonRead::str(record(), key.toStdString(), QStringLiteral("(none)")), expected);
    // The same call without a default must give the same text for a usable value, and an empty one
    // where the default was used.
    if (expected != QStringLiteral("(none)"))
        QCOMPARE(JsonRead::str(record(), key.toStdString()), expected);
    else
        QCOMPARE(JsonRead::str(record(), key.toStdString()), QString());
}

void JsonReadTest::intv_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("integer") << "int" << 12LL;
    QTest::newRow("real truncated") << "float" << 12LL;
    // -7.9 gives -7; rounding down would give -8.
    QTest::newRow("negative real truncated toward zero") << "neg" << -7LL;
    QTest::newRow("integer text") << "text" << 12LL;
    QTest::newRow("integer text with blanks") << "text_blank" << 7LL;
    // A real is truncated but a text must be a whole number throughout, so "12.5" gives 0 and not
    // 12. Read as a double below, the same text gives 12.5.
    QTest::newRow("real text") << "text_frac" << 0LL;
    QTest::newRow("letters") << "letters" << 0LL;
    QTest::newRow("null") << "null" << 0LL;
    QTest::newRow("absent") << "missing" << 0LL;
    // A boolean is not counted as a number here, so true gives 0 and not 1.
    QTest::newRow("boolean") << "true" << 0LL;
    QTest::newRow("object") << "obj" << 0LL;
    // 1e30 is far beyond 64 bits, and converting such a double directly is undefined in C++, so
    // the largest value is expected instead.
    QTest::newRow("out of range is clamped") << "huge" << std::numeric_limits<qint64>::max();
}

void JsonReadTest::intv()
{
    QFETCH(QString, key);
    QFETCH(qint64, expected);
    QCOMPARE(JsonRead::intv(record(), key.toStdString()), expected);
}

void JsonReadTest::dbl_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("expected");

    QTest::newRow("real") << "float" << 12.9;
    QTest::newRow("integer") << "int" << 12.0;
    QTest::newRow("real text") << "text_frac" << 12.5;
    QTest::newRow("letters") << "letters" << 0.0;
    QTest::newRow("null") << "null" << 0.0;
    QTest::newRow("absent") << "missing" << 0.0;
    QTest::newRow("boolean") << "true" << 0.0;
}

void JsonReadTest::dbl()
{
    QFETCH(QString, key);
    QFETCH(double, expected);
    QCOMPARE(JsonRead::dbl(record(), key.toStdString()), expected);
}

// True comes from true itself, a number equal to 1, and the texts "1" and "true" in exactly that
// spelling. Other values in the table, 2 and "yes" among them, give false.
void JsonReadTest::boolv_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << "true" << true;
    QTest::newRow("number 1") << "one" << true;
    QTest::newRow("number 1.0") << "one_float" << true;
    QTest::newRow("text 1") << "one_text" << true;
    QTest::newRow("text true") << "true_text" << true;
    QTest::newRow("text True") << "True_text" << false;
    QTest::newRow("text yes") << "yes" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("number 0") << "zero" << false;
    QTest::newRow("number 2") << "two" << false;
    QTest::newRow("null") << "null" << false;
    QTest::newRow("absent") << "missing" << false;
}

void JsonReadTest::boolv()
{
    QFETCH(QString, key);
    QFETCH(bool, expected);
    QCOMPARE(JsonRead::boolv(record(), key.toStdString()), expected);
}

void JsonReadTest::mapv()
{
    const Json obj = JsonRead::mapv(record(), "obj");
    // The members keep the order of the text, b before a, instead of being sorted.
    QCOMPARE(QString::fromStdString(obj.dump()), QStringLiteral(R"({"b":2,"a":1})"));
    // An empty object, not null, is expected for a wrong kind or a missing key, so a caller can go
    // on reading from the result.
    for (const char* key : {"list", "letters", "null", "missing"}) {
        const Json other = JsonRead::mapv(record(), key);
        QVERIFY2(other.is_object() && other.empty(), key);
    }
}

void JsonReadTest::listv()
{
    const QList<Json> items = JsonRead::listv(record(), "list");
    // Of the six elements the two objects are kept, in their order; the number, the text, the null
    // and the inner list are dropped.
    QCOMPARE(items.size(), 2);
    QCOMPARE(QString::fromStdString(items[0].dump()), QStringLiteral(R"({"a":1})"));
    QCOMPARE(QString::fromStdString(items[1].dump()), QStringLiteral(R"({"b":2})"));
    for (const char* key : {"obj", "letters", "null", "missing"})
        QVERIFY2(JsonRead::listv(record(), key).isEmpty(), key);
}

void JsonReadTest::notAnObject()
{
    // Null, a list, a text and a number: none has members, and a lookup by name must fall back to
    // the default for each.
    for (const Json& notMap : {Json(), Json::array({1, 2}), Json("text"), Json(5)}) {
        QCOMPARE(JsonRead::str(notMap, "a", QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(JsonRead::intv(notMap, "a"), 0);
        QCOMPARE(JsonRead::dbl(notMap, "a"), 0.0);
        QCOMPARE(JsonRead::boolv(notMap, "a"), false);
        QVERIFY(JsonRead::mapv(notMap, "a").empty());
        QVERIFY(JsonRead::listv(notMap, "a").isEmpty());
    }
}

QTEST_GUILESS_MAIN(JsonReadTest)
#include "tst_json_read.moc"
