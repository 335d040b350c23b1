// The customer of a sale: the search field (a search on every change, from two characters), a
// thin line while it runs, the hits to tap, and for admins and cashiers "New customer", which
// makes one on the spot. It closes with {"c_id", "c_name", "c_phone"}, or with none when dismissed.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"

#include <QList>
#include <QWidget>

#include <vector>

class AppTextField;
class CustomerPick;
class ProgressLine;
class QScrollArea;
class QVBoxLayout;
class TextButton;

class CustomerPickSheet : public QWidget {
    Q_OBJECT
public:
    explicit CustomerPickSheet(QWidget* parent = nullptr);
    ~CustomerPickSheet() override;

    CustomerPick& pick() const { return *pick_; }
    AppTextField* searchField() const { return field_; }
    ProgressLine* progress() const { return progress_; }
    // None for the roles that may not add a customer.
    TextButton* newButton() const { return new_; }
    // The rows shown, in the answer's order.
    QList<QWidget*> resultRows() const;

    void createCustomer();

private:
    void showResults_();

    Obs<QString> query_;
    CustomerPick* pick_;
    AppTextField* field_ = nullptr;
    ProgressLine* progress_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    TextButton* new_ = nullptr;
    std::vector<Subscription> subs_;
};
