// A cacheable GET (the answer written to the offline cache) against the same GET of an endpoint
// that is not cached, over real HTTP to the test back office in this process, alternating; then
// the same with the cache's 120 entries full, and what caching one answer costs the GUI thread and
// then the writer thread.
#include "bench/bench_rows.h"
#include "core/api/api_cache.h"
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "core/storage/store_writer.h"
#include "testing/backoffice/backoffice_server.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

namespace {

const QString kCached = QStringLiteral("repairs_list"); // on the cache's list
const QString kUncached = QStringLiteral("bench_uncached");

size_t getSize(const QString& endpoint)
{
    return QCoro::waitFor(ApiClient::I().get(endpoint, Json{{"page", 1}})).size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AppStorage::init();
    ApiCache::init();
    ApiCache::clear();

    BackofficeServer server;
    if (!server.listen())
        return 2;
    const QByteArray big = bench::listAnswer();
    const QByteArray small = bench::listAnswer(30); // a first page of a list, about 20 kB
    QByteArray body = big;
    const auto answer = [&body](const HttpRequest&) {
        HttpResponse r;
        r.status = 200;
        r.contentType = "application/json; charset=utf-8";
        r.body = body;
        return r;
    };
    server.route(kCached, answer);
    server.route(kUncached, answer);
    ApiClient::I().setApiBase(server.baseUrl().toString());

    size_t sink = 0;
    bench::Pair p = bench::paired([&] { sink += getSize(kCached); }, [&] { sink += getSize(kUncached); });
    char figure[96];
    std::snprintf(figure, sizeof figure, "GET of a %.1f MB answer: cacheable vs not cached", big.size() / 1e6);
    bench::row(figure, p.ours, p.baseline, {1.1, {}});

    // The cache full of first pages, as after a day's use.
    body = small;
    const Json page = Json::parse(small.toStdString());
    for (int i = 0; i < ApiCache::kMaxKeys; ++i)
        ApiCache::write(ApiCache::key(QStringLiteral("customers_list"), Json{{"q", std::to_string(i)}}), page);
    p = bench::paired([&] { sink += getSize(kCached); }, [&] { sink += getSize(kUncached); });
    bench::row("GET of a 20 kB answer, 120-entry cache full: cacheable vs not cached", p.ours, p.baseline, {1.1, {}});

    std::vector<double> gui;
    for (int i = 0; i < bench::pairs() + 1; ++i) {
        const QString key = ApiCache::key(kCached, Json{{"q", std::to_string(1000 + i)}});
        const double ms = bench::msOf([&] { ApiCache::write(key, page); });
        if (i > 0)
            gui.push_back(ms);
    }
    bench::row("caching one 20 kB answer, 120-entry cache full: GUI-thread cost", bench::median(gui), std::nullopt,
               {{}, 2.0});

    // What the writer thread then does with it: the whole container written to disk.
    std::vector<double> disk;
    for (int i = 0; i < bench::pairs() + 1; ++i) {
        StoreWriter::instance().settle();
        const QString key = ApiCache::key(kCached, Json{{"q", std::to_string(2000 + i)}});
        const double ms = bench::msOf([&] {
            ApiCache::write(key, page);
            StoreWriter::instance().settle();
        });
        if (i > 0)
            disk.push_back(ms);
    }
    bench::row("caching one 20 kB answer, 120-entry cache full: until written by the writer thread",
               bench::median(disk), std::nullopt, {});
    return sink > 0 ? 0 : 1;
}
