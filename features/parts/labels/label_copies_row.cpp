/*
 * Builds one row of the copies list and turns taps on its two buttons into calls of the callback
 * given at construction. The row stores no number of its own: a tap reports only -1 or +1, and the
 * count on screen changes when the owner calls setCount with the new value. Until the first such
 * call the count is blank and neither button has been given an action here.
 */
#include "features/parts/labels/label_copies_row.h"

#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

LabelCopiesRow::LabelCopiesRow(const PartRecord& part, std::function<void(int)> onStep, QWidget* parent)
    : QWidget(parent), partId_(part.id), onStep_(std::move(onStep))
{
    setObjectName(QStringLiteral("labelCopiesRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new TextLine(part.name, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
    name_->setObjectName(QStringLiteral("labelPartName"));
    texts->addWidget(name_);
    barcode_ = new TextLine(part.barcode, AppTextStyles::font(TextRole::note), AppColors::muted);
    barcode_->setObjectName(QStringLiteral("labelPartBarcode"));
    barcode_->setForceLtr(true);
    placeBarcode_();
    texts->addWidget(barcode_);
    row->addLayout(texts, 1);

    minus_ = new CircleBtn(AppIcons::minusBold);
    minus_->setObjectName(QStringLiteral("labelMinus"));
    minus_->setSize(kButtonSize);
    row->addWidget(minus_, 0, Qt::AlignVCenter);
    count_ = new TextLine(QString(), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    count_->setObjectName(QStringLiteral("labelCount"));
    count_->setAlignment(Qt::AlignHCenter);
    count_->setForceLtr(true);
    count_->setFixedWidth(kCountWidth);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    plus_ = new CircleBtn(AppIcons::plusBold);
    plus_->setObjectName(QStringLiteral("labelPlus"));
    plus_->setSize(kButtonSize);
    row->addWidget(plus_, 0, Qt::AlignVCenter);
}

void LabelCopiesRow::placeBarcode_()
{
    // Read left to right, but under the name, at the start side of the row.
    barcode_->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
}

void LabelCopiesRow::changeEvent(QEvent* event)
{
    // The barcode's alignment is absolute, so Qt does not mirror it with the rest of the row. It
    // has to be worked out again here, or it would stay at the old side after a switch of language
    // direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeBarcode_();
    QWidget::changeEvent(event);
}

void LabelCopiesRow::setCount(int count, int max)
{
    count_->setText(QString::number(count));
    const bool less = count > 0;
    const bool more = count < max;
    // At a limit the button loses its action as well as being disabled. With a max of 500, a count
    // of 0 leaves only plus working, 500 leaves only minus, and 1 to 499 leaves both.
    minus_->setOnTap(less ? std::function<void()>([this] { onStep_(-1); }) : std::function<void()>());
    plus_->setOnTap(more ? std::function<void()>([this] { onStep_(1); }) : std::function<void()>());
    minus_->setEnabled(less);
    plus_->setEnabled(more);
}
