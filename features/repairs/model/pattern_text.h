// A screen-lock pattern as text: the touched dots of the 3 × 3 grid (0 to 8, row by row from the top left)
// joined with "," in the order touched; the empty text is no pattern.
#pragma once

#include <QList>
#include <QString>

// Pieces that are not whole numbers from 0 to 8 are dropped; the rest keep their order, repeats included.
QList<int> parsePattern(const QString& text);
QString patternText(const QList<int>& dots);
