// Step 3 of the intake form: the price, what was paid and how, the shop's own cost, the due
// date, the technician, the warranty, the status and notes, and a summary of the earlier steps
// whose rows lead back to them.
#pragma once

#include "core/state/obs_notifier.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class AppTextField;
class ChoiceChip;
class FieldError;
class PayMethodPicker;
class Pressable;
class QVBoxLayout;
class Rebuilt;
class RepairFormController;
class WarrantyPicker;

class MoneyStep : public QWidget {
    Q_OBJECT
public:
    explicit MoneyStep(RepairFormController& c, QWidget* parent = nullptr);
    ~MoneyStep() override;

    AppTextField* totalField() const { return total_; }
    AppTextField* paidField() const { return paid_; }
    AppTextField* costField() const { return cost_; }
    QWidget* paidInFull() const { return paidInFull_; }
    Pressable* dueBox() const { return dueBox_; }
    QString dueText() const;
    FieldError* dueError() const { return dueError_; }
    QList<ChoiceChip*> dueChips() const;
    // Null when the technician chips are not shown.
    QWidget* technicianChips() const { return technicians_; }
    WarrantyPicker* warrantyPicker() const { return warranty_; }
    QList<ChoiceChip*> statusChips() const;
    // The summary's rows: client, device, problem.
    QList<Pressable*> summaryRows() const { return summary_; }

private:
    void buildAmounts_(QVBoxLayout* column, const QString& currency);
    void buildPayMethod_(QVBoxLayout* column);
    void buildCost_(QVBoxLayout* column, const QString& currency);
    void buildDue_(QVBoxLayout* column);
    void buildTechnicians_(QVBoxLayout* column);
    void buildWarranty_(QVBoxLayout* column);
    void buildStatus_(QVBoxLayout* column);
    AppTextField* buildNotes_();
    QWidget* buildSummary_();
    void showDue_();
    void showTechnicians_();
    void showStatus_();
    void showErrors_();
    void pickDue_();

    RepairFormController& c_;
    AppTextField* total_ = nullptr;
    AppTextField* paid_ = nullptr;
    AppTextField* cost_ = nullptr;
    QWidget* paidInFull_ = nullptr;
    PayMethodPicker* pay_ = nullptr;
    Pressable* dueBox_ = nullptr;
    FieldError* dueError_ = nullptr;
    Rebuilt* due_ = nullptr;
    QWidget* technicians_ = nullptr;
    Rebuilt* technicianRows_ = nullptr;
    WarrantyPicker* warranty_ = nullptr;
    Rebuilt* status_ = nullptr;
    QList<Pressable*> summary_;
    std::vector<Subscription> subs_;
};
