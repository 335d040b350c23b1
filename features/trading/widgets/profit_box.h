// A profit preview: a box tinted with the result's colour (success from 0 up, danger below),
// an icon, its label and the amount. The colour moves over 280 ms when the sign changes.
#pragma once

#include "core/state/ui_text.h"

#include <QString>
#include <QWidget>

#include <optional>

class KitTween;
class TextLine;

class ProfitBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColorMs = 280;

    ProfitBox(const UiText& label, int padding, QWidget* parent = nullptr);

    void setAmount(double amount, const QString& currency);
    double amount() const { return amount_; }
    bool negative() const { return amount_ < 0; }
    QString amountText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_() const;

    TextLine* label_;
    TextLine* value_;
    KitTween* sign_;
    double amount_ = 0;
    QString currency_;
    bool set_ = false;
};
