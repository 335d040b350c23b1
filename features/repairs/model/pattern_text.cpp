/*
 * Turns dot lists into text and back; parsing trims each piece first, so " 3, 9,x" gives 3 alone,
 * since 9 is out of range and x is no number.
 */
#include "features/repairs/model/pattern_text.h"

#include <QStringList>

QList<int> parsePattern(const QString& text)
{
    QList<int> dots;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int index = piece.trimmed().toInt(&ok);
        if (ok && index >= 0 && index <= 8)
            dots.append(index);
    }
    return dots;
}

QString patternText(const QList<int>& dots)
{
    QStringList pieces;
    for (const int index : dots)
        pieces.append(QString::number(index));
    return pieces.join(QLatin1Char(','));
}
