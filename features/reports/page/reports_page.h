// "/reports": the period chips, the section chips once an answer is held, and under them the
// placeholder of the first load, the error with a retry, or the chosen section. The header offers
// a custom range and the export sheet, whose button turns into a ring while an export runs. The
// page keeps nothing: everything comes from the account's `ReportsController`, which outlives it.
#pragma once

#include "core/state/obs_notifier.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/theme/tv_icon.h"

#include <vector>

class BusySpinner;
class ChipStrip;
class CircleBtn;
class QVBoxLayout;
class ReportSectionView;
class ReportsController;
class ReportsSkeleton;

class ReportsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1240;
    static constexpr int kErrorHeight = 420;

    explicit ReportsPage(QWidget* parent = nullptr);
    ~ReportsPage() override;

    ReportsController* controller() const { return controller_; }
    static TvIcon sectionIcon(const QString& key);

    // Parts, for the page's checks.
    ChipStrip* periodChips() const { return periods_; }
    ChipStrip* sectionChips() const { return sections_; }
    CircleBtn* calendarButton() const { return calendar_; }
    CircleBtn* exportButton() const { return export_; }
    BusySpinner* exportRing() const { return ring_; }
    ReportsSkeleton* skeleton() const { return skeleton_; }
    QWidget* errorBox() const { return errorBox_; }
    ReportSectionView* content() const { return section_; }

    // Opens the date range picker on the last custom range.
    void pickRange();

private:
    void show_();
    void frameTexts_();
    void chips_();
    void exporting_();

    ReportsController* controller_;
    CircleBtn* calendar_;
    CircleBtn* export_;
    BusySpinner* ring_;
    ChipStrip* periods_;
    ChipStrip* sections_;
    ReportsSkeleton* skeleton_;
    QWidget* errorBox_;
    QVBoxLayout* errorLayout_;
    ReportSectionView* section_;
    const void* shownAnswer_ = nullptr;
    bool entered_ = false;
    std::vector<Subscription> subs_;
};
