// JsonTextParser against the reading it replaced (the nesting scan, then Json::parse): the same
// decision and the same value on the inputs where a hand-written reader goes wrong.
#include "core/utils/json_limits.h"
#include "core/utils/json_text_parser.h"
#include "tests/core/utils/json_agreement.h"

#include <QtTest>

#include <string>

namespace {

// With levels 3 and square brackets this gives [[[]]]. An inner value that is itself a container
// adds to the depth, so the deepest level is then at least levels + 1.
QByteArray nested(int levels, char open, char close, const QByteArray& inner = {})
{
    return QByteArray(levels, open) + inner + QByteArray(levels, close);
}

// An object of `count` members "k0", "k1", …; every `repeatEvery`th member names an earlier key again.
QByteArray wideObject(int count, int repeatEvery)
{
    QByteArray s = "{";
    for (int i = 0; i < count; ++i) {
        // With repeatEvery 5, member 4 is named k1 again and member 9 is named k3. Zero means no
        // repeats, and testing it first keeps it out of the remainder, where it would divide by
        // zero.
        const int key = repeatEvery && i % repeatEvery == repeatEvery - 1 ? i / 3 : i;
        // The value is the member's position, so it shows which of two members with the same name
        // was kept.
        s += (i ? "," : "") + QByteArray("\"k") + QByteArray::number(key) + "\":" + QByteArray::number(i);
    }
    return s + "}";
}

// A new parser for each call, so one row cannot affect the next; reuse has its own test. The
// length is passed along, which keeps NUL bytes inside the text.
std::optional<Json> ours(const QByteArray& text, int maxDepth)
{
    return JsonTextParser().parse(std::string_view(text.constData(), size_t(text.size())), maxDepth);
}

std::optional<Json> reference(const QByteArray& text, int maxDepth)
{
    return json_agreement::reference(std::string_view(text.constData(), size_t(text.size())), maxDepth);
}

} // namespace

class JsonTextParserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void agreesWithJsonParse_data();
    void agreesWithJsonParse();
    void numberKinds_data();
    void numberKinds();
    void repeatedKeys_data();
    void repeatedKeys();
    void reusedAfterARefusal();
    void largeAnswerRoundTrip();
};

// The decision is written down for each row, not just taken from the reference, so a change in how
// Json::parse decides is noticed too. The limit is a column because some rows need one smaller or
// larger than the usual.
void JsonTextParserTest::agreesWithJsonParse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxDepth");
    QTest::addColumn<bool>("accepted");
    const int d = JsonLimits::kMaxDepth;

    // Shape and blanks
    QTest::newRow("empty") << QByteArray() << d << false;
    QTest::newRow("blanks only") << QByteArray(" \t\r\n") << d << false;
    QTest::newRow("a scalar alone") << QByteArray("true") << d << true;
    QTest::newRow("JSON's blanks around") << QByteArray(" \r\n\t{\"a\" : [ 1 , 2 ] }\n ") << d << true;
    // JSON knows four blanks: space, tab, line feed and carriage return. A general isspace() would
    // let the form feed through.
    QTest::newRow("form feed is no blank") << QByteArray("\f{}") << d << false;
    QTest::newRow("no-break space is no blank") << QByteArray("\xC2\xA0{}") << d << false;
    QTest::newRow("key order kept") << QByteArray(R"({"b":1,"a":2,"c":{"z":0,"y":1}})") << d << true;
    QTest::newRow("empty containers inside") << QByteArray(R"({"a":{},"b":[],"c":[{},[[]],{"d":[]}]})") << d << true;
    QTest::newRow("two values") << QByteArray("{} {}") << d << false;
    QTest::newRow("text after the value") << QByteArray("[1] x") << d << false;
    QTest::newRow("trailing comma in a list") << QByteArray("[1,]") << d << false;
    QTest::newRow("trailing comma in an object") << QByteArray(R"({"a":1,})") << d << false;
    QTest::newRow("comma only") << QByteArray("[,]") << d << false;
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << d << false;
    QTest::newRow("name that is no string") << QByteArray("{1:2}") << d << false;
    QTest::newRow("closed by the other bracket") << QByteArray("[1}") << d << false;
    QTest::newRow("unclosed") << QByteArray(R"({"a":[1,2)") << d << false;
    QTest::newRow("comment") << QByteArray("[1 /* two */]") << d << false;
    QTest::newRow("literal cut short") << QByteArray("nul") << d << false;
    QTest::newRow("literal run on") << QByteArray("truex") << d << false;
    QTest::newRow("literal in capitals") << QByteArray("True") << d << false;

    // Byte order mark and NUL bytes, as Json::parse reads them
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF {}") << d << true;
    QTest::newRow("broken byte order mark") << QByteArray("\xEF\xBB{}") << d << false;
    // The mark is skipped at the very start of the text and nowhere else, so one blank before it
    // is enough for a refusal.
    QTest::newRow("byte order mark after a blank") << QByteArray(" \xEF\xBB\xBF{}") << d << false;
    QTest::newRow("two byte order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF{}") << d << false;
    // The length is given because QByteArray would otherwise stop at the NUL and the row would
    // test just the text before it.
    QTest::newRow("NUL ends the text") << QByteArray("{} \0 garbage", 12) << d << true;
    // The nesting scan reads past the NUL although the value ends there. The three brackets behind
    // it make a depth of 3, refused under a limit of 2 and accepted under 3 in the next row.
    QTest::newRow("brackets after the NUL count for depth") << QByteArray("{}\0[[[", 6) << 2 << false;
    QTest::newRow("brackets after the NUL within the limit") << QByteArray("{}\0[[[", 6) << 3 << true;
    // Quoted brackets do not count, and this holds behind the NUL as well.
    QTest::newRow("quoted brackets after the NUL") << QByteArray("{}\0\"[[[\"", 8) << 2 << true;
    QTest::newRow("NUL right after a number") << QByteArray("12\0", 3) << d << true;
    // The NUL ends the text before any value has begun, so this is refused like an empty text.
    QTest::newRow("NUL alone") << QByteArray("\0", 1) << d << false;
    QTest::newRow("NUL inside a list") << QByteArray("[1,\0]", 5) << d << false;
    QTest::newRow("NUL inside a string") << QByteArray("\"a\0\"", 4) << d << false;

    // Numbers' grammar
    QTest::newRow("leading zero") << QByteArray("01") << d << false;
    QTest::newRow("negative leading zero") << QByteArray("[-01]") << d << false;
    QTest::newRow("minus alone") << QByteArray("-") << d << false;
    QTest::newRow("plus sign") << QByteArray("+1") << d << false;
    QTest::newRow("no digit before the point") << QByteArray(".5") << d << false;
    QTest::newRow("no digit after the point") << QByteArray("1.") << d << false;
    QTest::newRow("no exponent digits") << QByteArray("1e") << d << false;
    QTest::newRow("no exponent digits after a sign") << QByteArray("[1e+]") << d << false;
    QTest::newRow("exponent forms") << QByteArray("[1e2,1E+2,1e-2,0.5e0,-0e-0]") << d << true;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << d << false;
    QTest::newRow("infinity word") << QByteArray("[Infinity]") << d << false;
    // Overflow is refused, not turned into infinity. Underflow is treated differently: 1e-400 is
    // accepted as a zero in the number tests.
    QTest::newRow("number too large for a double") << QByteArray("[1e400]") << d << false;
    QTest::newRow("negative number too large") << QByteArray("-1e400") << d << false;
    // This rounds beyond the largest double and is refused, while the same number ending in 8
    // rounds down to the largest and is accepted below.
    QTest::newRow("just past the largest double") << QByteArray("1.7976931348623159e308") << d << false;

    // Strings
    QTest::newRow("every short escape") << QByteArray(R"(["\"\\\/\b\f\n\r\t"])") << d << true;
    // Hex digits count in either case: 00e9 and 00C9 are two different letters, and 20AC mixes
    // digits and capitals.
    QTest::newRow("unicode escapes") << QByteArray(R"(["\u00e9\u00C9\u20AC\u0041"])") << d << true;
    QTest::newRow("escaped NUL") << QByteArray(R"(["a\u0000b"])") << d << true;
    // The halves combine to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, a single character of four
    // bytes in UTF-8.
    QTest::newRow("surrogate pair") << QByteArray(R"(["\ud83d\ude00"])") << d << true;
    QTest::newRow("lone high surrogate") << QByteArray(R"(["\ud83d"])") << d << false;
    QTest::newRow("high surrogate before another escape") << QByteArray(R"(["\ud83d\n"])") << d << false;
    // The second escape is well formed, but it is no low surrogate, so the first half stays
    // without its partner.
    QTest::newRow("high surrogate before a letter") << QByteArray(R"(["\ud83d\u0041"])") << d << false;
    QTest::newRow("two high surrogates") << QByteArray(R"(["\ud83d\ud83d"])") << d << false;
    QTest::newRow("lone low surrogate") << QByteArray(R"(["\ude00"])") << d << false;
    QTest::newRow("bad hex digit") << QByteArray(R"(["\u00g0"])") << d << false;
    QTest::newRow("short unicode escape") << QByteArray(R"(["\u12"])") << d << false;
    QTest::newRow("unknown escape") << QByteArray(R"(["\x41"])") << d << false;
    QTest::newRow("backslash at the end") << QByteArray("[\"\\") << d << false;
    QTest::newRow("raw control character") << QByteArray("[\"a\x01\"]") << d << false;
    QTest::newRow("raw tab") << QByteArray("[\"a\tb\"]") << d << false;
    // DEL is 0x7F. Only characters below 0x20 must be escaped, so it may stand as it is, unlike
    // the tab above.
    QTest::newRow("raw DEL") << QByteArray("[\"a\x7F\"]") << d << true;
    QTest::newRow("unterminated") << QByteArray("[\"abc") << d << false;
    QTest::newRow("escape inside a name") << QByteArray(R"({"a\nb":1,"\u00e9":2})") << d << true;

    // UTF-8 inside strings
    QTest::newRow("two, three and four bytes") << QByteArray("[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]") << d << true;
    // The upper edges of the valid ranges: U+FFFF, U+10FFFF and U+D7FF, the last one before the
    // surrogates.
    QTest::newRow("highest forms") << QByteArray("[\"\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xED\x9F\xBF\"]") << d << true;
    // C0 80 would decode to 0, which fits in one byte. UTF-8 allows the shortest form alone, and
    // the rows up to the four-byte one check that for each length.
    QTest::newRow("overlong two bytes") << QByteArray("[\"\xC0\x80\"]") << d << false;
    QTest::newRow("overlong two bytes C1") << QByteArray("[\"\xC1\xBF\"]") << d << false;
    QTest::newRow("overlong three bytes") << QByteArray("[\"\xE0\x80\x80\"]") << d << false;
    QTest::newRow("overlong four bytes") << QByteArray("[\"\xF0\x80\x80\x80\"]") << d << false;
    // ED A0 80 would be U+D800, the first surrogate. It is one step past ED 9F BF, accepted above,
    // so the range of the second byte depends on the first.
    QTest::newRow("surrogate in UTF-8") << QByteArray("[\"\xED\xA0\x80\"]") << d << false;
    // F4 90 80 80 would be U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("[\"\xF4\x90\x80\x80\"]") << d << false;
    QTest::newRow("byte F5") << QByteArray("[\"\xF5\x80\x80\x80\"]") << d << false;
    QTest::newRow("byte FF") << QByteArray("[\"\xFF\"]") << d << false;
    QTest::newRow("lone continuation byte") << QByteArray("[\"\x80\"]") << d << false;
    // E2 announces two more bytes and one follows. The quote must not be swallowed as the missing
    // byte.
    QTest::newRow("sequence cut by the quote") << QByteArray("[\"\xE2\x82\"]") << d << false;
    QTest::newRow("sequence cut by the end") << QByteArray("[\"\xF0\x9F") << d << false;
    QTest::newRow("UTF-8 outside a string") << QByteArray("[\xC3\xA9]") << d << false;

    // Nesting
    QTest::newRow("at the limit") << nested(d, '[', ']') << d << true;
    QTest::newRow("one beyond") << nested(d + 1, '[', ']') << d << false;
    // The empty object sits inside d + 1 lists and is level d + 2, one more than the limit of d +
    // 1 given here.
    QTest::newRow("objects one beyond") << nested(d + 1, '[', ']', "{}") << d + 1 << false;
    // d - 1 lists and the object inside them make exactly d levels, so objects and lists count
    // alike.
    QTest::newRow("objects at the limit") << nested(d - 1, '[', ']', "{\"a\":1}") << d << true;
    QTest::newRow("a smaller limit") << nested(3, '[', ']') << 2 << false;
    // A scalar opens no level, so even a limit of 0 lets it through, while the empty list in the
    // next row already needs 1.
    QTest::newRow("no depth at all for a scalar") << QByteArray("7") << 0 << true;
    QTest::newRow("no depth at all for a list") << QByteArray("[]") << 0 << false;
    // Eight brackets in the string add nothing; the outer list is the single level.
    QTest::newRow("brackets in a string are text") << QByteArray("[\"[[[[{{{{\"]") << 1 << true;
    QTest::newRow("deep and never closed") << QByteArray(300, '[') << d << false;
    // Nothing closes these lists, so the text is refused even if its depth is allowed.
    QTest::newRow("deep and never closed, within") << QByteArray(100, '[') << d << false;
}

// Both refuse or both accept, and the value is the same in every respect.
void JsonTextParserTest::agreesWithJsonParse()
{
    QFETCH(QByteArray, text);
    QFETCH(int, maxDepth);
    QFETCH(bool, accepted);

    const std::optional<Json> want = reference(text, maxDepth);
    // The expectation is checked against the reference first, so a failure here points at the row
    // or at Json::parse and not at JsonTextParser.
    QCOMPARE(want.has_value(), accepted);
    const std::optional<Json> got = ours(text, maxDepth);
    QCOMPARE(got.has_value(), accepted);
    // The comparison of values below yields a plain yes or no; comparing the printed texts first
    // makes a failure show both.
    if (want)
        QCOMPARE(QString::fromStdString(got->dump()), QString::fromStdString(want->dump()));
    QVERIFY(json_agreement::agree(got, want));
    // Every caller reads through JsonLimits::parse.
    QVERIFY(json_agreement::agree(JsonLimits::parse(std::string_view(text.constData(), size_t(text.size())), maxDepth),
                                  want));
}

// The kind is kept as an int because Qt Test can store and print that without further
// declarations.
void JsonTextParserTest::numberKinds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    const int u = int(Json::value_t::number_unsigned);
    const int i = int(Json::value_t::number_integer);
    const int f = int(Json::value_t::number_float);

    QTest::newRow("zero") << QByteArray("0") << u;
    // Without a point or exponent this is a signed integer, and the sign of zero is lost. The next
    // two rows are doubles and keep it; sameValue compares the bits, so 0.0 in place of -0.0 would
    // fail although == holds.
    QTest::newRow("negative zero") << QByteArray("-0") << i;
    QTest::newRow("negative zero as a double") << QByteArray("-0.0") << f;
    QTest::newRow("negative zero with an exponent") << QByteArray("-0e5") << f;
    // A point or an exponent makes the number a double, even when its value is whole.
    QTest::newRow("a whole number with an exponent") << QByteArray("1e2") << f;
    QTest::newRow("a whole number with a point") << QByteArray("12.0") << f;
    QTest::newRow("largest unsigned") << QByteArray("18446744073709551615") << u;
    // One more than 2^64 - 1 no longer fits an integer and becomes a double instead of being
    // refused or wrapping to 0.
    QTest::newRow("one past unsigned") << QByteArray("18446744073709551616") << f;
    QTest::newRow("past signed, within unsigned") << QByteArray("9223372036854775808") << u;
    // -2^63 is the lowest signed value. Its digits without the minus are 2^63, which is past the
    // signed range, so negating a signed reading of them would overflow.
    QTest::newRow("smallest signed") << QByteArray("-9223372036854775808") << i;
    QTest::newRow("one below signed") << QByteArray("-9223372036854775809") << f;
    QTest::newRow("far past every integer") << QByteArray("123456789012345678901234567890") << f;
    QTest::newRow("underflow to zero") << QByteArray("1e-400") << f;
    QTest::newRow("negative underflow") << QByteArray("-1e-400") << f;
    QTest::newRow("smallest subnormal") << QByteArray("4.9406564584124654e-324") << f;
    QTest::newRow("half the smallest subnormal") << QByteArray("2.4703282292062328e-324") << f;
    QTest::newRow("just over half of it") << QByteArray("2.4703282292062329e-324") << f;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << f;
    QTest::newRow("rounds down to the largest") << QByteArray("1.7976931348623158e308") << f;
    // The number is 2^53 + 1, halfway between two doubles, and goes to the even one,
    // 9007199254740992. The point matters: without it the text would be read exactly, as an
    // integer.
    QTest::newRow("halfway, to even") << QByteArray("9007199254740993.0") << f;
    QTest::newRow("tenth") << QByteArray("0.1") << f;
    // This is the exact midpoint of two neighbouring doubles near 0.3. A reader that drops the
    // later digits cannot tell that it is a tie.
    QTest::newRow("long mantissa") << QByteArray("0.3000000000000000166533453693773481063544750213623046875") << f;
    // The digits alone pass 2^64, so they cannot be gathered in a 64-bit integer, yet the exponent
    // brings the value back to a small one.
    QTest::newRow("many digits, huge exponent back") << QByteArray("1000000000000000000000e-21") << f;
    // The zeros add nothing to the exponent, so the value is 10; the length of the exponent must
    // not be taken for its size.
    QTest::newRow("exponent with many zeros") << QByteArray("1e0000000000000000000000000000001") << f;
}

// The kind Json::parse gives, and a double to the bit.
void JsonTextParserTest::numberKinds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);

    const std::optional<Json> want = reference(text, JsonLimits::kMaxDepth);
    QVERIFY(want);
    QCOMPARE(int(want->type()), kind);
    const std::optional<Json> got = ours(text, JsonLimits::kMaxDepth);
    QVERIFY(got);
    QCOMPARE(int(got->type()), kind);
    QCOMPARE(QString::fromStdString(got->dump()), QString::fromStdString(want->dump()));
    QVERIFY(json_agreement::sameValue(*got, *want));
}

void JsonTextParserTest::repeatedKeys_data()
{
    QTest::addColumn<QByteArray>("text");

    // The result is {"a":3,"b":2}: a keeps its place before b and takes the later value.
    QTest::newRow("small object") << QByteArray(R"({"a":1,"b":2,"a":3})");
    QTest::newRow("three times") << QByteArray(R"({"a":1,"b":2,"a":3,"c":4,"a":5})");
    QTest::newRow("an object replaced by a list") << QByteArray(R"({"a":{"x":1},"b":2,"a":[1]})");
    // Each object resolves its own names: the first inner one becomes {"a":2}, and is then
    // replaced as a whole by {"b":3}.
    QTest::newRow("nested objects each with their own") << QByteArray(R"({"a":{"a":1,"a":2},"a":{"b":1,"b":3}})");
    QTest::newRow("a name with an escape equals the plain one") << QByteArray(R"({"\u0061":1,"a":2})");
    QTest::newRow("wide object, no repeats") << wideObject(200, 0);
    QTest::newRow("wide object with repeats") << wideObject(200, 7);
    QTest::newRow("just over the scan") << wideObject(25, 5);
}

// The first place and the last value, small objects and wide ones alike.
void JsonTextParserTest::repeatedKeys()
{
    QFETCH(QByteArray, text);

    const std::optional<Json> want = reference(text, JsonLimits::kMaxDepth);
    QVERIFY(want);
    const std::optional<Json> got = ours(text, JsonLimits::kMaxDepth);
    QVERIFY(got);
    QCOMPARE(got->size(), want->size());
    QCOMPARE(QString::fromStdString(got->dump()), QString::fromStdString(want->dump()));
    QVERIFY(json_agreement::sameValue(*got, *want));
}

// A text refused halfway leaves nothing behind for the next one on the same parser.
void JsonTextParserTest::reusedAfterARefusal()
{
    JsonTextParser parser;
    // The text ends with an object, a list and an inner object still open, so the parser stops
    // with unfinished values at three levels.
    QVERIFY(!parser.parse(R"({"a":[1,2,{"b":"c")", JsonLimits::kMaxDepth));
    // A second kind of refusal: ten levels against a limit of five.
    QVERIFY(!parser.parse(nested(10, '[', ']').toStdString(), 5));
    const std::string text = R"({"x":[3],"y":{"z":true}})";
    const std::optional<Json> got = parser.parse(text, JsonLimits::kMaxDepth);
    QVERIFY(got);
    // The dump can be compared with the source itself because the source has no blanks and the
    // members keep their order.
    QCOMPARE(QString::fromStdString(got->dump()), QString::fromStdString(text));
}

// A list answer of many rows, each an object with names, numbers, text, lists and nulls.
void JsonTextParserTest::largeAnswerRoundTrip()
{
    Json items = Json::array();
    for (int i = 0; i < 2000; ++i) {
        // A braced list becomes an object when each of its elements is a pair that starts with a
        // string. So the row is an object, and tags is a list whose last element is an object.
        items.push_back({{"r_id", i},
                         {"track", "R" + std::to_string(100000 + i)},
                         {"balance", -i},
                         {"total", 3250.5 + i * 0.1},
                         {"client", "Müşteri \"" + std::to_string(i) + "\"\n\t\\ 😀"},
                         {"paid", i % 3 == 0},
                         {"note", nullptr},
                         {"tags", {"urgent", i, {{"nested", Json::array()}}}}});
    }
    const Json answer{{"success", true}, {"data", {{"items", items}, {"total", 2000}, {"has_more", false}}}};
    // An indent of 1 puts line breaks and blanks between the values, so the parser has to skip
    // them all through a long text.
    const std::string text = answer.dump(1);
    const std::optional<Json> got = ours(QByteArray::fromStdString(text), JsonLimits::kMaxDepth);
    QVERIFY(got);
    // This compares numbers by value: r_id was stored as a signed int but is read back as
    // unsigned, which == accepts and sameValue would not. The stricter check therefore runs
    // against the reference, which reads the same text.
    QVERIFY(*got == answer);
    QVERIFY(json_agreement::agree(got, reference(QByteArray::fromStdString(text), JsonLimits::kMaxDepth)));
}

// Starts the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(JsonTextParserTest)
#include "tst_json_text_parser.moc"
