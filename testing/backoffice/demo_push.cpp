// Device registration and the unread-notifications poll.
//
// Notifications live in the shop data under "notifications": {id, title, body, data, read, user_id}
// (an item without user_id belongs to every account). Registrations land under "devices".
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <algorithm>

namespace {

constexpr int kLatestMax = 20;

QList<Json> notificationsOf(const DemoShop& shop, int userId)
{
    QList<Json> out;
    const Json& data = shop.data();
    if (!data.contains("notifications") || !data["notifications"].is_array())
        return out;
    for (const Json& n : data["notifications"]) {
        if (!n.is_object())
            continue;
        if (n.contains("user_id") && DemoShop::intOf(n, "user_id") != userId)
            continue;
        out.append(n);
    }
    return out;
}

int unreadCount(const QList<Json>& items)
{
    return int(std::count_if(items.begin(), items.end(), [](const Json& n) { return n.value("read", false) != true; }));
}

} // namespace

void installPush(DemoShop& shop)
{
    shop.post(QStringLiteral("devices_register"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString id = DemoShop::textOf(r.body, "installation_id").trimmed();
        if (id.isEmpty())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        Json& devices = shop.data()["devices"];
        if (!devices.is_object())
            devices = Json::object();
        Json record = r.body;
        record["user_id"] = s.userId;
        devices[id.toStdString()] = record;
        return Envelope::ok({{"push_server", false}, {"unread", unreadCount(notificationsOf(shop, s.userId))}});
    });

    shop.get(QStringLiteral("notifications_unread"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const int since = std::max(0, DemoShop::intOf(r.query, "since_id"));
        QList<Json> mine = notificationsOf(shop, s.userId);
        int lastId = 0;
        for (const Json& n : mine)
            lastId = std::max(lastId, DemoShop::intOf(n, "id"));
        QList<Json> newer;
        for (const Json& n : mine) {
            if (DemoShop::intOf(n, "id") > since && n.value("read", false) != true)
                newer.append(n);
        }
        // Newest first, as the service sends them.
        std::sort(newer.begin(), newer.end(),
                  [](const Json& a, const Json& b) { return DemoShop::intOf(a, "id") > DemoShop::intOf(b, "id"); });
        Json latest = Json::array();
        for (qsizetype i = 0; i < newer.size() && i < kLatestMax; ++i) {
            const Json& n = newer[i];
            latest.push_back({{"id", DemoShop::intOf(n, "id")},
                              {"title", DemoShop::textOf(n, "title").toStdString()},
                              {"body", DemoShop::textOf(n, "body").toStdString()},
                              {"data", n.contains("data") && n["data"].is_object() ? n["data"] : Json::object()}});
        }
        return Envelope::ok({{"unread", unreadCount(mine)}, {"last_id", lastId}, {"latest", latest}});
    });
}
