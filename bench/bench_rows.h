// What the benchmarks of bench/ share: paired runs that alternate ours and the baseline after a
// warm-up, medians, the rows `run_bench.py` reads, and the 2.6 MB list answer.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

// TOLVAREN_BENCH_PAIRS, at least 7.
inline int pairs()
{
    return std::max(7, qEnvironmentVariableIntValue("TOLVAREN_BENCH_PAIRS"));
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

inline double msOf(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed() / 1e6;
}

struct Pair {
    double ours = 0;
    double baseline = 0;
};

// One warm-up of each, then `pairs()` runs alternating ours and the baseline; the median of each side.
inline Pair paired(const std::function<void()>& ours, const std::function<void()>& baseline)
{
    ours();
    baseline();
    std::vector<double> a, b;
    for (int i = 0; i < pairs(); ++i) {
        a.push_back(msOf(ours));
        b.push_back(msOf(baseline));
    }
    return {median(a), median(b)};
}

struct Goal {
    std::optional<double> ratio; // ours / baseline at most this
    std::optional<double> max;   // ours at most this, in `unit`
};

inline void row(const std::string& figure, double ours, std::optional<double> baseline, Goal goal,
                const std::string& unit = "ms")
{
    nlohmann::ordered_json r{{"figure", figure}, {"ours", ours}, {"unit", unit}};
    if (baseline)
        r["baseline"] = *baseline;
    if (goal.ratio)
        r["goal_ratio"] = *goal.ratio;
    if (goal.max)
        r["goal_max"] = *goal.max;
    std::printf("ROW %s\n", r.dump().c_str());
    std::fflush(stdout);
}

// A list answer of `rows` repair rows in the service's envelope; 4,000 rows make about 2.6 MB.
inline QByteArray listAnswer(int rows = 4000)
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i + 1);
        // Appended, not `"R" + …`: GCC 12 warns wrongly (-Wrestrict) on that at -O3.
        std::string track = std::to_string(100000 + i);
        track.insert(track.begin(), 'R');
        items.push_back({{"r_id", i + 1},
                         {"track", track},
                         {"status", i % 7},
                         {"status_label", "Waiting for the part"},
                         {"client_name", std::string("Customer number ").append(n).append(" Yılmaz")},
                         {"client_phone", std::string("+90 532 ").append(std::to_string(1000000 + i))},
                         {"device", "Apple iPhone 13 Pro Max 256 GB Sierra Blue"},
                         {"serial", "35678910452" + n},
                         {"fault_type", "Screen, battery and back glass"},
                         {"problem", "The screen cracked after a drop; touch works in the lower half only, "
                                     "and the battery drains within four hours."},
                         {"notes", "Customer wants an original part; call before changing the battery."},
                         {"technician", "Emre Tekin"},
                         {"total", 3250.5 + i},
                         {"paid", 1000},
                         {"remaining", 2250.5 + i},
                         {"currency", "TRY"},
                         {"created", "2024-02-12 10:24:00"},
                         {"due", "2024-02-15"},
                         {"branch", "Kadıköy"},
                         {"tags", {"urgent", "vip"}}});
    }
    const nlohmann::ordered_json answer{
        {"success", true},
        {"data", {{"items", items}, {"page", 1}, {"per_page", rows}, {"total", rows}, {"has_more", false}}}};
    return QByteArray::fromStdString(answer.dump());
}

} // namespace bench
