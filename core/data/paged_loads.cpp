/*
 * Runs a list's first-page and next-page requests, and decides when the text of a search box
 * becomes a new search. A first-page load takes a new sequence number, and its answer is applied
 * only while that number still stands and the owner lives. Rows go to the caller's apply callback;
 * the position reached moves only through setPaging, and the next-page request counts from it.
 */
#include "core/data/paged_loads.h"

#include "core/api/api_client.h"
#include "core/data/row_ids.h"
#include "core/utils/json_read.h"

PagedLoads::Paging PagedLoads::Paging::of(const Json& answer)
{
    const Json pagination = JsonRead::mapv(answer, "pagination");
    const int p = int(JsonRead::intv(pagination, "page"));
    const int ps = int(JsonRead::intv(pagination, "pages"));
    return Paging{p == 0 ? 1 : p, ps == 0 ? 1 : ps, int(JsonRead::intv(pagination, "total"))};
}

PagedLoads::PagedLoads(QObject* owner, Obs<bool>& loading, Obs<bool>& loadingMore,
                       Obs<std::optional<ApiException>>& error)
    : owner_(owner), loading_(loading), loadingMore_(loadingMore), error_(error)
{}

QCoro::Task<> PagedLoads::load(QString endpoint, Query query, bool rowsShown, Apply apply)
{
    // Raising the number also makes a next page already in flight drop its answer.
    const int mine = ++seq_;
    loading_ = !rowsShown;
    error_ = std::nullopt;
    // This lives inside its owner: after a wait, the owner tells whether it is still there.
    QPointer<QObject> owner = owner_;
    try {
        Json answer = co_await ApiClient::I().get(endpoint, query(1));
        if (owner && seq_ == mine)
            apply(answer, true);
    } catch (const std::exception& e) {
        // What apply throws lands here too, so an answer that cannot be taken over is reported
        // like a failed request.
        if (owner && seq_ == mine)
            error_ = ApiException::from(e);
    }
    if (owner && seq_ == mine)
        loading_ = false;
}

QCoro::Task<> PagedLoads::loadMore(QString endpoint, Query query, Apply apply)
{
    if (page_ >= pages_ || loadingMore_.get() || loading_.get())
        co_return;
    loadingMore_ = true;
    const int mine = seq_;
    QPointer<QObject> owner = owner_;
    try {
        Json answer = co_await ApiClient::I().get(endpoint, query(page_ + 1));
        if (owner && seq_ == mine)
            apply(answer, false);
    } catch (const std::exception&) {
        // The same page is asked again on the next scroll to the end.
    }
    // No sequence check here: a dropped page must still lower the flag, or the guard above would
    // refuse every later page.
    if (owner)
        loadingMore_ = false;
}

void PagedLoads::setPaging(const Paging& paging)
{
    page_ = paging.page;
    pages_ = paging.pages;
}

QList<Json> PagedLoads::unseen(const QList<Json>& shown, QList<Json> rows, const std::string& idKey)
{
    RowIds ids(idKey);
    ids.reset(shown);
    return ids.admit(std::move(rows));
}

SearchDebounce::SearchDebounce(Obs<QString>& box, Obs<QString>& applied, std::function<void()> load)
    : box_(box), applied_(applied), load_(std::move(load))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDebounceMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const QString text = box_.get().trimmed();
        if (text == applied_.get())
            return;
        applied_ = text;
        load_();
    });
}

void SearchDebounce::changed(const QString& text)
{
    box_ = text;
    // Starting a running timer restarts it: edits at 0 and 300 ms give one search at 680 ms.
    timer_.start();
}

void SearchDebounce::submit()
{
    timer_.stop();
    // Unlike the timer's path, this loads even when the text is unchanged, so submitting again
    // refreshes the list.
    applied_ = box_.get().trimmed();
    load_();
}

void SearchDebounce::clear()
{
    timer_.stop();
    box_ = QString();
    if (applied_.get().isEmpty())
        return;
    applied_ = QString();
    load_();
}
