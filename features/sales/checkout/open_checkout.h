// From the cart to the next customer: the checkout sheet; after a sale the cart is cleared, the
// receipt printed unless the store turned that off, the sale-done sheet shown, and the cursor put
// back into the code box.
#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

class PosController;

QCoro::Task<> openCheckoutFor(QPointer<PosController> controller);
