// Layout margins in Qt are absolute (left, right) while a layout's items mirror in right to
// left. Spacing that differs at the start and the end side goes through here: the start is the
// left in left to right and the right in right to left, and the margins swap again whenever the
// direction of the layout's widget changes. Spacing fixed to the left or the right in every
// language stays a plain setContentsMargins.
#pragma once

#include <QMargins>

class QLayout;

void setStartEndMargins(QLayout* layout, int start, int top, int end, int bottom);

// The margins in left and right terms for `rtl`.
inline QMargins startEndMargins(bool rtl, int start, int top, int end, int bottom)
{
    return rtl ? QMargins(end, top, start, bottom) : QMargins(start, top, end, bottom);
}
