#include "features/sales/checkout/open_checkout.h"

#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/sales/checkout/checkout_sheet.h"
#include "features/sales/checkout/sale_done_sheet.h"
#include "features/sales/model/pos_controller.h"
#include "features/sales/receipt_pdf.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/overlays/app_sheet.h"

#include <QTimer>

namespace {

QStringList warningsOf(const Json& reply)
{
    QStringList out;
    if (reply.is_object() && reply.contains("warnings") && reply["warnings"].is_array()) {
        for (const Json& w : reply["warnings"])
            out << JsonRead::text(w);
    }
    return out;
}

// Printing runs beside the sale-done sheet; a failure shows and the sheet stays.
QCoro::Task<> printAfterSale(Json sale, Json receipt)
{
    try {
        co_await ReceiptPdf::printSale(sale, receipt);
    } catch (const std::exception& e) {
        Toast::error(e);
    }
}

} // namespace

QCoro::Task<> openCheckoutFor(QPointer<PosController> c)
{
    if (!c)
        co_return;
    const std::optional<Json> reply = co_await showAppSheet<Json>(new CheckoutSheet(*c), SheetOptions::fit(0.95));
    if (!c || !reply)
        co_return;
    const Json sale = JsonRead::mapv(*reply, "sale");
    const QStringList warnings = warningsOf(*reply);
    // The cart is cleared first: the receipt and the sheet work from the answer alone.
    c->reset();
    const Json receipt = c->receipt();
    const bool off = receipt.is_object() && receipt.contains("auto_print") && receipt["auto_print"].is_boolean()
                     && !receipt["auto_print"].get<bool>();
    // On the next turn, so that the sale-done sheet is already up when the print dialog comes.
    if (!off)
        QTimer::singleShot(0, [sale, receipt] { detached(printAfterSale(sale, receipt)); });
    co_await showAppSheet<std::any>(new SaleDoneSheet(sale, warnings, receipt), SheetOptions::fit(0.95));
    if (c)
        Q_EMIT c->focusCodeRequested();
}
