/*
 * Builds the whole card once, in the constructor, from one fault record: an icon square on the
 * left and a column of texts on the right, both inside one body widget that becomes the card's
 * child. The summary row and the note row are created only when the record calls for them. Nothing
 * here updates a tile later, so a changed fault needs a new tile.
 */
#include "features/guide/fault_tile.h"

#include "core/state/ui_text.h"
#include "features/guide/guide_icon.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FaultTile::FaultTile(const GuideFaultSummary& fault, std::function<void()> onTap, QWidget* parent)
    : AppCard(nullptr, parent), id_(fault.id)
{
    // Carries the id, so fault 12 is found as "fault.12".
    setObjectName(QStringLiteral("fault.%1").arg(fault.id));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconTile(guideIcon(fault.icon), {kSquare, 22, 12, AppColors::primary, AppColors::primary, 0.10}),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    title_ = new TextLine(fault.title, AppTextStyles::font(TextRole::tileTitle), AppColors::ink);
    wrappingText(title_, 2);
    column->addWidget(title_);
    if (!fault.summary.isEmpty()) {
        summary_ = new TextLine(fault.summary, AppTextStyles::font(TextRole::note), AppColors::muted);
        wrappingText(summary_, 2);
        column->addWidget(summary_);
    }
    if (fault.hasNote) {
        note_ = new QWidget;
        note_->setObjectName(QStringLiteral("noteMark"));
        auto* mark = new QHBoxLayout(note_);
        mark->setContentsMargins(0, 2, 0, 0);
        mark->setSpacing(5);
        mark->addWidget(new IconLabel(AppIcons::storefront, 14, AppColors::success));
        mark->addWidget(new TextLine(TextKey("guide.has_note"),
                                     AppTextStyles::font(TextRole::footnote, QFont::DemiBold), AppColors::success));
        mark->addStretch(1);
        column->addWidget(note_);
    }
    // Spare height goes below the texts, so they stay at the top, level with the icon, when the
    // card is taller than its content.
    column->addStretch(1);
    row->addLayout(column, 1);
    setChild(body);
    setPadding(14);
    setRadius(kRadius);
    setScale(Pressable::kCardScale);
    setCursor(Qt::PointingHandCursor);
    setOnTap(std::move(onTap));
}
