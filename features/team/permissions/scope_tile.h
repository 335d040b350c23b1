// One choice of the repairs technicians see: its icon, title and subtitle, and a check mark while
// chosen. The chosen tile is tinted and outlined in the primary colour; the look eases over 280 ms.
// It is a checkable button for assistive technology; its owner decides what is chosen.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/tv_icon.h"

#include <QAbstractButton>

class IconLabel;
class KitTween;

class ScopeTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kLookMs = 280;
    static constexpr int kRadius = 16;

    ScopeTile(TvIcon icon, const UiText& title, const UiText& subtitle, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The owner sets the chosen state; a click only reports itself.
    void nextCheckState() override {}
    void changeEvent(QEvent* event) override;

private:
    IconLabel* mark_;
    KitTween* look_;
};
