/*
 * Builds the problem step: presets, the fault description with guide suggestions, a photo, fault
 * and accessory chips, the unlock code and pattern, and the identifiers. The shop's lookups decide
 * which sections exist, so pointers of skipped ones stay null. Text fields are bound straight to
 * the controller's values, while presets and chips are rebuilt by listeners when their value
 * changes. Applying a preset and adding a list entry run as detached coroutines, and the preset
 * one checks that the step still exists before going on.
 */
#include "features/repairs/form/problem_step.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/guide/guide.h"
#include "features/repairs/form/rebuilt.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/form/step_header.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/photos/repair_photo_picker.h"
#include "features/repairs/widgets/pattern_lock.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kPatternSide = 200;
constexpr int kChipGap = 8;

// Keeps "nothing picked" apart from an id, so the caller can choose its own fallback.
std::optional<int> idOf(const std::optional<Json>& item, const char* key)
{
    if (!item)
        return std::nullopt;
    return int(JsonRead::intv(*item, key));
}

// Entries without a name are dropped, so a list holding only such entries counts as empty when the
// constructor decides whether to show a section.
QStringList namesOf(const QList<Json>& items)
{
    QStringList out;
    for (const Json& i : items) {
        const QString n = JsonRead::str(i, "name");
        if (!n.isEmpty())
            out.append(n);
    }
    return out;
}

AppTextField* idField(Obs<QString>& value, const char* label, QWidget* parent)
{
    auto* f = new AppTextField(value, parent);
    f->setLabel(TextKey(label));
    f->setLtr(true);
    f->setOptional(true);
    return f;
}

} // namespace

ProblemStep::ProblemStep(RepairFormController& c, QWidget* parent) : QWidget(parent), c_(c)
{
    RepairLookups* lookups = c_.lookups();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(stepHeader(TextKey("repair_form.problem_title")));

    if (lookups->presetsEnabled())
        buildPresets_(column);
    buildProblem_(column);
    // Only a new repair takes a photo here; it is sent once the repair exists.
    if (!c_.isEdit() && lookups->show(QStringLiteral("photo")))
        buildPhoto_(column);
    // An empty fault list hides the section, except for an admin, who needs it to reach the chip
    // that adds the first entry.
    const bool admin = SessionService::I()->isAdmin();
    if (lookups->show(QStringLiteral("fault_type")) && (!namesOf(lookups->faultTypes()).isEmpty() || admin))
        buildFaults_(column);
    if (lookups->show(QStringLiteral("extras"))
        && (!namesOf(lookups->accessories()).isEmpty() || RepairLookups::canLists()))
        buildExtras_(column);
    if (lookups->show(QStringLiteral("pass")))
        column->addWidget(buildPass_());
    if (lookups->show(QStringLiteral("pattern")))
        buildPattern_(column);
    // One visible identifier is enough for the "More" block; buildMore_ then checks each field
    // again.
    const bool anyId = lookups->show(QStringLiteral("serial")) || lookups->show(QStringLiteral("plate"))
                       || lookups->show(QStringLiteral("vin")) || lookups->show(QStringLiteral("mileage"));
    if (anyId)
        buildMore_(column, *lookups);
}

void ProblemStep::buildPresets_(QVBoxLayout* column)
{
    auto* panel = new TintedBox(AppColors::tint, 1.0, 16, std::nullopt, this);
    auto* inPanel = new QVBoxLayout(panel);
    inPanel->setContentsMargins(14, 12, 14, 12);
    inPanel->setSpacing(8);
    inPanel->addWidget(new SectionTitle(TextKey("repair_form.presets"), AppIcons::lightbulb));
    auto* row = new QHBoxLayout;
    auto* search = new SearchField(c_.presetQuery, panel);
    search->setHint(TextKey("repair_form.presets_hint"));
    connect(search, &SearchField::changed, this, [this](const QString& t) { c_.onPresetQuery(t); });
    row->addWidget(search, 1);
    presetSpinner_ = new BusySpinner(16, 2, AppColors::primary, panel);
    row->addWidget(presetSpinner_);
    inPanel->addLayout(row);
    presets_ = new Rebuilt(panel);
    presets_->rows()->setSpacing(2);
    inPanel->addWidget(presets_);
    column->addWidget(panel);
    subs_.push_back(c_.presetResults.listen([this](const QList<Json>&) { showPresets_(); }));
    // Results and busy state are separate values that can change on their own. Both lead to
    // showPresets_, which reads the two of them afresh, so the order in which they change does not
    // matter.
    subs_.push_back(c_.presetsBusy.listen([this](bool) { showPresets_(); }));
    showPresets_();
}

// The problem text and, under it, the fault guide's suggestions for the device picked.
void ProblemStep::buildProblem_(QVBoxLayout* column)
{
    problem_ = new AppTextField(c_.problem, this);
    problem_->setObjectName(QStringLiteral("problemField"));
    problem_->setLabel(TextKey("repair_form.problem"));
    problem_->setHint(TextKey("repair_form.problem_hint"));
    problem_->setMaxLines(4);
    column->addWidget(problem_);

    // The ids are read once, when the step is built; a missing device is passed as 0, a missing
    // brand or model as nullopt. Nothing here passes a later change on to the guide.
    guide_ = new GuideSuggest(idOf(c_.device.get(), "d_id").value_or(0), idOf(c_.brand.get(), "b_id"),
                              idOf(c_.model.get(), "m_id"), this);
    column->addWidget(guide_);
}

void ProblemStep::buildPhoto_(QVBoxLayout* column)
{
    auto* photo = new RepairPhotoPicker(c_.photo.get(), this);
    photo->setObjectName(QStringLiteral("photoField"));
    // The file goes to the controller and back into the picker. This step does not listen to
    // c_.photo, so the handler is what keeps the two in step, including when the photo is removed
    // and `file` is nullopt.
    connect(photo, &RepairPhotoPicker::changed, this, [this, photo](const std::optional<QString>& file) {
        c_.photo.set(file);
        photo->setFile(file);
    });
    column->addWidget(photo);
}

void ProblemStep::buildFaults_(QVBoxLayout* column)
{
    column->addWidget(new SectionTitle(TextKey("repair_form.fault_type"), AppIcons::warningCircle));
    faults_ = new Rebuilt(this);
    column->addWidget(faults_);
    subs_.push_back(c_.faultType.listen([this](const QString&) { showFaults_(); }));
    showFaults_();
}

void ProblemStep::buildExtras_(QVBoxLayout* column)
{
    column->addWidget(new SectionTitle(TextKey("repair_form.extras"), AppIcons::plugCharging));
    extras_ = new Rebuilt(this);
    column->addWidget(extras_);
    subs_.push_back(c_.extras.listen([this](const QStringList&) { showExtras_(); }));
    showExtras_();
}

AppTextField* ProblemStep::buildPass_()
{
    pass_ = new AppTextField(c_.pass, this);
    pass_->setLabel(TextKey("repair_form.pass"));
    pass_->setIcon(AppIcons::lock);
    pass_->setLtr(true);
    pass_->setOptional(true);
    pass_->setObscure(true);
    pass_->setInputFormatters({latinDigitsInput()});
    return pass_;
}

void ProblemStep::buildPattern_(QVBoxLayout* column)
{
    column->addWidget(new SectionTitle(TextKey("repair_form.pattern"), AppIcons::squaresFour));
    pattern_ = new PatternInput(c_.pattern.get(), kPatternSide, this);
    // One way only: the stored pattern is handed over at construction, and from then on drawing
    // updates the controller.
    connect(pattern_, &PatternInput::changed, this, [this](const QString& p) { c_.pattern.set(p); });
    column->addWidget(pattern_, 0, Qt::AlignHCenter);
}

// The identifiers fold away behind "More" unless one is already filled in.
void ProblemStep::buildMore_(QVBoxLayout* column, const RepairLookups& lookups)
{
    more_ = new TextButton(TextKey("repair_form.more"), AppColors::primary, this);
    more_->setGlyph(AppIcons::caretDown);
    connect(more_, &QAbstractButton::clicked, this, [this] { setMore_(!open_); });
    column->addWidget(more_, 0, Qt::AlignLeading);
    moreBlock_ = new QWidget(this);
    auto* block = new QVBoxLayout(moreBlock_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    if (lookups.show(QStringLiteral("serial"))) {
        AppTextField* serial = idField(c_.serial, "repair_form.serial", moreBlock_);
        serial->setHint(TextKey("repair_form.serial_hint"));
        block->addWidget(serial);
    }
    if (lookups.show(QStringLiteral("plate")))
        block->addWidget(idField(c_.plate, "repair_form.plate", moreBlock_));
    if (lookups.show(QStringLiteral("vin")))
        block->addWidget(idField(c_.vin, "repair_form.vin", moreBlock_));
    if (lookups.show(QStringLiteral("mileage"))) {
        AppTextField* mileage = idField(c_.mileage, "repair_form.mileage", moreBlock_);
        mileage->setKeyboardType(KeyboardType::number);
        // Digits only, so no separators or units: a reading is entered as 120000, not 120,000.
        mileage->setInputFormatters({allowCharacters(QRegularExpression(QStringLiteral("[0-9]")))});
        block->addWidget(mileage);
    }
    column->addWidget(moreBlock_);
    const bool filled = !c_.serial.get().isEmpty() || !c_.plate.get().isEmpty() || !c_.vin.get().isEmpty()
                        || !c_.mileage.get().isEmpty();
    // Called after both the button and the block exist, since setMore_ uses them unchecked. It
    // also sets the button's text and arrow for the starting state.
    setMore_(filled);
}

ProblemStep::~ProblemStep()
{
    // The listeners rebuild child widgets through `this`, so they are dropped before ~QWidget
    // deletes those children.
    subs_.clear();
}

void ProblemStep::setMore_(bool open)
{
    // The only place that writes open_, so the flag, the block's visibility and the button's look
    // change together.
    open_ = open;
    moreBlock_->setVisible(open);
    more_->setText(TextKey(open ? "repair_form.less" : "repair_form.more"));
    more_->setGlyph(open ? AppIcons::caretUp : AppIcons::caretDown);
}

void ProblemStep::showPresets_()
{
    // Set on each call, so the spinner can run while earlier results are still listed below it.
    presetSpinner_->setVisible(c_.presetsBusy.get());
    presets_->clear();
    for (const Json& preset : c_.presetResults.get()) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(4, 8, 4, 8);
        line->setSpacing(10);
        line->addWidget(new IconLabel(AppIcons::wrench, 16, AppColors::primary, content));
        auto* title = new TextLine(UiText(JsonRead::str(preset, "title")),
                                   AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::ink, content);
        line->addWidget(title, 1);
        bool ok = false;
        // The cost arrives as text. Empty text or text that is not a number, such as "n/a", fails
        // to parse and is shown as 0 in the preset's own currency.
        const double cost = JsonRead::str(preset, "cost").toDouble(&ok);
        auto* price = new TextLine(UiText(Fmt::money(ok ? cost : 0, JsonRead::str(preset, "currency"))),
                                   AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::primary, content);
        price->setForceLtr(true);
        line->addWidget(price);
        auto* row = new Pressable(content, presets_);
        row->setCursor(Qt::PointingHandCursor);
        row->setScale(Pressable::kCardScale);
        row->setOnTap([this, preset] {
            // The values are parameters because the lambda is a temporary: its captures would be
            // gone after the first suspension, while parameters live in the coroutine's frame. The
            // preset is copied for the same reason, as the row it came from can be replaced while
            // applyPreset runs.
            detached([](QPointer<ProblemStep> self, RepairFormController* c, Json preset) -> QCoro::Task<> {
                co_await c->applyPreset(preset);
                // The controller is held as a raw pointer, so after the wait it is used again only
                // if the step, which refers to the same controller, is still there.
                if (!self)
                    co_return;
                c->clearPresets();
                // Takes the focus from the child that had it, such as the search field.
                // focusWidget() returns null when no child has been focused.
                if (QWidget* f = self->focusWidget())
                    f->clearFocus();
            }(this, &c_, preset));
        });
        presets_->rows()->addWidget(row);
    }
    // Without results the block is hidden, so it takes no room under the search field.
    presets_->setVisible(!c_.presetResults.get().isEmpty());
}

void ProblemStep::showFaults_()
{
    faults_->clear();
    QStringList names = namesOf(c_.lookups()->faultTypes());
    const QString chosen = c_.faultType.get();
    // A fault that is no longer in the shop's list, or was never there, still gets a chip, so the
    // repair's own value stays visible and can be cleared. With the list A, B and the value C the
    // row reads C, A, B.
    if (!chosen.isEmpty() && !names.contains(chosen))
        names.prepend(chosen);
    // The selection test works on the copy taken above, as it is used only while the chips are
    // being built. The tap handler reads the value again when tapped: tapping the chosen fault
    // clears it, tapping another replaces it.
    faults_->rows()->addWidget(chipFlow_(
        faults_, names, ChoiceChip::Kind::choice, [chosen](const QString& name) { return name == chosen; },
        [this](const QString& name) { c_.faultType.set(c_.faultType.get() == name ? QString() : name); },
        TextKey("repair_form.qa_fault"), QStringLiteral("fault")));
}

void ProblemStep::showExtras_()
{
    extras_->clear();
    QStringList names = namesOf(c_.lookups()->accessories());
    const QStringList ticked = c_.extras.get();
    // Ticked extras missing from the shop's list are added at the end. With the list Case, Cable
    // and the ticks Cable, Pen the row reads Case, Cable, Pen, the last two ticked.
    for (const QString& t : ticked)
        if (!names.contains(t))
            names.append(t);
    // The filter kind goes with a multiple choice: a tap passes one name to toggleExtra and leaves
    // the others to the controller, while the fault chips hold a single value.
    extras_->rows()->addWidget(chipFlow_(
        extras_, names, ChoiceChip::Kind::filter, [ticked](const QString& name) { return ticked.contains(name); },
        [this](const QString& name) { c_.toggleExtra(name); }, TextKey("repair_form.qa_accessory"),
        QStringLiteral("accessory")));
}

// One chip per name in a flow, then, for an admin, the chip that adds a name to the shop's list.
QWidget* ProblemStep::chipFlow_(QWidget* parent, const QStringList& names, ChoiceChip::Kind kind,
                                const std::function<bool(const QString&)>& selected,
                                const std::function<void(const QString&)>& tapped, const TextKey& addLabel,
                                const QString& list)
{
    auto* box = new QWidget(parent);
    auto* flow = new FlowLayout(kChipGap, kChipGap, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& name : names) {
        auto* chip = new ChoiceChip(UiText(name), kind, box);
        // Asked once per chip. A later change shows up only because the callers rebuild the whole
        // flow from their listeners.
        chip->setSelected(selected(name));
        // Both are captured by value: `tapped` is a reference to the caller's temporary, which is
        // gone by the time anyone taps a chip.
        connect(chip, &ChoiceChip::tapped, this, [tapped, name] { tapped(name); });
        flow->addWidget(chip);
    }
    if (SessionService::I()->isAdmin()) {
        auto* add = new ChoiceChip(addLabel, ChoiceChip::Kind::add, box);
        // `list` names which of the shop's lists gets the new entry, "fault" or "accessory", and
        // is copied because the chip outlives this call.
        connect(add, &ChoiceChip::tapped, this, [this, list] { detached(c_.quickAddList(list)); });
        flow->addWidget(add);
    }
    return box;
}
