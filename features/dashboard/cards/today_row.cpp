/*
 * Places two counters side by side, each in a card of the same build, and later only changes their
 * values. The constructor makes the counters and keeps their pointers, while the figure helper
 * wraps each one in its card. Both start at 0 and count to the numbers given to setToday.
 */
#include "features/dashboard/cards/today_row.h"

#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kIconBox = 38;

// One figure: its icon on a tint of its colour, its name and the count.
AppCard* figure(const char* objectName, TvIcon icon, TvColor color, const char* label, AnimatedCount* count)
{
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* box = new TintedBox(color, 0.12, 12);
    // The fixed size keeps the tint a 38-pixel square; the 20-pixel glyph is centred in it, which
    // leaves 9 pixels on each side.
    box->setFixedSize(kIconBox, kIconBox);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new IconLabel(icon, 20, color);
    // Pinned to left-to-right so the glyph keeps its shape in right-to-left layouts.
    glyph->setLayoutDirection(Qt::LeftToRight);
    boxLayout->addWidget(glyph, 0, Qt::AlignCenter);
    column->addWidget(box, 0, Qt::AlignLeading);
    column->addWidget(
        wrappingText(new TextLine(TextKey(label), AppTextStyles::font(TextRole::detail), AppColors::muted), 2));
    count->setMinimumWidth(1);
    column->addWidget(count, 0, Qt::AlignLeading);
    // The stretch takes up spare height at the bottom. When the other card is taller because its
    // name wraps to two lines, this one's content stays at the top.
    column->addStretch(1);
    auto* card = new AppCard(face);
    card->setObjectName(QString::fromLatin1(objectName));
    card->setPadding(16);
    return card;
}

} // namespace

TodayRow::TodayRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("todayRow"));
    const TextStyle style = AppTextStyles::style(TextRole::titleLarge, QFont::ExtraBold);
    received_ = new AnimatedCount(0, style);
    due_ = new AnimatedCount(0, style);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    // Both cards have a stretch of 1, so they share the width equally whatever their names and
    // counts need.
    row->addWidget(figure("todayReceived", AppIcons::plusCircle, AppColors::success, "dash.today_received", received_),
                   1);
    row->addWidget(figure("todayDue", AppIcons::calendar, AppColors::warning, "dash.today_due", due_), 1);
}

void TodayRow::setToday(const DashboardToday& today)
{
    received_->setValue(double(today.received));
    due_->setValue(double(today.dueToday));
}
