/*
 * Builds the attendance settings as four cards and a save button over one HrSettingsState.
 * Controls write their changes into that state and the sync methods redraw what depends on it, so
 * a save sends the state and does not read the widgets. The card builders run first and syncAtt_()
 * last, because it touches parts made by two of them. Saving runs the state's coroutine and hands
 * a successful answer to the owner's callback; after a failure the form stays with its entries.
 */
#include "features/hr/board/hr_settings_form.h"

#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/hr/widgets/hr_divider.h"
#include "features/hr/widgets/hr_form_parts.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSlider>
#include <QVBoxLayout>

namespace {

TextLine* help(const char* key)
{
    return hrHelp(TextKey(key));
}

// A null helpKey gives an empty help text, which is how the earnings switch goes without one.
QWidget* switchRow(const char* title, const char* helpKey, ToggleSwitch* toggle)
{
    return hrSwitchRow(TextKey(title), helpKey ? UiText(TextKey(helpKey)) : UiText(), toggle);
}

} // namespace

// The state is made in the initialiser list because the card builders read their starting values
// from it. Later changes to the settings or employees passed in do not reach this form.
HrSettingsForm::HrSettingsForm(const Json& settings, const QList<Json>& employees,
                               std::function<void(const Json&)> onSaved, QWidget* parent)
    : QWidget(parent), state_(std::make_unique<HrSettingsState>(settings, employees)), onSaved_(std::move(onSaved))
{
    setObjectName(QStringLiteral("hrSettingsForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    column->addWidget(attendanceCard_());
    location_ = locationCard_();
    column->addWidget(location_);
    column->addWidget(timeCard_());
    column->addWidget(notesCard_());
    save_ = new AppButton(TextKey("common.save"), [this] { save(); });
    save_->setObjectName(QStringLiteral("hrSettingsSave"));
    save_->setExpand(true);
    column->addWidget(save_);
    // Runs once both whoBox_ and location_ exist and sit in a layout. Showing a widget that still
    // has no parent would open it as a window of its own.
    syncAtt_();
}

HrSettingsForm::~HrSettingsForm() = default;

// Makes the store switch and, in whoBox_, one checkbox row per employee. The box is hidden as a
// whole when the switch is off, while the choices stay in the state and come back with it.
QWidget* HrSettingsForm::attendanceCard_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    att_ = new ToggleSwitch(state_->attOn);
    att_->setObjectName(QStringLiteral("hrAttOn"));
    connect(att_, &ToggleSwitch::toggled, this, [this](bool on) {
        state_->attOn = on;
        syncAtt_();
    });
    column->addWidget(switchRow("hr.set_att_on", "hr.set_att_on_help", att_));

    whoBox_ = new QWidget;
    auto* who = new QVBoxLayout(whoBox_);
    who->setContentsMargins(0, 0, 0, 0);
    who->setSpacing(6);
    who->addWidget(new HrDivider);
    auto* head = new QHBoxLayout;
    whoLine_ = new TextLine(QString(), AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink);
    whoLine_->setObjectName(QStringLiteral("hrWhoLine"));
    head->addWidget(whoLine_, 1, Qt::AlignVCenter);
    select_ = new TextButton(TextKey("hr.set_select_all"), AppColors::primary);
    select_->setObjectName(QStringLiteral("hrSelectAll"));
    // The button only changes the set of ids; syncWho_() then carries the result to the
    // checkboxes, the counter and the button's own label.
    connect(select_, &QAbstractButton::clicked, this, [this] {
        state_->toggleAll();
        syncWho_();
    });
    head->addWidget(select_, 0, Qt::AlignVCenter);
    who->addLayout(head);
    // Rows are appended to checks_ in the order of employees(), and syncWho_() relies on that to
    // pair them by index.
    for (const Json& e : state_->employees()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* check = new QCheckBox;
        check->setChecked(state_->isChosen(e));
        // The employee is captured by copy, so the handler does not hang on the loop's reference.
        connect(check, &QAbstractButton::toggled, this, [this, e](bool on) {
            state_->choose(e, on);
            syncWho_();
        });
        checks_ << check;
        row->addWidget(check, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            new TextLine(JsonRead::str(e, "name"), AppTextStyles::font(TextRole::tileTitle), AppColors::ink));
        texts->addWidget(
            new TextLine(HrSettingsState::subtitle(e), AppTextStyles::font(TextRole::note), AppColors::muted));
        row->addLayout(texts, 1);
        who->addLayout(row);
    }
    who->addWidget(help("hr.set_att_who_help"));
    column->addWidget(whoBox_);
    // Called after the loop, when checks_ is complete, to fill the counter, which was created with
    // an empty text.
    syncWho_();
    return hrFormCard(content);
}

// Makes the fence switch, the two coordinate fields and the radius slider. The fence switch hides
// nothing here; the whole card follows the attendance switch through syncAtt_().
QWidget* HrSettingsForm::locationCard_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* geo = new ToggleSwitch(state_->geoOn);
    geo->setObjectName(QStringLiteral("hrGeoOn"));
    connect(geo, &ToggleSwitch::toggled, this, [this](bool on) { state_->geoOn = on; });
    column->addWidget(switchRow("hr.set_geo_on", "hr.set_geo_help", geo));

    // The desktop has no position to give: the button is there, off, with the reason under it.
    auto* here = new AppButton(TextKey("hr.set_use_here"));
    here->setObjectName(QStringLiteral("hrUseHere"));
    here->setKind(BtnKind::outline);
    here->setIcon(AppIcons::mapPin);
    here->setSmall(true);
    column->addWidget(here, 0, Qt::AlignLeading);
    column->addWidget(help("hr.loc_use_phone"));

    auto* coords = new QHBoxLayout;
    coords->setSpacing(10);
    // Digits, dot, minus and plus let a signed decimal such as -33.86 be typed. The coordinates
    // stay text all the way into the save's body.
    const TextInputFormatters coordinate{latinDigitsInput(),
                                         allowCharacters(QRegularExpression(QStringLiteral("[0-9.\\-+]")))};
    // The tuples hold pointers to the state's observables, since copies would leave the fields
    // editing values that body() never reads.
    for (auto [field, key, name] :
         {std::tuple{&state_->lat, "hr.lat", "hrLat"}, std::tuple{&state_->lng, "hr.lng", "hrLng"}}) {
        auto* f = new AppTextField(*field);
        f->setObjectName(QString::fromLatin1(name));
        f->setLabel(TextKey(key));
        f->setKeyboardType(KeyboardType::decimal);
        f->setLtr(true);
        f->setInputFormatters(coordinate);
        coords->addWidget(f, 1);
    }
    column->addLayout(coords);

    radiusLine_ = new TextLine(QString(), AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink);
    radiusLine_->setObjectName(QStringLiteral("hrRadiusLine"));
    column->addWidget(radiusLine_);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("hrRadius"));
    // The range comes before the value: QSlider starts at 0 to 99 and would cut a stored radius of
    // 150 down to 99.
    slider_->setRange(HrSettingsState::kMinRadius, HrSettingsState::kMaxRadius);
    slider_->setSingleStep(HrSettingsState::kRadiusStep);
    slider_->setPageStep(HrSettingsState::kRadiusStep * 5);
    slider_->setValue(state_->radiusMetres());
    // Connected after the first setValue, so a stored radius off the steps, say 47, is shown and
    // saved as it is until the slider is moved.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        state_->radius = HrSettingsState::radiusStep(value);
        // The handle rests on the 10-metre steps.
        if (slider_->value() != state_->radiusMetres()) {
            // Setting the value emits valueChanged again, and that inner call updates the line.
            // Dragging to 47 stores 50 and sets the slider to 50; the second pass finds both equal
            // and reaches syncRadius_(), so the recursion ends there.
            slider_->setValue(state_->radiusMetres());
            return;
        }
        syncRadius_();
    });
    column->addWidget(slider_);
    column->addWidget(help("hr.set_radius_help"));
    syncRadius_();
    return hrFormCard(content);
}

// Makes the zone chips, the grace minutes and the earnings switch. The state's zone is never empty
// and offeredZones() includes it, so one chip starts selected.
QWidget* HrSettingsForm::timeCard_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        new TextLine(TextKey("hr.set_tz"), AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink));
    auto* chipsBox = new QWidget;
    auto* chips = new FlowLayout(8, 8, chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const QString& zone : state_->offeredZones()) {
        // A zone's name is data: it keeps its own direction.
        auto* chip = new ChoiceChip(HrSettingsState::zoneLabel(zone));
        chip->setSelected(zone == state_->tz);
        // The full zone name travels with the chip because its label is shortened:
        // "Europe/Istanbul" shows as "Istanbul" and could not be compared with the state's zone.
        chip->setProperty("zone", zone);
        // Each tap marks every chip anew by comparing names, which keeps the choice to a single
        // zone.
        connect(chip, &ChoiceChip::tapped, this, [this, zone] {
            state_->tz = zone;
            for (ChoiceChip* c : zones_)
                c->setSelected(c->property("zone").toString() == zone);
        });
        zones_ << chip;
        chips->addWidget(chip);
    }
    column->addWidget(chipsBox);
    auto* grace = new AppTextField(state_->grace);
    grace->setObjectName(QStringLiteral("hrGrace"));
    grace->setLabel(TextKey("hr.set_grace"));
    grace->setKeyboardType(KeyboardType::number);
    grace->setLtr(true);
    // Only digits may be typed, but the field can still be left empty; body() then sends the
    // default grace.
    grace->setInputFormatters({latinDigitsInput(), allowCharacters(QRegularExpression(QStringLiteral("[0-9]")))});
    column->addWidget(grace);
    column->addWidget(help("hr.set_grace_help"));
    auto* earn = new ToggleSwitch(state_->showEarn);
    earn->setObjectName(QStringLiteral("hrShowEarnings"));
    connect(earn, &ToggleSwitch::toggled, this, [this](bool on) { state_->showEarn = on; });
    column->addWidget(switchRow("hr.set_show_earnings", nullptr, earn));
    return hrFormCard(content);
}

QWidget* HrSettingsForm::notesCard_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconLabel(AppIcons::shieldCheck, 20, AppColors::primary));
    head->addWidget(new TextLine(TextKey("hr.set_security"), AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold),
                                 AppColors::ink),
                    1);
    column->addLayout(head);
    for (const char* key : {"hr.set_s1", "hr.set_s2", "hr.set_s3", "hr.set_s4", "hr.set_s5"}) {
        column->addWidget(wrappingText(new TextLine(UiText(QStringLiteral("• ")) + UiText(TextKey(key)),
                                                    AppTextStyles::font(TextRole::note), AppColors::muted),
                                       4));
    }
    return hrFormCard(content);
}

// Both the worker list and the location card matter only with attendance on, so they are hidden
// together. Hiding clears none of their values.
void HrSettingsForm::syncAtt_()
{
    whoBox_->setVisible(state_->attOn);
    location_->setVisible(state_->attOn);
}

// Redraws the counter, the button label and the checkboxes from the state, whichever of them
// caused the change. With 3 of 8 chosen the line ends in "3/8".
void HrSettingsForm::syncWho_()
{
    whoLine_->setText(UiText(TextKey("hr.set_att_who"))
                      + UiText(QStringLiteral("  %1/%2").arg(state_->who.size()).arg(state_->employees().size())));
    select_->setText(TextKey(state_->allChosen() ? "hr.set_select_none" : "hr.set_select_all"));
    for (qsizetype i = 0; i < checks_.size(); ++i) {
        // Without the blocker a changed checkbox would emit toggled, whose handler calls choose()
        // and this method again in the middle of the loop.
        const QSignalBlocker quiet(checks_[i]);
        checks_[i]->setChecked(state_->isChosen(state_->employees()[i]));
    }
}

// Reads the radius back from the state, so the line shows the same whole metres that the save
// sends.
void HrSettingsForm::syncRadius_()
{
    radiusLine_->setText(UiText(TextKey("hr.set_radius")) + UiText(QStringLiteral(": %1 ").arg(state_->radiusMetres()))
                         + UiText(TextKey("hr.meters")));
}

// Starts one save at a time: the flag turns away a second call while a request is out, also when
// it does not come from the button.
void HrSettingsForm::save()
{
    if (state_->saving)
        return;
    state_->saving = true;
    save_->setLoading(true);
    QPointer<HrSettingsForm> self(this);
    // The lambda captures nothing and takes the pointers as parameters, which are copied into the
    // coroutine's frame. Captures would belong to the temporary lambda and be gone after the first
    // suspension.
    detached([](QPointer<HrSettingsForm> form, HrSettingsState* state) -> QCoro::Task<> {
        auto request = state->save();
        const std::optional<Json> answer = co_await request;
        // The form may have been destroyed during the wait, and its state with it. Past this point
        // the state is reached through the form, not through the raw pointer.
        if (!form)
            co_return;
        // The flag and the button are released on success and failure alike, and before the
        // callback, after which the form may no longer exist.
        form->state_->saving = false;
        form->save_->setLoading(false);
        // The board makes a fresh form from the answer: this one may go inside the call.
        if (answer && form->onSaved_)
            form->onSaved_(*answer);
    }(self, state_.get()));
}
