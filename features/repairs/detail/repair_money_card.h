// What the repair costs the customer: the total, a bar of the paid share, paid and remaining;
// for users with the finance right also cost, parts cost and the estimated profit.
#pragma once

#include "features/repairs/detail/repair_detail_figures.h"
#include "ui/kit/layout/app_card.h"

#include <QStringList>

class RepairMoneyCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 8;
    static constexpr int kBarMs = 900;

    RepairMoneyCard(const RepairMoney& money, bool finance, QWidget* parent = nullptr);

    const RepairMoney& money() const { return money_; }
    // The share the bar fills once its growth ended, and its colour.
    double barShare() const { return money_.paidShare(); }
    QColor barColor() const;
    // The label keys of the lines shown, in order.
    QStringList lineKeys() const { return lineKeys_; }
    // The amount shown on the line of `key`.
    QString amountOf(const QString& key) const;
    QColor amountColorOf(const QString& key) const;

private:
    class PaidBar;
    struct Line {
        QString key;
        class TextLine* amount;
    };

    RepairMoney money_;
    QStringList lineKeys_;
    QList<Line> lines_;
};
