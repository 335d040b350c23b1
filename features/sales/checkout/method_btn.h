// One payment method of the checkout: a rounded tile, its icon above its label; the chosen one is
// filled in the primary colour with its icon and label in lime.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/tv_icon.h"

#include <QAbstractButton>

class MethodBtn : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    MethodBtn(TvIcon icon, UiText label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString label() const { return label_.text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TvIcon icon_;
    UiText label_;
    bool selected_ = false;
};
