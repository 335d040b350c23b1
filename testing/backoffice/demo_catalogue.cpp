// The shop's own catalogue of devices, brands and models, and the catalogues the service keeps for
// every shop: the icon list and the shared brands to import one at a time, and the ready-made
// catalogue of each kind of shop.
//
// The shop's catalogue lives in the seed's "repair_form": "devices" ({d_id, d_name, icon_url}),
// "brands" ({b_id, b_name, devices: [d_id]}: one brand may stand under several devices) and
// "models" ({m_id, m_name, brand, device}), each with a "status" ("public" shows it in the repair
// form; no status is public). The repair form's lookups offer only public items. The service's own
// catalogues live in the seed's "catalogue": "icons" ({label, path, url}), "shared_brands" ({sb_id,
// name, image_url, models: [name]}) and "ready" ({types: [{key, label, icon}], mine: [key], trees:
// {key: [{name, brands: [{tb_id, name, models: [{tm_id, name}]}]}]}}); what the shop already has of
// the ready tree is found by name.
#include "testing/backoffice/demo_catalogue.h"
#include "testing/backoffice/demo_areas.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Answers the catalogue endpoints from two parts of the shop's JSON data: "repair_form", which the
// shop edits, and "catalogue", which supplies icons, shared brands and ready trees. Writes check
// the role and the request first, then go through the add and ensure helpers, which hand out ids
// and, for the ensure ones, reuse items of the same name. Imports copy names from the service's
// part into the shop's, so the shop's items keep ids of their own. Reads build fresh JSON from the
// stored lists. The helpers return references and pointers into the live data, which a later
// append or erase in the same list can invalidate.
constexpr auto form = &DemoCatalogue::form;
// These pointers to the class's static functions let the helpers below call them without the class
// name.
constexpr auto listIn = &DemoCatalogue::listIn;
constexpr auto nextId = &DemoCatalogue::nextId;

// Gives the first item with the id, as a pointer into the list for changing in place. Growing or
// rebuilding the list makes the pointer stale.
Json* findIn(Json& list, const char* key, int id)
{
    for (Json& item : list) {
        if (DemoShop::intOf(item, key) == id)
            return &item;
    }
    return nullptr;
}

// Shares the loop of the overload above, which does not write to the list; the result is const
// again, so callers cannot change the item through it.
const Json* findIn(const Json& list, const char* key, int id)
{
    return findIn(const_cast<Json&>(list), key, id);
}

// Surrounding spaces and case do not count, so " phones " and "Phones" are one name. The imports
// rely on this to avoid doubles.
bool sameName(const Json& item, const char* key, const QString& name)
{
    return DemoShop::textOf(item, key).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

// Text other than the empty one is kept as given. As save() and toggle() pass the request itself,
// a request without a status stores "public", even for an item that was hidden.
std::string statusOf(const Json& item)
{
    const QString status = DemoShop::textOf(item, "status");
    return status.isEmpty() ? std::string("public") : status.toStdString();
}

// Reads the role from the user's record at each call, so a changed role counts from the next
// request on.
bool isRole(const DemoShop& shop, const DemoSession& s, std::initializer_list<const char*> roles)
{
    const QString role = DemoShop::textOf(shop.user(s.userId), "role");
    return std::any_of(roles.begin(), roles.end(), [&](const char* r) { return role == QLatin1String(r); });
}

// For reading only; mine() is the way to write below "catalogue".
const Json& service(const DemoShop& shop)
{
    return DemoShop::objectOf(shop.data(), "catalogue");
}

// The kinds of item: where each lives in "repair_form", under which id and name keys.
struct Kind {
    // The three members point to string literals given by kindOf(), so a Kind can be copied and
    // kept without owning anything.
    const char* list;
    const char* id;
    const char* name;
};

// An unknown type gives nullopt, which save(), toggle() and remove() turn into invalid_type before
// they touch the catalogue.
std::optional<Kind> kindOf(const QString& type)
{
    if (type == QLatin1String("device"))
        return Kind{"devices", "d_id", "d_name"};
    if (type == QLatin1String("brand"))
        return Kind{"brands", "b_id", "b_name"};
    if (type == QLatin1String("model"))
        return Kind{"models", "m_id", "m_name"};
    return std::nullopt;
}

// --- the shop's catalogue as a tree

Json modelNode(const Json& m)
{
    // The tree uses "name" at every level, in place of the stored "m_name".
    return {{"m_id", DemoShop::intOf(m, "m_id")},
            {"name", DemoShop::textOf(m, "m_name").toStdString()},
            {"status", statusOf(m)}};
}

// Nests the three flat lists by matching ids. Hidden items are included with their status, unlike
// in the repair form's lookups.
Json tree(const DemoShop& shop)
{
    const Json& catalogue = DemoShop::objectOf(shop.data(), "repair_form");
    Json devices = Json::array();
    for (const Json& d : DemoShop::listOf(catalogue, "devices")) {
        const int deviceId = DemoShop::intOf(d, "d_id");
        Json brands = Json::array();
        for (const Json& b : DemoShop::listOf(catalogue, "brands")) {
            // A brand with devices [1, 2] passes for both and so appears twice in the tree, under
            // each device.
            if (!DemoCatalogue::brandOfDevice(b, deviceId))
                continue;
            const int brandId = DemoShop::intOf(b, "b_id");
            Json models = Json::array();
            for (const Json& m : DemoShop::listOf(catalogue, "models")) {
                // Both ids must match, so a brand that stands under two devices shows under each
                // just the models of that device.
                if (DemoShop::intOf(m, "brand") == brandId && DemoShop::intOf(m, "device") == deviceId)
                    models.push_back(modelNode(m));
            }
            brands.push_back({{"b_id", brandId},
                              {"name", DemoShop::textOf(b, "b_name").toStdString()},
                              {"status", statusOf(b)},
                              {"models", models}});
        }
        devices.push_back({{"d_id", deviceId},
                           {"name", DemoShop::textOf(d, "d_name").toStdString()},
                           {"icon_url", DemoShop::textOf(d, "icon_url").toStdString()},
                           {"status", statusOf(d)},
                           {"brands", brands}});
    }
    return devices;
}

// --- adding, by name, as the quick adds and both imports do

// The brand `name` under the device: an existing brand of that name gains the device. Gives its
// id; `made` tells whether anything was written.
int ensureBrand(DemoShop& shop, int deviceId, const QString& name, const std::string& status, bool* made = nullptr)
{
    // A reference into the stored list, so both the join and the append below change the shop's
    // data.
    Json& brands = listIn(form(shop), "brands");
    for (Json& b : brands) {
        if (!sameName(b, "b_name", name))
            continue;
        // Brand 11 with devices [1], asked for under device 2, becomes [1, 2] and reports true;
        // asked for again it reports false. The existing brand keeps its own status, and the one
        // passed in is ignored.
        const bool joins = !DemoCatalogue::brandOfDevice(b, deviceId);
        if (joins)
            listIn(b, "devices").push_back(deviceId);
        // Callers that do not count additions leave the pointer null.
        if (made)
            *made = joins;
        return DemoShop::intOf(b, "b_id");
    }
    // With a floor of 10 the first brand gets id 11.
    const int id = nextId(brands, "b_id", 10);
    brands.push_back({{"b_id", id},
                      {"b_name", name.trimmed().toStdString()},
                      {"devices", Json::array({deviceId})},
                      {"status", status}});
    if (made)
        *made = true;
    return id;
}

// Adds without looking for the same name; ensureModel() is the way in for callers that want no
// doubles. The caller has to make sure that the device and the brand exist and belong together.
int addModel(DemoShop& shop, int deviceId, int brandId, const QString& name, const std::string& status)
{
    Json& models = listIn(form(shop), "models");
    // With a floor of 100 the first model gets id 101.
    const int id = nextId(models, "m_id", 100);
    models.push_back({{"m_id", id},
                      {"m_name", name.trimmed().toStdString()},
                      {"brand", brandId},
                      {"device", deviceId},
                      {"status", status}});
    return id;
}

// The model `name` under the device and brand unless it is there; true when it was added.
bool ensureModel(DemoShop& shop, int deviceId, int brandId, const QString& name)
{
    // The same name under another brand or device is a different model and does not stop the
    // addition. A match keeps its status, even when hidden.
    for (const Json& m : DemoShop::listOf(form(shop), "models")) {
        if (DemoShop::intOf(m, "brand") == brandId && DemoShop::intOf(m, "device") == deviceId
            && sameName(m, "m_name", name))
            return false;
    }
    addModel(shop, deviceId, brandId, name, "public");
    return true;
}

// Does not check for an existing device of that name; ensureDevice() does so before it calls this.
int addDevice(DemoShop& shop, const QString& name, const std::string& status, const std::string& iconUrl)
{
    Json& devices = listIn(form(shop), "devices");
    const int id = nextId(devices, "d_id", 0);
    devices.push_back(
        {{"d_id", id}, {"d_name", name.trimmed().toStdString()}, {"icon_url", iconUrl}, {"status", status}});
    return id;
}

// Unlike in ensureBrand(), the pointer is required: it is written on both paths without a null
// test.
int ensureDevice(DemoShop& shop, const QString& name, bool* made)
{
    for (const Json& d : DemoShop::listOf(form(shop), "devices")) {
        if (sameName(d, "d_name", name)) {
            *made = false;
            return DemoShop::intOf(d, "d_id");
        }
    }
    *made = true;
    // A device made by an import starts public and with an empty icon address.
    return addDevice(shop, name, "public", {});
}

// --- the shop's writes

HttpResponse save(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // The role is checked before the request is read, so other roles get forbidden whatever they
    // send.
    if (!isRole(shop, s, {"admin", "cashier"}))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const QString type = DemoShop::textOf(r.body, "type");
    const auto kind = kindOf(type);
    if (!kind)
        return Envelope::fail(422, QStringLiteral("invalid_type"));
    // Trimmed before the test, so a name of spaces alone is refused.
    const QString name = DemoShop::textOf(r.body, "name").trimmed();
    if (name.isEmpty())
        return Envelope::fail(422, QStringLiteral("name_required"));
    const std::string status = statusOf(r.body);
    Json& catalogue = form(shop);
    // With an id the request is an edit: it sets the name and the status and ignores any device,
    // brand or icon sent along. An unknown id is refused rather than added.
    if (r.body.contains("id")) {
        Json* item = findIn(listIn(catalogue, kind->list), kind->id, DemoShop::intOf(r.body, "id"));
        if (!item)
            return Envelope::fail(404, QStringLiteral("not_found"));
        (*item)[kind->name] = name.toStdString();
        (*item)["status"] = status;
        return Envelope::ok({{"id", DemoShop::intOf(*item, kind->id)}});
    }
    if (type == QLatin1String("device")) {
        std::string url;
        const QString icon = DemoShop::textOf(r.body, "icon");
        // The request names an icon by its path, and the address stored comes from the service's
        // own list. An unknown or empty path leaves the address empty, and the device is still
        // added.
        for (const Json& i : DemoShop::listOf(service(shop), "icons")) {
            if (!icon.isEmpty() && DemoShop::textOf(i, "path") == icon)
                url = DemoShop::textOf(i, "url").toStdString();
        }
        return Envelope::ok({{"id", addDevice(shop, name, status, url)}});
    }
    const int deviceId = DemoShop::intOf(r.body, "device");
    if (!DemoCatalogue::device(shop, deviceId))
        return Envelope::fail(404, QStringLiteral("device_not_found"));
    // A brand name that already exists yields the existing id, with the device joined to it if
    // needed. A quick add of a brand can therefore return an id that is not new.
    if (type == QLatin1String("brand"))
        return Envelope::ok({{"id", ensureBrand(shop, deviceId, name, status)}});
    const int brandId = DemoShop::intOf(r.body, "brand");
    const Json* brand = DemoCatalogue::brand(shop, brandId);
    // It is not enough that the brand exists: one that stands under other devices alone is
    // answered as not found, since tree() would have no place to show the model.
    if (!brand || !DemoCatalogue::brandOfDevice(*brand, deviceId))
        return Envelope::fail(404, QStringLiteral("brand_not_found"));
    return Envelope::ok({{"id", addModel(shop, deviceId, brandId, name, status)}});
}

// Stores the status the request carries instead of flipping the old one, so sending the same
// request twice has the same result. The answer returns the stored value.
HttpResponse toggle(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    if (!isRole(shop, s, {"admin", "cashier"}))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const auto kind = kindOf(DemoShop::textOf(r.body, "type"));
    if (!kind)
        return Envelope::fail(422, QStringLiteral("invalid_type"));
    Json* item = findIn(listIn(form(shop), kind->list), kind->id, DemoShop::intOf(r.body, "id"));
    if (!item)
        return Envelope::fail(404, QStringLiteral("not_found"));
    (*item)["status"] = statusOf(r.body);
    return Envelope::ok({{"status", (*item)["status"]}});
}

// Whether a repair of any branch names the item under its key.
bool inUse(const DemoShop& shop, const char* repairKey, int id)
{
    // With no repairs at all any_of() is false, so nothing counts as in use.
    const auto& repairs = DemoShop::listOf(shop.data(), "repairs");
    return std::any_of(repairs.begin(), repairs.end(),
                       [&](const Json& t) { return DemoShop::intOf(t, repairKey) == id; });
}

// Rebuilds the list from the items to keep, in their old order, and moves it into place. Pointers
// and iterators to the old items are invalid afterwards.
void eraseIf(Json& list, const std::function<bool(const Json&)>& gone)
{
    Json kept = Json::array();
    for (const Json& item : list) {
        if (!gone(item))
            kept.push_back(item);
    }
    list = std::move(kept);
}

HttpResponse remove(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // Stricter than save() and toggle(), which also admit cashiers.
    if (!isRole(shop, s, {"admin"}))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const QString type = DemoShop::textOf(r.body, "type");
    const auto kind = kindOf(type);
    if (!kind)
        return Envelope::fail(422, QStringLiteral("invalid_type"));
    const int id = DemoShop::intOf(r.body, "id");
    Json& catalogue = form(shop);
    // Comes before the use check, so an unknown id answers not_found even if an old repair still
    // names it.
    if (!findIn(listIn(catalogue, kind->list), kind->id, id))
        return Envelope::fail(404, QStringLiteral("not_found"));
    // Repairs keep these ids under names of their own, not under the catalogue's "d_id", "b_id"
    // and "m_id".
    const char* repairKey = type == QLatin1String("device")  ? "device_id"
                            : type == QLatin1String("brand") ? "brand_id"
                                                             : "model_id";
    // Tested before the first erase, so a refusal leaves the catalogue whole.
    if (inUse(shop, repairKey, id))
        return Envelope::fail(422, QStringLiteral("in_use"));
    // What hangs below the item goes with it.
    if (type == QLatin1String("device")) {
        // The models of the device go, under whichever brand they stand.
        eraseIf(listIn(catalogue, "models"), [&](const Json& m) { return DemoShop::intOf(m, "device") == id; });
        // Brands outlive the device and lose just its id. Deleting device 2 turns [1, 2] into [1]
        // and [2] into an empty list; such a brand no longer shows in the tree, but ensureBrand()
        // finds it by name and uses it again.
        for (Json& b : listIn(catalogue, "brands"))
            eraseIf(listIn(b, "devices"), [&](const Json& d) { return d.is_number() && d.get<int>() == id; });
    } else if (type == QLatin1String("brand")) {
        // Takes the brand's models under each of its devices, since the brand itself disappears
        // from all of them.
        eraseIf(listIn(catalogue, "models"), [&](const Json& m) { return DemoShop::intOf(m, "brand") == id; });
    }
    // The item itself goes last; for a model this is the one erase needed.
    eraseIf(listIn(catalogue, kind->list), [&](const Json& item) { return DemoShop::intOf(item, kind->id) == id; });
    return Envelope::ok();
}

// --- the shared brands

HttpResponse shared(const DemoShop& shop, const HttpRequest& r)
{
    // The presence of "q" chooses the answer: without it the icons, with it the brands. An empty
    // "q" therefore lists all the shared brands.
    if (!r.query.is_object() || !r.query.contains("q"))
        return Envelope::ok({{"icons", DemoShop::listOf(service(shop), "icons")}});
    const QString q = DemoShop::textOf(r.query, "q").trimmed();
    Json brands = Json::array();
    for (const Json& b : DemoShop::listOf(service(shop), "shared_brands")) {
        // Matches any part of the name, whatever the case.
        if (!q.isEmpty() && !DemoShop::textOf(b, "name").contains(q, Qt::CaseInsensitive))
            continue;
        // "models" is a count here, not the list of names that the stored brand holds.
        brands.push_back({{"sb_id", DemoShop::intOf(b, "sb_id")},
                          {"name", DemoShop::textOf(b, "name").toStdString()},
                          {"image_url", DemoShop::textOf(b, "image_url").toStdString()},
                          {"models", DemoShop::listOf(b, "models").size()}});
    }
    return Envelope::ok({{"brands", brands}});
}

HttpResponse importShared(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    if (!isRole(shop, s, {"admin", "cashier"}))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const int deviceId = DemoShop::intOf(r.body, "device");
    if (!DemoCatalogue::device(shop, deviceId))
        return Envelope::fail(404, QStringLiteral("device_not_found"));
    // This pointer leads into "catalogue" while the import below appends to lists under
    // "repair_form", so it stays valid throughout.
    const Json* brand =
        findIn(DemoShop::listOf(service(shop), "shared_brands"), "sb_id", DemoShop::intOf(r.body, "shared_brand_id"));
    if (!brand)
        return Envelope::fail(404, QStringLiteral("brand_not_found"));
    // Reuses a brand of that name, so importing a shared brand the shop already has adds what is
    // missing to it.
    const int brandId = ensureBrand(shop, deviceId, DemoShop::textOf(*brand, "name"), "public");
    int added = 0;
    // Entries that are not text are skipped. The count covers new models alone: importing three
    // names of which one is present answers 2, and repeating it answers 0. A newly made brand is
    // not reported.
    for (const Json& m : DemoShop::listOf(*brand, "models")) {
        if (m.is_string() && ensureModel(shop, deviceId, brandId, QString::fromStdString(m.get<std::string>())))
            ++added;
    }
    return Envelope::ok({{"models_added", added}});
}

// --- the ready-made catalogue

const Json& ready(const DemoShop& shop)
{
    return DemoShop::objectOf(service(shop), "ready");
}

// Creates whatever level is absent or of the wrong type, so the list can be assigned through the
// returned reference. This is why readyGet() takes a shop it can change, although it answers a
// read.
Json& mine(DemoShop& shop)
{
    Json& catalogue = shop.data()["catalogue"];
    if (!catalogue.is_object())
        catalogue = Json::object();
    Json& r = catalogue["ready"];
    if (!r.is_object())
        r = Json::object();
    return listIn(r, "mine");
}

// Keys are compared exactly, unlike names, for which case and outer spaces do not count.
bool isType(const DemoShop& shop, const QString& key)
{
    const auto& types = DemoShop::listOf(ready(shop), "types");
    return std::any_of(types.begin(), types.end(), [&](const Json& t) { return DemoShop::textOf(t, "key") == key; });
}

// The stored item of `list` named `name` (and passing `also`), or null.
const Json* named(const Json& list, const char* key, const QString& name,
                  const std::function<bool(const Json&)>& also = {})
{
    // An empty `also` tests false as a std::function, and the name alone then decides. With a
    // filter the search goes on past items of the right name that fail it.
    for (const Json& item : list) {
        if (sameName(item, key, name) && (!also || also(item)))
            return &item;
    }
    return nullptr;
}

// A ready tree with what the shop already has marked, by name.
Json markedTree(const DemoShop& shop, const QString& type)
{
    const Json& catalogue = DemoShop::objectOf(shop.data(), "repair_form");
    Json out = Json::array();
    for (const Json& d : DemoShop::listOf(DemoShop::objectOf(ready(shop), "trees"), type.toStdString().c_str())) {
        const Json* device = named(DemoShop::listOf(catalogue, "devices"), "d_name", DemoShop::textOf(d, "name"));
        // Ids given by nextId() are above zero, so -1 matches none of them: under a device the
        // shop lacks, brands and models come out as not there.
        const int deviceId = device ? DemoShop::intOf(*device, "d_id") : -1;
        Json brands = Json::array();
        for (const Json& b : DemoShop::listOf(d, "brands")) {
            // A brand counts only under this device. If the shop has it under "Phones" and the
            // ready tree lists it under "Tablets", have_brand is false there.
            const Json* brand = named(DemoShop::listOf(catalogue, "brands"), "b_name", DemoShop::textOf(b, "name"),
                                      [&](const Json& item) { return DemoCatalogue::brandOfDevice(item, deviceId); });
            const int brandId = brand ? DemoShop::intOf(*brand, "b_id") : -1;
            Json models = Json::array();
            for (const Json& m : DemoShop::listOf(b, "models")) {
                // The pointer converts to true when a model of that name exists under the very
                // brand and device found above.
                const bool have = named(DemoShop::listOf(catalogue, "models"), "m_name", DemoShop::textOf(m, "name"),
                                        [&](const Json& item) {
                                            return DemoShop::intOf(item, "brand") == brandId
                                                   && DemoShop::intOf(item, "device") == deviceId;
                                        });
                models.push_back({{"tm_id", DemoShop::intOf(m, "tm_id")},
                                  {"name", DemoShop::textOf(m, "name").toStdString()},
                                  {"have", have}});
            }
            brands.push_back({{"tb_id", DemoShop::intOf(b, "tb_id")},
                              {"name", DemoShop::textOf(b, "name").toStdString()},
                              {"have_brand", brand != nullptr},
                              {"models", models}});
        }
        out.push_back({{"name", DemoShop::textOf(d, "name").toStdString()},
                       {"have_device", device != nullptr},
                       {"brands", brands}});
    }
    return out;
}

HttpResponse readyGet(DemoShop& shop, const HttpRequest& r)
{
    QString type = DemoShop::textOf(r.query, "type");
    // A reference to the stored list, not a copy; nothing below writes to it before the answer is
    // built.
    const Json& saved = mine(shop);
    // An unknown type falls back to a default instead of failing, and the answer's "type" tells
    // the client which tree it got.
    if (type.isEmpty() || !isType(shop, type)) {
        // The shop's first type, else the service's first.
        type = !saved.empty() && saved.front().is_string() ? QString::fromStdString(saved.front().get<std::string>())
                                                           : QString();
        const auto& types = DemoShop::listOf(ready(shop), "types");
        // Reached with an empty type when the shop has saved none or its first entry is not text.
        // If the service lists no types either, the type stays empty.
        if (type.isEmpty() && !types.empty())
            type = DemoShop::textOf(types.front(), "key");
    }
    return Envelope::ok({{"types", DemoShop::listOf(ready(shop), "types")},
                         {"mine", saved},
                         {"type", type.toStdString()},
                         {"tree", markedTree(shop, type)}});
}

HttpResponse readyTypes(DemoShop& shop, const HttpRequest& r)
{
    // The keys are gathered aside first, so one unknown key refuses the request and leaves the
    // saved choice as it was.
    Json chosen = Json::array();
    for (const Json& t : DemoShop::listOf(r.body, "types")) {
        const QString key = t.is_string() ? QString::fromStdString(t.get<std::string>()) : QString();
        if (!isType(shop, key))
            return Envelope::fail(422, QStringLiteral("invalid_store_type"));
        chosen.push_back(key.toStdString());
    }
    // Replaces the whole choice, and an empty list clears it. The order is kept and matters:
    // readyGet() opens the first type by default.
    mine(shop) = chosen;
    return Envelope::ok({{"mine", chosen}});
}

// Where a ready model or brand stands in the ready trees: its device's and brand's names.
struct ReadyPlace {
    // Names instead of ids, because "tb_id" and "tm_id" belong to the ready trees and mean nothing
    // in the shop's own lists.
    QString device;
    QString brand;
    // Empty when the place is a brand, which tells readyImport() to stop there.
    QString model;
};

// `key` says which kind of id is meant, so a number sent for a model is not matched against a
// brand with the same number.
std::optional<ReadyPlace> readyPlace(const DemoShop& shop, const char* key, int id)
{
    const Json& trees = DemoShop::objectOf(ready(shop), "trees");
    // Goes through the trees of all types, not just those the shop has chosen, and takes the first
    // match.
    for (auto it = trees.begin(); it != trees.end(); ++it) {
        for (const Json& d : it.value()) {
            for (const Json& b : DemoShop::listOf(d, "brands")) {
                if (QLatin1String(key) == QLatin1String("tb_id") && DemoShop::intOf(b, "tb_id") == id)
                    return ReadyPlace{DemoShop::textOf(d, "name"), DemoShop::textOf(b, "name"), {}};
                for (const Json& m : DemoShop::listOf(b, "models")) {
                    if (QLatin1String(key) == QLatin1String("tm_id") && DemoShop::intOf(m, "tm_id") == id)
                        return ReadyPlace{DemoShop::textOf(d, "name"), DemoShop::textOf(b, "name"),
                                          DemoShop::textOf(m, "name")};
                }
            }
        }
    }
    return std::nullopt;
}

HttpResponse readyImport(DemoShop& shop, const HttpRequest& r)
{
    // Shared by all the picks of one request, so the answer gives totals.
    int models = 0, brands = 0, devices = 0;
    // Works from the top down, as each level needs the id of the one above: the device, then the
    // brand under it, then the model under both.
    const auto place = [&](const ReadyPlace& at) {
        bool made = false;
        const int deviceId = ensureDevice(shop, at.device, &made);
        devices += made ? 1 : 0;
        // ensureBrand() sets `made` afresh, so the device's result does not leak into the brand
        // count. A brand of that name gaining a device counts as added too.
        const int brandId = ensureBrand(shop, deviceId, at.brand, "public", &made);
        brands += made ? 1 : 0;
        if (!at.model.isEmpty() && ensureModel(shop, deviceId, brandId, at.model))
            ++models;
    };
    // A picked model brings its device and brand along; a picked brand comes without its models.
    // In an empty shop one model pick adds 1 model, 1 brand and 1 device, and picking its brand as
    // well adds nothing more.
    for (const char* key : {"tm", "tb"}) {
        for (const Json& id : DemoShop::listOf(r.body, key)) {
            if (!id.is_number())
                continue;
            // An id found in no tree is passed over, and the other picks are still imported.
            if (const auto at = readyPlace(shop, key == std::string("tm") ? "tm_id" : "tb_id", id.get<int>()))
                place(*at);
        }
    }
    return Envelope::ok({{"added", {{"models", models}, {"brands", brands}, {"devices", devices}}}});
}

HttpResponse readyPost(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // One role check serves both actions, so readyTypes() and readyImport() do not test it and
    // have to be reached through here.
    if (!isRole(shop, s, {"admin", "cashier"}))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const QString action = DemoShop::textOf(r.body, "action");
    if (action == QLatin1String("types"))
        return readyTypes(shop, r);
    if (action == QLatin1String("import"))
        return readyImport(shop, r);
    return Envelope::fail(422, QStringLiteral("invalid_action"));
}

} // namespace

// Leaves out hidden devices and does not send the status, since all that remain are public.
Json DemoCatalogue::formDevices(const DemoShop& shop)
{
    Json out = Json::array();
    for (const Json& d : DemoShop::listOf(DemoShop::objectOf(shop.data(), "repair_form"), "devices")) {
        if (isPublic(d))
            out.push_back({{"d_id", DemoShop::intOf(d, "d_id")},
                           {"d_name", DemoShop::textOf(d, "d_name").toStdString()},
                           {"icon_url", DemoShop::textOf(d, "icon_url").toStdString()}});
    }
    return out;
}

// Repairs as it goes: a missing or wrongly typed "repair_form" becomes an empty object, so callers
// can write through the reference at once.
Json& DemoCatalogue::form(DemoShop& shop)
{
    Json& data = shop.data();
    if (!data.contains("repair_form") || !data["repair_form"].is_object())
        data["repair_form"] = Json::object();
    return data["repair_form"];
}

// Replaces anything that is not an array with an empty one, and so may change the object even when
// the caller just wants to read. `object` has to be a JSON object or null, as lookup by key throws
// on other types.
Json& DemoCatalogue::listIn(Json& object, const char* key)
{
    if (!object.contains(key) || !object[key].is_array())
        object[key] = Json::array();
    return object[key];
}

// One above the highest id, or above the floor if that is higher: with a floor of 10, ids 11 and
// 14 give 15, and an empty list gives 11. No counter is kept, so deleting the item with the
// highest id makes that id available again.
int DemoCatalogue::nextId(const Json& list, const char* key, int floor)
{
    int top = floor;
    for (const Json& item : list)
        top = std::max(top, DemoShop::intOf(item, key));
    return top + 1;
}

// Goes through statusOf(), so an item stored without a status counts as public.
bool DemoCatalogue::isPublic(const Json& item)
{
    return statusOf(item) == "public";
}

// Finds hidden devices too; callers that offer choices to the repair form test isPublic()
// themselves. Null when the id is unknown.
const Json* DemoCatalogue::device(const DemoShop& shop, int id)
{
    return findIn(DemoShop::listOf(DemoShop::objectOf(shop.data(), "repair_form"), "devices"), "d_id", id);
}

const Json* DemoCatalogue::brand(const DemoShop& shop, int id)
{
    return findIn(DemoShop::listOf(DemoShop::objectOf(shop.data(), "repair_form"), "brands"), "b_id", id);
}

// Looks at the id alone and does not check which brand or device the model stands under.
const Json* DemoCatalogue::model(const DemoShop& shop, int id)
{
    return findIn(DemoShop::listOf(DemoShop::objectOf(shop.data(), "repair_form"), "models"), "m_id", id);
}

bool DemoCatalogue::brandOfDevice(const Json& brand, int deviceId)
{
    for (const Json& d : DemoShop::listOf(brand, "devices")) {
        // The type is tested first because get<int>() throws on an entry that is not a number.
        if (d.is_number() && d.get<int>() == deviceId)
            return true;
    }
    return false;
}

// The handlers keep a reference to the shop, so the shop must outlive them.
void installCatalogue(DemoShop& shop)
{
    // What the repair form offers under a device and a brand: the public items only.
    shop.get(QStringLiteral("lookup_brands"), {}, [&shop](const HttpRequest& r, const DemoSession&) {
        const int deviceId = DemoShop::intOf(r.query, "device");
        Json data = Json::array();
        for (const Json& b : DemoShop::listOf(form(shop), "brands")) {
            // Tests the link to the device as well as the status, because a brand may be public
            // and still not stand under the device asked for.
            if (DemoCatalogue::brandOfDevice(b, deviceId) && DemoCatalogue::isPublic(b))
                data.push_back(
                    {{"b_id", DemoShop::intOf(b, "b_id")}, {"b_name", DemoShop::textOf(b, "b_name").toStdString()}});
        }
        return Envelope::ok({{"data", data}});
    });
    shop.get(QStringLiteral("lookup_models"), {}, [&shop](const HttpRequest& r, const DemoSession&) {
        const int brandId = DemoShop::intOf(r.query, "brand");
        Json data = Json::array();
        for (const Json& m : DemoShop::listOf(form(shop), "models")) {
            if (DemoShop::intOf(m, "brand") == brandId && DemoCatalogue::isPublic(m))
                data.push_back(
                    {{"m_id", DemoShop::intOf(m, "m_id")}, {"m_name", DemoShop::textOf(m, "m_name").toStdString()}});
        }
        return Envelope::ok({{"data", data}});
    });
    shop.get(QStringLiteral("categories_list"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        // Sends hidden items too, so they can be made public again. "can_delete" follows the same
        // admin rule as remove(), which still checks it itself.
        return Envelope::ok({{"data", tree(shop)}, {"can_delete", isRole(shop, s, {"admin"})}});
    });
    // Shared by the posts below, while the gets pass an empty right. The role checks inside the
    // handlers come on top of it.
    const QString right = QStringLiteral("categories");
    shop.post(QStringLiteral("categories_save"), right,
              [&shop](const HttpRequest& r, const DemoSession& s) { return save(shop, r, s); });
    shop.post(QStringLiteral("categories_toggle"), right,
              [&shop](const HttpRequest& r, const DemoSession& s) { return toggle(shop, r, s); });
    shop.post(QStringLiteral("categories_delete"), right,
              [&shop](const HttpRequest& r, const DemoSession& s) { return remove(shop, r, s); });
    shop.get(QStringLiteral("catalog_shared"), {},
             [&shop](const HttpRequest& r, const DemoSession&) { return shared(shop, r); });
    // Has the same name as the get above but passes the session on, as the import depends on the
    // user's role.
    shop.post(QStringLiteral("catalog_shared"), right,
              [&shop](const HttpRequest& r, const DemoSession& s) { return importShared(shop, r, s); });
    shop.get(QStringLiteral("catalog_ready"), {},
             [&shop](const HttpRequest& r, const DemoSession&) { return readyGet(shop, r); });
    shop.post(QStringLiteral("catalog_ready"), right,
              [&shop](const HttpRequest& r, const DemoSession& s) { return readyPost(shop, r, s); });
}
