// The head of the expenses month view, a dark card: the month with its chevrons, the month's total
// cost counting up to each new value, the advances and drawings beside it when there are any, and
// the bar of the costs by category with its legend. It shows the controller's fields as they
// change; its chevrons shift the month.
#pragma once

#include "core/state/obs_notifier.h"
#include "ui/kit/layout/app_card.h"

#include <vector>

class AnimatedCount;
class CategoryBar;
class CircleBtn;
class ExpensesController;
class MonthTitle;
class TextLine;

class MonthCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kCountMs = 800;

    explicit MonthCard(ExpensesController& controller, QWidget* parent = nullptr);
    ~MonthCard() override;

    CircleBtn* previousButton() const { return previous_; }
    CircleBtn* nextButton() const { return next_; }
    MonthTitle* title() const { return title_; }
    AnimatedCount* total() const { return total_; }
    TextLine* notCostLine() const { return notCost_; }
    CategoryBar* bar() const { return bar_; }

private:
    void refresh_(bool animateTitle);

    ExpensesController& controller_;
    CircleBtn* previous_;
    CircleBtn* next_;
    MonthTitle* title_;
    AnimatedCount* total_;
    TextLine* notCost_;
    CategoryBar* bar_;
    std::vector<Subscription> subs_;
};
