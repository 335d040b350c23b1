/*
 * Turns the picker's typing into requests and publishes the hits through `results` and
 * `searching`, which the sheet listens to. Looking up a newly made customer touches neither and
 * returns its map directly.
 */
#include "features/sales/checkout/customer_pick.h"

#include "core/api/api_client.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

// Outside the coroutines: GCC cannot take a string literal into a coroutine's braced initialiser.
Json searchQuery(const QString& q)
{
    return Json{{"q", q.toStdString()}};
}

Json idQuery(qint64 id)
{
    return Json{{"id", id}};
}

Json customerMap(qint64 id, const QString& name, const QString& phone)
{
    return Json{{"c_id", id}, {"c_name", name.toStdString()}, {"c_phone", phone.toStdString()}};
}

} // namespace

QCoro::Task<> CustomerPick::search(QString text)
{
    // Counted before the length check, so a cut-down text also outdates a running request: if "an"
    // was number 4 and "a" makes it 5, answer 4 is dropped.
    const int n = ++seq_;
    const QString q = text.trimmed();
    if (q.size() < kMinQuery) {
        results.clear();
        searching.set(false);
        co_return;
    }
    QPointer<CustomerPick> self(this);
    searching.set(true);
    try {
        auto request = ApiClient::I().get(QStringLiteral("customers_search"), searchQuery(q));
        const Json answer = co_await request;
        if (!self || n != seq_)
            co_return;
        results.assign(JsonRead::listv(answer, "data"));
    } catch (const std::exception&) {
        // A failed search says nothing and keeps what was found before.
        if (!self || n != seq_)
            co_return;
    }
    // Reached by the newest search alone, so an older one cannot hide the progress of its
    // successor.
    searching.set(false);
}

QCoro::Task<Json> CustomerPick::picked(qint64 id, QString typed)
{
    // Prepared first, so a failed request and an answer without a customer both still give a
    // usable map.
    const Json fallback = customerMap(id, typed.trimmed(), QString());
    try {
        auto request = ApiClient::I().get(QStringLiteral("customers_detail"), idQuery(id));
        const Json answer = co_await request;
        const Json customer = JsonRead::mapv(answer, "customer");
        if (!customer.is_object() || customer.empty())
            co_return fallback;
        co_return customerMap(id, JsonRead::str(customer, "c_name"), JsonRead::str(customer, "c_phone"));
    } catch (const std::exception&) {
        co_return fallback;
    }
}
