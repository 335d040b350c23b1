// One row of the debts list: the customer's avatar and name, the debt's age, what is owed, and
// the reminder button when the service gave a link. A tap runs `onTap`.
#pragma once

#include "features/debts/list/debts_answer.h"
#include "ui/kit/layout/app_card.h"

#include <functional>

class CircleBtn;
class TextLine;

class DebtTile : public AppCard {
    Q_OBJECT
public:
    static constexpr int kAvatar = 44;

    DebtTile(const DebtRow& row, int oldDays, std::function<void()> onTap, QWidget* parent = nullptr);

    TextLine* daysLine() const { return days_; }
    TextLine* owedLine() const { return owed_; }
    // Null without a link.
    CircleBtn* remindButton() const { return remind_; }

private:
    TextLine* days_ = nullptr;
    TextLine* owed_ = nullptr;
    CircleBtn* remind_ = nullptr;
};
