// "/expenses": the shop's expenses one month at a time. The month card heads the list of the
// month's rows, 50 a page; a row swiped from the end side towards the start, or pressed long, is
// deleted once the user confirms; the header's button opens the expense form.
#pragma once

#include "core/utils/json.h"

#include <QWidget>

class AppButton;
class ExpensesController;
class MonthCard;
class PageScaffold;
class PagedListView;

class ExpensesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonHeight = 68;
    // The space between the month card and the first row; the empty view stands 30 below it.
    static constexpr int kCardGap = 14;
    static constexpr int kEmptyGap = 30;

    explicit ExpensesPage(QWidget* parent = nullptr);
    ~ExpensesPage() override;

    ExpensesController& controller() const { return *controller_; }
    PageScaffold* scaffold() const { return scaffold_; }
    PagedListView* list() const { return list_; }
    MonthCard* card() const { return card_; }
    AppButton* addButton() const { return add_; }
    // The empty view inside its spacing.
    QWidget* emptyView() const { return empty_; }

    // Opens the expense form, as the add button does; reloads the month once one is saved.
    void openForm();
    // What a row's swipe and long press ask: delete it, once confirmed (never a locked row).
    void deleteRow(const Json& row);

private:
    QWidget* buildHeader_();
    QWidget* buildEmpty_();

    ExpensesController* controller_;
    PageScaffold* scaffold_;
    PagedListView* list_;
    MonthCard* card_ = nullptr;
    AppButton* add_;
    QWidget* empty_ = nullptr;
};
