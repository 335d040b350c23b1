/*
 * Edits the shop's selling switch and receipt options, whose values live in the page's own
 * controller. Until that controller reports loaded, show_() keeps the stack waiting, with the last
 * error and a retry; the first call after that builds the form, and later calls only bring it up
 * to date. A tap or a toggle writes into the controller's value, and the listeners then call
 * sync_(), which sets the switches, the paper chips and the save button from the values. So the
 * controller holds the truth and the widgets follow it.
 */
#include "features/settings/sales/sales_settings_page.h"

#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/settings/repair_form/answer_stack.h"
#include "features/settings/settings_routes.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 4;
constexpr int kSkeletonHeight = 64;

AppCard* card(QWidget* inner)
{
    auto* c = new AppCard(inner);
    c->setPadding(18);
    c->setRadius(22);
    return c;
}

} // namespace

// Each id serves as the value set in the controller's paper, as the key of its chip and as the end
// of a translation key: roll_58 is labelled by sales_set.paper_roll_58. A new paper needs such a
// text besides its entry here.
QStringList SalesSettingsPage::papers()
{
    return {QStringLiteral("roll_80"), QStringLiteral("roll_58"), QStringLiteral("a4")};
}

SalesSettingsPage::SalesSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.sales"), nullptr, parent)
{
    setObjectName(QStringLiteral("salesSettingsPage"));
    setSubtitle(TextKey("set.sales_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    host_ = new QWidget;
    auto* col = new QVBoxLayout(host_);
    col->setContentsMargins(0, 0, 0, 0);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, host_);
    setBody(stack_);

    SalesSettingsController* c = controller_.get();
    // These two decide between waiting and form, so they go to show_(); the values below only
    // alter a form that is already built. The footer has no listener, since its field is built on
    // the value itself.
    subs_.push_back(c->loaded.listen([this](const bool&) { show_(); }));
    subs_.push_back(c->error.listen([this](const std::exception_ptr&) { show_(); }));
    for (Obs<bool>* flag : {&c->enabled, &c->autoPrint, &c->saving})
        subs_.push_back(flag->listen([this](const bool&) { sync_(); }));
    subs_.push_back(c->paper.listen([this](const QString&) { sync_(); }));
    show_();
}

SalesSettingsPage::~SalesSettingsPage()
{
    // The listeners hold this, so they are cancelled before the members they use are destroyed.
    for (Subscription& s : subs_)
        s.cancel();
}

void SalesSettingsPage::show_()
{
    SalesSettingsController* c = controller_.get();
    if (!c->loaded.get()) {
        stack_->showWaiting(c->error.get(), [c] { detached(c->load()); });
        return;
    }
    // A later load comes through here again and must not add a second form.
    if (!built_) {
        built_ = true;
        host_->layout()->addWidget(content_());
        stack_->showContent();
    }
    sync_();
}

// Fills toggle in for the caller, so that sync_() can reach the switch later. The connection keeps
// value by reference, so it has to be a member of the controller, not a local. A null subtitle
// leaves the row without one.
QWidget* SalesSettingsPage::switchRow_(const char* name, const char* title, const char* subtitle, ToggleSwitch*& toggle,
                                       Obs<bool>& value)
{
    auto* row = new SettingsRow(QString::fromLatin1(name), TvIcon(), TextKey(title));
    row->layout()->setContentsMargins(0, 4, 0, 4);
    if (subtitle)
        row->setSubtitle(TextKey(subtitle));
    toggle = new ToggleSwitch(value.get());
    toggle->setObjectName(QString::fromLatin1(name) + QStringLiteral("Switch"));
    connect(toggle, &ToggleSwitch::toggled, this, [&value](bool on) { value.set(on); });
    row->setTrailing(toggle);
    return row;
}

QWidget* SalesSettingsPage::content_()
{
    SalesSettingsController* c = controller_.get();
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(card(switchRow_("enabled", "sales_set.enabled", "sales_set.enabled_sub", enabled_, c->enabled)));

    auto* receipt = new QWidget;
    auto* rc = new QVBoxLayout(receipt);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(12);
    rc->addWidget(new TextLine(TextKey("sales_set.paper"), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
                               AppColors::ink));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, 6, chips);
    for (const QString& paper : papers()) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("sales_set.paper_") + paper));
        chip->setObjectName(QStringLiteral("paper.") + paper);
        // Sets only the value; the mark on the chip comes from sync_(), which also takes it off
        // the chip chosen before.
        connect(chip, &ChoiceChip::tapped, this, [c, paper] { c->paper.set(paper); });
        flow->addWidget(chip);
        chips_.insert(paper, chip);
    }
    rc->addWidget(chips);
    footer_ = new AppTextField(c->footer);
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setLabel(TextKey("sales_set.footer"));
    footer_->setHint(TextKey("sales.thanks"));
    footer_->setIcon(AppIcons::notepad);
    footer_->setMaxLines(2);
    footer_->setOptional(true);
    rc->addWidget(footer_);
    rc->addWidget(switchRow_("autoPrint", "sales_set.auto_print", nullptr, autoPrint_, c->autoPrint));
    col->addWidget(card(receipt));

    auto* permissions = new TextButton(TextKey("sales_set.permissions"), AppColors::primary);
    permissions->setObjectName(QStringLiteral("permissions"));
    permissions->setGlyph(AppIcons::lock);
    connect(permissions, &TextButton::clicked, this,
            [] { detached(AppNav::to(QString::fromLatin1(SettingsRoutes::kPermissions))); });
    col->addWidget(permissions, 0, Qt::AlignLeading);
    auto* note =
        new TextLine(TextKey("sales_set.permissions_sub"), AppTextStyles::font(TextRole::note), AppColors::muted);
    note->setMaxLines(3);
    col->addWidget(note);

    save_ = new AppButton(TextKey("common.save"));
    save_->setObjectName(QStringLiteral("save"));
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    save_->setOnPressed([c] { detached(c->save()); });
    col->addWidget(save_);
    col->addStretch(1);
    return w;
}

void SalesSettingsPage::sync_()
{
    // Values can change before the form exists, when the widget pointers below are still null.
    if (!built_)
        return;
    SalesSettingsController* c = controller_.get();
    enabled_->setChecked(c->enabled.get());
    autoPrint_->setChecked(c->autoPrint.get());
    // With paper at roll_58, that chip is marked and roll_80 and a4 are cleared. A value that is
    // not in papers() leaves no chip marked.
    for (auto it = chips_.cbegin(); it != chips_.cend(); ++it)
        it.value()->setSelected(it.key() == c->paper.get());
    save_->setLoading(c->saving.get());
}

bool SalesSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool SalesSettingsPage::errorShown() const
{
    return stack_->errorShown();
}
