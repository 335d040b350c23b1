// Data (names, phones, codes, amounts) keeps its own direction inside text of the other one.
#pragma once

#include <QString>

// The text as a left-to-right isolate (LRI … PDI), so the surrounding direction cannot
// reorder its parts ("+90 532" must not show as "532 90+").
inline QString ltrRun(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// The text as a first-strong isolate (FSI … PDI): a name or a problem set into a translated
// sentence reads in its own direction and cannot move the words around it.
inline QString isolated(const QString& text)
{
    return text.isEmpty() ? text : QChar(0x2068) + text + QChar(0x2069);
}

// The direction of the text's first strong letter, else `fallback` (digits and signs alone have
// none): a Latin name in an Arabic screen is laid out, and cut, left to right.
inline Qt::LayoutDirection textDirection(const QString& text, Qt::LayoutDirection fallback)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return fallback;
}
