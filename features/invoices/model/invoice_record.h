// One invoice as the invoices_get answer gives it, read once when it arrives: the view's paper and
// the PDF show this, never the answer itself. An invoice is no record of its own on the service:
// it is worked out from a repair or from the sale of a trading device.
#pragma once

#include "core/utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct InvoiceRecord {
    struct Store {
        QString name;
        QString phone;
        QString address;
        // As the service sent it: a full address or a path on the service's site.
        QString logo;
        bool operator==(const Store&) const = default;
    };
    struct Party {
        // Empty when the record names nobody.
        QString name;
        QString phone;
        bool operator==(const Party&) const = default;
    };
    struct Line {
        QString description;
        QString notes;
        double amount = 0;
        bool operator==(const Line&) const = default;
    };
    struct WhatsApp {
        QString phone;
        QString text;
        bool operator==(const WhatsApp&) const = default;
    };

    QString invoiceNo;
    // Whether the answer held an invoice number at all (not missing, not null).
    bool hasInvoiceNo = false;
    std::optional<QDateTime> date;
    QString currency;
    double total = 0;
    // Each only when the answer holds a value that is not null: a missing "paid" is no zero.
    std::optional<double> paid;
    std::optional<double> due;
    // Only the JSON true counts for either.
    bool voided = false;
    bool canManage = false;
    QString tracking;
    Store store;
    Party billTo;
    Line line;
    WhatsApp wa;

    static InvoiceRecord from(const Json& answer);

    // The date as the interface language writes it; "—" when there is none.
    QString dateText() const;
    // The customer's name, or `none` when the record has no name.
    QString billToName(const QString& none) const;
    // The file and print job name: the invoice number and ".pdf", "invoice.pdf" without a number.
    QString fileName() const;

    bool operator==(const InvoiceRecord&) const = default;
};

// One result of invoices_search: the texts come as the service wrote them, amounts too.
struct InvoiceRow {
    qint64 id = 0;
    QString label;
    QString total;
    QString currency;

    static InvoiceRow from(const Json& row);
    // "<total> <currency>", the two raw texts joined by one blank.
    QString amount() const;
};
