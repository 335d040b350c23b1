/*
 * Shows or hides a message by animating one fraction, `shown_`, from which the widget's height is
 * worked out. The inner box keeps its full height throughout and the outer widget clips it, so the
 * text does not wrap anew while the height moves. The shake shifts the inner box alone and leaves
 * the surrounding layout still.
 */
#include "features/auth/error_box.h"

#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kPadding = 12;
// The gap under the box belongs to this widget's own height, so it collapses together with the
// box.
constexpr int kBelow = 16;
constexpr int kIcon = 20;

class Box : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::danger.withOpacity(0.25), 1));
        p.setBrush(AppColors::danger.withOpacity(0.07));
        // Half a pixel inwards on each side keeps the one pixel outline sharp and inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

} // namespace

ErrorBox::ErrorBox(QWidget* parent) : QWidget(parent)
{
    box_ = new Box(this);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(10);
    row->addWidget(new IconLabel(AppIcons::warningCircle, kIcon, AppColors::danger), 0, Qt::AlignTop);
    text_ = new TextLine({}, AppTextStyles::font(TextRole::message), AppColors::danger);
    wrappingText(text_, 4);
    row->addWidget(text_, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts collapsed, in step with `shown_` at 0.
    setMaximumHeight(0);
}

// The height when fully shown, gap included. At width 320 the text gets 320 - 24 - 20 - 10 = 266
// pixels; a text no taller than the icon then gives 20 + 24 + 16 = 60. The floor of 40 keeps the
// text width positive in a very narrow parent.
int ErrorBox::fullHeight_(int width) const
{
    const int textWidth = std::max(40, width - 2 * kPadding - kIcon - 10);
    const int textHeight = std::max(kIcon, text_->heightForWidth(textWidth));
    return textHeight + 2 * kPadding + kBelow;
}

QSize ErrorBox::sizeHint() const
{
    return QSize(320, heightForWidth(320));
}

QSize ErrorBox::minimumSizeHint() const
{
    // Before the first layout the width may be 0, so 320 stands in for it.
    return QSize(0, heightForWidth(width() > 0 ? width() : 320));
}

int ErrorBox::heightForWidth(int width) const
{
    return int(std::round(fullHeight_(width) * shown_));
}

void ErrorBox::setShown_(qreal shown)
{
    shown_ = shown;
    setMaximumHeight(heightForWidth(width() > 0 ? width() : 320));
    // Full height even while `shown_` is below 1; the current shake offset is kept so that the two
    // animations can overlap.
    box_->setGeometry(int(std::round(shake_)), 0, width(), fullHeight_(width()) - kBelow);
    updateGeometry();
}

void ErrorBox::setMessage(const std::optional<QString>& message)
{
    // When hiding, the old text stays in place so that it does not vanish before the box has
    // collapsed.
    if (message)
        text_->setText(*message);
    message_ = message;
    if (sizeAnim_)
        sizeAnim_->stop();
    const qreal target = message ? 1.0 : 0.0;
    if (!Motion::on()) {
        setShown_(target);
    } else {
        auto* anim = new QVariantAnimation(this);
        // Starts from the present fraction, so a change halfway through carries on without a jump.
        anim->setStartValue(shown_);
        anim->setEndValue(target);
        anim->setDuration(kSizeMs);
        anim->setEasingCurve(QEasingCurve::InOutCubic);
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setShown_(v.toReal()); });
        sizeAnim_ = anim;
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (message && Motion::on()) {
        if (shakeAnim_)
            shakeAnim_->stop();
        auto* shake = new QVariantAnimation(this);
        shake->setStartValue(0.0);
        shake->setEndValue(1.0);
        shake->setDuration(kShakeMs);
        connect(shake, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            // Three swings that die away.
            const qreal t = v.toReal();
            // At t = 1/12 the sine peaks and the offset is 8 * 11/12, about 7 pixels; at t = 1 it
            // is 0.
            shake_ = std::sin(t * 6 * M_PI) * 8 * (1 - t);
            box_->move(int(std::round(shake_)), 0);
        });
        connect(shake, &QVariantAnimation::finished, this, [this] {
            shake_ = 0;
            box_->move(0, 0);
        });
        shakeAnim_ = shake;
        shake->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void ErrorBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int full = fullHeight_(width());
    box_->setGeometry(int(std::round(shake_)), 0, width(), full - kBelow);
}
