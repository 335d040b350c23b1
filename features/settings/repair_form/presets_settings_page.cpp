/*
 * Shows an add card above a list of fixed-price faults, one row for each, and rebuilds the rows
 * whenever the controller's list or error changes. The card's fields are built on the controller's
 * title and cost, so add() takes the amount from there and not from the widget. After a success
 * the controller emits `added`, on which the page drops the keyboard focus, and its reload comes
 * back through show_(). shownIds_ carries the ids from one drawing to the next, so that only rows
 * not seen in the last one animate in.
 */
#include "features/settings/repair_form/presets_settings_page.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 4;
constexpr int kSkeletonHeight = 76;
constexpr int kRowGap = 8;
constexpr int kCostMinWidth = 120;

// A key to compare rows by between two drawings; an unreadable id becomes the empty key, which
// such presets share.
QString idKey(const FaultPreset& preset)
{
    const std::optional<JsonId> id = JsonId::of(preset.id);
    return id ? id->key() : QString();
}

} // namespace

PresetsSettingsPage::PresetsSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.presets"), nullptr, parent)
{
    setObjectName(QStringLiteral("presetsSettingsPage"));
    setSubtitle(TextKey("set.presets_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    // The callback may outlive the page, so it holds a QPointer and does nothing once the page is
    // gone. It awaits the load, so the refresh lasts as long as the request.
    setOnRefresh([self = QPointer<PresetsSettingsPage>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->controller()->load();
    });

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Creates add_, which the busy listener below uses, so the card has to come before the
    // listening starts.
    column->addWidget(addCard_());
    column->addSpacing(14);
    auto* list = new QWidget;
    listLayout_ = new QVBoxLayout(list);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(kRowGap);
    column->addWidget(list);
    column->addStretch(1);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, content_);
    setBody(stack_);

    PresetsSettingsController* c = controller_.get();
    presetsSub_ = c->presets.listen([this](const std::optional<QList<FaultPreset>>&) { show_(); });
    errorSub_ = c->error.listen([this](const std::exception_ptr&) { show_(); });
    busySub_ = c->busy.listen([this](const bool& busy) { add_->setLoading(busy); });
    connect(c, &PresetsSettingsController::added, this, [this] {
        // The typed texts are gone: the keyboard leaves the fields they were typed into.
        if (QWidget* focus = QApplication::focusWidget(); focus && content_->isAncestorOf(focus))
            focus->clearFocus();
    });
    // Draws the present state once by hand, now that the layout and the stack it needs exist.
    show_();
}

// The listeners capture this page, so they end before its members do.
PresetsSettingsPage::~PresetsSettingsPage()
{
    presetsSub_.cancel();
    errorSub_.cancel();
    busySub_.cancel();
}

// Shared by the button and by submitting the cost field. The cost text is parsed at this moment; a
// blank name or an add already under way is turned away in the controller.
void PresetsSettingsPage::add()
{
    detached(controller_->add(parseMoney(controller_->cost.get())));
}

QWidget* PresetsSettingsPage::addCard_()
{
    PresetsSettingsController* c = controller_.get();
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_ = new AppTextField(c->title);
    title_->setObjectName(QStringLiteral("presetTitle"));
    title_->setLabel(TextKey("set.preset_title"));
    title_->setHint(TextKey("repair_form.problem_hint"));
    title_->setIcon(AppIcons::toolbox);
    column->addWidget(title_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    cost_ = new AppTextField(c->cost);
    cost_->setObjectName(QStringLiteral("presetCost"));
    cost_->setLabel(TextKey("set.preset_cost"));
    cost_->setIcon(AppIcons::currencyCircleDollar);
    cost_->setKeyboardType(KeyboardType::decimal);
    cost_->setInputFormatters(moneyFormatters());
    cost_->setLtr(true);
    // The suffix is the store's currency because an add sends none of its own. It is read once,
    // when the card is built, whereas the rows ask for theirs at each drawing.
    const SessionService* session = SessionService::I();
    auto* currency = new TextLine(session ? session->currency() : QString(),
                                  AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::muted);
    currency->setForceLtr(true);
    // A fixed width keeps the code at its natural size, so the field cannot stretch or squeeze it.
    currency->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    cost_->setSuffix(currency);
    connect(cost_, &AppTextField::submitted, this, [this] { add(); });
    // The amount is short: a narrow window takes its room from the field, not the button.
    cost_->setMinimumWidth(kCostMinWidth);
    row->addWidget(cost_, 1);
    add_ = new AppButton(TextKey("common.add"), [this] { add(); });
    add_->setObjectName(QStringLiteral("addPreset"));
    add_->setIcon(AppIcons::plusBold);
    // In line with the field under its label.
    row->addWidget(add_, 0, Qt::AlignBottom);
    column->addLayout(row);

    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("presetAddCard"));
    return card;
}

// Rebuilds the list from nothing. A loaded list takes precedence over an error, so a failed reload
// keeps the rows, and the retry offered by the waiting view belongs to the time before the first
// success.
void PresetsSettingsPage::show_()
{
    PresetsSettingsController* c = controller_.get();
    const std::optional<QList<FaultPreset>>& presets = c->presets.get();
    if (!presets) {
        stack_->showWaiting(c->error.get(), [c] { detached(c->load()); });
        return;
    }
    clearLayout(listLayout_);
    // These lists and empty_ point at widgets that have just been cleared from the layout, so they
    // are emptied with it.
    rows_.clear();
    costLines_.clear();
    empty_ = nullptr;
    if (presets->isEmpty()) {
        empty_ = new EmptyView(TextKey("set.no_presets"), AppIcons::lightning);
        listLayout_->addWidget(empty_);
    }
    QSet<QString> ids;
    for (int i = 0; i < presets->size(); ++i) {
        const FaultPreset& preset = presets->at(i);
        QWidget* row = row_(preset);
        // Holds the row itself, not what Enter::enter returns for it.
        rows_ << row;
        const QString id = idKey(preset);
        ids.insert(id);
        // The index is the row's place in the list: on the first load the rows enter as 0, 1, 2,
        // while a single new fault in third place enters as 2. Rows seen in the last drawing are
        // put in without any entrance.
        listLayout_->addWidget(shownIds_.contains(id) ? row : Enter::enter(row, i));
    }
    // Replaced, not merged: the id of a deleted preset is forgotten, and an empty list leaves an
    // empty set.
    shownIds_ = ids;
    stack_->showContent();
}

// Builds one card and also appends its cost line to costLines_, so show_() must clear that list
// before it calls this for a new drawing.
QWidget* PresetsSettingsPage::row_(const FaultPreset& preset)
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconLabel(AppIcons::sparkle, 20, AppColors::warning), 0, Qt::AlignVCenter);
    auto* title = new TextLine(preset.title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    title->setObjectName(QStringLiteral("presetName"));
    // The title takes the spare width, which pushes the cost and the delete button to the far end.
    line->addWidget(title, 1, Qt::AlignVCenter);
    // The preset's own currency comes first, so rows with different currencies can stand in one
    // list.
    auto* cost = new TextLine(Fmt::money(preset.cost, PresetsSettingsController::currencyOf(preset)),
                              AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold), AppColors::primary);
    cost->setObjectName(QStringLiteral("presetCostText"));
    cost->setForceLtr(true);
    costLines_ << cost;
    line->addWidget(cost, 0, Qt::AlignVCenter);
    auto* remove = new GlyphButton(AppIcons::trash, 18, AppColors::danger);
    remove->setObjectName(QStringLiteral("deletePreset"));
    // Captures a copy, since the reload after a change replaces the list that `preset` refers to,
    // and the controller needs the id as it was given.
    connect(remove, &QAbstractButton::clicked, this, [this, preset] { detached(controller_->remove(preset)); });
    line->addWidget(remove, 0, Qt::AlignVCenter);

    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("presetRow"));
    setStartEndMargins(card->layout(), 14, 8, 4, 8);
    card->setRadius(AppCard::kSmallRadius);
    return card;
}

bool PresetsSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool PresetsSettingsPage::errorShown() const
{
    return stack_->errorShown();
}

// False while the first load is still under way, as empty_ is created only for a list that arrived
// without items.
bool PresetsSettingsPage::emptyShown() const
{
    return empty_ != nullptr;
}

// The texts as displayed, formatted and in row order, because costLines_ is filled row by row.
QStringList PresetsSettingsPage::costs() const
{
    QStringList out;
    for (const TextLine* line : costLines_)
        out << line->text();
    return out;
}
