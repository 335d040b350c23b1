// The dialog that changes one cart line's unit price, from the cart panel and the checkout sheet.
#pragma once

#include <qcoro/qcorotask.h>

class OneFieldDialog;
class PosController;
class QWidget;

// The store's currency after a money field.
QWidget* makeCurrencySuffix();

// The dialog for line `index` of the cart; null for an index outside it.
OneFieldDialog* makeLinePriceDialog(const PosController& controller, int index);
// Opens it; a saved text sets the price (an unreadable one 0). Ends when the dialog has closed.
QCoro::Task<> editLinePrice(PosController* controller, int index);
