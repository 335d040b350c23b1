// For the tests that look for a shadow: a plain white window to cast it on, and how dark a
// pixel of it became.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

inline int darkness(QColor c)
{
    return 3 * 255 - c.red() - c.green() - c.blue();
}

inline void paintWhite(QWidget& host)
{
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::white);
    host.setPalette(palette);
}
