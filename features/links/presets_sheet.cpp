/*
 * Shows the suggestions as check rows over a PresetPicks, which alone decides what is picked. A
 * tap on a box or on its line goes to toggle(), which changes the picks and has sync_() set the
 * boxes and the button from them. Rows count places in the list, while the picks and the sheet's
 * result are the suggestions' own indexes.
 */
#include "features/links/presets_sheet.h"

#include "core/state/ui_text.h"
#include "core/utils/bidi.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// `picks_` is built from the member, as the parameter has been moved from by then; this needs
// `presets_` declared before `picks_`.
PresetsSheet::PresetsSheet(QList<LinkPreset> presets, QWidget* parent)
    : QWidget(parent), presets_(std::move(presets)), picks_(presets_)
{
    setObjectName(QStringLiteral("presetsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSide, 4, kSide, 16);
    column->setSpacing(6);
    auto* title =
        new TextLine(TextKey("links.presets"), AppTextStyles::font(TextRole::heading, QFont::Bold), AppColors::ink);
    title->setObjectName(QStringLiteral("presetsTitle"));
    column->addWidget(title);
    auto* lead = new TextLine(TextKey("links.presets_d"), AppTextStyles::font(TextRole::note), AppColors::muted);
    lead->setMaxLines(3);
    column->addWidget(lead);

    for (int row = 0; row < presets_.size(); ++row) {
        const LinkPreset& p = presets_.at(row);
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("preset.%1").arg(p.index));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(12);
        auto* box = new QCheckBox;
        box->setFocusPolicy(Qt::StrongFocus);
        // `clicked` comes from the user only, so the setChecked() in sync_() does not lead back
        // into toggle().
        connect(box, &QCheckBox::clicked, this, [this, row] { toggle(row); });
        layout->addWidget(box, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            new TextLine(p.title, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink));
        auto* where = new TextLine(UiText(ltrRun(p.host) + QStringLiteral(" · ")) + TextKey(LinkCats::labelKey(p.cat)),
                                   AppTextStyles::font(TextRole::note), AppColors::muted);
        where->setObjectName(QStringLiteral("presetWhere"));
        texts->addWidget(where);
        layout->addLayout(texts, 1);
        (new Activation(line))->setOnTap([this, row] { toggle(row); });
        column->addWidget(line);
        // Kept in the order of `presets_`: sync_() pairs the two lists by row.
        boxes_ << box;
    }
    // The place of the first widget that stays out of the scrolling part, so it is taken before
    // the button is added: title, lead and 5 rows give 7.
    const int actions = column->count();
    add_ = new AppButton(TextKey("links.presets_add"));
    add_->setObjectName(QStringLiteral("presetsAdd"));
    add_->setIcon(AppIcons::plusBold);
    add_->setExpand(true);
    column->addWidget(add_);
    // A long list scrolls; "Add selected" stays in view.
    scrollAboveActions(column, actions);
    sync_();
}

void PresetsSheet::toggle(int row)
{
    if (row >= 0 && row < presets_.size())
        picks_.toggle(presets_.at(row).index);
    // A clicked box has already flipped itself; this sets it back to what the picks say, also when
    // they refused the change.
    sync_();
}

void PresetsSheet::sync_()
{
    for (int row = 0; row < boxes_.size(); ++row) {
        const int index = presets_.at(row).index;
        const bool locked = picks_.locked(index);
        // A held suggestion shows a tick without being in the picks, so it is not among the
        // indexes returned.
        boxes_.at(row)->setChecked(locked || picks_.picked(index));
        boxes_.at(row)->setEnabled(!locked);
    }
    // Without a pick the button has no action, so it cannot close the sheet with an empty list.
    // Otherwise the picks are read at the press.
    if (picks_.list().isEmpty())
        add_->setOnPressed({});
    else
        add_->setOnPressed([this] { AppOverlay::close(this, picks_.list()); });
}

QCoro::Task<std::optional<QList<int>>> showPresetsSheet(QList<LinkPreset> presets)
{
    auto sheet =
        showAppSheet<QList<int>>(new PresetsSheet(std::move(presets)), SheetOptions::fit(PresetsSheet::kMaxHeight));
    co_return co_await sheet;
}
