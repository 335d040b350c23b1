// Where sheets and dialogs open (always the root navigator, above the shell and its content
// navigator) and how a sheet or dialog closes itself with a value.
#pragma once

#include <QColor>

#include <any>

class Navigator;
class QWidget;

class AppOverlay {
public:
    AppOverlay() = delete;

    // Black at 45 %.
    static QColor barrier() { return QColor(0, 0, 0, 115); }

    // The root navigator, or null before the root view exists.
    static Navigator* navigator();
    // Closes the sheet or dialog that holds `inside` with `result`, when it is the top route.
    // False when `inside` is in no open overlay or another route lies above it.
    static bool close(const QWidget* inside, std::any result = {});
};
