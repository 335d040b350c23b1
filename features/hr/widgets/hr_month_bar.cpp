/*
 * Shows a month between two arrows and reports a choice without applying it. A tap hands the
 * neighbouring month to `onChanged`, and the bar keeps showing the old one until setMonth() is
 * called, which runs sync_() to refresh the label and the next arrow together.
 */
#include "features/hr/widgets/hr_month_bar.h"
#include "features/hr/hr.h"

#include "features/hr/model/hr_month.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>

HrMonthBar::HrMonthBar(QDate month, std::function<void(QDate)> onChanged, QWidget* parent)
    : QWidget(parent), month_(HrMonth::first(month)), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("hrMonthBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The handler reads month_ when tapped, so it is set once and stays right after setMonth():
    // showing 2024-01, it reports 2023-12-01.
    previous_ = new CircleBtn(AppIcons::caretLeft, [this] {
        if (onChanged_)
            onChanged_(HrMonth::previous(month_));
    });
    previous_->setObjectName(QStringLiteral("monthPrevious"));
    previous_->setSize(kButtonSize);
    previous_->setTooltip(TextKey("common.previous"));
    label_ = new TextLine(QString(), AppTextStyles::font(TextRole::stepTitle, QFont::Bold), AppColors::ink);
    label_->setObjectName(QStringLiteral("monthKey"));
    label_->setForceLtr(true);
    label_->setAlignment(Qt::AlignCenter);
    next_ = new CircleBtn(AppIcons::caretRight);
    next_->setObjectName(QStringLiteral("monthNext"));
    next_->setSize(kButtonSize);
    next_->setTooltip(TextKey("common.next"));
    row->addWidget(previous_);
    row->addWidget(label_, 1);
    row->addWidget(next_);
    // Comes last, as it writes to both label_ and next_.
    sync_();
}

void HrMonthBar::setMonth(QDate month)
{
    month_ = HrMonth::first(month);
    sync_();
}

QString HrMonthBar::text() const
{
    return label_->text();
}

void HrMonthBar::sync_()
{
    label_->setText(hrMonth(month_));
    // No later month than the current one is offered.
    const bool later = !HrMonth::isCurrent(month_);
    // On the current month the next arrow loses its handler as well as being disabled; setting an
    // earlier month restores both.
    next_->setOnTap(later ? std::function<void()>([this] {
        if (onChanged_)
            onChanged_(HrMonth::next(month_));
    })
                          : std::function<void()>());
    next_->setEnabled(later);
}

QWidget* hrMonthBar(const QDate& month, std::function<void(QDate)> onChanged)
{
    return new HrMonthBar(month, std::move(onChanged));
}
