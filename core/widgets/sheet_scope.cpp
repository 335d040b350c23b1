/*
 * Holds one child edge to edge and lets a widget further down find the holder by walking up its
 * parents.
 */
#include "core/widgets/sheet_scope.h"

#include <QVBoxLayout>

SheetScope::SheetScope(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void SheetScope::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    // Deleting the old child also takes it out of the layout.
    delete child_;
    child_ = child;
    if (child_)
        layout()->addWidget(child_);
}

bool SheetScope::of(const QWidget* context)
{
    // Starts at the parent, so a SheetScope does not enclose itself.
    for (const QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (qobject_cast<const SheetScope*>(w))
            return true;
        // A dialog parented to a page inside the scope therefore counts as outside.
        if (w->isWindow())
            break;
    }
    return false;
}
