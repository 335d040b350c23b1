// Phones, codes and amounts read left to right inside right-to-left text too.
#pragma once

#include <QString>

// The text as a left-to-right isolate (LRI … PDI), so the surrounding direction cannot
// reorder its parts ("+90 532" must not show as "532 90+").
inline QString ltrRun(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}
