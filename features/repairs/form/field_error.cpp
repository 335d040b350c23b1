/*
 * Shows one error message under a field and shakes it when it first appears. setMessage stores the
 * translation key and drives both visibility and the animation, whose steps move the line
 * directly, past the layout. The widget starts hidden and takes no room until it has a key.
 */
#include "features/repairs/form/field_error.h"

#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

FieldError::FieldError(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    setStartEndMargins(column, 4, 6, 0, 0);
    column->setSpacing(0);
    line_ = new TextLine(UiText(), AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::danger, this);
    line_->setMaxLines(3);
    column->addWidget(line_);
    line_->hide();
    hide();

    shake_ = new QVariantAnimation(this);
    shake_->setDuration(kShakeMs);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    connect(shake_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Three swings that die away.
        const double t = v.toDouble();
        // t runs from 0 to 1: at 1/12 the offset is 5.5 pixels, at 1/4 it is -4.5, and at 1 it is
        // 0.
        const double dx = std::sin(t * 3 * 2 * M_PI) * 6 * (1 - t);
        // The 4 repeats the start margin set above, which lies on the right in right-to-left
        // layouts; change both together.
        line_->move(int(std::lround(dx)) + (layoutDirection() == Qt::RightToLeft ? 0 : 4), line_->y());
    });
    connect(shake_, &QVariantAnimation::finished, this, [this] {
        if (layout())
            layout()->invalidate();
    });
}

void FieldError::setMessage(const std::optional<QString>& key)
{
    const QString next = key.value_or(QString());
    if (next == key_)
        return;
    // Worked out before key_ is overwritten. Going from one error to another swaps the text
    // without a shake.
    const bool entering = key_.isEmpty() && !next.isEmpty();
    key_ = next;
    if (key_.isEmpty()) {
        shake_->stop();
        line_->hide();
        hide();
        return;
    }
    line_->setText(TextKey(key_));
    line_->show();
    show();
    if (entering && Motion::on())
        shake_->start();
}

QString FieldError::text() const
{
    // The hidden line still holds its last text, so the key decides.
    return key_.isEmpty() ? QString() : line_->text();
}
