// Texts of the detail cards that read left to right in every language (numbers, codes, phone
// numbers) but stand at the start side of their room, so a right-to-left card keeps them beside
// their labels. The cards are made again on a language change, which sets the side anew.
#pragma once

#include <QFont>
#include <QString>

class QLabel;
class TextLine;

void ltrAtStart(TextLine* line);
// A value the user may select and copy (a serial to type into a supplier's site).
QLabel* selectableText(const QString& text, const QFont& font, bool ltr);
// A long text the user may select and copy (the problem, the notes): as much as a long-text view
// lays out, then a line saying that the rest is not shown.
QLabel* selectableLongText(const QString& text, const QFont& font);
