// The 2.6 MB list answer: the client's whole decoding of an answer (classification included)
// against QJsonDocument::fromJson of the same bytes, alternating.
#include "bench/bench_rows.h"
#include "core/api/api_client.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TransportAnswer answer;
    answer.status = 200;
    answer.url = QUrl(QStringLiteral("http://127.0.0.1/app/api_mobile/repairs_list.php"));
    answer.contentType = QStringLiteral("application/json");
    answer.body = bench::listAnswer();

    size_t sink = 0;
    const bench::Pair p = bench::paired([&] { sink += ApiClient::classify("GET", answer).size(); },
                                        [&] { sink += QJsonDocument::fromJson(answer.body).object().size(); });
    char figure[96];
    std::snprintf(figure, sizeof figure, "%.1f MB list answer: client decode vs QJsonDocument::fromJson",
                  answer.body.size() / 1e6);
    bench::row(figure, p.ours, p.baseline, {1.5, {}});
    return sink > 0 ? 0 : 1;
}
