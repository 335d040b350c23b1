// The signed-in user's own check-in card: the service's time of day in large lime figures, the
// user's attendance today, the shift and the location note, and one large button that checks in
// or out when the user may record their own attendance. It shows nothing until the first status
// answer names the user, loads once when it is made, and a tap anywhere but on its button opens
// the HR board for a manager and the user's own attendance for anyone else.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/hr/attendance/attendance_card_state.h"
#include "ui/kit/buttons/pressable.h"

#include <vector>

class IconLabel;
class QBoxLayout;
class QWidget;
class TextLine;
class PunchButton;

class AttendanceCard : public Pressable {
    Q_OBJECT
public:
    static constexpr int kRadius = 22;
    static constexpr int kPadding = 20;
    static constexpr int kButtonHeight = 54;
    static constexpr int kSpinnerSize = 18;
    // Narrower than this, the action goes under the texts.
    static constexpr int kWrapWidth = 480;

    explicit AttendanceCard(QWidget* parent = nullptr);
    ~AttendanceCard() override;

    AttendanceCardState* state() const { return state_.get(); }

    // Parts, for the card's checks.
    TextLine* clockLine() const { return clock_; }
    TextLine* statusLine() const { return status_; }
    TextLine* shiftLine() const { return shift_; }
    QWidget* geoNote() const { return geo_; }
    // The check-in or check-out button; shown only while the user may punch.
    PunchButton* button() const { return button_; }
    TextLine* managerOnly() const { return managerOnly_; }
    QWidget* doneMark() const { return done_; }
    bool isWrapped() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_();
    void arrange_();

    OwnedController<AttendanceCardState> state_;
    QBoxLayout* row_ = nullptr;
    TextLine* clock_ = nullptr;
    TextLine* status_ = nullptr;
    TextLine* shift_ = nullptr;
    QWidget* geo_ = nullptr;
    TextLine* geoText_ = nullptr;
    PunchButton* button_ = nullptr;
    TextLine* managerOnly_ = nullptr;
    QWidget* done_ = nullptr;
    std::vector<Subscription> subs_;
};

// The card's large button: lime to check in, orange to check out, with a dark label; while a
// punch runs it takes no taps and shows a spinner with "Getting location…".
class PunchButton : public Pressable {
    Q_OBJECT
public:
    explicit PunchButton(QWidget* parent = nullptr);

    // `checkIn` false: the check-out look.
    void setLook(bool checkIn);
    bool isCheckIn() const { return checkIn_; }
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    // The label shown now.
    QString text() const;
    void setOnPunch(std::function<void()> onPunch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync_();

    bool checkIn_ = true;
    bool busy_ = false;
    std::function<void()> onPunch_;
    IconLabel* icon_;
    QWidget* spinner_;
    TextLine* label_;
};
