#include "features/repairs/form/rebuilt.h"

#include "ui/kit/layout/clear_layout.h"

#include <QVBoxLayout>

Rebuilt::Rebuilt(QWidget* parent) : QWidget(parent)
{
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(8);
}

void Rebuilt::clear()
{
    // The rows go at the next turn of the event loop (one may be sending the tap that rebuilds);
    // until then they are out of sight and out of the search for children.
    for (int i = 0; i < rows_->count(); ++i)
        if (QWidget* w = rows_->itemAt(i)->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    clearLayout(rows_);
}
