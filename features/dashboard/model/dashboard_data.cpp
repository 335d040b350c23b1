/*
 * Turns the dashboard's JSON answer into plain value structs that compare by content. The parse
 * starts in DashboardData::from, which reads the top-level keys and hands each nested object or
 * list item to the matching from function. Reading the checklist and asking about it share one
 * step order, so an index means the same step in both.
 */
#include "features/dashboard/model/dashboard_data.h"

#include "core/utils/json_read.h"

namespace {

// A nested object, or none when the key holds anything else.
const Json* objectAt(const Json& map, const char* key)
{
    // The pointer given back points into map, so it may be used only while the caller's JSON
    // lives.
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it != map.end() && it->is_object() ? &*it : nullptr;
}

} // namespace

DashboardAnnouncement DashboardAnnouncement::from(const Json& item)
{
    DashboardAnnouncement a;
    a.id = JsonRead::intv(item, "id");
    a.title = JsonRead::str(item, "title");
    a.message = JsonRead::str(item, "message");
    a.level = JsonRead::str(item, "level");
    a.linkText = JsonRead::str(item, "link_text");
    a.linkUrl = JsonRead::str(item, "link_url");
    return a;
}

DashboardFinance DashboardFinance::from(const Json& finance)
{
    DashboardFinance f;
    const Json month = JsonRead::mapv(finance, "month");
    f.revenue = JsonRead::dbl(month, "revenue");
    f.profit = JsonRead::dbl(month, "profit");
    f.expenses = JsonRead::dbl(month, "expenses");
    f.outstanding = JsonRead::dbl(finance, "outstanding");
    f.currency = JsonRead::str(finance, "currency");
    return f;
}

const std::array<const char*, DashboardOnboarding::kSteps>& DashboardOnboarding::steps()
{
    static const std::array<const char*, kSteps> order{"store", "customer", "device", "repair", "whatsapp", "invoice"};
    return order;
}

DashboardOnboarding DashboardOnboarding::from(const Json& onboarding)
{
    DashboardOnboarding o;
    for (int i = 0; i < kSteps; ++i) {
        const auto it = onboarding.find(steps()[i]);
        // The type is tested before get<bool>, which throws on another type. A 1 or "true"
        // therefore leaves the step undone instead of failing the whole answer.
        o.done[i] = it != onboarding.end() && it->is_boolean() && it->get<bool>();
    }
    return o;
}

bool DashboardOnboarding::isDone(const QString& step) const
{
    for (int i = 0; i < kSteps; ++i) {
        if (step == QLatin1String(steps()[i]))
            return done[i];
    }
    return false;
}

int DashboardOnboarding::doneCount() const
{
    int n = 0;
    for (bool d : done)
        n += d ? 1 : 0;
    return n;
}

DashboardData DashboardData::from(const Json& answer)
{
    DashboardData d;
    // Kept in a named variable because items() refers to it for the whole loop.
    const Json counts = JsonRead::mapv(answer, "counts");
    for (const auto& [code, value] : counts.items())
        d.counts.insert(QString::fromStdString(code), JsonRead::intv(counts, code));
    d.latest = JsonRead::listv(answer, "latest_repairs");
    // An empty object still makes the checklist, with no step done; null, a list or a missing key
    // leaves it out.
    if (const Json* onboarding = objectAt(answer, "onboarding"))
        d.onboarding = DashboardOnboarding::from(*onboarding);
    if (const Json* finance = objectAt(answer, "finance"))
        d.finance = DashboardFinance::from(*finance);
    d.lowStock = JsonRead::intv(answer, "low_stock_parts");
    for (const Json& item : JsonRead::listv(answer, "announcements"))
        d.announcements.append(DashboardAnnouncement::from(item));
    const Json today = JsonRead::mapv(answer, "today");
    d.today = DashboardToday{JsonRead::intv(today, "received"), JsonRead::intv(today, "due_today")};
    d.offline = JsonRead::boolv(answer, "_offline");
    return d;
}
