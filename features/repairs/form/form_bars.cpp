/*
 * Lays out two strips for the intake form and leaves what their buttons do to whoever creates
 * them. The draft strip gets its action as a callback at construction. The bottom strip hands out
 * its two buttons through left() and right(), so click handlers are attached from outside and the
 * texts set here are only the starting ones.
 */
#include "features/repairs/form/form_bars.h"

#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kBarMaxWidth = 760;
// Half the bar's height: round ends.
constexpr int kDraftRadius = 26;

} // namespace

DraftBar::DraftBar(std::function<void()> onDiscard, QWidget* parent)
    : TintedBox(AppColors::info, 0.12, kDraftRadius, std::nullopt, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 6, 6);
    row->setSpacing(10);
    row->addWidget(new IconLabel(AppIcons::clockCounterClockwise, 20, AppColors::info, this));
    auto* text = new TextLine(TextKey("repair_form.draft_restored"),
                              AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::ink, this);
    text->setMaxLines(2);
    row->addWidget(text, 1);
    discard_ = new TextButton(TextKey("repair_form.draft_discard"), AppColors::info, this);
    discard_->setWeight(QFont::Bold);
    // A click calls the callback without testing it, so it must not be empty. The lambda owns its
    // copy, and with `this` as context the connection ends with the bar.
    connect(discard_, &QAbstractButton::clicked, this, [onDiscard = std::move(onDiscard)] { onDiscard(); });
    row->addWidget(discard_);
}

FormBottomBar::FormBottomBar(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto* inner = new QWidget(this);
    inner->setMaximumWidth(kBarMaxWidth);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    left_ = new AppButton(TextKey("common.cancel"), {}, inner);
    left_->setKind(BtnKind::ghost);
    row->addWidget(left_);
    right_ = new AppButton(TextKey("common.next"), {}, inner);
    right_->setKind(BtnKind::primary);
    right_->setExpand(true);
    left_->setObjectName(QStringLiteral("formBack"));
    right_->setObjectName(QStringLiteral("formNext"));
    row->addWidget(right_, 1);
    // The stretch lets the inner row take the free width until its maximum stops it; the painted
    // background still spans the whole bar.
    outer->addWidget(inner, 1);
}

void FormBottomBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::card.color());
    // Drawn after the fill, which would otherwise cover this one-pixel line.
    p.fillRect(QRect(0, 0, width(), 1), AppColors::border.color());
}
