/*
 * Pins down the exact text that Fmt produces for numbers, money, dates, relative times and
 * greetings, and which date texts it accepts. Most tests run once per row of a table filled by the
 * matching _data slot. The language and the currency provider are shared by the whole process, so
 * init() and cleanup() put them back around every row. Expected zoned times assume a local zone of
 * UTC+3, and the relative times are measured against the real clock.
 */
#include "core/format/fmt.h"
#include "core/state/translation.h"

#include <QtTest>

#include <cmath>
#include <limits>

class FmtTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void number_data();
    void number();
    void money_data();
    void money();
    void moneyUsesStoreCurrency();
    void moneyMap_data();
    void moneyMap();
    void signedMoney_data();
    void signedMoney();

    void parse_data();
    void parse();
    void parseKeepsLocalTimeAndZones();

    void date_data();
    void date();

    void relative_data();
    void relative();
    void relativeOfServerText();

    void greeting_data();
    void greeting();
};

void FmtTest::initTestCase()
{
    // Only English texts are installed. The date rows in other languages need none of these keys.
    // The @n in a text is where the count goes.
    Translation::Tables tables;
    tables[QStringLiteral("en")] = {
        {QStringLiteral("time.now"), QStringLiteral("now")},
        {QStringLiteral("time.ago_m"), QStringLiteral("@n min ago")},
        {QStringLiteral("time.ago_h"), QStringLiteral("@n h ago")},
        {QStringLiteral("time.ago_d"), QStringLiteral("@n days ago")},
        {QStringLiteral("time.in_m"), QStringLiteral("in @n min")},
        {QStringLiteral("time.in_h"), QStringLiteral("in @n h")},
        {QStringLiteral("time.in_d"), QStringLiteral("in @n days")},
        {QStringLiteral("greet.morning"), QStringLiteral("Good morning")},
        {QStringLiteral("greet.afternoon"), QStringLiteral("Good afternoon")},
        {QStringLiteral("greet.evening"), QStringLiteral("Good evening")},
    };
    Translation::instance().setTables(tables);
}

void FmtTest::init()
{
    // Runs before every data row too, and undoes the language that date() left behind.
    Translation::instance().setLanguage(QStringLiteral("en"));
}

void FmtTest::cleanup()
{
    // Runs even when a check fails and leaves the test early. Without it, a provider would leak
    // into the next test, and the one in moneyUsesStoreCurrency() would keep a reference to a
    // local that is gone.
    Fmt::setCurrencyProvider({});
}

void FmtTest::number_data()
{
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<QString>("expected");

    // Cents show only when the value is at least half a cent away from a whole number: 12.004 is
    // 0.004 away and prints as 12.
    QTest::newRow("tiny fraction dropped") << std::optional(12.004) << "12";
    QTest::newRow("half shows cents") << std::optional(12.5) << "12.50";
    QTest::newRow("grouped and rounded") << std::optional(1234.567) << "1,234.57";
    QTest::newRow("none is zero") << std::optional<double>() << "0";
    QTest::newRow("negative tiny fraction") << std::optional(-3.001) << "-3";
    QTest::newRow("millions") << std::optional(1234567.0) << "1,234,567";
    QTest::newRow("negative cents") << std::optional(-1234.5) << "-1,234.50";
    // 2.675 has no exact binary form and is stored slightly below, so plain rounding of the double
    // would give 2.67. The expected result follows the decimal value as written.
    QTest::newRow("half cent away from zero") << std::optional(2.675) << "2.68";
    QTest::newRow("negative half cent away from zero") << std::optional(-2.675) << "-2.68";
    // The result is whole but keeps its .00, unlike 12.004: the choice to show cents depends on
    // the value before rounding.
    QTest::newRow("carry into the whole part") << std::optional(99999.995) << "100,000.00";
    QTest::newRow("exactly half a cent") << std::optional(0.005) << "0.01";
    QTest::newRow("below half a cent") << std::optional(0.004) << "0";
    // Rounding to zero drops the sign, while -3.001 keeps it as -3.
    QTest::newRow("negative below half a cent has no sign") << std::optional(-0.004) << "0";
    QTest::newRow("not a number") << std::optional(std::numeric_limits<double>::quiet_NaN()) << "NaN";
}

void FmtTest::number()
{
    QFETCH(std::optional<double>, value);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::number(value), expected);
}

void FmtTest::money_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");

    // The code is matched without regard to case. A currency with a symbol has it in front; any
    // other gets its code in upper case after a blank, as in 1,500 SAR.
    QTest::newRow("usd in lower case") << 1500.0 << "usd"
                                       << "$1,500";
    QTest::newRow("code without symbol") << 1500.0 << "SAR"
                                         << "1,500 SAR";
    QTest::newRow("lower case code without symbol") << 1500.0 << "sar"
                                                    << "1,500 SAR";
    QTest::newRow("empty code") << 1500.0 << ""
                                << "1,500";
    QTest::newRow("euro") << 12.5 << "EUR"
                          << "€12.50";
    QTest::newRow("lira") << 99.0 << "try"
                          << "₺99";
    QTest::newRow("pound") << 0.75 << "GBP"
                           << "£0.75";
    // The sign stays with the number, behind the symbol. signedMoney() places it differently.
    QTest::newRow("negative") << -20.0 << "USD"
                              << "$-20";
}

void FmtTest::money()
{
    QFETCH(double, value);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::money(value, currency), expected);
}

void FmtTest::moneyUsesStoreCurrency()
{
    // With no provider set and no code given, the number stands alone.
    QCOMPARE(Fmt::money(1500), QStringLiteral("1,500"));

    QString store = QStringLiteral("try");
    Fmt::setCurrencyProvider([&store] { return store; });
    QCOMPARE(Fmt::money(1500), QStringLiteral("₺1,500"));
    // The lambda reads store by reference, so this change shows that the provider is asked on each
    // call and its first answer is not kept.
    store = QStringLiteral("IQD");
    QCOMPARE(Fmt::money(1500), QStringLiteral("1,500 IQD"));
    // A code given by the caller wins, even an empty one.
    QCOMPARE(Fmt::money(1500, QStringLiteral("EUR")), QStringLiteral("€1,500"));
    QCOMPARE(Fmt::money(1500, QString()), QStringLiteral("1,500"));
    // A missing amount is shown as zero and still takes the store currency.
    QCOMPARE(Fmt::money(std::nullopt), QStringLiteral("0 IQD"));
}

void FmtTest::parse_data()
{
    QTest::addColumn<Json>("value");
    QTest::addColumn<bool>("valid");

    QTest::newRow("null") << Json() << false;
    QTest::newRow("empty text") << Json("") << false;
    // The all-zero date counts as no date, with or without a time.
    QTest::newRow("zero date") << Json("0000-00-00 00:00:00") << false;
    QTest::newRow("zero date only") << Json("0000-00-00") << false;
    QTest::newRow("not a date") << Json("yesterday") << false;
    // Has the right shape, but there is no month 13 or day 45, so the shape alone is not enough.
    QTest::newRow("impossible date") << Json("2024-13-45 10:00:00") << false;
    // The digits would read as a date, but a JSON number is not taken as date text.
    QTest::newRow("a number") << Json(20240501) << false;
    QTest::newRow("blank separated") << Json("2024-05-01 14:30:00") << true;
    QTest::newRow("iso") << Json("2024-05-01T14:30:00") << true;
    QTest::newRow("date only") << Json("2024-05-01") << true;
    QTest::newRow("utc") << Json("2024-05-01T14:30:00Z") << true;
    QTest::newRow("offset with fraction") << Json("2024-05-01T14:30:00.250+03:00") << true;
}

void FmtTest::parse()
{
    QFETCH(Json, value);
    QFETCH(bool, valid);
    const auto at = Fmt::parse(value);
    // Failure is an empty optional, never an optional holding an invalid QDateTime; callers need
    // to test only has_value().
    QCOMPARE(at.has_value(), valid);
    if (valid)
        QVERIFY(at->isValid());
    else
        QCOMPARE(Fmt::date(value), QStringLiteral("—"));
    if (!valid)
        QCOMPARE(Fmt::dateTime(value), QStringLiteral("—"));
}

void FmtTest::parseKeepsLocalTimeAndZones()
{
    // Text without a zone is taken as local time, so the clock reading stays 14:30 wherever the
    // test runs.
    const auto local = Fmt::parse(QStringLiteral("2024-05-01 14:30:00"));
    QVERIFY(local);
    QCOMPARE(local->timeSpec(), Qt::LocalTime);
    QCOMPARE(local->date(), QDate(2024, 5, 1));
    QCOMPARE(local->time(), QTime(14, 30));

    const auto utc = Fmt::parse(QStringLiteral("2024-05-01T11:30:00Z"));
    QVERIFY(utc);
    // Holds only where the local zone is three hours ahead: 14:30 local less 3 h is 11:30 UTC.
    QCOMPARE(utc->toMSecsSinceEpoch(), local->toMSecsSinceEpoch()); // Istanbul is UTC+3
}

void FmtTest::date_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");

    const QString at = QStringLiteral("2024-05-01 14:30:00");
    QTest::newRow("en") << "en" << at << "May 1, 2024"
                        << "May 1 · 14:30";
    QTest::newRow("de") << "de" << at << "1. Mai 2024"
                        << "1. Mai · 14:30";
    QTest::newRow("fr") << "fr" << at << "1 mai 2024"
                        << "1 mai · 14:30";
    // Turkish shortens Mayıs to May, so this row differs from the English one only in its
    // day-first order and missing comma.
    QTest::newRow("tr") << "tr" << at << "1 May 2024"
                        << "1 May · 14:30";
    QTest::newRow("ar has ascii digits") << "ar" << at << "1 مايو 2024"
                                         << "1 مايو · 14:30";
    // Seconds are cut, not rounded: 21:05:59 shows as 21:05. The date with time leaves out the
    // year.
    QTest::newRow("evening in 24 hours") << "en"
                                         << "2024-12-09 21:05:59"
                                         << "Dec 9, 2024"
                                         << "Dec 9 · 21:05";
    // 22:30 UTC plus 3 h is 01:30 on the next day, so the date moves as well as the hour. Like the
    // parse test, this needs a local zone of UTC+3.
    QTest::newRow("zoned shown in local time") << "en"
                                               << "2024-05-01T22:30:00Z"
                                               << "May 2, 2024"
                                               << "May 2 · 01:30";
}

void FmtTest::date()
{
    QFETCH(QString, language);
    QFETCH(QString, value);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    Translation::instance().setLanguage(language);
    QCOMPARE(Fmt::loc(), language);
    // One call gets a Json and the other a QString, so both kinds of input are covered.
    QCOMPARE(Fmt::date(Json(value.toStdString())), date);
    QCOMPARE(Fmt::dateTime(value), dateTime);
}

void FmtTest::relative_data()
{
    // Negative offsets lie in the past, positive ones in the future.
    QTest::addColumn<qint64>("offsetSecs");
    QTest::addColumn<QString>("expected");

    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    // Anything under a full minute is "now", in both directions.
    QTest::newRow("59 s ago") << -59LL << "now";
    QTest::newRow("59 s ahead") << 59LL << "now";
    QTest::newRow("61 s ago") << -61LL << "1 min ago";
    // Units are cut down, not rounded: 5400 s is 1.5 h and shows as 1 h.
    QTest::newRow("90 min ago") << -90 * minute << "1 h ago";
    // The extra 30 s make up for the time that passes before relative() reads the clock. At
    // exactly 59 min ahead, slightly less would remain and the text would say 58. Past offsets
    // only grow with the delay and need no such margin.
    QTest::newRow("59 min ahead") << 59 * minute + 30 << "in 59 min";
    QTest::newRow("just under a day ago") << -(day - minute) << "23 h ago";
    QTest::newRow("two days ahead") << 2 * day + 30 << "in 2 days";
    QTest::newRow("ten days ago") << -10 * day << "10 days ago";
}

void FmtTest::relative()
{
    QFETCH(qint64, offsetSecs);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::relative(QDateTime::currentDateTime().addSecs(offsetSecs)), expected);
}

void FmtTest::relativeOfServerText()
{
    // The text has no zone and so is read back as local time, matching currentDateTime(). The
    // offset is 10830 s, which cuts down to 3 h; losing the milliseconds only makes it a little
    // older.
    const QString text =
        QDateTime::currentDateTime().addSecs(-(3 * 3600 + 30)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(Fmt::relative(text), QStringLiteral("3 h ago"));
    // With no usable time the result is empty, not the dash that date() and dateTime() give.
    QCOMPARE(Fmt::relative(Json("0000-00-00 00:00:00")), QString());
    QCOMPARE(Fmt::relative(Json()), QString());
}

void FmtTest::greeting_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("expected");

    // The rows sit on both sides of each change: noon already belongs to the afternoon and 18:00
    // to the evening. Morning begins at midnight, so there is no separate greeting for the night.
    QTest::newRow("midnight") << QTime(0, 0) << "Good morning";
    QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
    QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
    QTest::newRow("17:59") << QTime(17, 59) << "Good afternoon";
    QTest::newRow("18:00") << QTime(18, 0) << "Good evening";
    QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
}

void FmtTest::greeting()
{
    QFETCH(QTime, at);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::greeting(at), expected);
}

void FmtTest::moneyMap_data()
{
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("expected");
    // USD comes before TRY as in the input. A Json type that sorted its keys would turn the sum
    // around and fail this row.
    QTest::newRow("two currencies in their own order") << R"({"USD": 20.5, "TRY": 300})"
                                                       << "$20.50 + ₺300";
    // An empty map still gives an amount, zero in the store currency, and so does a value that is
    // no map.
    QTest::newRow("empty in the store currency") << "{}"
                                                 << "$0";
    QTest::newRow("not a map") << "null"
                               << "$0";
    QTest::newRow("a code without a symbol") << R"({"IQD": 1500})"
                                             << "1,500 IQD";
    QTest::newRow("a number as text") << R"({"USD": "7.5"})"
                                      << "$7.50";
    // A value that cannot be read as a number counts as zero, but its currency keeps its place in
    // the sum.
    QTest::newRow("null, a word and a list") << R"({"USD": null, "EUR": "x", "TRY": [1]})"
                                             << "$0 + €0 + ₺0";
}

void FmtTest::moneyMap()
{
    QFETCH(QString, amounts);
    QFETCH(QString, expected);
    // The rows for an empty map and for null get their $ from this provider; cleanup() removes it
    // after each row.
    Fmt::setCurrencyProvider([] { return QStringLiteral("USD"); });
    QCOMPARE(Fmt::moneyMap(Json::parse(amounts.toStdString())), expected);
}

void FmtTest::signedMoney_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // The sign leads, followed by a blank and the amount without its own sign: -50 gives a minus
    // and $50, where money() would put the minus after the symbol. The sign is U+2212, not the
    // hyphen, and is written by its code because the two look alike.
    QTest::newRow("a payment") << -50.0 << QString(QChar(0x2212)) + QStringLiteral(" $50");
    QTest::newRow("a sale") << 30.0 << "+ $30";
    // Zero counts as positive and takes the plus.
    QTest::newRow("zero") << 0.0 << "+ $0";
}

void FmtTest::signedMoney()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::signedMoney(amount, QStringLiteral("USD")), expected);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(FmtTest)
#include "tst_fmt.moc"
