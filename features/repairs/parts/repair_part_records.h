// The records of parts on a repair ticket: a booked line of the detail, a stock search hit, the
// options of a return and the destination the user chose.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <optional>

// A quantity as the service sends it (number or numeric text), as a whole number; else 0.
int partQty(const Json& map, std::string_view key);

// An item of the detail's "parts".
struct BookedPart {
    int rpId = 0;
    QString name;
    int qty = 0;
    double cost = 0;

    static BookedPart from(const Json& line);
    static QList<BookedPart> listFrom(const Json& detail);
};

// An item of the search reply's "items".
struct PartSearchItem {
    Json partId; // sent back as received
    QString name;
    QString category;
    int quantity = 0;
    double unitCost = 0;

    static PartSearchItem from(const Json& item);
    // The most that may be booked at once: the stock, at least 1 and at most 9999.
    int maxQty() const;
};

struct PartSupplier {
    int id = 0;
    QString name;
};

// The reply of "remove_options".
struct PartReturnOptions {
    QString partName;
    int partQty = 0;
    double partCost = 0;
    QString currency;
    bool canSupplier = false;
    std::optional<int> suggested; // only when the service sent a number
    QList<PartSupplier> suppliers;

    static PartReturnOptions from(const Json& reply);
};

// Where a returned part goes.
struct PartDestination {
    QString dest; // "stock", "damaged" or "supplier"
    std::optional<int> supplier;
    QString note;

    // The request keys in their order; "supplier" only for a supplier return.
    Json body() const;
};

// What the destination dialog holds while it is open.
class PartDestinationChoice {
public:
    explicit PartDestinationChoice(const PartReturnOptions& options);

    const PartReturnOptions& options() const { return options_; }
    QString dest() const { return dest_; }
    std::optional<int> supplier() const { return supplier_; }
    // The destinations offered, in their order.
    QStringList offered() const;

    void setDest(const QString& dest);
    void setSupplier(int id) { supplier_ = id; }

    // The chosen destination with the trimmed note, or none when a supplier return has no supplier.
    std::optional<PartDestination> confirm(const QString& note) const;

private:
    PartReturnOptions options_;
    QString dest_ = QStringLiteral("stock");
    std::optional<int> supplier_;
};
