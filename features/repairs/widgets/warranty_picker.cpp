/*
 * Offers warranty lengths as chips, and lists earlier repairs that a new one may be claimed under.
 * Both widgets only report taps, through `changed` and `pickedChanged`; the marks move when the
 * owner answers with setDays or setPicked. In the picker, a length outside the presets belongs to
 * the last chip, which opens a dialog for typing a number of days. Both widgets match their
 * children to their data by position, so the order in which chips and rows are created is part of
 * the logic.
 */
#include "features/repairs/widgets/warranty_picker.h"

#include "core/utils/json_read.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

TextKey warrantyLabel(int days)
{
    if (days == 365)
        return TextKey("warranty.one_year");
    if (days == 180)
        return TextKey("warranty.six_months");
    return TextKey("warranty.n_days", {{QStringLiteral("n"), QString::number(days)}});
}

namespace {

constexpr int kChipGap = 8;

bool isPreset(int days)
{
    return WarrantyPicker::presets().contains(days);
}

// Zero is named here because warrantyLabel would put it as a count of days.
TextKey presetLabel(int days)
{
    return days == 0 ? TextKey("warranty.none") : warrantyLabel(days);
}

} // namespace

const QList<int>& WarrantyPicker::presets()
{
    static const QList<int> all = {0, 7, 30, 90, 180, 365};
    return all;
}

WarrantyPicker::WarrantyPicker(int days, QWidget* parent) : QWidget(parent), days_(days)
{
    auto* flow = new FlowLayout(kChipGap, kChipGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    // Chips are appended in preset order with the free-length chip after them; refresh_ depends on
    // `chips_[i]` standing for `presets()[i]`.
    for (int preset : presets()) {
        auto* chip = new ChoiceChip(presetLabel(preset), ChoiceChip::Kind::choice, this);
        // The preset is captured by value, so each chip reports its own length.
        connect(chip, &ChoiceChip::tapped, this, [this, preset] { Q_EMIT changed(preset); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    auto* other = new ChoiceChip(TextKey("warranty.other"), ChoiceChip::Kind::choice, this);
    connect(other, &ChoiceChip::tapped, this, [this] { askOther_(); });
    flow->addWidget(other);
    chips_.append(other);
    refresh_();
}

// Does not emit `changed`, so an owner can call it from its handler without a loop.
void WarrantyPicker::setDays(int days)
{
    days_ = days;
    refresh_();
}

// With 90 days the chip at index 3 is selected and the last one reads as the plain choice. With 45
// no preset matches, so the last chip is selected and shows the 45 days as its label.
void WarrantyPicker::refresh_()
{
    const bool other = !isPreset(days_);
    for (int i = 0; i < presets().size(); ++i)
        chips_[i]->setSelected(!other && presets()[i] == days_);
    otherChip()->setSelected(other);
    otherChip()->setLabel(other ? UiText(warrantyLabel(days_)) : UiText(TextKey("warranty.other")));
}

// Emits nothing when the dialog is dismissed, so the current length stays.
void WarrantyPicker::askOther_()
{
    QPointer<WarrantyPicker> self(this);
    // The lambda captures nothing and takes its data as parameters: those are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    [](QPointer<WarrantyPicker> self, int current) -> QCoro::Task<> {
        const std::optional<int> days = co_await showAppDialog<int>(makeWarrantyLengthDialog(current));
        // The picker may have been destroyed while the dialog was open; the QPointer is then null.
        if (self && days)
            Q_EMIT self->changed(*days);
    }(self, days_);
}

OneFieldDialog* makeWarrantyLengthDialog(int current)
{
    OneFieldDialog::Options o;
    o.title = TextKey("warranty.title");
    // The field starts empty for a preset and filled for a typed length: 30 gives an empty field,
    // 45 gives "45".
    o.start = isPreset(current) ? QString() : QString::number(current);
    o.confirm = TextKey("common.save");
    auto* dialog = new OneFieldDialog(o, [](const QString& text, AppTextField&) -> std::optional<std::any> {
        bool ok = false;
        // Parsed wider than int so that a long entry such as 99999999999 is clamped to the maximum
        // instead of overflowing. An empty field does not parse and gives 0, which means no
        // warranty. Both branches put an int in the any, the type askOther_ awaits.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return std::any(ok ? int(std::clamp<qlonglong>(n, 0, kWarrantyMaxDays)) : 0);
    });
    AppTextField* field = dialog->field();
    field->setKeyboardType(KeyboardType::number);
    field->setLtr(true);
    // Digits only, so a minus sign or a decimal point cannot be entered.
    field->setInputFormatters({allowCharacters(QRegularExpression(QStringLiteral("[0-9]")))});
    auto* days =
        new TextLine(TextKey("warranty.days"), AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::muted);
    field->setSuffix(days);
    return dialog;
}

WarrantyHit WarrantyHit::from(const Json& item)
{
    WarrantyHit h;
    h.id = JsonRead::intv(item, "id");
    h.track = JsonRead::str(item, "track");
    h.device = JsonRead::str(item, "device");
    h.problem = JsonRead::str(item, "problem");
    // The end date arrives as display text and is shown as it is, without parsing.
    h.endText = JsonRead::str(item, "end_txt");
    return h;
}

namespace {

constexpr int kBoxRadius = 14;
constexpr int kBoxPad = 12;
constexpr int kRadioSize = 20;

// One radio row: the mark, a bold title and an optional muted second line.
class HitRow : public Pressable {
public:
    HitRow(const UiText& title, const UiText& sub, QWidget* parent) : Pressable(nullptr, parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setScale(Pressable::kCardScale);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(10);
        radio_ = new IconLabel(AppIcons::circle, kRadioSize, AppColors::muted, content);
        row->addWidget(radio_, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* t = new TextLine(title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink, content);
        t->setMaxLines(2);
        texts->addWidget(t);
        // Without a second text no line is created, so the row is shorter instead of keeping a
        // blank line.
        if (!sub.isEmpty()) {
            auto* s = new TextLine(sub, AppTextStyles::font(TextRole::note), AppColors::muted, content);
            s->setMaxLines(2);
            texts->addWidget(s);
        }
        row->addLayout(texts, 1);
        setChild(content);
    }
    bool checked() const { return checked_; }
    // Changes only the mark; a tap does not call it.
    void setChecked(bool checked)
    {
        checked_ = checked;
        radio_->setIcon(checked ? AppIcons::radioButton : AppIcons::circle);
        radio_->setColor(checked ? AppColors::primary : AppColors::muted);
    }

private:
    IconLabel* radio_;
    bool checked_ = false;
};

} // namespace

// Builds one row per hit and then a closing row for no claim. The hits are kept because setPicked
// compares their ids later.
WarrantyHits::WarrantyHits(QList<WarrantyHit> hits, std::optional<int> picked, QWidget* parent)
    : TintedBox(AppColors::warning, 0.08, kBoxRadius, Outline{AppColors::warning, 0.45}, parent),
      hits_(std::move(hits)),
      picked_(picked)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kBoxPad, kBoxPad, kBoxPad, kBoxPad);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconLabel(AppIcons::shieldWarning, 20, AppColors::warning, this));
    auto* title = new TextLine(TextKey("warranty.claim_title"), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
                               AppColors::warning, this);
    title->setMaxLines(2);
    header->addWidget(title, 1);
    column->addLayout(header);
    column->addSpacing(4);

    for (const WarrantyHit& h : hits_) {
        const QString head = QStringLiteral("#") + h.track + QStringLiteral(" · ") + h.device;
        UiText sub = UiText(h.problem + QStringLiteral(" — "));
        sub += UiText(TextKey("warranty.until", {{QStringLiteral("date"), h.endText}}));
        auto* row = new HitRow(UiText(head), sub, this);
        // The id is copied for the handler, since `h` is only the loop's reference.
        const int id = h.id;
        row->setOnTap([this, id] { Q_EMIT pickedChanged(id); });
        column->addWidget(row);
        rows_.append(row);
    }
    auto* none = new HitRow(UiText(TextKey("warranty.claim_none")), UiText(), this);
    // An empty value stands for the choice of no claim.
    none->setOnTap([this] { Q_EMIT pickedChanged(std::nullopt); });
    column->addWidget(none);
    rows_.append(none);

    auto* hint =
        new TextLine(TextKey("warranty.claim_pick"), AppTextStyles::font(TextRole::note), AppColors::muted, this);
    hint->setMaxLines(3);
    column->addWidget(hint);
    // Must come after the last row is appended, because setPicked takes the final entry for the
    // no-claim row.
    setPicked(picked_);
}

QList<QWidget*> WarrantyHits::rows() const
{
    return rows_;
}

// With hits 12 and 15, picking 15 checks the second row and picking nothing checks the third. An
// id that is not among the hits leaves every row unchecked.
void WarrantyHits::setPicked(std::optional<int> picked)
{
    picked_ = picked;
    for (int i = 0; i < rows_.size(); ++i) {
        const bool last = i == rows_.size() - 1;
        // `rows_` holds nothing but HitRow objects, which makes the cast valid. The last row is
        // one past the end of `hits_`, so it is decided before `hits_[i]` is read.
        static_cast<HitRow*>(rows_[i])->setChecked(last ? !picked_ : (picked_ && *picked_ == hits_[i].id));
    }
}
