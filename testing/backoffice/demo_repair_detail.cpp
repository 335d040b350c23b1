// What the repair detail needs beyond repairs_detail itself: who may change a ticket, and
// repairs_delete, which takes the ticket out of the branch (refused without the delete right).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_repairs.h"

namespace {

// Returns a reference into the shop data, so erasing from it changes the stored list. A missing or
// malformed list is replaced by an empty one.
Json& repairsOf(DemoShop& shop)
{
    Json& data = shop.data();
    if (!data.contains("repairs") || !data["repairs"].is_array())
        data["repairs"] = Json::array();
    return data["repairs"];
}

HttpResponse repairDelete(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int id = DemoShop::intOf(r.body, "id");
    if (id <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_id"));
    Json& repairs = repairsOf(shop);
    for (auto it = repairs.begin(); it != repairs.end(); ++it) {
        // A ticket of another branch is passed over, so it gets the same 404 as one that does not
        // exist.
        if (DemoShop::intOf(*it, "r_id") != id || DemoShop::intOf(*it, "s_code") != s.sCode)
            continue;
        // Erasing invalidates the iterator, so the function returns straight away.
        repairs.erase(it);
        return Envelope::ok({{"id", id}});
    }
    return Envelope::fail(404, QStringLiteral("repair_not_found"));
}

} // namespace

// The repairs_edit permission is needed in every case, also for an admin. Beyond that an admin may
// change any ticket, others just unassigned ones and their own: user 5 passes for technician_id 0
// or 5, not for 7.
bool DemoRepairs::canEdit(const DemoShop& shop, const Json& stored, const DemoSession& session)
{
    const Json profile = shop.authAnswer(session);
    const Json permissions = profile.value("permissions", Json::object());
    // An absent permission reads as null, which is not true, so it refuses.
    if (!permissions.is_object() || permissions.value("repairs_edit", Json()) != true)
        return false;
    const Json user = profile.value("user", Json::object());
    if (user.is_object() && user.value("role", std::string()) == "admin")
        return true;
    const int technician = DemoShop::intOf(stored, "technician_id");
    return technician <= 0 || technician == session.userId;
}

void installRepairDetail(DemoShop& shop)
{
    shop.post(QStringLiteral("repairs_delete"), QStringLiteral("repairs_delete"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return repairDelete(shop, r, s); });
}
