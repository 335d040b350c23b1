// "/debts": the customers who owe the shop, with the total owed, the search, the two orders and
// a row per customer that opens the customer's account; the service's reminder link where it
// gives one. A placeholder until the first answer, the error view when that failed; a later
// failure keeps the list. The search field, the chips and the scroll stand across reloads.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/customers/customers.h"
#include "features/debts/list/debts_controller.h"

#include <QCoro/QCoroTask>

#include <QList>

class ChoiceChip;
class SearchField;
class TextLine;
class QVBoxLayout;

class DebtsPage : public AnswerPage {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    // From this age on a debt's days are bold red.
    static constexpr int kOldDays = 30;
    // Rows past this many come in without an entrance delay.
    static constexpr int kStaggered = 12;

    explicit DebtsPage(QWidget* parent = nullptr);
    ~DebtsPage() override;

    DebtsController* controller() const { return controller_.get(); }

    SearchField* search() const { return search_; }
    const QList<ChoiceChip*>& sortChips() const { return chips_; }
    TextLine* totalLine() const { return total_; }
    TextLine* summaryLine() const { return summary_; }
    // Null while every row is shown.
    TextLine* partialNote() const { return partial_; }
    // The row cards shown, in order.
    QList<QWidget*> rows() const;

    QCoro::Task<> openAccount(qint64 client);

protected:
    QWidget* placeholder() override;
    void showAnswer() override;

private:
    void buildBody_();
    void fill_();
    void fillRows_();

    OwnedController<DebtsController> controller_;
    bool bodyBuilt_ = false;
    bool rowsEntered_ = false;
    TextLine* total_ = nullptr;
    TextLine* summary_ = nullptr;
    SearchField* search_ = nullptr;
    QList<ChoiceChip*> chips_;
    QVBoxLayout* rows_ = nullptr;
    TextLine* partial_ = nullptr;
    Subscription sortSub_;
};
