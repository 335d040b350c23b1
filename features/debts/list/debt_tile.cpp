/*
 * Builds one debtor's row inside a card, all of it in the constructor and from texts the DebtRow
 * already holds. The tile keeps no copy of the row and has no setter for it, so a changed debt
 * needs a new tile.
 */
#include "features/debts/list/debt_tile.h"

#include "core/platform/launch.h"
#include "core/utils/detached.h"
#include "features/customers/customers.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DebtTile::DebtTile(const DebtRow& row, int oldDays, std::function<void()> onTap, QWidget* parent)
    : AppCard(nullptr, parent)
{
    setObjectName(QStringLiteral("debtRow"));
    setPadding(14);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new CustomerAvatar(row.name, kAvatar));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new TextLine(row.name, AppTextStyles::font(TextRole::bodyMedium, QFont::Bold), AppColors::ink));
    // The limit itself counts as old: with `oldDays` 30, 29 days are muted and 30 days are bold
    // red.
    const bool old = row.days >= oldDays;
    days_ = new TextLine(TextKey("debts.days_ago", {{"d", QString::number(row.days)}}),
                         AppTextStyles::font(TextRole::note, old ? QFont::Bold : QFont::Normal),
                         old ? AppColors::danger : AppColors::muted);
    days_->setObjectName(QStringLiteral("days"));
    column->addWidget(days_);
    // Only this column stretches, which pushes the amount and the button to the row's end.
    line->addLayout(column, 1);
    owed_ = new TextLine(row.owed, AppTextStyles::font(TextRole::bodyLarge, QFont::ExtraBold), AppColors::danger);
    owed_->setObjectName(QStringLiteral("owed"));
    owed_->setForceLtr(true);
    line->addWidget(owed_);
    if (!row.whatsapp.isEmpty()) {
        // The link is copied into the callback, because `row` is only a reference and may be gone
        // when the button is pressed.
        remind_ = new CircleBtn(AppIcons::whatsappLogo, [link = row.whatsapp] { detached(Launch::url(link)); });
        remind_->setObjectName(QStringLiteral("remind"));
        remind_->setTooltip(TextKey("debts.remind"));
        remind_->setTint(AppColors::whatsapp);
        line->addWidget(remind_);
    }
    setChild(content);
    setCursor(Qt::PointingHandCursor);
    setOnTap(std::move(onTap));
}
