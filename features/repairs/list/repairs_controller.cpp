#include "features/repairs/list/repairs_controller.h"

#include "core/api/api_client.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QScopedValueRollback>

#include <cmath>

namespace {

bool sameId(const Json& row, qint64 id)
{
    // A number equal to the id; an id that came as text is another record's business.
    if (!row.is_object() || !row.contains("r_id"))
        return false;
    const Json& v = row["r_id"];
    if (v.is_number_integer())
        return v.get<qint64>() == id;
    return v.is_number_float() && v.get<double>() == double(id);
}

std::string dayText(const QDate& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .toStdString();
}

} // namespace

RepairsController::RepairsController(QObject* parent) : Controller(parent)
{
    rowsSub_ = rows.listen([this] {
        if (!applying_)
            shownIds_.reset();
    });
}

RepairsController::~RepairsController() = default;

void RepairsController::onInit()
{
    sync_ = DataSync::listen(this, [this] { load(); });
    load();
}

void RepairsController::onClose()
{
    sync_.cancel();
    debounce_.stop();
    searchCtrl = QString();
}

QString RepairsController::rowKey(const Json& row) const
{
    return JsonRead::str(row, "r_id");
}

Json RepairsController::query_(int page) const
{
    Json q = Json::object();
    q["page"] = page;
    q["limit"] = kLimit;
    if (!search.get().isEmpty())
        q["search"] = search.get().toStdString();
    const QString& st = status.get();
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
    if (dates.get()) {
        q["from"] = dayText(dates.get()->start);
        q["to"] = dayText(dates.get()->end);
    }
    return q;
}

QCoro::Task<> RepairsController::load()
{
    // The service words the rows (status names) in the language of the request.
    const QString language = Translation::instance().language();
    return loads_.load(
        QStringLiteral("repairs_list"), [this](int page) { return query_(page); }, !rows.isEmpty(),
        [this, language](const Json& answer, bool replace) { apply_(answer, replace, language); });
}

QCoro::Task<> RepairsController::loadMore()
{
    return loads_.loadMore(
        QStringLiteral("repairs_list"), [this](int page) { return query_(page); },
        [this](const Json& answer, bool replace) { apply_(answer, replace, wordedIn_); });
}

void RepairsController::apply_(const Json& answer, bool replace, const QString& language)
{
    // Everything is read before anything is set: a malformed answer changes nothing.
    const PagedLoads::Paging paging = PagedLoads::Paging::of(answer);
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
    QList<Json> data = JsonRead::listv(answer, "data");

    loads_.setPaging(paging);
    total = paging.total;
    if (!newCounts.isEmpty())
        counts = newCounts;
    if (!shownIds_) {
        shownIds_.emplace("r_id");
        if (!replace)
            shownIds_->reset(rows.items());
    } else if (replace) {
        shownIds_->clear();
    }
    const QScopedValueRollback<bool> ours(applying_, true);
    if (replace) {
        wordedIn_ = language;
        rows.assign(shownIds_->admit(std::move(data)));
        return;
    }
    rows.appendAll(shownIds_->admit(std::move(data)));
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
        debounce_.stop();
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
    setFilters(QStringLiteral("newest"));
}

void RepairsController::clearAll()
{
    debounce_.stop();
    searchCtrl = QString();
    search = QString();
    status = QString();
    resetFilters();
}

int RepairsController::activeFilters() const
{
    return (sort.get() != QLatin1String("newest") ? 1 : 0) + (tech.get() ? 1 : 0) + (dates.get() ? 1 : 0);
}

void RepairsController::onSearchChanged(const QString& text)
{
    debounce_.changed(text);
}

void RepairsController::submitSearch()
{
    debounce_.submit();
}

void RepairsController::clearSearch()
{
    debounce_.clear();
}

qsizetype RepairsController::indexOf_(qint64 id) const
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (sameId(rows.at(i), id))
            return i;
    }
    return -1;
}

void RepairsController::patch(qint64 id, const Json& changes)
{
    const qsizetype i = indexOf_(id);
    if (i < 0)
        return;
    Json merged = rows.at(i);
    if (changes.is_object()) {
        for (const auto& [key, value] : changes.items())
            merged[key] = value;
    }
    rows.replace(i, std::move(merged));
}

void RepairsController::removeLocal(qint64 id)
{
    // One id listed twice goes twice; a lone row goes as one removal, so the view keeps the rest.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (sameId(rows.at(i), id))
            rows.removeAt(i);
    }
}
