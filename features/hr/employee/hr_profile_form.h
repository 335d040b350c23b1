// The worker profile form: basic details, salary, commissions and the sales-target bonus, and the
// attendance with the shift and the work days, over an `HrProfileState`. It keeps what was typed
// for as long as it is shown; a save hands the saved worker's id to `onSaved`.
#pragma once

#include "features/hr/employee/hr_profile_state.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class AppButton;
class AppTextField;
class ChoiceChip;
class QHBoxLayout;
class TextLine;
class TimeField;
class ToggleSwitch;

class HrProfileForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 14;

    HrProfileForm(const Json& employee, std::function<void(qint64 id)> onSaved, QWidget* parent = nullptr);
    ~HrProfileForm() override;

    HrProfileState& state() const { return *state_; }

    AppTextField* field(const char* name) const;
    // The chips of a group ("status", "pay", "rep", "sale", "days") in their order.
    QList<ChoiceChip*> chips(const char* group) const;
    QWidget* hourlyWarning() const { return hourlyWarning_; }
    QWidget* commissionNote() const { return commissionNote_; }
    QWidget* storeOffNote() const { return storeOff_; }
    QWidget* nameHint() const { return nameHint_; }
    ToggleSwitch* trackingSwitch() const { return attOn_; }
    ToggleSwitch* selfSwitch() const { return attSelf_; }
    TimeField* fromField() const { return fromField_; }
    AppButton* saveButton() const { return save_; }

    void save();
    // Opens the hire date's calendar.
    void pickHireDate();

private:
    QWidget* basic_();
    QWidget* salary_();
    QWidget* commission_();
    QWidget* attendance_();
    QWidget* chipRow_(const char* group, const QList<std::pair<QString, QString>>& values,
                      std::function<void(const QString&)> choose);
    void refresh_();

    std::unique_ptr<HrProfileState> state_;
    std::function<void(qint64)> onSaved_;
    QHash<QString, QList<ChoiceChip*>> chips_;
    QHash<QString, AppTextField*> fields_;
    QWidget* nameHint_ = nullptr;
    QWidget* hourlyWarning_ = nullptr;
    QWidget* commissionNote_ = nullptr;
    QWidget* storeOff_ = nullptr;
    AppTextField* repValue_ = nullptr;
    AppTextField* saleValue_ = nullptr;
    ToggleSwitch* attOn_ = nullptr;
    ToggleSwitch* attSelf_ = nullptr;
    TextLine* selfHelp_ = nullptr;
    TimeField* fromField_ = nullptr;
    AppButton* save_ = nullptr;
};

// The hire date's calendar: 1 January 2000 to a year after today, starting inside those bounds.
class HrHireDateView : public QWidget {
    Q_OBJECT
public:
    HrHireDateView(QDate start, QDate today, QWidget* parent = nullptr);
    class QCalendarWidget* calendar() const { return calendar_; }
    QWidget* okButton() const { return ok_; }

private:
    class QCalendarWidget* calendar_;
    QWidget* ok_;
};
