/*
 * Checks form fields and returns a translated message for the first rule broken. The email and
 * phone checks run the required check first, so an empty field gets that message and not one about
 * its format; the password check stands alone. Password strength is a separate score that refuses
 * nothing.
 */
#include "core/format/validators.h"

#include "core/state/translation.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isAsciiLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

} // namespace

std::optional<QString> V::required(const QString& text)
{
    if (text.isNull() || text.trimmed().isEmpty())
        return tx(QStringLiteral("val.required"));
    return std::nullopt;
}

std::optional<QString> V::email(const QString& text)
{
    if (auto missing = required(text))
        return missing;
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]{2,}$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (!pattern.match(text.trimmed()).hasMatch())
        return tx(QStringLiteral("val.email"));
    return std::nullopt;
}

std::optional<QString> V::phone(const QString& text)
{
    if (auto missing = required(text))
        return missing;
    // Other characters are ignored rather than refused, so spaces, brackets and a plus sign
    // neither help nor hurt.
    if (std::count_if(text.cbegin(), text.cend(), isAsciiDigit) < 7)
        return tx(QStringLiteral("val.phone"));
    return std::nullopt;
}

std::optional<QString> V::password(const QString& text)
{
    if (text.isNull() || text.size() < 6)
        return tx(QStringLiteral("val.password"));
    return std::nullopt;
}

// Whatever is not an ASCII letter or digit counts as a symbol, blanks and accented letters
// included. "Abc123" scores 2: one for six characters and one for mixed case, but none for digits
// without a symbol.
int passwordStrength(const QString& text)
{
    bool upper = false;
    bool lower = false;
    bool digit = false;
    bool symbol = false;
    for (const QChar c : text) {
        if (isAsciiUpper(c))
            upper = true;
        else if (isAsciiLower(c))
            lower = true;
        else if (isAsciiDigit(c))
            digit = true;
        else
            symbol = true;
    }
    int score = 0;
    if (text.size() >= 6)
        ++score;
    if (text.size() >= 10)
        ++score;
    if (upper && lower)
        ++score;
    if (digit && symbol)
        ++score;
    return score;
}
