/*
 * Takes items from the front until the layout is empty.
 */
#include "ui/kit/layout/clear_layout.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt handed the item over, so it is freed here.
        delete item;
    }
}
