// The state behind "/reports", one for the signed-in account: the chosen section and period, the
// last report answer (kept when a reload fails), whether the first load still runs, what the last
// load threw, and the export that runs. It reloads on every change tick while it lives.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/date_range.h"
#include "features/reports/model/report_data.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ReportsController : public Controller {
    Q_OBJECT
public:
    static constexpr const char* kEndpoint = "reports_v2";
    static constexpr const char* kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

    // `clock` gives the time printed on a PDF; the wall clock when none is given.
    explicit ReportsController(QObject* parent = nullptr, std::function<QDateTime()> clock = {});
    ~ReportsController() override;

    // A new record for every answer, so that its identity tells one answer from the next.
    Obs<std::shared_ptr<const ReportAnswer>> data;
    Obs<bool> loading{true};
    Obs<std::optional<ApiException>> error;
    // "pdf" or "xlsx" while an export runs.
    Obs<QString> exporting;
    Obs<QString> preset{QStringLiteral("this_month")};
    Obs<std::optional<DateRange>> range;
    Obs<QString> section{QStringLiteral("overview")};

    // The period keys in the order they are offered, "custom" last.
    static const QStringList& presets();

    // {"from", "to"} for a chosen custom range, else {"p": preset}.
    Json period() const;
    // The held answer's section; an empty one while none is held.
    ReportSection sec() const;
    QString currency() const;

    // GET reports_v2 for the section and the period; never throws. Loads may overlap: only the
    // newest applies its answer, its failure and the end of loading. A failed reload keeps the
    // answer shown and says why.
    QCoro::Task<> load();
    // Reloads only for another section.
    void setSection(const QString& key);
    // Reloads also for the chosen one; the custom range is kept for the date picker.
    void setPreset(const QString& key);
    void setRange(const DateRange& range);

    // Saves the service's workbook of a section key, "stocktake" or "all" into Downloads; does
    // nothing while another export runs.
    QCoro::Task<> excel(QString which);
    // Builds the PDF of a section key, "stocktake" or "all" (every section of the answer, then the
    // count sheet), fetching the sections one after another; saves it into Downloads, or with
    // `print` hands it to the print dialog. The first failure ends it with nothing saved; does
    // nothing while another export runs.
    QCoro::Task<> pdf(QString which, bool print = false);
    // "tolvaren-<which>-<from>_<to>.<extension>" with the held answer's dates.
    QString fileName(const QString& which, const QString& extension) const;

protected:
    void onInit() override;
    void onClose() override;

private:
    std::function<QDateTime()> clock_;
    Subscription tickSub_;
    int generation_ = 0;
};
