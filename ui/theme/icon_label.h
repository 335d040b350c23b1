// A widget that shows one icon of the icon font, mirrored while its layout is right to left.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QWidget>

class IconLabel : public QWidget {
    Q_OBJECT
public:
    explicit IconLabel(QWidget* parent = nullptr);
    IconLabel(TvIcon icon, int iconSize, TvColor color, QWidget* parent = nullptr);

    TvIcon icon() const { return icon_; }
    void setIcon(TvIcon icon);
    int iconSize() const { return iconSize_; }
    void setIconSize(int size);
    TvColor color() const { return color_; }
    void setColor(TvColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TvIcon icon_;
    int iconSize_ = 24;
    TvColor color_ = AppColors::ink;
};
