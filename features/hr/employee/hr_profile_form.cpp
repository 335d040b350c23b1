/*
 * Builds the worker form as four cards over one shared HrProfileState and sends it on save. Text
 * fields are constructed on the state's own observables, while chips and switches write to the
 * state in their handlers and then call refresh_, which repaints whatever depends on a choice.
 * Saving and picking the hire date run as detached coroutines that hold the form through a
 * QPointer, since it may be destroyed while they wait. The builders have to run before the first
 * refresh_, because that method uses the widgets they create.
 */
#include "features/hr/employee/hr_profile_form.h"

#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_form_parts.h"
#include "features/hr/widgets/hr_time_field.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QVBoxLayout* cardColumn(QWidget* content)
{
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

// Equal stretch gives the two widgets half the row each. The box has no parent until the caller
// adds it to a layout.
QWidget* pair(QWidget* a, QWidget* b)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return box;
}

TextLine* label(const char* key)
{
    return new TextLine(TextKey(key), AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink);
}

// A box of `color` around one wrapping line.
QWidget* noteBox(const UiText& text, TvColor color, TvColor background)
{
    auto* content = new QWidget;
    auto* row = new QVBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(wrappingText(new TextLine(text, AppTextStyles::font(TextRole::note), color), 4));
    auto* card = new AppCard(content);
    card->setPadding(12);
    card->setRadius(AppCard::kSmallRadius);
    card->setColor(background);
    return card;
}

} // namespace

// Takes ownership of a fresh state built from `employee`. The closing refresh_ dereferences
// hourlyWarning_, repValue_, saleValue_, attSelf_ and the "pay_amount" field, so it must stay
// after the four builder calls; it also gives the chips their first selection.
HrProfileForm::HrProfileForm(const Json& employee, std::function<void(qint64)> onSaved, QWidget* parent)
    : QWidget(parent), state_(std::make_unique<HrProfileState>(employee)), onSaved_(std::move(onSaved))
{
    setObjectName(QStringLiteral("hrProfileForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    column->addWidget(basic_());
    column->addWidget(salary_());
    column->addWidget(commission_());
    column->addWidget(attendance_());
    save_ = new AppButton(TextKey("common.save"), [this] { save(); });
    save_->setObjectName(QStringLiteral("hrProfileSave"));
    save_->setExpand(true);
    column->addWidget(save_);
    refresh_();
}

HrProfileForm::~HrProfileForm() = default;

// Looks up a field under the name its builder registered, such as "pay_amount"; an unknown name
// gives nullptr. The shift times are not in this table, as they are TimeField widgets.
AppTextField* HrProfileForm::field(const char* name) const
{
    return fields_.value(QString::fromLatin1(name));
}

// An unknown group gives an empty list, so a loop over the result simply does nothing.
QList<ChoiceChip*> HrProfileForm::chips(const char* group) const
{
    return chips_.value(QString::fromLatin1(group));
}

// Builds a single-choice group. Each chip carries its value as a property, which refresh_ compares
// with the state to decide the selection. Tapping "hourly" in "pay", for example, has `choose` set
// payType, then refresh_ selects that chip, clears the others and relabels the amount.
QWidget* HrProfileForm::chipRow_(const char* group, const QList<std::pair<QString, QString>>& values,
                                 std::function<void(const QString&)> choose)
{
    auto* box = new QWidget;
    auto* flow = new FlowLayout(8, 8, box);
    // The first use of a group creates its empty list here. The reference stays valid because
    // nothing else is inserted into chips_ during the loop.
    QList<ChoiceChip*>& list = chips_[QString::fromLatin1(group)];
    for (const auto& [value, key] : values) {
        auto* chip = new ChoiceChip(TextKey(key));
        chip->setObjectName(QStringLiteral("hrProfile_%1_%2").arg(QLatin1String(group), value));
        chip->setProperty("value", value);
        // `value` and `choose` are captured by copy because the tap comes long after this call and
        // its arguments have ended.
        connect(chip, &ChoiceChip::tapped, this, [this, value, choose] {
            choose(value);
            refresh_();
        });
        list << chip;
        flow->addWidget(chip);
    }
    return box;
}

// Name, phone and the other texts are bound to the state as they are built, so typing needs no
// handler here. Only the status chips go through refresh_.
QWidget* HrProfileForm::basic_()
{
    HrProfileState& s = *state_;
    auto* content = new QWidget;
    auto* column = cardColumn(content);
    column->addWidget(new SectionTitle(TextKey("hr.sec_basic"), AppIcons::user));
    auto* name = new AppTextField(s.name);
    name->setLabel(TextKey("hr.f_name"));
    // Set once at build time; refresh_ does not touch this field again.
    name->setEnabled(s.nameEditable());
    fields_.insert(QStringLiteral("name"), name);
    column->addWidget(name);
    // For a worker without a user nameHint_ stays null, so callers of nameHint() have to allow for
    // that.
    if (s.hasUser()) {
        nameHint_ = hrHelp(TextKey("hr.name_from_user"));
        column->addWidget(nameHint_);
    }
    auto* job = new AppTextField(s.job);
    job->setLabel(TextKey("hr.f_job"));
    job->setOptional(true);
    fields_.insert(QStringLiteral("job"), job);
    column->addWidget(job);
    auto* phone = new AppTextField(s.phone);
    phone->setLabel(TextKey("hr.f_phone"));
    phone->setKeyboardType(KeyboardType::phone);
    phone->setLtr(true);
    phone->setOptional(true);
    fields_.insert(QStringLiteral("phone"), phone);
    auto* nid = new AppTextField(s.nid);
    nid->setLabel(TextKey("hr.f_national_id"));
    nid->setLtr(true);
    nid->setOptional(true);
    fields_.insert(QStringLiteral("nid"), nid);
    column->addWidget(pair(phone, nid));
    auto* hired = new AppTextField(s.hired);
    hired->setLabel(TextKey("hr.f_hired"));
    hired->setLtr(true);
    hired->setOptional(true);
    auto* calendar = new GlyphButton(AppIcons::calendar, 18, AppColors::primary);
    calendar->setObjectName(QStringLiteral("hrHireCalendar"));
    calendar->setCursor(Qt::PointingHandCursor);
    // The calendar is a second way to fill the field: pickHireDate writes into the same `hired`
    // observable the field was built on, and typing a date by hand remains possible.
    connect(calendar, &QAbstractButton::clicked, this, [this] { pickHireDate(); });
    hired->setSuffix(calendar);
    fields_.insert(QStringLiteral("hired"), hired);
    column->addWidget(hired);
    column->addWidget(chipRow_("status", {{"active", "hr.status_active"}, {"left", "hr.status_left"}},
                               [this](const QString& v) { state_->status = v; }));
    auto* notes = new AppTextField(s.notes);
    notes->setLabel(TextKey("hr.f_notes"));
    notes->setOptional(true);
    fields_.insert(QStringLiteral("notes"), notes);
    column->addWidget(notes);
    return hrFormCard(content);
}

// The amount, its label and the hourly warning all depend on the pay type, so this builder only
// creates them and leaves their final look to refresh_.
QWidget* HrProfileForm::salary_()
{
    HrProfileState& s = *state_;
    auto* content = new QWidget;
    auto* column = cardColumn(content);
    column->addWidget(new SectionTitle(TextKey("hr.sec_salary"), AppIcons::money));
    column->addWidget(chipRow_(
        "pay", {{"monthly", "hr.pay_type_monthly"}, {"hourly", "hr.pay_type_hourly"}, {"none", "hr.pay_type_none"}},
        [this](const QString& v) { state_->payType = v; }));
    // No label is given here because refresh_ chooses between the hourly rate and the pay amount
    // each time it runs.
    auto* amount = new AppTextField(s.payAmount);
    amount->setKeyboardType(KeyboardType::decimal);
    amount->setInputFormatters(moneyFormatters());
    amount->setLtr(true);
    fields_.insert(QStringLiteral("pay_amount"), amount);
    auto* allowance = new AppTextField(s.allowance);
    allowance->setLabel(TextKey("hr.f_allowance"));
    allowance->setKeyboardType(KeyboardType::decimal);
    allowance->setInputFormatters(moneyFormatters());
    allowance->setLtr(true);
    allowance->setOptional(true);
    fields_.insert(QStringLiteral("allowance"), allowance);
    column->addWidget(pair(amount, allowance));
    column->addWidget(hrHelp(TextKey("hr.salary_help")));
    // Built for every worker and then shown or hidden by refresh_, so changing the pay type needs
    // no rebuilding of the card.
    hourlyWarning_ = noteBox(TextKey("hr.hourly_warn"), AppColors::warning, AppColors::surface);
    hourlyWarning_->setObjectName(QStringLiteral("hrHourlyWarning"));
    column->addWidget(hourlyWarning_);
    return hrFormCard(content);
}

// Commissions depend on the worker having a user; without one a note is added at the top, and
// commissionsEnabled() decides which controls can be used.
QWidget* HrProfileForm::commission_()
{
    HrProfileState& s = *state_;
    auto* content = new QWidget;
    auto* column = cardColumn(content);
    column->addWidget(new SectionTitle(TextKey("hr.sec_commission"), AppIcons::coins));
    if (!s.hasUser()) {
        commissionNote_ = wrappingText(
            new TextLine(TextKey("hr.comm_needs_user"), AppTextStyles::font(TextRole::note), AppColors::warning), 4);
        column->addWidget(commissionNote_);
    }
    column->addWidget(label("hr.f_rep_comm"));
    column->addWidget(chipRow_(
        "rep", {{"none", "hr.rep_comm_none"}, {"percent", "hr.rep_comm_percent"}, {"fixed", "hr.rep_comm_fixed"}},
        [this](const QString& v) { state_->repType = v; }));
    // The label and the visibility come from refresh_. Choosing "none" hides the field but leaves
    // its text in repVal, so switching back to "percent" shows the earlier value again, and body
    // sends it either way.
    repValue_ = new AppTextField(s.repVal);
    repValue_->setKeyboardType(KeyboardType::decimal);
    repValue_->setInputFormatters(moneyFormatters());
    repValue_->setLtr(true);
    fields_.insert(QStringLiteral("rep_value"), repValue_);
    column->addWidget(repValue_);
    column->addWidget(hrHelp(TextKey("hr.rep_comm_help")));
    column->addWidget(label("hr.f_sale_comm"));
    column->addWidget(chipRow_("sale", {{"none", "hr.rep_comm_none"}, {"percent", "hr.rep_comm_percent"}},
                               [this](const QString& v) { state_->saleType = v; }));
    saleValue_ = new AppTextField(s.saleVal);
    // The label can be fixed because "percent" is the one sale type that shows this field, unlike
    // the rep value, which may also be a fixed sum per device.
    saleValue_->setLabel(UiText(QStringLiteral("%")));
    saleValue_->setKeyboardType(KeyboardType::decimal);
    saleValue_->setInputFormatters(moneyFormatters());
    saleValue_->setLtr(true);
    fields_.insert(QStringLiteral("sale_value"), saleValue_);
    column->addWidget(saleValue_);
    auto* target = new AppTextField(s.target);
    target->setLabel(TextKey("hr.f_target"));
    auto* targetPct = new AppTextField(s.targetPct);
    targetPct->setLabel(TextKey("hr.f_target_pct"));
    for (AppTextField* f : {target, targetPct}) {
        f->setKeyboardType(KeyboardType::decimal);
        f->setInputFormatters(moneyFormatters());
        f->setLtr(true);
        f->setOptional(true);
        // Applied once, here; refresh_ repeats the same condition only for the "rep" and "sale"
        // chips.
        f->setEnabled(s.commissionsEnabled());
    }
    fields_.insert(QStringLiteral("target"), target);
    fields_.insert(QStringLiteral("target_pct"), targetPct);
    column->addWidget(pair(target, targetPct));
    column->addWidget(hrHelp(TextKey("hr.target_help")));
    return hrFormCard(content);
}

// Holds two switches, the shift times and the work days. The self check-in switch is the delicate
// one: it displays selfShownOn(), which can differ from the stored attSelf.
QWidget* HrProfileForm::attendance_()
{
    HrProfileState& s = *state_;
    auto* content = new QWidget;
    auto* column = cardColumn(content);
    column->addWidget(new SectionTitle(TextKey("hr.sec_attendance"), AppIcons::clock));
    // The store's setting is read once for this box, which is either built or left out with
    // storeOff_ null. For the hourly warning, refresh_ asks for the setting again on each run.
    if (!HrState::attendanceOn()) {
        auto* box = new QWidget;
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        inner->addWidget(hrHelp(TextKey("hr.att_store_off")));
        auto* turnOn = new TextButton(TextKey("hr.att_turn_on"), AppColors::primary);
        turnOn->setObjectName(QStringLiteral("hrTurnAttendanceOn"));
        connect(turnOn, &QAbstractButton::clicked, this, [] {
            // A click handler cannot await, so the navigation task is handed to detached. The
            // lambda captures nothing and so does not depend on the form while the task runs.
            detached(AppNav::to(QString::fromLatin1(HrRoutes::kBoard), Json{{"tab", "settings"}}));
        });
        inner->addWidget(turnOn, 0, Qt::AlignLeading);
        auto* card = new AppCard(box);
        card->setPadding(12);
        card->setRadius(AppCard::kSmallRadius);
        card->setColor(AppColors::surface);
        storeOff_ = card;
        storeOff_->setObjectName(QStringLiteral("hrStoreAttendanceOff"));
        column->addWidget(storeOff_);
    }
    attOn_ = new ToggleSwitch(s.attOn);
    attOn_->setObjectName(QStringLiteral("hrTrack"));
    connect(attOn_, &ToggleSwitch::toggled, this, [this](bool on) {
        state_->attOn = on;
        refresh_();
    });
    column->addWidget(hrSwitchRow(TextKey("hr.f_att_enabled"), UiText(), attOn_));
    attSelf_ = new ToggleSwitch(s.selfShownOn());
    attSelf_->setObjectName(QStringLiteral("hrSelfCheckIn"));
    connect(attSelf_, &ToggleSwitch::toggled, this, [this](bool on) {
        // A toggle that arrives while the switch is not editable leaves the stored attSelf alone,
        // and the refresh_ below returns the switch to the displayed value.
        if (state_->selfEditable())
            state_->attSelf = on;
        refresh_();
    });
    // The help text is chosen by whether the worker has a user, and selfHelp_ is passed by address
    // for the row to fill in.
    column->addWidget(hrSwitchRow(TextKey("hr.f_att_self"),
                                  TextKey(s.hasUser() ? "hr.att_self_help" : "hr.att_self_no_user"), attSelf_,
                                  &selfHelp_));
    fromField_ = new TimeField(s.from, TextKey("hr.f_from"));
    fromField_->setObjectName(QStringLiteral("hrShiftFrom"));
    auto* to = new TimeField(s.to, TextKey("hr.f_to"));
    to->setObjectName(QStringLiteral("hrShiftTo"));
    column->addWidget(pair(fromField_, to));
    column->addWidget(label("hr.f_work_days"));
    auto* days = new QWidget;
    auto* flow = new FlowLayout(8, 8, days);
    // The days do not use chipRow_ because several can be selected at once. Their chips carry no
    // "value" property: refresh_ identifies a day by its position in this list, so the chips must
    // be appended in order from 1 to 7.
    QList<ChoiceChip*>& list = chips_[QStringLiteral("days")];
    for (int d = 1; d <= 7; ++d) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("hr.dow_") + QString::number(d)), ChoiceChip::Kind::filter);
        chip->setObjectName(QStringLiteral("hrProfile_days_%1").arg(d));
        connect(chip, &ChoiceChip::tapped, this, [this, d] {
            state_->toggleDay(d);
            refresh_();
        });
        list << chip;
        flow->addWidget(chip);
    }
    column->addWidget(days);
    return hrFormCard(content);
}

// Copies the state onto the widgets and writes nothing back, so it can be run any number of times.
// Every chip and switch handler ends with it; code that changes one of these choices directly has
// to call it as well.
void HrProfileForm::refresh_()
{
    const HrProfileState& s = *state_;
    // Selects the chip whose value equals the state's and clears the rest. A value from the record
    // that matches no chip leaves the whole group unselected, while the state still holds it.
    const auto select = [this](const char* group, const QString& value) {
        for (ChoiceChip* c : chips(group))
            c->setSelected(c->property("value").toString() == value);
    };
    select("status", s.status);
    select("pay", s.payType);
    select("rep", s.repType);
    select("sale", s.saleType);
    for (ChoiceChip* c : chips("rep") + chips("sale"))
        c->setEnabled(s.commissionsEnabled());
    const QList<ChoiceChip*> days = chips("days");
    // List positions start at 0 and days at 1, so with days 1 and 5 in the set the chips at
    // positions 0 and 4 are selected.
    for (int i = 0; i < days.size(); ++i)
        days[i]->setSelected(s.days.contains(i + 1));

    AppTextField* amount = field("pay_amount");
    amount->setLabel(TextKey(s.payType == QLatin1String("hourly") ? "hr.f_hour_rate" : "hr.f_pay_amount"));
    amount->setEnabled(s.payAmountEnabled());
    hourlyWarning_->setVisible(s.hourlyWarning(HrState::attendanceOn()));
    repValue_->setVisible(s.repType != QLatin1String("none"));
    repValue_->setLabel(s.repType == QLatin1String("fixed") ? UiText(TextKey("hr.f_per_device"))
                                                            : UiText(QStringLiteral("%")));
    saleValue_->setVisible(s.saleType != QLatin1String("none"));
    // Without the blocker setChecked could emit toggled, whose handler would store the displayed
    // value in attSelf and call refresh_ again from inside itself. Signals resume when the blocker
    // leaves scope.
    const QSignalBlocker quiet(attSelf_);
    attSelf_->setChecked(s.selfShownOn());
    attSelf_->setEnabled(s.selfEditable());
}

// Checks the name, marks the form busy and posts a snapshot of the state. On success onSaved_
// receives the id; on failure the button is released and the typed values stay as they are.
void HrProfileForm::save()
{
    HrProfileState& s = *state_;
    // A second press during a running request returns here, so the same worker is not posted
    // twice.
    if (s.busy)
        return;
    // This check comes before busy is set, so an early return leaves the form ready for another
    // try.
    if (s.nameMissing()) {
        Notices::error(tx(QStringLiteral("hr.name_required")));
        return;
    }
    s.busy = true;
    save_->setLoading(true);
    QPointer<HrProfileForm> self(this);
    // The pointer and the body are parameters rather than captures because the coroutine keeps its
    // parameters in its own frame, while captures would vanish with the temporary lambda at the
    // first suspension. The body is built at the call, so later typing does not alter what is
    // sent.
    detached([](QPointer<HrProfileForm> form, Json body) -> QCoro::Task<> {
        auto sent = HrProfileState::save(std::move(body));
        const std::optional<qint64> id = co_await sent;
        // If the form was destroyed during the wait there is nothing to update. The request and
        // its notice are unaffected, since HrProfileState::save is static.
        if (!form)
            co_return;
        form->state_->busy = false;
        form->save_->setLoading(false);
        // No id means the save failed and the callback is skipped. It runs last, after busy and
        // the loading mark are cleared.
        if (id && form->onSaved_)
            form->onSaved_(*id);
    }(self, s.body()));
}

// Opens the calendar on the typed date when it can be read, otherwise on today, and writes the
// choice back as text.
void HrProfileForm::pickHireDate()
{
    QPointer<HrProfileForm> self(this);
    // Read once and passed along so that the start date and the calendar's bounds agree even if
    // midnight passes in between.
    const QDate today = QDate::currentDate();
    detached([](QPointer<HrProfileForm> form, QDate start, QDate today) -> QCoro::Task<> {
        auto asked = showAppDialog<QDate>(new HrHireDateView(start, today));
        const std::optional<QDate> chosen = co_await asked;
        // Closing the dialog without a choice gives no date, and the form may be gone by then; in
        // both cases the typed text is left alone.
        if (form && chosen && chosen->isValid())
            form->state_->hired.set(HrProfileState::writtenDate(*chosen));
    }(self, HrProfileState::hireStart(state_->hired.get(), today), today));
}

HrHireDateView::HrHireDateView(QDate start, QDate today, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hrHireDateView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    calendar_ = new QCalendarWidget(this);
    calendar_->setDateRange(HrProfileState::firstHireDate(), HrProfileState::lastHireDate(today));
    // The start is limited again here because the constructor accepts any date, not just one
    // prepared by hireStart.
    calendar_->setSelectedDate(std::clamp(start, HrProfileState::firstHireDate(), HrProfileState::lastHireDate(today)));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    column->addWidget(calendar_);
    // Confirming closes the overlay with the date selected at that moment, which is what the await
    // in pickHireDate receives. The helper fills ok_ with the confirm button.
    column->addLayout(hrDialogActions(this, &ok_, [this] { AppOverlay::close(this, calendar_->selectedDate()); }));
}
