// A shop's phone number as the digits a WhatsApp chat link expects: the country code first,
// without a plus sign or leading zeros.
#pragma once

#include <QString>

// `callingCode` is the shop's country calling code ("+90", "1", or empty when unknown).
QString waDigits(const QString& phone, const QString& callingCode);
