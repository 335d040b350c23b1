/*
 * Judges the widget's whole window, not the widget itself.
 */
#include "ui/kit/layout/breakpoints.h"

#include <QWidget>

bool Breakpoints::isWide(const QWidget* context)
{
    // No widget counts as not wide.
    return context && isWide(context->window()->width());
}
