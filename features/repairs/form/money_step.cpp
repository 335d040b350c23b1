/*
 * Builds the money step of the form over the controller's observable values. The constructor adds
 * the sections from top to bottom, leaving out those that the lookups or the session's rights do
 * not allow, and the pointers of skipped sections stay null. Edits are written to the controller,
 * and subscriptions bring changes back: the chip groups are cleared and built anew from the
 * current value, while pickers and error texts are updated in place. The error display touches
 * widgets of several sections, so it first runs when all of them exist.
 */
#include "features/repairs/form/money_step.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/form/due_picker.h"
#include "features/repairs/form/field_error.h"
#include "features/repairs/form/rebuilt.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/form/step_header.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/model/repair_statuses.h"
#include "features/repairs/widgets/warranty_picker.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kChipGap = 8;

// The map holds message keys, not finished text. A field that is absent and one with an empty key
// both give nullopt, which stands for no error.
std::optional<UiText> errorOf(const QMap<QString, QString>& errors, const char* key)
{
    const QString k = errors.value(QString::fromLatin1(key));
    return k.isEmpty() ? std::nullopt : std::optional<UiText>(UiText(TextKey(k)));
}

// The field edits `value` directly, so it must outlive the field. A shop without a currency text
// gets no suffix.
AppTextField* moneyField(Obs<QString>& value, const char* label, const QString& currency, QWidget* parent)
{
    auto* f = new AppTextField(value, parent);
    f->setLabel(TextKey(label));
    f->setKeyboardType(KeyboardType::decimal);
    // Amounts read left to right even when the rest of the form runs the other way.
    f->setLtr(true);
    f->setInputFormatters({allowCharacters(QRegularExpression(QStringLiteral("[0-9.,]")))});
    if (!currency.isEmpty())
        f->setSuffix(
            new TextLine(UiText(currency), AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::muted));
    return f;
}

// The rounded box of the due date; its border turns red while the date is missing.
class DueBox : public Pressable {
public:
    explicit DueBox(QWidget* parent) : Pressable(nullptr, parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setScale(Pressable::kCardScale);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        row->addWidget(new IconLabel(AppIcons::calendar, 20, AppColors::primary, content));
        date_ = new TextLine(UiText(), AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink, content);
        row->addWidget(date_, 1);
        relative_ = new TextLine(UiText(), AppTextStyles::font(TextRole::tag), AppColors::muted, content);
        // Hidden until show() receives a date.
        row->addWidget(relative_);
        setChild(content);
    }
    // Hides QWidget::show() for callers that hold a DueBox pointer, so this sets the content and
    // does not make the widget visible. Date and error come together because the callers, showDue_
    // and showErrors_, each know both; passing only one would leave the other stale.
    void show(const std::optional<QDateTime>& due, bool error)
    {
        date_->setText(UiText(due ? Fmt::dateTime(*due) : QStringLiteral("—")));
        relative_->setText(UiText(due ? Fmt::relative(*due) : QString()));
        relative_->setVisible(due.has_value());
        error_ = error;
        update();
    }
    QString text() const { return date_->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(error_ ? AppColors::danger.color() : AppColors::border.color(), error_ ? 1.5 : 1));
        p.setBrush(hasFocus() || underMouse() ? AppColors::surface.color() : AppColors::card.color());
        // The one-pixel inset keeps the 1.5 px error border from being cut off at the widget's
        // edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }

private:
    TextLine* date_;
    TextLine* relative_;
    bool error_ = false;
};

// Gives back two things: the box to put into a parent layout, and through `flow` the layout inside
// it. Chips are created as children of the box and then added to the flow.
QWidget* flowBox(QWidget* parent, FlowLayout** flow)
{
    auto* box = new QWidget(parent);
    *flow = new FlowLayout(kChipGap, kChipGap, box);
    (*flow)->setContentsMargins(0, 0, 0, 0);
    return box;
}

QHBoxLayout* partsAfterNote(QWidget* parent)
{
    auto* info = new QHBoxLayout;
    info->setSpacing(8);
    info->addWidget(new IconLabel(AppIcons::info, 16, AppColors::info, parent), 0, Qt::AlignTop);
    auto* text =
        new TextLine(TextKey("repair_form.parts_after"), AppTextStyles::font(TextRole::note), AppColors::muted, parent);
    text->setMaxLines(3);
    info->addWidget(text, 1);
    return info;
}

QString summaryClient(const RepairFormController& c)
{
    // The new-client flag wins, so a client picked earlier does not show up while a new one is
    // being typed in. With neither, the result is empty and summaryRow draws a dash.
    if (c.newClient.get())
        return c.clientName.get().trimmed();
    if (c.client.get())
        return JsonRead::str(*c.client.get(), "c_name");
    return QString();
}

QString summaryDevice(const RepairFormController& c)
{
    QStringList device;
    // Parts that are not picked or have no name are left out together with their separator: a
    // device "Tablet" and a model "T10" without a brand give "Tablet · T10".
    for (const auto& [item, key] : {std::pair{c.device.get(), "d_name"}, std::pair{c.brand.get(), "b_name"},
                                    std::pair{c.model.get(), "m_name"}}) {
        const QString part = item ? JsonRead::str(*item, key) : QString();
        if (!part.isEmpty())
            device.append(part);
    }
    return device.join(QStringLiteral(" · "));
}

// The caller adds the tap action. The pencil at the end marks the row as one that leads to
// editing.
Pressable* summaryRow(TvIcon icon, const QString& text, QWidget* card)
{
    auto* content = new QWidget;
    auto* r = new QHBoxLayout(content);
    r->setContentsMargins(0, 8, 0, 8);
    r->setSpacing(10);
    r->addWidget(new IconLabel(icon, 16, AppColors::onDark, content), 0, Qt::AlignTop);
    auto* line = new TextLine(UiText(text.isEmpty() ? QStringLiteral("—") : text),
                              AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::white, content);
    line->setMaxLines(2);
    r->addWidget(line, 1);
    r->addWidget(new IconLabel(AppIcons::notePencil, 14, AppColors::onDarkFaint, content));
    auto* row = new Pressable(content, card);
    row->setCursor(Qt::PointingHandCursor);
    row->setScale(Pressable::kCardScale);
    return row;
}

} // namespace

MoneyStep::MoneyStep(RepairFormController& c, QWidget* parent) : QWidget(parent), c_(c)
{
    RepairLookups* lookups = c_.lookups();
    SessionService* session = SessionService::I();
    const QString currency = lookups->currency();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(stepHeader(TextKey("repair_form.money_title")));
    buildAmounts_(column, currency);
    buildPayMethod_(column);
    // Without this right cost_ stays null, and code that uses it has to test for that, as
    // showErrors_ does.
    if (session->can(QStringLiteral("finance")))
        buildCost_(column, currency);
    buildDue_(column);
    // The chips need the lookup switch, at least one technician to offer, and a user who is not a
    // technician. Otherwise technicians_ and technicianRows_ stay null and nothing listens to the
    // technician value.
    if (lookups->show(QStringLiteral("technician")) && !lookups->technicians().isEmpty() && !session->isTechnician())
        buildTechnicians_(column);
    if (session->warrantyOn())
        buildWarranty_(column);
    buildStatus_(column);
    if (lookups->show(QStringLiteral("notes")))
        column->addWidget(buildNotes_());
    if (!c_.isEdit())
        column->addLayout(partsAfterNote(this));
    column->addWidget(buildSummary_());

    // Subscribed last and then called once by hand, because showErrors_ uses the amount fields,
    // the due box and its error line without null checks. The direct call shows errors that were
    // already there when the step was built.
    subs_.push_back(c_.errors.listen([this](const QMap<QString, QString>&) { showErrors_(); }));
    showErrors_();
}

MoneyStep::~MoneyStep()
{
    // The listeners capture `this` and touch child widgets, which ~QWidget deletes after this
    // body. Dropping the subscriptions first keeps a late change in the controller from reaching a
    // step that is half gone.
    subs_.clear();
}

void MoneyStep::buildAmounts_(QVBoxLayout* column, const QString& currency)
{
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(12);
    total_ = moneyField(c_.total, "repair_form.total", currency, this);
    // Editing an amount clears the complaint about that amount only; the other fields keep theirs.
    connect(total_, &AppTextField::changed, this, [this](const QString&) { c_.clearError(QStringLiteral("total")); });
    paid_ = moneyField(c_.paid, "repair_form.paid", currency, this);
    connect(paid_, &AppTextField::changed, this, [this](const QString&) { c_.clearError(QStringLiteral("paid")); });
    amounts->addWidget(total_, 1, Qt::AlignTop);
    amounts->addWidget(paid_, 1, Qt::AlignTop);
    column->addLayout(amounts);

    auto* full = new TextButton(TextKey("repair_form.paid_full"), AppColors::primary, this);
    full->setGlyph(AppIcons::checkCircle);
    connect(full, &QAbstractButton::clicked, this, [this] {
        // Copies the text as typed, with no parsing or rounding, so a total of "120.50" becomes a
        // paid amount of "120.50" and an empty total empties it. The error is cleared explicitly
        // instead of relying on the paid field's changed signal.
        c_.paid.set(c_.total.get());
        c_.clearError(QStringLiteral("paid"));
    });
    paidInFull_ = full;
    column->addWidget(full, 0, Qt::AlignTrailing);
}

void MoneyStep::buildPayMethod_(QVBoxLayout* column)
{
    pay_ = new PayMethodPicker(c_.payMethod.get(), this);
    connect(pay_, &PayMethodPicker::changed, this, [this](const QString& key) { c_.payMethod.set(key); });
    // The connection above carries the user's choice to the controller; this one carries changes
    // made elsewhere back to the picker.
    subs_.push_back(c_.payMethod.listen([this](const QString& key) { pay_->setValue(key); }));
    column->addWidget(pay_);
}

void MoneyStep::buildCost_(QVBoxLayout* column, const QString& currency)
{
    cost_ = moneyField(c_.cost, "repair_form.cost", currency, this);
    cost_->setHint(TextKey("repair_form.cost_hint"));
    cost_->setOptional(true);
    connect(cost_, &AppTextField::changed, this, [this](const QString&) { c_.clearError(QStringLiteral("cost")); });
    column->addWidget(cost_);
}

void MoneyStep::buildDue_(QVBoxLayout* column)
{
    column->addWidget(new SectionTitle(TextKey("repair_form.due"), AppIcons::clock));
    dueBox_ = new DueBox(this);
    // The box itself does not hold the date. A tap opens the picker, the picker writes to dueAt,
    // and the listener below redraws the box.
    dueBox_->setOnTap([this] { pickDue_(); });
    column->addWidget(dueBox_);
    dueError_ = new FieldError(this);
    column->addWidget(dueError_);
    due_ = new Rebuilt(this);
    column->addWidget(due_);
    subs_.push_back(c_.dueAt.listen([this](const std::optional<QDateTime>&) { showDue_(); }));
    // Fills the box and builds the first chips. It must come after both dueBox_ and due_ are set,
    // since showDue_ uses them unchecked.
    showDue_();
}

void MoneyStep::buildTechnicians_(QVBoxLayout* column)
{
    // Title and chips share one container, so technicianChips() can return the whole section as a
    // single widget.
    technicians_ = new QWidget(this);
    auto* t = new QVBoxLayout(technicians_);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(8);
    t->addWidget(new SectionTitle(TextKey("repair_form.technician"), AppIcons::userGear));
    technicianRows_ = new Rebuilt(technicians_);
    t->addWidget(technicianRows_);
    column->addWidget(technicians_);
    subs_.push_back(c_.technician.listen([this](const std::optional<int>&) { showTechnicians_(); }));
    showTechnicians_();
}

void MoneyStep::buildWarranty_(QVBoxLayout* column)
{
    column->addWidget(new SectionTitle(TextKey("warranty.title"), AppIcons::shieldWarning));
    warranty_ = new WarrantyPicker(c_.warrantyDays.get(), this);
    connect(warranty_, &WarrantyPicker::changed, this, [this](int days) { c_.warrantyDays.set(days); });
    // Works in both directions like the pay method: the picker writes the days and follows them
    // when they change elsewhere.
    subs_.push_back(c_.warrantyDays.listen([this](int days) { warranty_->setDays(days); }));
    column->addWidget(warranty_);
    column->addWidget(
        new TextLine(TextKey("warranty.from_delivery"), AppTextStyles::font(TextRole::note), AppColors::muted, this));
}

void MoneyStep::buildStatus_(QVBoxLayout* column)
{
    status_ = new Rebuilt(this);
    column->addWidget(status_);
    subs_.push_back(c_.status.listen([this](const QString&) { showStatus_(); }));
    showStatus_();
}

// Needs no connection or subscription here, because the field is bound to c_.notes. No pointer is
// kept, so later code in this step cannot reach it.
AppTextField* MoneyStep::buildNotes_()
{
    auto* notes = new AppTextField(c_.notes, this);
    notes->setLabel(TextKey("repair_form.notes"));
    notes->setHint(TextKey("repair_form.notes_hint"));
    notes->setMaxLines(3);
    notes->setOptional(true);
    return notes;
}

// The summary of the earlier steps.
QWidget* MoneyStep::buildSummary_()
{
    auto* card = new TintedBox(AppColors::dark, 1.0, 20, std::nullopt, this);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(18, 16, 18, 12);
    rows->setSpacing(2);
    rows->addWidget(new TextLine(TextKey("repair_form.summary"), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
                                 AppColors::lime, card));
    // Texts are read once while the step is being built. Nothing here subscribes to the client,
    // device or problem, so a change to them needs a new MoneyStep to appear in the card.
    const struct {
        TvIcon icon;
        QString text;
        int step;
    } lines[] = {
        {AppIcons::user, summaryClient(c_), 0},
        {AppIcons::deviceMobile, summaryDevice(c_), 1},
        {AppIcons::wrench, c_.problem.get().trimmed(), 2},
    };
    for (const auto& line : lines) {
        Pressable* row = summaryRow(line.icon, line.text, card);
        // Copied because the tap handler outlives both the loop variable and the local array.
        const int step = line.step;
        row->setOnTap([this, step] { c_.goTo(step); });
        rows->addWidget(row);
        // Appended in the order of `lines`, so the index in summaryRows() equals the step the row
        // leads to.
        summary_.append(row);
    }
    return card;
}

QString MoneyStep::dueText() const
{
    // The cast holds because buildDue_ is the only place that sets dueBox_, and it creates a
    // DueBox. The member has the base type since DueBox is local to this source file.
    return static_cast<DueBox*>(dueBox_)->text();
}

QList<ChoiceChip*> MoneyStep::dueChips() const
{
    // The search has to be recursive, as the chips sit in a box inside due_. The pointers are good
    // only until the next showDue_, which replaces the chips.
    return due_->findChildren<ChoiceChip*>();
}

QList<ChoiceChip*> MoneyStep::statusChips() const
{
    return status_->findChildren<ChoiceChip*>();
}

void MoneyStep::showErrors_()
{
    const QMap<QString, QString>& e = c_.errors.get();
    total_->setErrorText(errorOf(e, "total"));
    paid_->setErrorText(errorOf(e, "paid"));
    // Null for a user without the finance right.
    if (cost_)
        cost_->setErrorText(errorOf(e, "cost"));
    const QString due = e.value(QStringLiteral("due_at"));
    dueError_->setMessage(due.isEmpty() ? std::nullopt : std::optional<QString>(due));
    // The box is drawn from the date as well, so the current one is passed again; only the border
    // can differ here.
    static_cast<DueBox*>(dueBox_)->show(c_.dueAt.get(), !due.isEmpty());
}

void MoneyStep::showDue_()
{
    const std::optional<QDateTime>& due = c_.dueAt.get();
    // Reads the errors too, so a rebuild after a date change does not drop a red border that still
    // applies.
    static_cast<DueBox*>(dueBox_)->show(due, c_.errors.get().contains(QStringLiteral("due_at")));
    due_->clear();
    FlowLayout* flow = nullptr;
    QWidget* box = flowBox(due_, &flow);
    // The scope operator is needed because the member dueChips() hides the free function of the
    // same name. The offers are computed from the present moment on every rebuild, so they move
    // along with the clock.
    for (const DueChip& chip : ::dueChips(QDateTime::currentDateTime())) {
        auto* w = new ChoiceChip(TextKey(chip.key), ChoiceChip::Kind::choice, box);
        // No chip is selected without a date. With one, dueMatches decides rather than a plain
        // comparison, and a date that matches no offer leaves the whole row unselected.
        w->setSelected(due && dueMatches(*due, chip.at));
        const QDateTime at = chip.at;
        connect(w, &ChoiceChip::tapped, this, [this, at] {
            c_.dueAt.set(at);
            c_.clearError(QStringLiteral("due_at"));
        });
        flow->addWidget(w);
    }
    due_->rows()->addWidget(box);
}

void MoneyStep::pickDue_()
{
    // The step may be closed while the picker is open, so the coroutine receives a QPointer
    // instead of `this`. Both values are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    detached([](QPointer<MoneyStep> self, std::optional<QDateTime> start) -> QCoro::Task<> {
        const std::optional<QDateTime> picked = co_await pickDue(start);
        // Tested before any use of `self`. Closing the picker without a choice leaves the date and
        // its error as they were.
        if (!self || !picked)
            co_return;
        self->c_.dueAt.set(*picked);
        self->c_.clearError(QStringLiteral("due_at"));
    }(this, c_.dueAt.get()));
}

void MoneyStep::showTechnicians_()
{
    technicianRows_->clear();
    FlowLayout* flow = nullptr;
    QWidget* box = flowBox(technicianRows_, &flow);
    const std::optional<int>& chosen = c_.technician.get();
    // "Unassigned" is a chip of its own because the value is optional: nullopt selects it, and
    // tapping it writes nullopt. Tapping a technician who is already selected writes the same id
    // again and does not unassign.
    auto* none = new ChoiceChip(TextKey("repair_form.unassigned"), ChoiceChip::Kind::choice, box);
    none->setSelected(!chosen);
    connect(none, &ChoiceChip::tapped, this, [this] { c_.technician.set(std::nullopt); });
    flow->addWidget(none);
    for (const Json& t : c_.lookups()->technicians()) {
        const int id = int(JsonRead::intv(t, "u_id"));
        auto* chip = new ChoiceChip(UiText(JsonRead::str(t, "u_name")), ChoiceChip::Kind::choice, box);
        chip->setSelected(chosen && *chosen == id);
        connect(chip, &ChoiceChip::tapped, this, [this, id] { c_.technician.set(id); });
        flow->addWidget(chip);
    }
    technicianRows_->rows()->addWidget(box);
}

void MoneyStep::showStatus_()
{
    // The title is rebuilt along with the chips because its icon depends on the status.
    status_->clear();
    const QString current = c_.status.get();
    status_->rows()->addWidget(new SectionTitle(TextKey("repair_form.status"), AppIcons::status(current)));
    FlowLayout* flow = nullptr;
    QWidget* box = flowBox(status_, &flow);
    // The list is asked for with the current status, so the codes on offer may differ after each
    // change, which is why the chips are not just reselected.
    for (const QString& code : repairStatuses(current)) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("status.") + code), ChoiceChip::Kind::choice, box);
        chip->setIcon(AppIcons::status(code));
        chip->setColors(ChoiceChip::Colors::filled(AppColors::status(code)));
        chip->setSelected(code == current);
        // The status code serves as object name, so a chip can be found without depending on its
        // translated text.
        chip->setObjectName(code);
        connect(chip, &ChoiceChip::tapped, this, [this, code] { c_.status.set(code); });
        flow->addWidget(chip);
    }
    status_->rows()->addWidget(box);
}
