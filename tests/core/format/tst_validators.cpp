/*
 * Checks the field validators and the password score with tables of rows. A row for the validators
 * names a rule, an input and the expected message; the rule name is turned into a function, which
 * is called on the input, and a result without a value means the input is accepted. The messages
 * are looked up in the process-wide Translation tables, filled and switched to German once before
 * the first row, so the expected texts in the rows have to match those tables. The score rows
 * compare plain numbers and need no messages.
 */
#include "core/format/validators.h"
#include "core/state/translation.h"
#include "core/utils/latin_digits.h"

#include <QtTest>

#include <functional>

namespace {

using Validator = std::function<std::optional<QString>(const QString&)>;

// A name other than the three tested here gives the password rule, so a new rule needs its own
// branch above the last return.
Validator validator(const QString& name)
{
    if (name == QLatin1String("required"))
        return V::required;
    if (name == QLatin1String("email"))
        return V::email;
    if (name == QLatin1String("phone"))
        return V::phone;
    return V::password;
}

} // namespace

// Qt Test runs a slot once for each row filled in by the slot of the same name ending in _data;
// initTestCase runs once, before all of them.
class ValidatorsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void validate_data();
    void validate();
    void passwordStrength_data();
    void passwordStrength();
};

void ValidatorsTest::initTestCase()
{
    // German texts for three keys, English for the fourth: the messages come from the lookup.
    Translation::Tables tables;
    tables[QStringLiteral("en")] = {
        {QStringLiteral("val.required"), QStringLiteral("This field is required")},
        {QStringLiteral("val.email"), QStringLiteral("Enter a valid email")},
        {QStringLiteral("val.phone"), QStringLiteral("Enter a valid phone number")},
        {QStringLiteral("val.password"), QStringLiteral("At least 6 characters")},
    };
    // There is no val.password here, so the lookup has to fall back to the English table for that
    // key.
    tables[QStringLiteral("de")] = {
        {QStringLiteral("val.required"), QStringLiteral("Pflichtfeld")},
        {QStringLiteral("val.email"), QStringLiteral("Gültige E-Mail eingeben")},
        {QStringLiteral("val.phone"), QStringLiteral("Gültige Telefonnummer eingeben")},
    };
    Translation::instance().setTables(tables);
    Translation::instance().setLanguage(QStringLiteral("de"));
}

void ValidatorsTest::validate_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty when valid

    const QString required = QStringLiteral("Pflichtfeld");
    const QString email = QStringLiteral("Gültige E-Mail eingeben");
    const QString phone = QStringLiteral("Gültige Telefonnummer eingeben");
    // English although the language is German, because the German table lacks this key.
    const QString password = QStringLiteral("At least 6 characters");

    // QString tells a null string from an empty one, so both get a row; both have to count as
    // missing.
    QTest::newRow("required: null") << "required" << QString() << required;
    QTest::newRow("required: empty") << "required"
                                     << "" << required;
    // Six blanks are refused here but accepted as a password further down: this rule ignores
    // blanks, the password rule counts them.
    QTest::newRow("required: six blanks") << "required"
                                          << "      " << required;
    QTest::newRow("required: tab and newline") << "required"
                                               << "\t\n"
                                               << required;
    QTest::newRow("required: text") << "required"
                                    << " a " << QString();

    // An empty address gets the required message, not the one about its form.
    QTest::newRow("email: empty gives required") << "email"
                                                 << "" << required;
    // With the next row this fixes the shortest ending: "c" is refused, "co" is accepted.
    QTest::newRow("email: one letter ending") << "email"
                                              << "sam@shop.c" << email;
    QTest::newRow("email: two letter ending") << "email"
                                              << "sam@shop.co" << QString();
    QTest::newRow("email: trimmed first") << "email"
                                          << "  sam@shop.co " << QString();
    QTest::newRow("email: no at") << "email"
                                  << "sam.shop.com" << email;
    QTest::newRow("email: two ats") << "email"
                                    << "sam@x@shop.com" << email;
    QTest::newRow("email: blank inside") << "email"
                                         << "sam smith@shop.com" << email;
    QTest::newRow("email: no point after at") << "email"
                                              << "sam@shop" << email;

    QTest::newRow("phone: empty gives required") << "phone"
                                                 << "   " << required;
    QTest::newRow("phone: turkish with signs") << "phone"
                                               << "+90 (532) 123-45-67" << QString();
    QTest::newRow("phone: seven digits") << "phone"
                                         << "123 45 67" << QString();
    // The text has eight characters but six digits, so the signs must not count; the row before
    // shows that seven digits are enough.
    QTest::newRow("phone: six digits") << "phone"
                                       << "12-34-56" << phone;
    // Eleven digits, yet refused, because only 0 to 9 count. The next row passes the same number
    // through toLatinDigits, giving 05321234567, which is accepted.
    QTest::newRow("phone: arabic-indic digits do not count")
        << "phone" << QString::fromUtf8("\u0660\u0665\u0663\u0662\u0661\u0662\u0663\u0664\u0665\u0666\u0667") << phone;
    QTest::newRow("phone: arabic-indic digits once converted")
        << "phone"
        << toLatinDigits(QString::fromUtf8("\u0660\u0665\u0663\u0662\u0661\u0662\u0663\u0664\u0665\u0666\u0667"))
        << QString();

    QTest::newRow("password: six blanks") << "password"
                                          << "      " << QString();
    QTest::newRow("password: five characters") << "password"
                                               << "abcde" << password;
    // A missing password gets the length message, unlike the e-mail and phone rules, which answer
    // with the required one.
    QTest::newRow("password: null") << "password" << QString() << password;
    QTest::newRow("password: six characters") << "password"
                                              << "abcdef" << QString();
}

void ValidatorsTest::validate()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto result = validator(rule)(text);
    // A valid text must give no value at all; an optional holding an empty string would fail here.
    if (message.isEmpty())
        QCOMPARE(result, std::nullopt);
    else
        QCOMPARE(result, std::optional(message));
}

void ValidatorsTest::passwordStrength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("score");

    QTest::newRow("three letters") << "abc" << 0;
    QTest::newRow("six lowercase") << "abcdef" << 1;
    QTest::newRow("ten lowercase") << "abcdefghij" << 2;
    // The rows fit a sum of four points. This one has six characters or more (1), reaches ten (1),
    // mixes upper and lower case (1) and has both a digit and a symbol (1), which makes 4.
    QTest::newRow("everything") << "Abcdef1!xy" << 4;
    QTest::newRow("short mixed case") << "Ab" << 1;
    QTest::newRow("short digit and symbol") << "1!" << 1;
    // Seven characters give the one point; a digit alone adds nothing until a symbol joins it.
    QTest::newRow("digit without symbol") << "abcdef1" << 1;
    QTest::newRow("blank counts as symbol") << "abcde 1" << 2;
    // One point for six characters and none for mixed case, since É and é are outside A to Z and a
    // to z.
    QTest::newRow("accented letters are not a to z") << QString::fromUtf8("\u00C9\u00E9\u00E9\u00E9\u00E9\u00E9") << 1;
    // Six characters give one point; the digit together with é, taken as a symbol, gives the
    // second.
    QTest::newRow("accented letter is a symbol") << QString::fromUtf8("abcd1\u00E9") << 2;
}

void ValidatorsTest::passwordStrength()
{
    QFETCH(QString, text);
    QFETCH(int, score);
    // The leading :: is needed: inside the class the plain name means this slot, which hides the
    // function under test.
    QCOMPARE(::passwordStrength(text), score);
}

QTEST_GUILESS_MAIN(ValidatorsTest)
#include "tst_validators.moc"
