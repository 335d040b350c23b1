/*
 * Builds the fields of one link over a controller that the form owns, and runs the save from its
 * button. Input goes into the controller's observables, and listeners bring back what the
 * controller decides: the busy state, the missing address and the chosen category. A successful
 * save closes the sheet with true, which showLinkForm hands to its caller.
 */
#include "features/links/link_form.h"

#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/links/link_icons.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kChipGap = 8;
// The sheet stops short of the window's top, so that the page below still shows.
constexpr qreal kMaxHeight = 0.92;

} // namespace

LinkForm::LinkForm(std::optional<LinkItem> link, QWidget* parent) : QWidget(parent), controller_(std::move(link))
{
    setObjectName(QStringLiteral("linkForm"));
    // The lambdas below keep this raw pointer; they belong to child widgets or to the form's
    // subscriptions, and the form owns the controller.
    LinkFormController* c = controller_.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSide, 4, kSide, 16);
    column->setSpacing(12);

    heading_ = new TextLine(TextKey(c->isEdit() ? "links.edit" : "links.add"), AppTextStyles::font(TextRole::heading),
                            AppColors::ink);
    heading_->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading_);

    url_ = new AppTextField(c->url);
    url_->setObjectName(QStringLiteral("linkUrl"));
    url_->setLabel(TextKey("links.f_url"));
    url_->setHint(UiText(QStringLiteral("https://…")));
    url_->setIcon(AppIcons::link);
    url_->setKeyboardType(KeyboardType::url);
    url_->setLtr(true);
    // Only a new link starts in the address field; an edit opens without taking the focus there.
    url_->setAutofocus(!c->isEdit());
    column->addWidget(url_);

    title_ = new AppTextField(c->title);
    title_->setObjectName(QStringLiteral("linkTitle"));
    title_->setLabel(TextKey("links.f_title"));
    title_->setHint(TextKey("links.f_title_ph"));
    title_->setIcon(AppIcons::tag);
    title_->setOptional(true);
    column->addWidget(title_);

    column->addWidget(
        new TextLine(TextKey("links.f_cat"), AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink));
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("linkCats"));
    auto* flow = new FlowLayout(kChipGap, kChipGap, chips);
    for (const QString& cat : LinkCats::all()) {
        auto* chip = new ChoiceChip(TextKey(LinkCats::labelKey(cat)));
        // The name doubles as the chip's key: showCat_ finds the chosen chip by comparing it, so
        // both places must build it the same way.
        chip->setObjectName(QStringLiteral("cat.") + cat);
        chip->setIcon(linkCatIcon(cat));
        connect(chip, &ChoiceChip::tapped, this, [c, cat] { c->cat.set(cat); });
        flow->addWidget(chip);
        chips_ << chip;
    }
    column->addWidget(chips);

    note_ = new AppTextField(c->note);
    note_->setObjectName(QStringLiteral("linkNote"));
    note_->setLabel(TextKey("links.f_note"));
    note_->setHint(TextKey("links.f_note_ph"));
    note_->setIcon(AppIcons::notepad);
    note_->setOptional(true);
    column->addWidget(note_);

    auto* pinRow = new SettingsRow(QStringLiteral("pin"), AppIcons::star, TextKey("links.pin"));
    // The switch reads the flag once, here; after that the value flows from the switch to the
    // controller.
    pin_ = new ToggleSwitch(c->pin.get());
    pin_->setObjectName(QStringLiteral("linkPin"));
    connect(pin_, &ToggleSwitch::toggled, this, [c](bool on) { c->pin.set(on); });
    pinRow->setTrailing(pin_);
    column->addWidget(pinRow);
    // Taken before Save is added, so it is the index of the first widget that must stay in view:
    // seven widgets stand above, at 0 to 6, and Save gets 7. A field added after this line would
    // count as an action.
    const int actions = column->count();
    save_ = new AppButton(TextKey("common.save"), [this] { detached(submit()); });
    save_->setObjectName(QStringLiteral("saveLink"));
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    column->addWidget(save_);
    // A short window scrolls the fields; Save stays in view.
    scrollAboveActions(column, actions);

    busySub_ = c->busy.listen([this](const bool& busy) { save_->setLoading(busy); });
    missingSub_ = c->urlMissing.listen([this](const bool& missing) {
        url_->setErrorText(missing ? std::optional<UiText>(TextKey("val.required")) : std::nullopt);
    });
    catSub_ = c->cat.listen([this](const QString&) { showCat_(); });
    // Marks the starting category, which was set before the listener existed.
    showCat_();
}

// The listeners write to child widgets, so they are cancelled while the form is still whole,
// before its members and children are destroyed.
LinkForm::~LinkForm()
{
    busySub_.cancel();
    missingSub_.cancel();
    catSub_.cancel();
}

// Passes over every chip, so the former choice is cleared in the same round. A category that has
// no chip leaves them all unselected, and its value stays in the controller until a chip is
// tapped.
void LinkForm::showCat_()
{
    const QString chosen = controller_->cat.get();
    for (ChoiceChip* chip : chips_)
        chip->setSelected(chip->objectName() == QStringLiteral("cat.") + chosen);
}

QCoro::Task<> LinkForm::submit()
{
    // The sheet can be dismissed while the request runs, and then the form must not be touched
    // after the wait. A refused save also skips the close, which keeps the input on screen.
    QPointer<LinkForm> self(this);
    auto saving = controller_->save();
    const bool saved = co_await saving;
    if (saved && self)
        AppOverlay::close(self, true);
}

QCoro::Task<bool> showLinkForm(std::optional<LinkItem> link)
{
    auto sheet = showAppSheet<bool>(new LinkForm(std::move(link)), SheetOptions::fit(kMaxHeight));
    const std::optional<bool> closed = co_await sheet;
    // A sheet dismissed without a result counts as not saved.
    co_return closed.value_or(false);
}
