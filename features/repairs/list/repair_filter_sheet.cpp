/*
 * Lets the user edit a sort, a technician and a date range as working copies, which go out only in
 * the RepairFilterChoice passed to AppOverlay::close. Each control writes its own copy and then
 * refreshes what it shows. The technician chips depend on the lookups, so they are built at once
 * if those are there and again whenever the lookups report a change. The date picker runs as a
 * coroutine and hands its result to setDates.
 */
#include "features/repairs/list/repair_filter_sheet.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/model/repair_lookups.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/fields/date_range_picker.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;

TextLine* heading(const char* key, QWidget* parent)
{
    return new TextLine(TextKey(key), AppTextStyles::font(TextRole::titleSmall, QFont::Bold), AppColors::ink, parent);
}

} // namespace

RepairFilterSheet::RepairFilterSheet(QString sort, std::optional<Json> tech, std::optional<DateRange> dates,
                                     RepairLookups* lookups, QWidget* parent)
    : QWidget(parent), sort_(std::move(sort)), tech_(std::move(tech)), dates_(std::move(dates)), lookups_(lookups)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 4, kPadding, kPadding);
    column->setSpacing(10);
    column->addWidget(
        new TextLine(TextKey("repairs.filters"), AppTextStyles::font(TextRole::titleLarge), AppColors::ink, this));
    buildSort_(column);
    if (lookups_)
        buildTechSection_(column);
    buildDates_(column);
    // The count is taken before the buttons and their spacing go in, so it is the index where the
    // fixed part starts. A new filter section must be added above this line to scroll with the
    // others.
    const int actions = column->count();
    column->addSpacing(6);
    column->addLayout(buildButtons_());
    // A short window scrolls the filters; the buttons stay in view.
    scrollAboveActions(column, actions);

    // The range label is a finished string, so it has to be composed again when the language
    // changes. The direct call after this sets the first label and the clear button's visibility.
    onLanguageChange(this, [this] { showDates_(); });
    showDates_();
}

void RepairFilterSheet::buildSort_(QVBoxLayout* column)
{
    column->addSpacing(4);
    column->addWidget(heading("repairs.sort", this));
    // The value doubles as the end of the translation key: "due" reads "repairs.sort_due". A new
    // sort value therefore needs a matching text.
    sortChips_ = new PillTabs<QString>(
        {QStringLiteral("newest"), QStringLiteral("oldest"), QStringLiteral("due")}, sort_,
        [](const QString& v) { return tx(QStringLiteral("repairs.sort_") + v); },
        [this](const QString& v) {
            sort_ = v;
            sortChips_->setSelected(v);
        },
        {}, this);
    column->addWidget(sortChips_);
}

void RepairFilterSheet::buildTechSection_(QVBoxLayout* column)
{
    techSection_ = new QWidget(this);
    techColumn_ = new QVBoxLayout(techSection_);
    techColumn_->setContentsMargins(0, 4, 0, 0);
    techColumn_->setSpacing(10);
    techColumn_->addWidget(heading("repairs.technician", techSection_));
    // The chips' room is kept while the lookups load, so the sheet does not change height.
    techChipsBox_ = new QWidget(techSection_);
    techChipsBox_->setFixedHeight(PillTabsBase::kHeight);
    auto* box = new QVBoxLayout(techChipsBox_);
    box->setContentsMargins(0, 0, 0, 0);
    techColumn_->addWidget(techChipsBox_);
    // From here techColumn_ means the layout inside the chips' box, no longer the section's own.
    // This must come before buildTechs_(), which adds the progress line or the chips to it.
    techColumn_ = box;
    column->addWidget(techSection_);
    buildTechs_();
    // The handler uses this sheet, so its subscription is held in subs_, a member of the sheet.
    subs_.push_back(lookups_->form.listen([this](const std::optional<Json>&) { buildTechs_(); }));
}

void RepairFilterSheet::buildDates_(QVBoxLayout* column)
{
    column->addSpacing(4);
    column->addWidget(heading("repairs.dates", this));
    datesButton_ = new AppButton(
        TextKey("repairs.any_date"), [this] { pickDates_(); }, this);
    datesButton_->setKind(BtnKind::outline);
    datesButton_->setIcon(AppIcons::calendarBlank);
    datesButton_->setExpand(true);
    column->addWidget(datesButton_);
    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    clearDates_ = new TextButton(TextKey("common.clear"), AppColors::primary, this);
    // Clearing goes through setDates, as a picked range does, so the label and this button's
    // visibility follow the value.
    connect(static_cast<QAbstractButton*>(clearDates_), &QAbstractButton::clicked, this,
            [this] { setDates(std::nullopt); });
    clearRow->addWidget(clearDates_);
    column->addLayout(clearRow);
}

QHBoxLayout* RepairFilterSheet::buildButtons_()
{
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    reset_ = new AppButton(
        TextKey("repairs.reset"),
        [this] {
            // Reset sends only the flag and empty values; edits made in the sheet are not passed
            // on.
            AppOverlay::close(this, RepairFilterChoice{true, {}, std::nullopt, std::nullopt});
        },
        this);
    reset_->setKind(BtnKind::ghost);
    reset_->setExpand(true);
    apply_ = new AppButton(
        TextKey("repairs.apply"),
        [this] {
            AppOverlay::close(this, RepairFilterChoice{false, sort_, tech_, dates_});
        },
        this);
    apply_->setIcon(AppIcons::checkBold);
    apply_->setExpand(true);
    bottom->addWidget(reset_, 1);
    // The stretch factors 1 and 2 give apply about twice the width of reset.
    bottom->addWidget(apply_, 2);
    return bottom;
}

RepairFilterSheet::~RepairFilterSheet() = default;

void RepairFilterSheet::setDates(std::optional<DateRange> dates)
{
    dates_ = std::move(dates);
    showDates_();
}

// Without lookups this shows one progress line, however often it is called. With them it removes
// that line, then creates the chips the first time and only replaces their values later.
void RepairFilterSheet::buildTechs_()
{
    if (!lookups_->form.get()) {
        if (!techProgress_) {
            techProgress_ = new ProgressLine(techChipsBox_);
            techColumn_->addWidget(techProgress_, 0, Qt::AlignTop);
        }
        return;
    }
    delete techProgress_;
    techProgress_ = nullptr;
    techs_ = lookups_->technicians();
    // Id 0 stands for "all" and comes first, so technicians 4 and 9 give the chips 0, 4, 9. With
    // no technician set, the chosen id is 0 too.
    QList<qint64> ids{0};
    for (const Json& t : techs_)
        ids << JsonRead::intv(t, "u_id");
    const qint64 chosen = tech_ ? JsonRead::intv(*tech_, "u_id") : 0;
    // The chips keep this function after the call ends, so it captures the sheet and reads techs_
    // when asked. Names from a later load are then found without a new function. An id that is not
    // in the list gets an empty label.
    const auto label = [this](const qint64& id) {
        if (id == 0)
            return tx(QStringLiteral("repairs.all"));
        for (const Json& t : techs_) {
            if (JsonRead::intv(t, "u_id") == id)
                return JsonRead::str(t, "u_name");
        }
        return QString();
    };
    const auto choose = [this](const qint64& id) {
        // Clearing first means that 0, or an id no longer listed, leaves no technician filter. A
        // match stores the whole row, which is what the sheet closes with.
        tech_ = std::nullopt;
        for (const Json& t : techs_) {
            if (id != 0 && JsonRead::intv(t, "u_id") == id)
                tech_ = t;
        }
        techChips_->setSelected(id);
    };
    if (!techChips_) {
        techChips_ = new PillTabs<qint64>(ids, chosen, label, choose, {}, techChipsBox_);
        techColumn_->addWidget(techChips_);
    } else {
        techChips_->setValues(ids);
    }
}

void RepairFilterSheet::showDates_()
{
    if (dates_)
        datesButton_->setLabel(Fmt::date(dates_->start.startOfDay()) + QStringLiteral(" – ")
                               + Fmt::date(dates_->end.startOfDay()));
    else
        datesButton_->setLabel(TextKey("repairs.any_date"));
    clearDates_->setVisible(dates_.has_value());
}

// The picker's limits follow the current year: during 2025 they are 1 January 2020 and 1 January
// 2026.
void RepairFilterSheet::pickDates_()
{
    const int year = QDate::currentDate().year();
    QPointer<RepairFilterSheet> self(this);
    // The sheet and the year are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda at the first suspension.
    [](QPointer<RepairFilterSheet> self, int year) -> QCoro::Task<> {
        const std::optional<DateRange> picked = co_await pickDateRange(TextKey("repairs.dates"), QDate(year - 5, 1, 1),
                                                                       QDate(year + 1, 1, 1), self->dates_);
        // The sheet may have been destroyed while the picker was open, so the pointer is tested
        // before use. An empty result keeps the earlier dates.
        if (self && picked)
            self->setDates(picked);
    }(self, year);
}
