// A tappable figure tile: a tinted icon box, a label and a number (or an amount) that counts
// up to its value, scaled down to fit rather than cut.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedCount;
class QVariantAnimation;
class TextLine;

class StatTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 22;
    static constexpr int kPadding = 14;
    static constexpr int kIconBox = 36;

    StatTile(TvIcon icon, const UiText& label, double value, TvColor color,
             std::optional<QString> currency = std::nullopt, std::function<void()> onTap = {},
             QWidget* parent = nullptr);

    void setValue(double value);
    AnimatedCount* count() const { return count_; }
    TextLine* labelLine() const { return label_; }
    // The pixel size the number is drawn at after fitting the tile's width.
    qreal valuePixelSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_();

    TvIcon icon_;
    TvColor color_;
    std::optional<QString> currency_;
    std::function<void()> onTap_;
    TextLine* label_;
    AnimatedCount* count_;
    QVariantAnimation* ripple_;
    QPointF rippleAt_;
    qreal rippleT_ = 0;
    bool pressed_ = false;
    qreal fittedPx_ = 0;
};
