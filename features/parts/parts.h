// What other areas use of the parts and stock area: the part form and the barcode label sheet.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Opens the label sheet (pages only) for `parts`, part maps as the stock list gives them, starting
// from the shop's label settings (the stock list's "label" map; an empty map for the defaults).
// Completes when the sheet is closed; it stays open after printing or sharing.
QCoro::Task<> showLabelSheet(QList<Json> parts, Json labelSettings);

// Opens the part form (pages only): a new part, with `barcode` filled in when given, or `initial`,
// the part map to edit; `labelSettings` as for the label sheet. Completes with the saved part's
// map, or none when the form was dismissed.
QCoro::Task<std::optional<Json>> showPartForm(std::optional<QString> barcode = std::nullopt,
                                              std::optional<Json> initial = std::nullopt,
                                              Json labelSettings = Json::object());
