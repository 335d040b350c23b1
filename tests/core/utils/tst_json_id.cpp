// The one rule by which every list tells its rows apart: ids are compared as values.
#include "core/utils/json_read.h"

#include <QSet>
#include <QtTest>

class TstJsonId : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both columns hold JSON source, so a text id keeps its quotes: "12" in quotes is a string,
    // and 12 without them is a number.
    void idsAreComparedAsValues_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");

        QTest::newRow("a number and itself") << "12"
                                             << "12" << true;
        QTest::newRow("a whole real is the number") << "12.0"
                                                    << "12" << true;
        QTest::newRow("an exponent is the number") << "1.2e1"
                                                   << "12" << true;
        // The first side is read as a double with its sign bit set, the second as an integer; the
        // sign of zero must not make two ids.
        QTest::newRow("minus zero is zero") << "-0.0"
                                            << "0" << true;
        QTest::newRow("a text is not the number it reads as") << R"("12")"
                                                              << "12" << false;
        QTest::newRow("a text is not the real either") << R"("12.0")"
                                                       << "12.0" << false;
        QTest::newRow("a text and itself") << R"("A-12")"
                                           << R"("A-12")" << true;
        QTest::newRow("texts are not trimmed") << R"(" 12")"
                                               << R"("12")" << false;
        QTest::newRow("a real is not truncated") << "12.5"
                                                 << "12" << false;
        QTest::newRow("two reals alike") << "12.5"
                                         << "1.25e1" << true;
        QTest::newRow("a negative number") << "-7"
                                           << "-7.0" << true;
        // The left side is 2^63, one more than a signed 64-bit integer holds, and is read as
        // unsigned. A double holds 2^63 exactly, so both sides are the same number.
        QTest::newRow("beyond the signed range") << "9223372036854775808"
                                                 << "9.223372036854775808e18" << true;
        // 2^63 - 1 has no double of its own and the right side rounds up to 2^63. Comparing both
        // as doubles would wrongly make them equal.
        QTest::newRow("the top signed number") << "9223372036854775807"
                                               << "9223372036854775807.0" << false; // the real is 2^63
        // No 64-bit integer can hold this value, so the two have to be compared as reals.
        QTest::newRow("a real past every integer") << "1e30"
                                                   << "1.0e30" << true;
        QTest::newRow("true is not 1") << "true"
                                       << "1" << false;
        QTest::newRow("true is not the text true") << "true"
                                                   << R"("true")" << false;
        QTest::newRow("a list is not its text") << "[1]"
                                                << R"("[1]")" << false;
    }
    void idsAreComparedAsValues()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const std::optional<JsonId> x = JsonId::of(Json::parse(a.toStdString()));
        const std::optional<JsonId> y = JsonId::of(Json::parse(b.toStdString()));
        // Both must be ids before they are dereferenced below.
        QVERIFY(x && y);
        QCOMPARE(*x == *y, same);
        // The key has to separate ids exactly as == does, or a lookup by key would merge or split
        // rows that a comparison does not.
        QCOMPARE(x->key() == y->key(), same);
        // A set of ids (the rows a list shows) holds them by the same rule.
        QCOMPARE(QSet<JsonId>({*x, *y}).size(), same ? 1 : 2);
    }

    void aWholeNumberIdIsTheNumberAsRead()
    {
        // An id made from an integer in code must match one read from an answer that wrote it as a
        // real.
        QCOMPARE(JsonId(12), *JsonId::of(Json(12.0)));
        QVERIFY(JsonId(12) != *JsonId::of(Json("12")));
        // The member name is passed in, so a record may keep its id under a name other than "id".
        QCOMPARE(JsonId(-3), *JsonRead::idv(Json{{"r_id", -3}}, "r_id"));
    }

    void nullOrAbsentIsNoId_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("hasId");
        QTest::newRow("null") << R"({"id":null})" << false;
        QTest::newRow("absent") << R"({"other":1})" << false;
        // The outer value is a list, and the id inside its first element must not be picked up.
        QTest::newRow("not a record") << R"([{"id":1}])" << false;
        // Zero, the empty text and false are values like others: what counts is that the member is
        // there and not null, not whether it would pass as true.
        QTest::newRow("zero") << R"({"id":0})" << true;
        QTest::newRow("the empty text") << R"({"id":""})" << true;
        QTest::newRow("false") << R"({"id":false})" << true;
    }
    void nullOrAbsentIsNoId()
    {
        QFETCH(QString, record);
        QFETCH(bool, hasId);
        QCOMPARE(JsonRead::idv(Json::parse(record.toStdString()), "id").has_value(), hasId);
    }
};

QTEST_GUILESS_MAIN(TstJsonId)
#include "tst_json_id.moc"
