/*
 * Turns typed amounts into numbers and stored amounts into field text.
 */
#include "ui/kit/fields/money_input.h"

#include <QLocale>

#include <cmath>

double parseMoney(const QString& text)
{
    QString s = text;
    // "1 250,5" reads as 1250.5; "1.250,50" ends up with two points and gives 0.
    s.remove(QChar(u' '));
    s.replace(QChar(u','), QChar(u'.'));
    bool ok = false;
    // The C locale reads the ordinary floating-point syntax whatever the interface language.
    const double value = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString moneyInput(double amount)
{
    if (amount == 0.0 || !std::isfinite(amount))
        return QString();
    // The limit keeps the cast within qint64; larger amounts take the two-decimal form.
    if (amount == std::trunc(amount) && std::abs(amount) < 1e15)
        return QString::number(qint64(amount));
    return QString::number(amount, 'f', 2);
}

const TextInputFormatters& moneyFormatters()
{
    static const TextInputFormatters formatters{
        latinDigitsInput(),
        allowCharacters(QRegularExpression(QStringLiteral("[0-9.,]"))),
    };
    return formatters;
}
