/*
 * Reduces a text to one line of limited length.
 */
#include "core/api/raw_result.h"

#include <QRegularExpression>

QString squeezedText(const QString& text, int max)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    QString out = QString(text).replace(runs, QStringLiteral(" ")).trimmed();
    // The ellipsis comes on top, so a `max` of 400 can give 401 characters.
    if (out.size() > max)
        out = out.left(max) + QChar(0x2026);
    return out;
}
