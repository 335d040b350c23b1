/*
 * Turns the filter state of the repairs list into request arguments and takes the per-tab counts
 * out of each answer. The methods that change filters write the observable fields first and call
 * load() last, so that query() sees the finished combination. The language is noted when a load
 * starts and becomes the language of the rows only when a replacing answer is applied.
 */
#include "features/repairs/list/repairs_controller.h"

#include "core/api/api_exception.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <cmath>

RepairsController::RepairsController(QObject* parent) : PagedController(parent) {}

RepairsController::~RepairsController() = default;

Json RepairsController::query() const
{
    Json q = Json::object();
    const QString& st = status.get();
    // Overdue is a flag of its own in the request, so it takes the place of a status code and the
    // two are not sent together.
    if (st == QLatin1String("overdue"))
        q["overdue"] = 1;
    else if (!st.isEmpty())
        q["status"] = st.toStdString();
    if (sort.get() != QLatin1String("newest"))
        q["sort"] = sort.get().toStdString();
    if (tech.get()) {
        const Json& t = *tech.get();
        q["technician"] = t.is_object() && t.contains("u_id") ? t["u_id"] : Json(nullptr);
    }
    if (dates.get())
        writeDayRange(q, *dates.get());
    return q;
}

void RepairsController::onLoadStart()
{
    // The service words the rows (status names) in the language of the request.
    askedIn_ = Translation::instance().language();
}

std::function<void()> RepairsController::readPayload(const Json& answer, bool replace)
{
    // The counts are read in full before the returned closure touches any state, so a count that
    // is not a number throws and leaves the old counts standing. A null counts as 0, and 12.9 is
    // cut to 12.
    const Json countMap = JsonRead::mapv(answer, "counts");
    QMap<QString, int> newCounts;
    for (const auto& [key, value] : countMap.items()) {
        if (value.is_null())
            newCounts.insert(QString::fromStdString(key), 0);
        else if (value.is_number())
            newCounts.insert(QString::fromStdString(key), int(std::trunc(value.get<double>())));
        else
            throw ApiException(ApiException::kInvalidResponse, std::nullopt, answer,
                               QStringLiteral("count of %1 is not a number").arg(QString::fromStdString(key)));
    }
    return [this, newCounts = std::move(newCounts), replace] {
        // An answer without counts keeps the numbers already shown.
        if (!newCounts.isEmpty())
            counts = newCounts;
        if (replace)
            wordedIn_ = askedIn_;
    };
}

void RepairsController::applyArgs(const Json& args)
{
    if (!args.is_object())
        return;
    bool applied = false;
    if (args.contains("overdue") && args["overdue"].is_boolean() && args["overdue"].get<bool>()) {
        status = QStringLiteral("overdue");
        applied = true;
    } else if (args.contains("status") && args["status"].is_string()) {
        status = QString::fromStdString(args["status"].get<std::string>());
        applied = true;
    }
    if (args.contains("search") && args["search"].is_string()) {
        // A pending debounce is stopped so that older typing cannot search again after this load.
        // The box keeps the text as given, while " ab " is searched as "ab".
        searchDebounce().stop();
        searchCtrl = QString::fromStdString(args["search"].get<std::string>());
        search = searchCtrl.get().trimmed();
        applied = true;
    }
    if (applied)
        load();
}

void RepairsController::setStatus(const QString& code)
{
    if (code == status.get())
        return;
    status = code;
    load();
}

void RepairsController::setFilters(const QString& s, std::optional<Json> t, std::optional<DateRange> d)
{
    sort = s;
    tech = std::move(t);
    dates = std::move(d);
    load();
}

void RepairsController::resetFilters()
{
    // The defaulted arguments clear the technician and the dates.
    setFilters(QStringLiteral("newest"));
}

void RepairsController::clearAll()
{
    searchDebounce().stop();
    searchCtrl = QString();
    search = QString();
    status = QString();
    resetFilters();
}

int RepairsController::activeFilters() const
{
    return (sort.get() != QLatin1String("newest") ? 1 : 0) + (tech.get() ? 1 : 0) + (dates.get() ? 1 : 0);
}

void RepairsController::submitSearch()
{
    searchDebounce().submit();
}
