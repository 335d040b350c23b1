/*
 * Keeps a list of rows that grows page by page and is loaded afresh on each change tick. load()
 * and loadMore() give PagedLoads a query builder and apply_(), which reads the answer, stores the
 * paging and passes the rows to admitRows_(). The ids on show are remembered in shownIds_ so that
 * no row is added twice; a change of the list from elsewhere discards them, and the next rows to
 * arrive rebuild them.
 */
#include "core/data/paged_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/utils/json_read.h"

#include <QScopedValueRollback>

PagedController::PagedController(QObject* parent) : Controller(parent)
{
    // applying_ marks the changes made by admitRows_(), which keeps the ids current itself. After
    // another change they may no longer fit the list.
    itemsSub_ = items.listen([this] {
        if (!applying_)
            shownIds_.reset();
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
    searchDebounce_.stop();
    searchCtrl = QString();
}

std::function<void()> PagedController::readPayload(const Json&, bool)
{
    return {};
}

void PagedController::onPayload(const Json&, bool) {}

QString PagedController::rowKey(const Json& row) const
{
    const std::optional<JsonId> id = JsonRead::idv(row, idKey().toStdString());
    return id ? id->key() : QString();
}

Json PagedController::requestQuery_(int page) const
{
    Json q = Json::object();
    q["page"] = page;
    q["limit"] = limit();
    if (!search.get().isEmpty())
        q["search"] = search.get().toStdString();
    // Written last, so query() can override the page, the limit or the search text.
    const Json extra = query();
    if (extra.is_object()) {
        for (const auto& [k, v] : extra.items())
            q[k] = v;
    }
    return q;
}

QCoro::Task<> PagedController::load()
{
    onLoadStart();
    return loads_.load(
        endpoint(), [this](int page) { return requestQuery_(page); }, !items.isEmpty(),
        [this](Json& answer, bool replace) { apply_(answer, replace); });
}

QCoro::Task<> PagedController::loadMore()
{
    return loads_.loadMore(
        endpoint(), [this](int page) { return requestQuery_(page); },
        [this](Json& answer, bool replace) { apply_(answer, replace); });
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

void PagedController::apply_(Json& answer, bool replace)
{
    // Everything is read before anything is set: a malformed answer changes nothing.
    const PagedLoads::Paging paging = PagedLoads::Paging::of(answer);
    // A fault in the payload shows here, while the returned function does its setting only after
    // the rows have been read too.
    const std::function<void()> takeOver = readPayload(answer, replace);
    QList<Json> rows = JsonRead::takeList(answer, "data");
    loads_.setPaging(paging);
    total = paging.total;
    if (takeOver)
        takeOver();
    admitRows_(std::move(rows), replace);
    onPayload(answer, replace);
}

void PagedController::admitRows_(QList<Json> rows, bool replace)
{
    const std::string key = idKey().toStdString();
    // New ids are needed after a discard or when idKey() has changed. For an append they are first
    // filled from the rows on show; a replacement starts with none.
    if (!shownIds_ || shownIds_->idKey() != key) {
        shownIds_.emplace(key);
        if (!replace)
            shownIds_->reset(items.items());
    } else if (replace) {
        shownIds_->clear();
    }
    // The rollback also happens on an exception; a flag left at true would hide later outside
    // changes.
    const QScopedValueRollback<bool> ours(applying_, true);
    if (replace) {
        items.assign(shownIds_->admit(std::move(rows)));
    } else {
        // Rows inserted on the service meanwhile shift the pages: skip what is already shown.
        items.appendAll(shownIds_->admit(std::move(rows)));
    }
}

void PagedController::onSearchChanged(const QString& text)
{
    searchDebounce_.changed(text);
}

void PagedController::clearSearch()
{
    searchDebounce_.clear();
}

// Only the first row with the id is changed, key by key: {"a":1,"b":2} patched with {"b":3}
// becomes {"a":1,"b":3}. An unknown id changes nothing.
void PagedController::patch(const JsonId& id, const Json& changes)
{
    const std::string key = idKey().toStdString();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (JsonRead::idv(items.at(i), key) != id)
            continue;
        Json merged = items.at(i);
        if (changes.is_object()) {
            for (const auto& [k, value] : changes.items())
                merged[k] = value;
        }
        items.replace(i, std::move(merged));
        return;
    }
}

void PagedController::removeLocal(const JsonId& id)
{
    // One id listed twice goes twice; a lone row goes as one removal, so the view keeps the rest.
    const std::string key = idKey().toStdString();
    // The walk goes backwards because a removal shifts the rows behind it, and a forward walk
    // would skip one.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (JsonRead::idv(items.at(i), key) == id)
            items.removeAt(i);
    }
}
