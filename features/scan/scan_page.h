// "/scan": reads one code typed on the keyboard or sent by a USB reader that types and ends with
// Enter. The field keeps the focus, empties itself after each code and hands it to the controller;
// a spinner stands in for the submit button while a lookup runs. No camera on this platform.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/scan/scan_controller.h"

#include <QWidget>

class AppTextField;
class BusySpinner;
class CircleBtn;
class QPropertyAnimation;
class ScaleEffect;

class ScanPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 460;
    // The scanner icon grows to this scale over one step and shrinks back over the next.
    static constexpr qreal kPulseScale = 1.06;
    static constexpr int kPulseMs = 1400;

    explicit ScanPage(const Json& arguments, QWidget* parent = nullptr);
    ~ScanPage() override;

    ScanController* controller() const { return controller_.get(); }
    AppTextField* field() const { return field_; }
    CircleBtn* submitButton() const { return submitButton_; }
    BusySpinner* spinner() const { return spinner_; }
    // Whether the scanner icon pulses: only while decorative motion is on.
    bool pulsing() const;

    // The field's text, trimmed: nothing when empty, else the field empties, the code goes to the
    // controller and the field takes the focus again for the next code.
    void submit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* closeRow_();
    QWidget* entry_();
    void followMotion_();

    OwnedController<ScanController> controller_;
    Obs<QString> text_;
    AppTextField* field_ = nullptr;
    CircleBtn* submitButton_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    Subscription busySub_;
    Subscription motionSub_;
    ScaleEffect* pulse_ = nullptr;
    QPropertyAnimation* pulseAnim_ = nullptr;
};
