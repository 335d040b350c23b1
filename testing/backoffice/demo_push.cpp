// Device registration, the unread-notifications poll and the notification inbox.
//
// Notifications live in the shop data under "notifications": {id, type, level, title, body, data,
// read, image, created, user_id} (an item without user_id belongs to every account; an image
// path starting with "/" is a file of the shop's site). Registrations land under "devices".
// The settings live under "notification_settings": {types, roles, groups, store, mute (by user
// id), push_server}; only an admin sees and changes the shop-wide rules.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Caps the rows in the poll's answer, not its figures: with 25 newer unread items the 20 highest
// ids are sent, while "unread" still counts them all.
constexpr int kLatestMax = 20;

// Collects copies of the items this account may see, so callers can sort or trim the result
// without touching the shop data. Items naming another user are dropped, as are entries that are
// not objects; a missing or malformed list gives an empty result.
QList<Json> notificationsOf(const DemoShop& shop, int userId)
{
    QList<Json> out;
    const Json& data = shop.data();
    // Has to come before the lookup: on a const object, operator[] must not be used with a key
    // that is absent.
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

// An item without a "read" flag counts as unread, which matches isRead.
int unreadCount(const QList<Json>& items)
{
    return int(std::count_if(items.begin(), items.end(), [](const Json& n) { return n.value("read", false) != true; }));
}

bool isRead(const Json& n)
{
    return n.value("read", false) == true;
}

// The same ownership rule as notificationsOf, for a single item. The inbox list and
// notifications_read walk the stored array themselves and need the test without a copy; a change
// to the rule has to be made in both places.
bool mine(const Json& n, int userId)
{
    return n.is_object() && (!n.contains("user_id") || DemoShop::intOf(n, "user_id") == userId);
}

// The inbox tab a notification type belongs to.
QString groupOf(const QString& type)
{
    // Matches by prefix, so a new type starting with "repair_" lands in this tab with no change
    // here.
    if (type.startsWith(QLatin1String("repair_")) || type == QLatin1String("booking_new"))
        return QStringLiteral("repairs");
    if (type == QLatin1String("low_stock"))
        return QStringLiteral("stock");
    if (type == QLatin1String("trading_sold") || type == QLatin1String("expense_added")
        || type == QLatin1String("daily_summary"))
        return QStringLiteral("sales");
    if (type == QLatin1String("security_login"))
        return QStringLiteral("account");
    // The fallback for any type not named above, including the "test" items notifications_test
    // writes, so every item falls in exactly one group.
    return QStringLiteral("system");
}

// "all" and "unread" are not groups, so they are settled before the type is looked at. An unknown
// filter would simply match nothing here; notifications_list refuses it beforehand.
bool inFilter(const Json& n, const QString& filter)
{
    if (filter == QLatin1String("all"))
        return true;
    if (filter == QLatin1String("unread"))
        return !isRead(n);
    return groupOf(DemoShop::textOf(n, "type")) == filter;
}

// The ids a read or delete names: a list of numbers or numeric texts.
QList<int> idsOf(const Json& body)
{
    QList<int> out;
    if (!body.contains("ids") || !body["ids"].is_array())
        return out;
    for (const Json& id : body["ids"]) {
        // intOf reads a key of an object, so the bare id is wrapped in one to get the same
        // conversion as other fields. Results of zero or below are dropped.
        const Json holder{{"id", id}};
        if (const int v = DemoShop::intOf(holder, "id"); v > 0)
            out.append(v);
    }
    return out;
}

// The role is looked up through the shop's user record at each call rather than taken from the
// session.
bool isAdmin(const DemoShop& shop, const DemoSession& s)
{
    return DemoShop::textOf(shop.user(s.userId), "role") == QLatin1String("admin");
}

// Answers both the read and the save of the settings, so the two have the same shape. The
// shop-wide rules go out empty to anyone but an admin, and "mute" holds the caller's own list,
// looked up by the user id as text because JSON keys are strings.
Json settingsAnswer(const DemoShop& shop, const DemoSession& s)
{
    const Json& settings = DemoShop::objectOf(shop.data(), "notification_settings");
    const Json& mutes = DemoShop::objectOf(settings, "mute");
    const std::string me = std::to_string(s.userId);
    const bool admin = isAdmin(shop, s);
    return {{"types", DemoShop::listOf(settings, "types")},
            {"roles", DemoShop::listOf(settings, "roles")},
            {"groups", DemoShop::listOf(settings, "groups")},
            {"can_edit_store", admin},
            {"store", admin ? DemoShop::objectOf(settings, "store") : Json::object()},
            {"mute", mutes.contains(me) && mutes[me].is_array() ? mutes[me] : Json::array()},
            {"push_server", settings.value("push_server", false) == true}};
}

} // namespace

// The handlers keep a reference to the shop, so it must outlive them. They share its data: what
// one request stores, the next one sees.
void installPush(DemoShop& shop)
{
    shop.post(QStringLiteral("devices_register"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString id = DemoShop::textOf(r.body, "installation_id").trimmed();
        if (id.isEmpty())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        Json& devices = shop.data()["devices"];
        // A missing key has just been created as null by operator[], so this covers both the first
        // registration and a malformed entry.
        if (!devices.is_object())
            devices = Json::object();
        Json record = r.body;
        // Set after the body is copied, so the session's user replaces any user_id the request
        // carries.
        record["user_id"] = s.userId;
        // Keyed by installation, so registering again replaces the old record; a device that signs
        // in under another account moves to that account.
        devices[id.toStdString()] = record;
        const bool pushServer =
            DemoShop::objectOf(shop.data(), "notification_settings").value("push_server", false) == true;
        return Envelope::ok({{"push_server", pushServer}, {"unread", unreadCount(notificationsOf(shop, s.userId))}});
    });

    shop.get(QStringLiteral("notifications_unread"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        // A missing or negative since_id becomes 0, which makes every unread item with a positive
        // id count as newer.
        const int since = std::max(0, DemoShop::intOf(r.query, "since_id"));
        QList<Json> mine = notificationsOf(shop, s.userId);
        int lastId = 0;
        // The highest id is taken over read items too. With item 5 unread, item 7 read and
        // since_id 4, "latest" holds 5, "last_id" is 7 and "unread" is 1.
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

    shop.get(QStringLiteral("notifications_list"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString filter =
            DemoShop::textOf(r.query, "filter").isEmpty() ? QStringLiteral("all") : DemoShop::textOf(r.query, "filter");
        // Must hold every name groupOf can return, besides "all" and "unread"; a group left out
        // here could not be opened as a tab.
        static const QStringList kFilters{"all", "unread", "repairs", "stock", "sales", "account", "system"};
        if (!kFilters.contains(filter))
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        const QString origin = QStringLiteral("http://") + QString::fromLatin1(r.header("Host").value_or("127.0.0.1"));
        QList<Json> shown;
        const Json& all = DemoShop::listOf(shop.data(), "notifications");
        for (const Json& n : all) {
            if (!mine(n, s.userId) || !inFilter(n, filter))
                continue;
            // Works on a copy, so dropping user_id and rewriting the image leave the stored item
            // as it was.
            Json row = n;
            row.erase("user_id");
            if (const QString image = DemoShop::textOf(n, "image"); image.startsWith(QLatin1Char('/')))
                row["image"] = (origin + image).toStdString();
            shown.append(row);
        }
        // The pointers are taken in a second pass because appending to "shown" can move its
        // elements. It must stay unchanged until the answer is built.
        QList<const Json*> rows;
        for (const Json& row : shown)
            rows.append(&row);
        // The "unread" figure added to the page counts all of the caller's notifications, whatever
        // filter is chosen.
        return DemoPagedList(30, 100)
            .sortBy(QStringLiteral("newest"),
                    [](const Json& a, const Json& b) {
                        // Newest first; the later id first within one moment.
                        const QString ca = DemoShop::textOf(a, "created");
                        const QString cb = DemoShop::textOf(b, "created");
                        // Comparing as text gives time order because the dates are written year
                        // first with fixed widths, as notifications_test does.
                        return ca != cb ? ca > cb : DemoShop::intOf(a, "id") > DemoShop::intOf(b, "id");
                    })
            .answer(r.query, rows, {{"unread", unreadCount(notificationsOf(shop, s.userId))}});
    });

    shop.post(QStringLiteral("notifications_read"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const bool all = DemoShop::intOf(r.body, "all") == 1;
        const bool remove = DemoShop::intOf(r.body, "delete") == 1;
        const QList<int> ids = idsOf(r.body);
        // Without "all" a request has to name at least one usable id, so an empty body is refused
        // instead of touching anything.
        if (!all && ids.isEmpty())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        Json& list = shop.data()["notifications"];
        if (!list.is_array())
            list = Json::array();
        Json kept = Json::array();
        for (Json& n : list) {
            // Ids belonging to another account are passed over without an error: for ids 3 and 9,
            // where 9 is someone else's, 3 is handled and 9 is kept unchanged.
            const bool named = mine(n, s.userId) && (all || ids.contains(DemoShop::intOf(n, "id")));
            if (named && remove)
                continue;
            // Has to be set before the item is copied into "kept", since that copy becomes the
            // stored one. Deleting takes precedence, so a removed item is not marked.
            if (named)
                n["read"] = true;
            kept.push_back(n);
        }
        list = std::move(kept);
        return Envelope::ok({{"unread", unreadCount(notificationsOf(shop, s.userId))}});
    });

    shop.get(QStringLiteral("notifications_settings"), {},
             [&shop](const HttpRequest&, const DemoSession& s) { return Envelope::ok(settingsAnswer(shop, s)); });

    shop.post(QStringLiteral("notifications_settings"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        // The mute list is required even when just the shop-wide rules change.
        if (!r.body.is_object() || !r.body.contains("mute") || !r.body["mute"].is_array())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        // Refused before anything is written, so a non-admin who sends "store" does not get the
        // mute list saved either.
        if (r.body.contains("store") && !isAdmin(shop, s))
            return Envelope::fail(403, QStringLiteral("forbidden"));
        Json& settings = shop.data()["notification_settings"];
        if (!settings.is_object())
            settings = Json::object();
        // Replaces the caller's whole mute list; those of other users stay.
        settings["mute"][std::to_string(s.userId)] = r.body["mute"];
        if (r.body.contains("store") && r.body["store"].is_object()) {
            // Rules are merged type by type: with a and b stored, sending only b replaces b and
            // leaves a alone.
            for (const auto& [type, rule] : r.body["store"].items())
                settings["store"][type] = rule;
        }
        return Envelope::ok(settingsAnswer(shop, s));
    });

    shop.post(QStringLiteral("notifications_test"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        const bool pushServer =
            DemoShop::objectOf(shop.data(), "notification_settings").value("push_server", false) == true;
        Json& list = shop.data()["notifications"];
        if (!list.is_array())
            list = Json::array();
        // The highest id is sought across all accounts, so the new one is unique in the shop: 3
        // and 8 give 9, and an empty list gives 1.
        int next = 0;
        for (const Json& n : list)
            next = std::max(next, DemoShop::intOf(n, "id"));
        list.push_back(
            {{"id", next + 1},
             {"type", "test"},
             {"level", "info"},
             {"title", "Test notification"},
             {"body", "Notifications reach this account."},
             {"data", Json::object()},
             {"read", false},
             {"created", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
             {"user_id", s.userId}});
        // Counts the caller's registered devices and delivers nothing to them. A device without
        // "push_enabled" counts as switched on; with the push server off the count stays 0.
        int sent = 0;
        if (pushServer) {
            for (const auto& [id, device] : DemoShop::objectOf(shop.data(), "devices").items()) {
                if (DemoShop::intOf(device, "user_id") == s.userId && DemoShop::intOf(device, "push_enabled", 1) == 1)
                    ++sent;
            }
        }
        return Envelope::ok({{"push_server", pushServer}, {"sent", sent}, {"error", ""}});
    });
}
