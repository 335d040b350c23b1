// Step 0 of the intake form: who the customer is. Either an existing customer, searched and
// picked (then the repairs of theirs still under warranty, to mark this one as a claim), or a
// new one typed in with name, phone and address.
#pragma once

#include "core/state/obs_notifier.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class AppTextField;
class BusySpinner;
class ChoiceChip;
class FieldError;
class QHBoxLayout;
class RepairFormController;
class Rebuilt;
class SearchField;

class ClientStep : public QWidget {
    Q_OBJECT
public:
    explicit ClientStep(RepairFormController& c, QWidget* parent = nullptr);
    ~ClientStep() override;

    ChoiceChip* existingSegment() const { return existing_; }
    ChoiceChip* newSegment() const { return new_; }
    SearchField* search() const { return search_; }
    AppTextField* nameField() const { return name_; }
    AppTextField* phoneField() const { return phone_; }
    // The result cards, the add card and the picked card live here.
    Rebuilt* results() const { return results_; }

private:
    QHBoxLayout* buildSegments_();
    QWidget* buildNewClient_();
    QWidget* buildSearch_();
    void showMode_();
    void showResults_();
    void showErrors_();

    RepairFormController& c_;
    ChoiceChip* existing_;
    ChoiceChip* new_;
    QWidget* newBox_;
    QWidget* searchBox_;
    SearchField* search_;
    BusySpinner* spinner_;
    FieldError* clientError_;
    AppTextField* name_;
    AppTextField* phone_;
    AppTextField* address_;
    Rebuilt* results_;
    std::vector<Subscription> subs_;
};
