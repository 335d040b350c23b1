#include "core/data/paged_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/utils/json_read.h"

PagedController::PagedController(QObject* parent) : Controller(parent) {}

PagedController::~PagedController() = default;

void PagedController::onInit()
{
    changeSub_ = DataSync::listen(this, [this] { load(); });
    load();
}

void PagedController::onClose()
{
    changeSub_.cancel();
    searchDebounce_.stop();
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
    return loads_.load(
        endpoint(), [this](int page) { return requestQuery_(page); }, !items.isEmpty(),
        [this](const Json& answer, bool replace) { apply_(answer, replace); });
}

QCoro::Task<> PagedController::loadMore()
{
    return loads_.loadMore(
        endpoint(), [this](int page) { return requestQuery_(page); },
        [this](const Json& answer, bool replace) { apply_(answer, replace); });
}

PagedController::PageData PagedController::decodePage(const Json& answer)
{
    const PagedLoads::Paging paging = PagedLoads::Paging::of(answer);
    return PageData{paging.page, paging.pages, paging.total, JsonRead::listv(answer, "data")};
}

QList<Json> PagedController::unseenRows(const QList<Json>& shown, QList<Json> rows, const std::string& idKey)
{
    return PagedLoads::unseen(shown, std::move(rows), idKey);
}

void PagedController::apply_(const Json& answer, bool replace)
{
    PageData data = decodePage(answer);
    loads_.setPaging(PagedLoads::Paging{data.page, data.pages, data.total});
    total = data.total;
    if (replace)
        items.assign(std::move(data.rows));
    else
        // Rows inserted on the service meanwhile shift the pages: skip what is already shown.
        items.appendAll(unseenRows(items.items(), std::move(data.rows), idKey().toStdString()));
    onPayload(answer, replace);
}

void PagedController::onSearchChanged(const QString& text)
{
    searchDebounce_.changed(text);
}

void PagedController::clearSearch()
{
    searchDebounce_.clear();
}
