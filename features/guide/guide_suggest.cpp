/*
 * Draws the suggestions panel from what its controller holds. Every change of the items or of the
 * hidden flag runs show_, which empties the layout and builds one of three forms: nothing, a
 * button offering the panel again, or a card of chips. The two buttons only call toggle on the
 * controller, and the redraw comes back through the hidden listener. Tapping a chip opens a fault
 * without touching the panel's state.
 */
#include "features/guide/guide_suggest.h"

#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/guide/fault_sheet.h"
#include "features/guide/guide_icon.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kChipRadius = 12;
constexpr qreal kCloseFill = 0.10;

// One suggestion: its icon and title in a rounded outline, filled when it fits closely.
Pressable* suggestionChip(const GuideSuggestion& item)
{
    auto* box = new TintedBox(AppColors::primary, item.close ? kCloseFill : 0, kChipRadius,
                              TintedBox::Outline{AppColors::border, 1.0});
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(new IconLabel(guideIcon(item.icon), 16, AppColors::primary), 0, Qt::AlignVCenter);
    row->addWidget(new TextLine(item.title, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::ink), 0,
                   Qt::AlignVCenter);
    auto* chip = new Pressable(box);
    chip->setObjectName(QStringLiteral("suggestion.%1").arg(item.id));
    chip->setProperty("close", item.close);
    chip->setCursor(Qt::PointingHandCursor);
    // The id is copied for the tap handler, since item refers into a list that the next answer may
    // replace.
    const int id = item.id;
    chip->setOnTap([id] { detached(showGuideFault(id)); });
    return chip;
}

} // namespace

GuideSuggest::GuideSuggest(int device, std::optional<int> brand, std::optional<int> model, QWidget* parent)
    : QWidget(parent), controller_(device, brand, model)
{
    setObjectName(QStringLiteral("guideSuggest"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Both listeners ignore the value they are given: what is drawn depends on device, hidden and
    // items together, so show_ reads all three afresh.
    itemsSub_ = controller_->items.listen([this](const QList<GuideSuggestion>&) { show_(); });
    hiddenSub_ = controller_->hidden.listen([this](const bool&) { show_(); });
    // The controller's constructor took the hidden flag from storage before these listeners
    // existed; this call draws that starting state.
    show_();
}

GuideSuggest::~GuideSuggest()
{
    // The listeners capture this, so they are cancelled while the layout and the controller that
    // show_ uses are still alive.
    itemsSub_.cancel();
    hiddenSub_.cancel();
}

void GuideSuggest::setPicks(int device, std::optional<int> brand, std::optional<int> model)
{
    controller_->setPicks(device, brand, model);
    // The device is not observable, and the controller's load returns without touching items when
    // the device is 0 or less. Without this call, old chips would stay on screen after the device
    // was cleared.
    show_();
}

void GuideSuggest::show_()
{
    clearLayout(layout_);
    GuideSuggestController* c = controller_.get();
    // The device is tested before the hidden flag, so without a device not even the offer to show
    // suggestions appears.
    if (c->device() <= 0)
        return;
    if (c->hidden.get()) {
        auto* offer = new TextButton(TextKey("guide.show_suggest"), AppColors::primary);
        offer->setObjectName(QStringLiteral("showSuggest"));
        offer->setGlyph(AppIcons::firstAidKit);
        // With this as context the connection ends with the panel, which also owns the controller
        // behind c.
        connect(offer, &QAbstractButton::clicked, this, [c] { c->toggle(false); });
        layout_->addWidget(offer, 0, Qt::AlignLeading);
        return;
    }
    const QList<GuideSuggestion>& items = c->items.get();
    if (items.isEmpty())
        return;

    // The gap of 10 above the card belongs to this host and not to the panel's own layout, so an
    // empty panel adds no blank space to the form.
    auto* host = new QWidget;
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 10, 0, 0);
    auto* card = new TintedBox(AppColors::card, 1.0, 16, TintedBox::Outline{AppColors::border, 1.0});
    card->setObjectName(QStringLiteral("suggestCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    setStartEndMargins(column, 12, 6, 4, 10);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new IconLabel(AppIcons::firstAidKit, 18, AppColors::primary), 0, Qt::AlignVCenter);
    header->addWidget(
        new TextLine(TextKey("guide.suggest_title"), AppTextStyles::font(TextRole::smallTitle), AppColors::ink), 1,
        Qt::AlignVCenter);
    auto* hide = new GlyphButton(AppIcons::eyeSlash, 18, AppColors::muted);
    hide->setObjectName(QStringLiteral("hideSuggest"));
    hide->setToolTip(tx(QStringLiteral("guide.hide")));
    // tx returns finished text in the language of the moment, so the tooltip has to be set again
    // after each language change.
    onLanguageChange(hide, [hide] { hide->setToolTip(tx(QStringLiteral("guide.hide"))); });
    connect(hide, &QAbstractButton::clicked, this, [c] { c->toggle(true); });
    header->addWidget(hide, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(4);

    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("suggestChips"));
    auto* flow = new FlowLayout(6, 6, chips);
    // Chips follow the order of items, closer fits included; nothing is sorted here.
    for (const GuideSuggestion& item : items)
        flow->addWidget(suggestionChip(item));
    column->addWidget(chips);
    column->addSpacing(6);
    auto* note = new TextLine(TextKey("guide.suggest_note"), AppTextStyles::font(TextRole::tag, QFont::Normal),
                              AppColors::muted);
    column->addWidget(wrappingText(note, 3));
    layout_->addWidget(host);
}

TextButton* GuideSuggest::showButton() const
{
    // The button is found by its object name, as show_ makes it anew each time and no member keeps
    // it. Null when there is none, so callers must check.
    return findChild<TextButton*>(QStringLiteral("showSuggest"));
}

QList<Pressable*> GuideSuggest::chips() const
{
    QList<Pressable*> out;
    // The holder is built only together with the card, so without one the list is empty. Adding a
    // chip to the flow layout makes it a direct child of the holder, which is why the search goes
    // no deeper; the names set in show_ and here must stay the same.
    if (const QWidget* holder = findChild<QWidget*>(QStringLiteral("suggestChips")))
        out = holder->findChildren<Pressable*>(Qt::FindDirectChildrenOnly);
    return out;
}

QWidget* GuideSuggest::hideButton() const
{
    return findChild<QWidget*>(QStringLiteral("hideSuggest"));
}
