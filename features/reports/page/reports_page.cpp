/*
 * Lays out the reports page and redraws it from the controller's observables. User actions go to
 * the controller, as a preset, section, range, refresh or export; its changes come back through
 * the listeners, which call show_, chips_ or exporting_. show_ is the full redraw: it picks the
 * skeleton, the error or the report, hands a new answer to the section view and then calls the
 * smaller redraws. The callbacks given to child widgets hold the controller by QPointer, while the
 * page's own methods use it directly.
 */
#include "features/reports/page/reports_page.h"

#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/utils/detached.h"
#include "features/reports/page/chip_strip.h"
#include "features/reports/page/report_export_sheet.h"
#include "features/reports/page/report_section_view.h"
#include "features/reports/page/reports_controller.h"
#include "features/reports/page/reports_skeleton.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/fields/date_range_picker.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QDate>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kRingSide = 20;
constexpr qreal kRingStroke = 2.2;
// Counts whole calendar years before the current one: in 2030 the picker starts at 1 January 2024.
constexpr int kYearsBack = 6;

// The chosen chip filled with the brand colour, its icon in lime.
ChoiceChip::Colors strongChips()
{
    ChoiceChip::Colors c;
    c.fill = AppColors::primary;
    c.border = AppColors::primary;
    c.text = AppColors::white;
    c.icon = AppColors::lime;
    c.idleText = AppColors::ink;
    c.idleIcon = AppColors::muted;
    return c;
}

// The chosen chip on the tint, its label in the brand colour.
ChoiceChip::Colors plainChips()
{
    ChoiceChip::Colors c;
    c.fill = AppColors::tint;
    c.border = AppColors::tint;
    c.text = AppColors::primary;
    c.icon = AppColors::primary;
    c.idleText = AppColors::ink;
    c.idleIcon = AppColors::muted;
    return c;
}

} // namespace

// A key not listed here, "overview" among them, gets the chart icon, so a new section from the
// service still has a chip with an icon.
TvIcon ReportsPage::sectionIcon(const QString& key)
{
    if (key == QLatin1String("repairs"))
        return AppIcons::wrench;
    if (key == QLatin1String("sales"))
        return AppIcons::shoppingCart;
    if (key == QLatin1String("stock"))
        return AppIcons::package;
    if (key == QLatin1String("purchases"))
        return AppIcons::truck;
    if (key == QLatin1String("debts"))
        return AppIcons::handCoins;
    if (key == QLatin1String("expenses"))
        return AppIcons::receipt;
    if (key == QLatin1String("devices"))
        return AppIcons::deviceMobile;
    if (key == QLatin1String("cash"))
        return AppIcons::wallet;
    return AppIcons::chartLineUp;
}

ReportsPage::ReportsPage(QWidget* parent)
    : PageScaffold(TextKey("nav.reports"), nullptr, parent),
      controller_(Scoped::put<ReportsController>([] { return std::make_unique<ReportsController>(); }))
{
    setObjectName(QStringLiteral("reportsPage"));
    setCanBack(false);
    setScroll(true);
    setMaxWidth(kMaxWidth);
    QPointer<ReportsController> c(controller_);
    // Waits for the load, so the refresh lasts as long as the request does. Nothing of the
    // controller is used after the wait.
    setOnRefresh([c]() -> QCoro::Task<void> {
        if (c)
            co_await c->load();
    });

    calendar_ = new CircleBtn(AppIcons::calendar, [this] { pickRange(); });
    calendar_->setObjectName(QStringLiteral("reportsCalendar"));
    calendar_->setSize(CircleBtn::kHeaderSize);
    calendar_->setTooltip(TextKey("rp.custom"));
    export_ = new CircleBtn(AppIcons::downloadSimple, [c] { openReportExportSheet(c); });
    export_->setObjectName(QStringLiteral("reportsExport"));
    export_->setSize(CircleBtn::kHeaderSize);
    export_->setTooltip(TextKey("rp.export"));
    ring_ = new BusySpinner(kRingSide, kRingStroke, AppColors::primary);
    ring_->setObjectName(QStringLiteral("reportsExportRing"));
    // The same size as the export button, whose place it takes during an export, so the header
    // does not shift.
    ring_->setFixedSize(CircleBtn::kHeaderSize, CircleBtn::kHeaderSize);
    setActions({calendar_, export_, ring_});

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    setBody(content);
    periods_ = new ChipStrip(plainChips(), [c](const QString& key) {
        // "custom" stands for the picked range; only the calendar changes it.
        if (c && key != QLatin1String("custom"))
            c->setPreset(key);
    });
    periods_->setObjectName(QStringLiteral("reportsPeriods"));
    column->addWidget(periods_);
    sections_ = new ChipStrip(strongChips(), [c](const QString& key) {
        if (c)
            c->setSection(key);
    });
    sections_->setObjectName(QStringLiteral("reportsSections"));
    column->addWidget(sections_);
    // The skeleton, the error box and the section view share this place in the column; show_ lets
    // at most one of them be visible.
    skeleton_ = new ReportsSkeleton;
    column->addWidget(skeleton_);
    errorBox_ = new QWidget;
    errorBox_->setObjectName(QStringLiteral("reportsError"));
    errorBox_->setFixedHeight(kErrorHeight);
    errorLayout_ = new QVBoxLayout(errorBox_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(errorBox_);
    section_ = new ReportSectionView;
    column->addWidget(section_);
    // Takes the spare height, so that a short page stays at the top.
    column->addStretch(1);

    frameTexts_();
    // Rebuilds the texts the page composes itself. The texts worded by the service follow with the
    // reload that the controller starts on the same change.
    onLanguageChange(this, [this] {
        frameTexts_();
        chips_();
    });
    // `loading`, `data` and `error` are set one after another in a load, so show_ can run several
    // times for one answer and must give the same result when repeated.
    subs_.push_back(controller_->loading.listen([this](bool) { show_(); }));
    subs_.push_back(controller_->data.listen([this](const auto&) { show_(); }));
    subs_.push_back(controller_->error.listen([this](const auto&) { show_(); }));
    subs_.push_back(controller_->preset.listen([this](const QString&) { chips_(); }));
    subs_.push_back(controller_->section.listen([this](const QString&) { chips_(); }));
    subs_.push_back(controller_->exporting.listen([this](const QString&) { exporting_(); }));
    // Draws the state the controller already has, without waiting for a change to arrive.
    exporting_();
    show_();
}

ReportsPage::~ReportsPage()
{
    // Ends the listening before the members and child widgets are destroyed, so that no change can
    // reach a page that is half gone.
    subs_.clear();
}

void ReportsPage::pickRange()
{
    QPointer<ReportsController> c(controller_);
    const QDate today = QDate::currentDate();
    const QDate first(today.year() - kYearsBack, 1, 1);
    // Opens on the range picked last, or else on the current month so far: on 14 May that is 1 May
    // to 14 May.
    const std::optional<DateRange> initial =
        controller_->range.get() ? controller_->range.get() : DateRange{QDate(today.year(), today.month(), 1), today};
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine. Captures would live in the temporary lambda, which is gone once the
    // picker makes it wait.
    detached(
        [](QPointer<ReportsController> c, QDate first, QDate last, std::optional<DateRange> initial) -> QCoro::Task<> {
            const std::optional<DateRange> picked = co_await pickDateRange(TextKey("rp.custom"), first, last, initial);
            // No picked range leaves the period as it was. The controller may have gone while the
            // picker was open.
            if (picked && c)
                c->setRange(*picked);
        }(c, first, today, initial));
}

void ReportsPage::frameTexts_()
{
    const ReportAnswer* a = controller_->data.get().get();
    // Before the first answer there is no period to name, so the subtitle is emptied.
    if (!a) {
        setSubtitle(UiText());
        return;
    }
    // A missing day of the previous period is passed to the formatter as an empty string.
    const QString prev =
        Fmt::date(a->prevFrom.value_or(QString())) + QStringLiteral(" – ") + Fmt::date(a->prevTo.value_or(QString()));
    setSubtitle(UiText(a->period) + UiText(QStringLiteral(" · "))
                + UiText(TextKey("rp.compared", {{QStringLiteral("p"), prev}})));
}

void ReportsPage::chips_()
{
    const ReportsController& c = *controller_;
    QList<ChipStrip::Chip> periods;
    for (const QString& key : ReportsController::presets()) {
        // The custom chip appears only while it is the choice: with "7d" chosen there are eight
        // chips, with "custom" nine.
        if (key == QLatin1String("custom") && c.preset.get() != key)
            continue;
        // The label's key is built from the preset, "7d" giving "rp.p_7d", so a new preset also
        // needs a text under such a key.
        periods.append(ChipStrip::Chip{key, TextKey(QStringLiteral("rp.p_") + key), std::nullopt});
    }
    periods_->setChips(periods, c.preset.get());

    QList<ChipStrip::Chip> sections;
    if (const ReportAnswer* a = c.data.get().get()) {
        QStringList seen;
        for (const ReportSectionEntry& e : a->sections) {
            // The first entry of a key names it.
            if (seen.contains(e.key))
                continue;
            seen << e.key;
            sections.append(ChipStrip::Chip{e.key, UiText(e.title), sectionIcon(e.key)});
        }
    }
    // The mark follows the controller's choice and not the section of the answer, so a tapped chip
    // is marked while its report is still loading.
    sections_->setChips(sections, c.section.get());
    // Without an answer there are no sections, and the empty strip is hidden.
    sections_->setVisible(!sections.isEmpty());
}

void ReportsPage::exporting_()
{
    const bool busy = !controller_->exporting.get().isEmpty();
    export_->setVisible(!busy);
    ring_->setVisible(busy);
    ring_->setSpinning(busy);
    // Depends on `data`, not on the export, which is why show_ calls this method too.
    export_->setEnabled(controller_->data.get() != nullptr);
}

void ReportsPage::show_()
{
    const ReportsController& c = *controller_;
    const bool loading = c.loading.get();
    // The error box is for a page with nothing to show. If a reload fails while an answer is held,
    // the report stays visible.
    const bool failed = !loading && !c.data.get() && c.error.get().has_value();
    skeleton_->setVisible(loading);
    errorBox_->setVisible(failed);
    section_->setVisible(!loading && c.data.get());
    if (failed) {
        // The previous error view is hidden before the layout is cleared, so that it cannot appear
        // beside the new one. This runs on each show_ while the failure lasts.
        for (int i = 0; i < errorLayout_->count(); ++i) {
            if (QWidget* w = errorLayout_->itemAt(i)->widget())
                w->hide();
        }
        clearLayout(errorLayout_);
        QPointer<ReportsController> ctl(controller_);
        errorLayout_->addWidget(new ErrorView(*c.error.get(), [ctl] {
            if (ctl)
                detached(ctl->load());
        }));
    }
    const auto& answer = c.data.get();
    // The controller makes a new record for each answer, so comparing addresses is enough to spot
    // a new one. Without the test, a mere change of `loading` or `error` would hand the same
    // report to the section view again.
    if (answer.get() != shownAnswer_) {
        shownAnswer_ = answer.get();
        // The entrance plays for the first answer the page shows, not for each reload.
        section_->showAnswer(answer, !entered_ && answer);
        // Stays false for a null answer, so the entrance is kept for the first real one.
        entered_ = entered_ || answer;
    }
    // The subtitle, the section chips and the export button also depend on the answer, so they are
    // brought up to date on each pass.
    frameTexts_();
    chips_();
    exporting_();
}
