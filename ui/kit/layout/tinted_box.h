// A rounded box filled with a colour token at an opacity, with an optional outline of another at
// its own opacity: the guide's note card, notices, step cards and suggestion chips, the intake
// form's panels. The colours are read at paint time, so the box follows a change of mode.
#pragma once

#include "ui/theme/app_colors.h"

#include <QWidget>

#include <optional>
#include <utility>

class TintedBox : public QWidget {
    Q_OBJECT
public:
    using Outline = std::pair<TvColor, qreal>;

    TintedBox(TvColor fill, qreal fillOpacity, int radius, std::optional<Outline> outline = std::nullopt,
              QWidget* parent = nullptr);

    void setFill(TvColor fill, qreal opacity);
    qreal fillOpacity() const { return fillOpacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TvColor fill_;
    qreal fillOpacity_;
    int radius_;
    std::optional<Outline> outline_;
};
