// What other areas use of the parts and stock area: the barcode label sheet.
#pragma once

#include "core/utils/json.h"

#include <QList>

#include <qcoro/qcorotask.h>

// Opens the label sheet (pages only) for `parts`, part maps as the stock list gives them, starting
// from the shop's label settings (the stock list's "label" map; an empty map for the defaults).
// Completes when the sheet is closed; it stays open after printing or sharing.
QCoro::Task<> showLabelSheet(QList<Json> parts, Json labelSettings);
