// The dark green card that opens the customer file and the debts list: a diagonal gradient from
// the fixed dark green to the brand green, for white and lime text.
#pragma once

#include "ui/kit/layout/app_card.h"

class GradientCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kRadius = 24;

    explicit GradientCard(QWidget* child = nullptr, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
