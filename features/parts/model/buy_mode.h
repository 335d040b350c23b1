// How incoming stock is booked: not at all ("none"), or as a purchase paid from the drawer, by
// card, by transfer, or owed on a supplier's account. The last mode chosen on this computer is the
// next form's start, for those who may buy stock.
#pragma once

#include <QString>
#include <QStringList>

class BuyMode {
public:
    BuyMode() = delete;

    static inline const QString kNone = QStringLiteral("none");

    // In the order they are offered.
    static const QStringList& all();
    // Whether the signed-in account may book purchases.
    static bool allowed();
    // The remembered mode when allowed and one of `all()`, else "none".
    static QString last();
    static void remember(const QString& mode);
};
