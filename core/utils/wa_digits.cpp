/*
 * Reduces a typed phone number to bare digits, then decides from its prefix whether the country
 * code is already there or has to be added.
 */
#include "core/utils/wa_digits.h"

#include "core/utils/latin_digits.h"

namespace {

// Arabic-Indic and Persian digits count as the digits they stand for.
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : toLatinDigits(text)) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

} // namespace

QString waDigits(const QString& phone, const QString& callingCode)
{
    const QString trimmed = phone.trimmed();
    const QString digits = digitsOf(trimmed);
    if (digits.isEmpty())
        return {};
    if (trimmed.startsWith(u'+'))
        return digits;
    // Tested before the single zero, which would match too and add the code twice: "0090532" must
    // give "90532", not "9090532".
    if (digits.startsWith(QLatin1String("00")))
        return digits.mid(2);
    const QString code = digitsOf(callingCode);
    if (!code.isEmpty() && digits.startsWith(u'0')) {
        qsizetype i = 0;
        while (i < digits.size() && digits[i] == u'0')
            ++i;
        // With the code "+90", "0532" gives "90532".
        return code + digits.mid(i);
    }
    return digits;
}
