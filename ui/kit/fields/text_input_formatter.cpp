#include "ui/kit/fields/text_input_formatter.h"

#include <algorithm>

TextInputFormatter latinDigitsInput()
{
    return [](const TextEditValue& previous, const TextEditValue& next) {
        return LatinDigitsFormatter::formatEditUpdate(previous, next);
    };
}

TextInputFormatter allowCharacters(const QRegularExpression& allowed)
{
    return [allowed](const TextEditValue&, const TextEditValue& next) {
        TextEditValue out;
        out.text.reserve(next.text.size());
        out.selectionStart = next.selectionStart;
        out.selectionEnd = next.selectionEnd;
        for (qsizetype i = 0; i < next.text.size(); ++i) {
            const QChar c = next.text.at(i);
            if (allowed.match(QString(c)).hasMatch()) {
                out.text += c;
                continue;
            }
            if (i < next.selectionStart)
                --out.selectionStart;
            if (i < next.selectionEnd)
                --out.selectionEnd;
        }
        return out;
    };
}

TextInputFormatter limitLength(int max)
{
    return [max](const TextEditValue& previous, const TextEditValue& next) {
        if (next.text.size() <= max)
            return next;
        // A full text takes nothing more; a shorter one keeps what fits.
        if (previous.text.size() >= max)
            return previous;
        TextEditValue out = next;
        out.text.truncate(max);
        out.selectionStart = std::min(out.selectionStart, max);
        out.selectionEnd = std::min(out.selectionEnd, max);
        return out;
    };
}

TextEditValue applyFormatters(const TextInputFormatters& formatters, const TextEditValue& previous,
                              const TextEditValue& next)
{
    TextEditValue value = next;
    for (const TextInputFormatter& f : formatters) {
        if (f)
            value = f(previous, value);
    }
    return value;
}
