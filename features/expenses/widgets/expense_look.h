// How a category of expenses looks wherever it shows (a row's icon tile, the bar, the legend, the
// form's chips): its colour in light and dark, and its icon. A key of no row of the table (one
// of the service's own) looks as "other" does. The month's figures and the form's amount are in
// the store's currency, whatever currency a row carries.
#pragma once

#include "ui/theme/tv_color.h"
#include "ui/theme/tv_icon.h"

#include <QString>

TvColor expenseColor(const QString& category);
TvIcon expenseIcon(const QString& category);

// The signed-in store's currency code; empty while nobody is signed in.
QString storeCurrency();
