// The worker file's three sheets: the salary payment, the advance and the day editor. Each keeps
// what is typed while it is open, sends through the file's controller with its button busy, and
// closes with true only after a successful save; a refusal leaves it open as it was.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/hr/employee/hr_pay_sheet_state.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class AppTextField;
class ChoiceChip;
class HrEmployeeController;
class TimeField;
struct HrEmployeeFile;

class HrPaySheet : public QWidget {
    Q_OBJECT
public:
    HrPaySheet(const HrEmployeeFile& file, HrEmployeeController* controller, QWidget* parent = nullptr);

    static constexpr const char* kMethods[] = {"cash", "transfer", "card"};

    const HrPaySheetState& state() const { return state_; }
    // None while there are no open advances.
    AppTextField* deductField() const { return deductField_; }
    AppTextField* cashField() const { return cashField_; }
    AppTextField* noteField() const { return noteField_; }
    ChoiceChip* methodChip(const QString& key) const;
    AppButton* confirmButton() const { return confirmButton_; }

private:
    void confirm_();

    QPointer<HrEmployeeController> controller_;
    HrPaySheetState state_;
    Obs<QString> deduct_;
    Obs<QString> cash_;
    Obs<QString> note_;
    AppTextField* deductField_ = nullptr;
    AppTextField* cashField_;
    AppTextField* noteField_;
    QList<ChoiceChip*> methods_;
    AppButton* confirmButton_;
};

class HrAdvanceSheet : public QWidget {
    Q_OBJECT
public:
    HrAdvanceSheet(const QString& currency, HrEmployeeController* controller, QWidget* parent = nullptr);

    AppTextField* amountField() const { return amountField_; }
    AppTextField* noteField() const { return noteField_; }
    AppButton* saveButton() const { return save_; }

private:
    QPointer<HrEmployeeController> controller_;
    Obs<QString> amount_;
    Obs<QString> note_;
    AppTextField* amountField_;
    AppTextField* noteField_;
    AppButton* save_;
    bool busy_ = false;
};

class HrDayEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTypes[] = {"work", "leave", "sick", "off", "clear"};

    HrDayEditor(const Json& day, HrEmployeeController* controller, QWidget* parent = nullptr);

    // The type a day opens on: leave, sick and off as they are, every other status work.
    static QString startType(const QString& status);

    const QString& type() const { return type_; }
    void setType(const QString& type);
    ChoiceChip* typeChip(const QString& key) const;
    // The two time fields, shown only for work.
    QWidget* times() const { return times_; }
    TimeField* inField() const { return inField_; }
    TimeField* outField() const { return outField_; }
    AppTextField* reasonField() const { return reasonField_; }
    AppButton* saveButton() const { return save_; }

private:
    QPointer<HrEmployeeController> controller_;
    QString date_;
    QString type_;
    Obs<QString> in_;
    Obs<QString> out_;
    Obs<QString> reason_;
    QList<ChoiceChip*> types_;
    QWidget* times_;
    TimeField* inField_;
    TimeField* outField_;
    AppTextField* reasonField_;
    AppButton* save_;
    bool busy_ = false;
};

// Open a sheet; each completes with true after a save, none otherwise.
QCoro::Task<std::optional<bool>> showPaySheet(const HrEmployeeFile& file, HrEmployeeController* controller);
QCoro::Task<std::optional<bool>> showAdvanceSheet(const QString& currency, HrEmployeeController* controller);
QCoro::Task<std::optional<bool>> showDayEditor(const Json& day, HrEmployeeController* controller);
