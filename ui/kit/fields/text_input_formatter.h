// Edits of a text input pass through a chain of formatters before they reach the text.
#pragma once

#include "core/utils/latin_digits.h"

#include <QList>
#include <QRegularExpression>

#include <functional>

// Gives the value the input takes instead of `next`, the edit the user just made on `previous`.
using TextInputFormatter = std::function<TextEditValue(const TextEditValue& previous, const TextEditValue& next)>;
using TextInputFormatters = QList<TextInputFormatter>;

// Arabic-Indic and Persian digits and separators become ASCII; the cursor stays where it was.
TextInputFormatter latinDigitsInput();
// Keeps only the characters that match `allowed` (one character at a time); the cursor moves
// back by the characters dropped before it.
TextInputFormatter allowCharacters(const QRegularExpression& allowed);

// At most `max` characters: a full text takes no more, a longer edit is cut at `max`.
TextInputFormatter limitLength(int max);

// Runs the formatters in their order, each on the previous one's result.
TextEditValue applyFormatters(const TextInputFormatters& formatters, const TextEditValue& previous,
                              const TextEditValue& next);
