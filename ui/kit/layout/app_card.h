// The card container: a rounded box with a hairline border and the soft card shadow. With a
// tap or long-press handler it shrinks slightly while held; without, it is inert.
#pragma once

#include "ui/kit/buttons/pressable.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_shadows.h"

#include <QMargins>

#include <optional>

class ShadowCaster;

class AppCard : public Pressable {
    Q_OBJECT
public:
    static constexpr int kPadding = 18;
    static constexpr int kRadius = 22;
    static constexpr int kSmallRadius = 16;

    explicit AppCard(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~AppCard() override;

    void setPadding(int all) { setPadding(QMargins(all, all, all, all)); }
    void setPadding(const QMargins& padding);
    QMargins padding() const;
    // No colour restores `AppColors.card`.
    void setColor(std::optional<TvColor> color);
    TvColor color() const { return color_.value_or(AppColors::card); }
    void setRadius(int radius);
    int radius() const { return radius_; }
    // No colour restores `AppColors.border`.
    void setBorderColor(std::optional<TvColor> color);
    TvColor borderColor() const { return border_.value_or(AppColors::border); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ensureShadow_();

    std::optional<TvColor> color_;
    std::optional<TvColor> border_;
    int radius_ = kRadius;
    ShadowCaster* shadow_ = nullptr;
};
