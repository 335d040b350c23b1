// The HR board's settings tab: the store's attendance switch and who checks in, the shop's
// location fence (the position button stays off on the desktop), the time zone, the grace minutes
// and whether staff see their earnings, a card of notes on how punches are guarded, and one save.
// Made from one settings answer; the board makes a fresh form from every new answer.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"
#include "features/hr/board/hr_settings_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AppButton;
class ChoiceChip;
class QCheckBox;
class QSlider;
class QVBoxLayout;
class TextButton;
class TextLine;
class ToggleSwitch;

class HrSettingsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    HrSettingsForm(const Json& settings, const QList<Json>& employees, std::function<void(const Json&)> onSaved,
                   QWidget* parent = nullptr);
    ~HrSettingsForm() override;

    HrSettingsState& state() { return *state_; }

    // Parts, for the form's checks.
    ToggleSwitch* attSwitch() const { return att_; }
    TextLine* whoLine() const { return whoLine_; }
    TextButton* selectButton() const { return select_; }
    QList<QCheckBox*> checks() const { return checks_; }
    QWidget* locationCard() const { return location_; }
    QWidget* whoBox() const { return whoBox_; }
    QSlider* slider() const { return slider_; }
    TextLine* radiusLine() const { return radiusLine_; }
    QList<ChoiceChip*> zoneChips() const { return zones_; }
    AppButton* saveButton() const { return save_; }

    void save();

private:
    QWidget* attendanceCard_();
    QWidget* locationCard_();
    QWidget* timeCard_();
    QWidget* notesCard_();
    void syncWho_();
    void syncRadius_();
    void syncAtt_();

    std::unique_ptr<HrSettingsState> state_;
    std::function<void(const Json&)> onSaved_;
    ToggleSwitch* att_ = nullptr;
    QWidget* whoBox_ = nullptr;
    TextLine* whoLine_ = nullptr;
    TextButton* select_ = nullptr;
    QList<QCheckBox*> checks_;
    QWidget* location_ = nullptr;
    QSlider* slider_ = nullptr;
    TextLine* radiusLine_ = nullptr;
    QList<ChoiceChip*> zones_;
    AppButton* save_ = nullptr;
};
