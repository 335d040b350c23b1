// An icon on a rounded square of a colour token: the tinted boxes in front of tiles and cards.
// The fill is read at paint time, at its own opacity, so it follows a change of mode.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QWidget>

class IconLabel;

class IconTile : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int side = 42;
        int iconSize = 22;
        int radius = 12;
        TvColor iconColor = AppColors::primary;
        TvColor fill = AppColors::primary;
        qreal fillOpacity = 0.10;
    };

    IconTile(TvIcon icon, Look look, QWidget* parent = nullptr);

    IconLabel* iconLabel() const { return icon_; }
    const Look& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    IconLabel* icon_;
};
