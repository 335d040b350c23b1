/*
 * Tells whether a widget sits in the shell by climbing its parents until it meets a SheetScope or
 * a window.
 */
#include "ui/kit/layout/sheet_scope.h"

SheetScope::SheetScope(QWidget* child, QWidget* parent) : SingleChildHost(child, {}, parent) {}

bool SheetScope::of(const QWidget* context)
{
    // The climb starts at the parent, so a scope does not count as enclosing itself.
    for (const QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (qobject_cast<const SheetScope*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}
