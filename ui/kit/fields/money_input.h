// Amount fields: reading what the user typed, filling a field from a stored amount, and the
// formatters every amount field types through.
#pragma once

#include "ui/kit/fields/text_input_formatter.h"

#include <QString>

// Spaces are dropped and a comma is the decimal point (never a thousands separator); anything
// that does not read as a number is 0.
double parseMoney(const QString& text);
// 0 → empty, a whole amount → its digits ("12"), anything else → two decimals ("12.50").
QString moneyInput(double amount);
// ASCII digits first, then only digits, points and commas pass.
const TextInputFormatters& moneyFormatters();
