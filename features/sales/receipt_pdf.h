// The customer's receipt of a sale, or of one return against it, as a one-page PDF for a receipt
// roll (58 or 80 mm, as long as its content) or an A4 sheet (a 120 mm column in the middle), right
// to left in an Arabic interface with amounts and phones left to right, a Code 128 of the
// reference at the foot; and handing it to the printer or the share service. Failures (building,
// the output services) reach the caller, which shows them.
#pragma once

#include "core/utils/json.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class PdfDocument;

class ReceiptPdf {
public:
    ReceiptPdf() = delete;

    struct Paper {
        double pageWidthMm = 80;
        double contentWidthMm = 72;
        bool a4 = false;
        double baseSize = 8.5;
    };
    // "roll_58", "roll_80" or "a4"; anything else is an 80 mm roll.
    static Paper paperOf(const Json& receipt);

    // `store` none: the signed-in store.
    static std::shared_ptr<const PdfDocument> document(const Json& sale, const Json& receipt,
                                                       const std::optional<Json>& ret = std::nullopt,
                                                       const std::optional<Json>& store = std::nullopt);
    static QCoro::Task<QByteArray> build(Json sale, Json receipt, std::optional<Json> ret = std::nullopt,
                                         std::optional<Json> store = std::nullopt);
    // "tolvaren_" and the return's ref ("return" when it has none), else the sale's ("receipt").
    static QString jobName(const Json& sale, const std::optional<Json>& ret = std::nullopt);
    // Throws when there is no printer service or it fails; a cancelled dialog is no failure.
    static QCoro::Task<> printSale(Json sale, Json receipt, std::optional<Json> ret = std::nullopt,
                                   std::optional<Json> store = std::nullopt);
    static QCoro::Task<> shareSale(Json sale, Json receipt, std::optional<Json> ret = std::nullopt,
                                   std::optional<Json> store = std::nullopt);
};
