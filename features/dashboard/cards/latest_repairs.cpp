/*
 * Keeps two areas under one heading, a host for the repair tiles and an empty note, and shows one
 * of them at a time. setRows picks the area, then rebuilds the tiles only if the data changed.
 * Taps on a tile hand its row back through onOpen_.
 */
#include "features/dashboard/cards/latest_repairs.h"

#include "features/repairs/repairs.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/motion/enter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QVBoxLayout>

LatestRepairs::LatestRepairs(std::function<void()> onSeeAll, std::function<void(const Json&)> onOpen, QWidget* parent)
    : QWidget(parent), onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("latestRepairs"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    auto* more = new TextButton(TextKey("common.see_all"), AppColors::primary);
    more->setObjectName(QStringLiteral("latestSeeAll"));
    connect(more, &QAbstractButton::clicked, this, [onSeeAll] {
        if (onSeeAll)
            onSeeAll();
    });
    seeAll_ = more;
    column->addWidget(new SectionTitle(TextKey("dash.latest"), AppIcons::wrench, more));

    // The tiles get a host widget of their own so that the whole list can be hidden with one call.
    rowsHost_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHost_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(kGap);
    column->addWidget(rowsHost_);

    auto* note = new EmptyView(TextKey("dash.no_repairs"), AppIcons::wrench, TextKey("dash.no_repairs_text"));
    note->setObjectName(QStringLiteral("latestEmpty"));
    auto* card = new AppCard(note);
    empty_ = card;
    column->addWidget(card);
    column->addStretch(1);
}

void LatestRepairs::setRows(const QList<Json>& rows, bool enter)
{
    // Visibility is settled before the early return, so it is right even when no tile is rebuilt.
    empty_->setVisible(rows.isEmpty());
    rowsHost_->setVisible(!rows.isEmpty());
    // shown_ starts empty, so without filled_ a first answer with no rows would look already
    // shown.
    if (filled_ && rows == shown_)
        return;
    filled_ = true;
    shown_ = rows;
    // The old cards go at once; they are deleted on the next turn.
    for (int i = 0; i < rows_->count(); ++i) {
        if (QWidget* w = rows_->itemAt(i)->widget())
            w->hide();
    }
    clearLayout(rows_);
    tiles_.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const Json row = rows.at(i);
        // The row is captured by value, because the list passed in may be gone by the time the
        // tile is tapped.
        QWidget* tile = repairTile(row, [this, row] {
            if (onOpen_)
                onOpen_(row);
        });
        tiles_ << tile;
        // The entrance index starts at 3: the first row enters as number 3, the second as 4.
        rows_->addWidget(enter ? Enter::enter(tile, i + 3) : tile);
    }
}
