// A number that counts up to its value (figure tiles, the dashboard). It is laid out left to
// right in every language; a new value counts on from the number shown, not from 0. Each count
// takes 900 ms unless the owner gives it another length.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

class AnimatedCount : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 900;

    explicit AnimatedCount(double value = 0, TextStyle style = AppTextStyles::style(TextRole::titleLarge),
                           bool money = false, std::optional<QString> currency = std::nullopt,
                           QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }
    // How long each count runs, from the next one on.
    void setDuration(int ms);
    int duration() const;
    void setStyle(const TextStyle& style);
    void setColor(TvColor color);
    void setMoney(bool money, std::optional<QString> currency = std::nullopt);
    // Aligns the number inside a wider box (leading by default; numbers stay left to right).
    void setAlignment(Qt::Alignment alignment);

    // The number being shown now, and its text.
    double shown() const { return shown_; }
    QString text() const;
    // The text of `current` as the count shows it.
    static QString textFor(double current, bool money, const std::optional<QString>& currency);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void countTo_(double target);

    double value_ = 0;
    double shown_ = 0;
    bool started_ = false;
    TextStyle style_;
    TvColor color_ = AppColors::ink;
    bool money_ = false;
    std::optional<QString> currency_;
    Qt::Alignment alignment_ = Qt::AlignLeading;
    QVariantAnimation* anim_ = nullptr;
};
