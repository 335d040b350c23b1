// Data (a name, a problem, a note, a phone, a code) painted in a line of either direction. The
// text is laid out in its own direction, so a Latin problem in an Arabic row keeps its words in
// order and its ellipsis at its own end ("Screen and Windows rei…", never "…Screen and Windows
// rei"), while its place in the box follows the screen's direction.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Paints `text` on one line of `box`, in the painter's font and pen, cut with an ellipsis when it
// is wider. `align` is taken in the `screen` direction (AlignLeading is the screen's start);
// without a vertical flag the line is centred. `own` is the text's direction: LayoutDirectionAuto
// takes the one of its first strong letter, else `screen`; a phone or a code passes LeftToRight.
void paintDataText(QPainter& p, const QRectF& box, const QString& text, Qt::LayoutDirection screen,
                   Qt::Alignment align = Qt::AlignLeading, Qt::LayoutDirection own = Qt::LayoutDirectionAuto);
