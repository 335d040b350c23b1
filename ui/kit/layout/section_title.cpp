/*
 * Builds the whole heading in the constructor as one row: icon, text column, trailing view.
 * Optional parts that are not given are not created, so their getters return null and callers must
 * check.
 */
#include "ui/kit/layout/section_title.h"

#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SectionTitle::SectionTitle(const UiText& title, TvIcon icon, QWidget* trailing, const UiText& subtitle, QWidget* parent)
    : QWidget(parent), trailing_(trailing)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!icon.isNull()) {
        icon_ = new IconLabel(icon, 20, AppColors::primary, this);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        // Added only together with the icon, so a title without one starts flush at the edge.
        row->addSpacing(8);
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new TextLine(title, AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink, this);
    column->addWidget(title_);
    if (!subtitle.isEmpty()) {
        subtitle_ = new TextLine(subtitle, AppTextStyles::font(TextRole::bodySmall), AppColors::muted, this);
        column->addWidget(subtitle_);
    }
    // The stretch gives the texts all spare width, which pushes the trailing view to the end.
    row->addLayout(column, 1);
    if (trailing_) {
        trailing_->setParent(this);
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
}
