/*
 * Keeps the chosen section and period, fetches the report for them and exports it as a workbook or
 * a PDF. The setters store the choice first and then start a load, because load reads it as it
 * begins; the answer, the error and the loading flag land in observables that listeners draw from.
 * Loads may overlap and are told apart by a generation number, while the two exports share one
 * busy field and so exclude each other. Code that resumes after a wait tests that the controller
 * still exists before it touches a member.
 */
#include "features/reports/page/reports_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/platform/file_export.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/print/pdf_build_error.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/reports/model/report_pdf.h"

#include <QPointer>

namespace {

constexpr const char* kPdfType = "application/pdf";

// A PdfBuildError brings its own message; other exceptions are worded by ApiException.
QString failureText(const std::exception& e)
{
    if (const auto* build = dynamic_cast<const PdfBuildError*>(&e))
        return build->message();
    return ApiException::messageOf(e);
}

} // namespace

ReportsController::ReportsController(QObject* parent, std::function<QDateTime()> clock)
    : Controller(parent), clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{}

ReportsController::~ReportsController() = default;

const QStringList& ReportsController::presets()
{
    static const QStringList keys{
        QStringLiteral("today"),     QStringLiteral("yesterday"),  QStringLiteral("7d"),
        QStringLiteral("30d"),       QStringLiteral("this_month"), QStringLiteral("last_month"),
        QStringLiteral("this_year"), QStringLiteral("last_year"),  QStringLiteral("custom")};
    return keys;
}

void ReportsController::onInit()
{
    // A tick, a language change and the first load may come close together; the generation in load
    // lets the last one win.
    tickSub_ = DataSync::listen(this, [this] { detached(load()); });
    // The service words the titles and the period in the interface's language.
    connect(&Translation::instance(), &Translation::languageChanged, this, [this] { detached(load()); });
    detached(load());
}

void ReportsController::onClose()
{
    // Ends the reloads by tick. A load already waiting is not cancelled; it finds out by its own
    // checks whether it still counts.
    tickSub_.cancel();
}

Json ReportsController::period() const
{
    Json out = Json::object();
    // Both conditions are needed: "custom" without a stored range is sent as {"p": "custom"}, in
    // the same form as a preset.
    if (preset.get() == QLatin1String("custom") && range.get())
        writeDayRange(out, *range.get());
    else
        out["p"] = preset.get().toStdString();
    return out;
}

ReportSection ReportsController::sec() const
{
    return data.get() ? data.get()->section : ReportSection{};
}

QString ReportsController::currency() const
{
    return data.get() ? data.get()->currency : QString();
}

QCoro::Task<> ReportsController::load()
{
    // If load 1 still waits when a new section starts load 2, generation_ is 2, so the answer to
    // load 1 fails the test 1 == 2 and is dropped, whichever arrives first.
    const int generation = ++generation_;
    // The controller can be destroyed during the wait. `self` is tested before generation_, since
    // reading that member already needs a living object.
    QPointer<ReportsController> self(this);
    const bool held = data.get() != nullptr;
    // True only while there is nothing to show, so a reload leaves the held report in place.
    loading.set(!held);
    error.set(std::nullopt);
    Json query = Json{{"section", section.get().toStdString()}};
    query.update(period());
    try {
        const Json answer = co_await ApiClient::I().get(QString::fromLatin1(kEndpoint), std::move(query));
        if (!self || generation != generation_)
            co_return;
        // Parsing is inside the try, so an exception thrown while reading the answer is handled
        // like a failed request.
        data.set(std::make_shared<const ReportAnswer>(ReportAnswer::from(answer)));
    } catch (const std::exception& e) {
        if (!self || generation != generation_)
            co_return;
        error.set(ApiException::from(e));
        // With a report on screen the failure is told by a notice; without one, `error` alone
        // carries it to the listeners.
        if (data.get())
            Notices::error(ApiException::messageOf(e));
    }
    // Reached after success and failure alike, but not by an overtaken load, which must not end
    // the loading of the newer one. Set last, when the data or the error is already in place.
    loading.set(false);
}

void ReportsController::setSection(const QString& key)
{
    if (key == section.get())
        return;
    section.set(key);
    detached(load());
}

void ReportsController::setPreset(const QString& key)
{
    preset.set(key);
    detached(load());
}

void ReportsController::setRange(const DateRange& chosen)
{
    // The range goes in before the preset, so that "custom" is never chosen with the previous
    // range still stored.
    range.set(chosen);
    preset.set(QStringLiteral("custom"));
    detached(load());
}

// For "sales" and "pdf", with days "2030-01-01" and "2030-01-31", gives
// "tolvaren-sales-2030-01-01_2030-01-31.pdf". Without an answer both days are empty. The values
// are filled in by one arg call, so a percent sign in one of them is not taken for a place marker.
QString ReportsController::fileName(const QString& which, const QString& extension) const
{
    const ReportAnswer* a = data.get().get();
    return QStringLiteral("tolvaren-%1-%2_%3.%4")
        .arg(which, a ? a->fromDay : QString(), a ? a->toDay : QString(), extension);
}

// `which` is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
QCoro::Task<> ReportsController::excel(QString which)
{
    // Tested and set with no wait between, so a second call cannot slip in.
    if (!exporting.get().isEmpty())
        co_return;
    QPointer<ReportsController> self(this);
    exporting.set(QStringLiteral("xlsx"));
    Notices::info(tx(QStringLiteral("rp.preparing")));
    Json query = Json{{"which", which.toStdString()}};
    query.update(period());
    // Named before the request, so that the file carries the dates of the report it was asked from.
    const QString name =
        fileName(which == QLatin1String("all") ? QStringLiteral("reports") : which, QStringLiteral("xlsx"));
    try {
        const QByteArray bytes = co_await ApiClient::I().download(std::move(query));
        const QString path = co_await FileExport::deliver(bytes, name, QString::fromLatin1(kXlsxType));
        // An empty path gives no notice at all, neither of success nor of failure.
        if (!path.isEmpty())
            Notices::success(tx(QStringLiteral("rp.saved"), {{QStringLiteral("path"), path}}));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // Runs after a failure too; if the field stayed set, each later export would return at once.
    if (self)
        exporting.set(QString());
}

QCoro::Task<> ReportsController::pdf(QString which, bool print)
{
    // An own share of the answer: a reload during the waits may replace `data`, while the loop
    // below still reads this one.
    const std::shared_ptr<const ReportAnswer> held = data.get();
    if (!exporting.get().isEmpty() || !held)
        co_return;
    QPointer<ReportsController> self(this);
    exporting.set(QStringLiteral("pdf"));
    Notices::info(tx(QStringLiteral("rp.preparing")));
    const bool all = which == QLatin1String("all");
    QStringList keys;
    // With the sections "sales" and "stock" the keys become "sales", "stock", "stocktake".
    if (all) {
        for (const ReportSectionEntry& entry : held->sections)
            keys.append(entry.key);
        keys.append(QStringLiteral("stocktake"));
    } else {
        keys.append(which);
    }
    // Taken now, so that every section is of the same period and the file of the report it was
    // asked from, whatever is chosen while the sections arrive.
    const Json asked = period();
    const QString name = fileName(all ? QStringLiteral("reports") : which, QStringLiteral("pdf"));
    ReportPdfInput input;
    input.currency = held->currency;
    input.period = held->period;
    input.title = all ? std::optional<QString>(tx(QStringLiteral("nav.reports"))) : std::nullopt;
    input.store = SessionService::I()->storeName();
    input.rtl = Translation::instance().language() == QLatin1String("ar");
    input.stamp = clock_();
    // Collected here and shown once after the try, whether a request, the building or the printing
    // failed.
    QString failure;
    try {
        for (const QString& key : keys) {
            // The held section only while it is the one asked: during a section change the answer
            // still shown is of the section before.
            if (self && key == section.get() && held->section.key == key) {
                input.sections.append(held->section);
                continue;
            }
            Json query = Json{{"section", key.toStdString()}};
            query.update(asked);
            const Json answer = co_await ApiClient::I().get(QString::fromLatin1(kEndpoint), std::move(query));
            input.sections.append(ReportSection::from(JsonRead::mapv(answer, "section")));
        }
        // Shared, so that the paint callback below can hold the document for as long as the
        // printer keeps the callback.
        const std::shared_ptr<const PdfDocument> doc = ReportPdf::document(input);
        if (print) {
            const PluginRegistry* registry = PluginRegistry::instance();
            PrintingPlugin* printer = registry ? registry->find<PrintingPlugin>() : nullptr;
            // A missing printing plugin counts as a failure. Outcomes other than Failed leave
            // `failure` empty and show no notice.
            if (!printer || printer->print(name, [doc](QPagedPaintDevice& device) {
                    return doc->paint(device);
                }) == PrintingPlugin::Outcome::Failed)
                failure = tx(QStringLiteral("err.generic"));
        } else {
            const QString path = co_await FileExport::deliver(doc->toPdf(), name, QString::fromLatin1(kPdfType));
            if (!path.isEmpty())
                Notices::success(tx(QStringLiteral("rp.saved"), {{QStringLiteral("path"), path}}));
        }
    } catch (const std::exception& e) {
        failure = failureText(e);
    }
    if (!failure.isEmpty())
        Notices::error(failure);
    if (self)
        exporting.set(QString());
}
