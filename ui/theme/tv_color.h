// A colour token: one ARGB value for the light mode and one for the dark mode.
#pragma once

#include <QColor>
#include <QtGlobal>

// Resolved each time it is read, so a view painted again after a mode change shows the new
// mode even when it was built before it.
class TvColor {
public:
    constexpr TvColor(quint32 light, quint32 dark) : light_(light), dark_(dark) {}
    // The same value in both modes.
    constexpr explicit TvColor(quint32 both) : light_(both), dark_(both) {}

    constexpr quint32 light() const { return light_; }
    constexpr quint32 dark() const { return dark_; }

    // The value of the mode in force.
    quint32 argb() const;
    QColor color() const { return QColor::fromRgba(argb()); }
    operator QColor() const { return color(); }

    int a() const { return qAlpha(argb()); }
    int r() const { return qRed(argb()); }
    int g() const { return qGreen(argb()); }
    int b() const { return qBlue(argb()); }

    // The colour of the mode in force with its alpha replaced by `opacity` (0 to 1).
    QColor withOpacity(qreal opacity) const;

    constexpr bool operator==(const TvColor&) const = default;

private:
    quint32 light_;
    quint32 dark_;
};
