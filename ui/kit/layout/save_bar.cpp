/*
 * Paints the card background and its top line itself, and lays the button in an inner widget that
 * carries the width limit.
 */
#include "ui/kit/layout/save_bar.h"

#include "core/state/ui_text.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kPadding = 16;

} // namespace

SaveBar::SaveBar(int maxWidth, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saveBar"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    button_ = new AppButton(TextKey("common.save"));
    button_->setObjectName(QStringLiteral("save"));
    button_->setIcon(AppIcons::checkBold);
    button_->setExpand(true);
    // The limit sits on this wrapper, which the button fills, so the bar's background can still
    // span the whole page.
    auto* inner = new QWidget;
    inner->setMaximumWidth(maxWidth);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    outer->addWidget(inner, 1);
}

void SaveBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::card.color());
    // Drawn after the card fill, which would otherwise cover the line.
    p.fillRect(QRect(0, 0, width(), 1), AppColors::border.color());
}
