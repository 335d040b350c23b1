// An on/off switch: a rounded track with a knob that slides to the end side while on.
#pragma once

#include "ui/theme/app_colors.h"

#include <QWidget>

class KitTween;

class ToggleSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 46;
    static constexpr int kHeight = 28;
    static constexpr int kSlideMs = 200;

    explicit ToggleSwitch(bool checked = false, QWidget* parent = nullptr);

    bool isChecked() const { return checked_; }
    // Shows `checked` without telling anyone (the owner already knows).
    void setChecked(bool checked);
    // The track's colour while on (the primary colour unless set).
    void setActiveColor(TvColor color);
    TvColor activeColor() const { return activeColor_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user flipped it; the switch already shows the new state.
    void toggled(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void flip_();

    bool checked_;
    TvColor activeColor_ = AppColors::primary;
    KitTween* knob_;
};
