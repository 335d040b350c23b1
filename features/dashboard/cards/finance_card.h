// The month's money on a lime card: the revenue large, the profit and the expenses side by side,
// and what customers still owe. Amounts count up in the answer's currency (none named: the bare
// number); the owed amount does not move.
#pragma once

#include "features/dashboard/model/dashboard_data.h"

#include <QWidget>

class AnimatedCount;
class ShadowCaster;
class TextLine;

class FinanceCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 22;
    static constexpr int kPadding = 18;

    explicit FinanceCard(QWidget* parent = nullptr);

    void setFinance(const DashboardFinance& finance);

    AnimatedCount* revenue() const { return revenue_; }
    AnimatedCount* profit() const { return profit_; }
    AnimatedCount* expenses() const { return expenses_; }
    TextLine* outstanding() const { return outstanding_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AnimatedCount* revenue_;
    AnimatedCount* profit_;
    AnimatedCount* expenses_;
    TextLine* outstanding_;
    ShadowCaster* glow_ = nullptr;
};
