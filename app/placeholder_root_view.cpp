/*
 * Fills a bare view with one centred label; the view must have no layout yet, since Qt keeps the
 * first.
 */
#include "app/placeholder_root_view.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void buildPlaceholderRootView(QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    auto* label = new QLabel(QStringLiteral("tolvaren"), view);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
