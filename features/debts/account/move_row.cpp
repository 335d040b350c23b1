/*
 * Builds one statement row from a copy of its movement and up to two callbacks. The icon, the
 * colours and the amount are settled in the constructor; the heading and the detail start empty
 * and are filled by `retranslate_`, then and at each language change. The callbacks alone decide
 * what the row reacts to, so roles and routes stay with the caller.
 */
#include "features/debts/account/move_row.h"

#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MoveRow::MoveRow(const AccountMove& move, Actions actions, QWidget* parent) : QWidget(parent), move_(move)
{
    setObjectName(QStringLiteral("move"));
    const bool payment = move.kind == AccountMove::Kind::payment;
    const TvColor tone = payment ? AppColors::success : AppColors::primary;
    // A type the application does not know has the kind `repair` and so gets the wrench.
    const TvIcon icon = payment                                ? AppIcons::handCoins
                        : move.kind == AccountMove::Kind::sale ? AppIcons::shoppingCart
                                                               : AppIcons::wrench;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new IconTile(icon, IconTile::Look{40, 20, 12, tone, tone, 0.10}), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    heading_ = new TextLine(QString(), AppTextStyles::font(TextRole::bodyMedium, QFont::Bold), AppColors::ink);
    heading_->setObjectName(QStringLiteral("heading"));
    detail_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    detail_->setObjectName(QStringLiteral("detail"));
    // The detail can join a label, a time and an open amount, which may need a second line.
    detail_->setMaxLines(2);
    lines->addWidget(heading_);
    lines->addWidget(detail_);
    row->addLayout(lines, 1);
    // The colour tells the type, not the sign.
    amount_ = new TextLine(move.signedAmount(), AppTextStyles::font(TextRole::bodyMedium, QFont::ExtraBold),
                           payment ? AppColors::success : AppColors::danger);
    amount_->setObjectName(QStringLiteral("amount"));
    amount_->setForceLtr(true);
    row->addWidget(amount_, 0, Qt::AlignVCenter);
    if (actions.undo) {
        undo_ = new CircleBtn(AppIcons::arrowUUpLeft, actions.undo);
        undo_->setObjectName(QStringLiteral("undo"));
        undo_->setTooltip(TextKey("debts.undo"));
        undo_->setSize(36);
        row->addWidget(undo_, 0, Qt::AlignVCenter);
    }
    // A row with neither callback gets no `Activation`. A payment with an undo answers a long
    // press but keeps the normal cursor, since a tap does nothing there.
    if (actions.open || actions.undo) {
        auto* activation = new Activation(this);
        if (actions.open) {
            setCursor(Qt::PointingHandCursor);
            activation->setOnTap(actions.open);
        }
        if (actions.undo)
            activation->setOnLongPress(actions.undo);
    }
    // Needed once here, because both lines were made with empty texts.
    retranslate_();
    // The heading and the date are worded in the language shown.
    onLanguageChange(this, [this] { retranslate_(); });
}

// Words both lines from the stored movement; the amount keeps the text the constructor gave it.
void MoveRow::retranslate_()
{
    heading_->setText(move_.heading());
    detail_->setText(move_.detail());
}
