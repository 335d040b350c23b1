// Values sent to the service and numbers shown on screen use ASCII digits only.
#pragma once

#include <QString>

// Arabic-Indic and Persian digits and the Arabic decimal and thousands separators become
// their ASCII forms, one character for one, so cursor and selection positions stay valid.
QString toLatinDigits(const QString& text);

// The state of a text input: its text and its selection (start == end for a bare cursor).
struct TextEditValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const TextEditValue&) const = default;
};

// For number and phone fields: every edit's new text is converted; the selection is kept.
class LatinDigitsFormatter {
public:
    // The value the field should take instead of `next`; `next` itself when nothing changes.
    static TextEditValue formatEditUpdate(const TextEditValue& previous, const TextEditValue& next);
};
