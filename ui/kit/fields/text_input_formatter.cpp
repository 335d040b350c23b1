/*
 * Builds the formatters as closures and runs them as a chain. Each one gets the same previous
 * value but the newest result, so their order matters: digits must be converted before a filter
 * that accepts only ASCII ones.
 */
#include "ui/kit/fields/text_input_formatter.h"

#include <QHash>

#include <algorithm>
#include <memory>

TextInputFormatter latinDigitsInput()
{
    return [](const TextEditValue& previous, const TextEditValue& next) {
        return LatinDigitsFormatter::formatEditUpdate(previous, next);
    };
}

TextInputFormatter allowCharacters(const QRegularExpression& allowed)
{
    // Whether a character is allowed never changes: each is matched once, not on every keystroke.
    auto known = std::make_shared<QHash<char16_t, bool>>();
    // The cache sits behind a shared pointer, so copies of the returned formatter fill and use the
    // same one.
    const auto isAllowed = [allowed, known](QChar c) {
        const auto it = known->constFind(c.unicode());
        if (it != known->constEnd())
            return *it;
        return *known->insert(c.unicode(), allowed.match(QString(c)).hasMatch());
    };
    return [isAllowed](const TextEditValue&, const TextEditValue& next) {
        TextEditValue out;
        out.text.reserve(next.text.size());
        out.selectionStart = next.selectionStart;
        out.selectionEnd = next.selectionEnd;
        for (qsizetype i = 0; i < next.text.size(); ++i) {
            const QChar c = next.text.at(i);
            if (isAllowed(c)) {
                out.text += c;
                continue;
            }
            // Compared with positions in `next`, not in the shrinking result. With only digits
            // allowed, "a1b2" and the cursor at 3 become "12" and 1, since both letters stood
            // before the cursor.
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
        // With a maximum of 5, "abcd" pasted up to 7 characters is cut to 5, while an edit that
        // lengthens a full text gives back the previous value, selection included.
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
        // An empty function is passed over; calling it would throw.
        if (f)
            value = f(previous, value);
    }
    return value;
}
