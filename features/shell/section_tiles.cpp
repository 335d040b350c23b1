/*
 * Builds the More page's tiles and the shape of the grid for them. tileColumns asks the same shape
 * that the grid is constructed with, so the two agree on the number of columns.
 */
#include "features/shell/section_tiles.h"

#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QVBoxLayout>

int tileColumns(int width)
{
    return SectionTileGrid::sectionShape().columnsAt(width);
}

QWidget* sectionTile(const QString& route, TvIcon icon, const UiText& label, std::function<void()> onTap)
{
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    // Equal stretches above and below keep the icon and label in the middle of the square, with
    // one label line or two.
    col->addStretch(1);
    col->addWidget(new IconTile(icon, {46, 23, 14, AppColors::primary, AppColors::tint, 1.0}), 0, Qt::AlignHCenter);
    auto* text = new TextLine(label, AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::ink);
    text->setObjectName(QStringLiteral("tileLabel"));
    text->setMaxLines(2);
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    col->addStretch(1);
    auto* card = new AppCard(body);
    card->setObjectName(route);
    card->setPadding(10);
    card->setRadius(22);
    card->setScale(0.97);
    card->setHaptic(true);
    card->setOnTap(std::move(onTap));
    card->setCursor(Qt::PointingHandCursor);
    return card;
}

TileGrid::Shape SectionTileGrid::sectionShape()
{
    // Three columns up to 520 pixels, four from 521: at 520 a cell is (520 - 2 * 12) / 3, about
    // 165 wide.
    return Shape{{{kWideFrom, 4}}, 3, kGap, Rows::Square};
}

SectionTileGrid::SectionTileGrid(QWidget* parent) : TileGrid(sectionShape(), parent)
{
    setObjectName(QStringLiteral("sectionTiles"));
}
