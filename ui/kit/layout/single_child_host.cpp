/*
 * Keeps one child in a layout that gives it the area inside the padding.
 */
#include "ui/kit/layout/single_child_host.h"

#include <QVBoxLayout>

SingleChildHost::SingleChildHost(QWidget* child, QMargins padding, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void SingleChildHost::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    // Deleting the old child also removes its layout item, so the new one has the area to itself.
    delete child_;
    child_ = child;
    if (child_)
        layout()->addWidget(child_);
}
