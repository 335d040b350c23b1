#include "core/data/paged_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/utils/json_read.h"

#include <QPointer>
#include <QSet>

PagedController::PagedController(QObject* parent) : Controller(parent)
{
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kSearchDebounceMs);
    connect(&searchTimer_, &QTimer::timeout, this, [this] {
        const QString text = searchCtrl.get().trimmed();
        if (text == search.get())
            return;
        search = text;
        load();
    });
}

PagedController::~PagedController() = default;

void PagedController::onInit()
{
    changeSub_ = DataSync::listen(this, [this] { load(); });
    load();
}

void PagedController::onClose()
{
    changeSub_.cancel();
    searchTimer_.stop();
    searchCtrl = QString();
}

void PagedController::onPayload(const Json&, bool) {}

QString PagedController::rowKey(const Json& row) const
{
    return JsonRead::str(row, idKey().toStdString());
}

Json PagedController::requestQuery_(int page) const
{
    Json q = Json::object();
    q["page"] = page;
    q["limit"] = limit();
    if (!search.get().isEmpty())
        q["search"] = search.get().toStdString();
    const Json extra = query();
    if (extra.is_object()) {
        for (const auto& [k, v] : extra.items())
            q[k] = v;
    }
    return q;
}

QCoro::Task<> PagedController::load()
{
    const int mine = ++seq_;
    loading = items.isEmpty();
    error = std::nullopt;
    QPointer<PagedController> self(this);
    const QString ep = endpoint();
    try {
        const Json answer = co_await ApiClient::I().get(ep, requestQuery_(1));
        if (self && seq_ == mine)
            apply_(answer, true);
    } catch (const std::exception& e) {
        if (self && seq_ == mine)
            error = ApiException::from(e);
    }
    if (self && seq_ == mine)
        loading = false;
}

QCoro::Task<> PagedController::loadMore()
{
    if (page_ >= pages_ || loadingMore.get() || loading.get())
        co_return;
    loadingMore = true;
    const int mine = seq_;
    QPointer<PagedController> self(this);
    try {
        const Json answer = co_await ApiClient::I().get(endpoint(), requestQuery_(page_ + 1));
        if (self && seq_ == mine)
            apply_(answer, false);
    } catch (const std::exception&) {
        // The view may ask again on the next scroll.
    }
    if (self)
        loadingMore = false;
}

PagedController::PageData PagedController::decodePage(const Json& answer)
{
    const Json pagination = JsonRead::mapv(answer, "pagination");
    const int p = int(JsonRead::intv(pagination, "page"));
    const int ps = int(JsonRead::intv(pagination, "pages"));
    PageData out;
    out.page = p == 0 ? 1 : p;
    out.pages = ps == 0 ? 1 : ps;
    out.total = int(JsonRead::intv(pagination, "total"));
    out.rows = JsonRead::listv(answer, "data");
    return out;
}

QList<Json> PagedController::unseenRows(const QList<Json>& shown, const QList<Json>& rows, const std::string& idKey)
{
    QSet<QString> seen;
    for (const Json& row : shown) {
        if (row.contains(idKey) && !row.at(idKey).is_null())
            seen.insert(JsonRead::str(row, idKey));
    }
    QList<Json> fresh;
    for (const Json& row : rows) {
        if (row.contains(idKey) && !row.at(idKey).is_null() && seen.contains(JsonRead::str(row, idKey)))
            continue;
        fresh << row;
    }
    return fresh;
}

void PagedController::apply_(const Json& answer, bool replace)
{
    PageData data = decodePage(answer);
    page_ = data.page;
    pages_ = data.pages;
    total = data.total;
    if (replace)
        items.assign(std::move(data.rows));
    else
        // Rows inserted on the service meanwhile shift the pages: skip what is already shown.
        items.appendAll(unseenRows(items.items(), data.rows, idKey().toStdString()));
    onPayload(answer, replace);
}

void PagedController::onSearchChanged(const QString& text)
{
    searchCtrl = text;
    searchTimer_.start();
}

void PagedController::clearSearch()
{
    searchTimer_.stop();
    searchCtrl = QString();
    if (search.get().isEmpty())
        return;
    search = QString();
    load();
}
