/*
 * Swaps Arabic-Indic and Persian digits and separators for ASCII ones unit by unit, so the length
 * never changes and the formatter can pass the selection offsets through.
 */
#include "core/utils/latin_digits.h"

namespace {

// Zero when `c` needs no change.
char16_t latinFor(char16_t c)
{
    if (c >= 0x0660 && c <= 0x0669)
        return u'0' + (c - 0x0660);
    // U+06F5 gives '0' + 5, which is '5'.
    if (c >= 0x06F0 && c <= 0x06F9)
        return u'0' + (c - 0x06F0);
    if (c == 0x066B)
        return u'.';
    if (c == 0x066C)
        return u',';
    return 0;
}

} // namespace

QString toLatinDigits(const QString& text)
{
    QString out = text; // implicitly shared: copied only on the first change
    for (qsizetype i = 0; i < out.size(); ++i) {
        // at() reads without detaching; only the indexed write makes the copy.
        if (const char16_t latin = latinFor(out.at(i).unicode()))
            out[i] = QChar(latin);
    }
    return out;
}

TextEditValue LatinDigitsFormatter::formatEditUpdate(const TextEditValue& /*previous*/, const TextEditValue& next)
{
    const QString converted = toLatinDigits(next.text);
    if (converted == next.text)
        return next;
    return TextEditValue{converted, next.selectionStart, next.selectionEnd};
}
