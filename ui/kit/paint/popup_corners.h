// A see-through popup (rounded corners over whatever lies behind) shows black where it is
// see-through on an X server without a compositor. There the popup is cut to its rounded card
// instead; elsewhere it stays as it is.
#pragma once

#include <QtGlobal>

class QWidget;

namespace PopupCorners {

// Whether see-through windows show what lies behind them on this display.
bool seeThroughShows();

// Keeps `popup` cut to a rounded rectangle of `radius` at every size while see-through windows
// do not show; `seeThrough` stands in for the display's answer (tests).
void keepRound(QWidget* popup, qreal radius);
void keepRound(QWidget* popup, qreal radius, bool seeThrough);

} // namespace PopupCorners
