// What the settings of the repair form read and write: which form fields and optional statuses are
// switched on, the fault type and accessory lists, the WhatsApp message templates and the fixed-price
// faults. Each change shows where the service shows it: the switches in the "field_show" of auth_me and
// of lookup_repair_form, the list items in lookup_repair_form, the templates in a repair's WhatsApp
// messages, the faults in lookup_fault_presets.
//
// The seed keeps the switches under "field_show" (a field is shown unless it holds false) and the
// catalogue of switchable fields under "field_settings" ({groups, labels and group_labels by language});
// the lists and the faults ({preset_id, title, cost}) under "repair_form"; the templates ({id, title,
// text}) under "wa_templates", their placeholders by language under "wa_placeholders".
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <algorithm>

namespace {

// The caller's language, as its X-Lang header gives it.
std::string languageOf(const HttpRequest& r)
{
    return QString::fromLatin1(r.header("X-Lang").value_or("en")).left(2).toLower().toStdString();
}

// The texts of `byLanguage` in the caller's language, English where it has none.
Json inLanguage(const Json& byLanguage, const HttpRequest& r)
{
    const Json& own = DemoShop::objectOf(byLanguage, languageOf(r).c_str());
    return own.empty() ? DemoShop::objectOf(byLanguage, "en") : own;
}

// A nested list of `object` to change, made when it is missing or of another kind.
Json& arrayIn(Json& object, const char* key)
{
    Json& list = object[key];
    if (!list.is_array())
        list = Json::array();
    return list;
}

Json& repairForm(DemoShop& shop)
{
    Json& form = shop.data()["repair_form"];
    if (!form.is_object())
        form = Json::object();
    return form;
}

int freshId(const Json& items, const char* key)
{
    int top = 0;
    for (const Json& item : items)
        top = std::max(top, DemoShop::intOf(item, key));
    return top + 1;
}

// Takes the item whose `key` is `id` out of `items`; false when there is none.
bool eraseById(Json& items, const char* key, const Json& body)
{
    const int id = DemoShop::intOf(body, "id");
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const Json& item) { return id > 0 && DemoShop::intOf(item, key) == id; });
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

bool isAdmin(const DemoShop& shop, const DemoSession& s)
{
    return DemoShop::textOf(shop.user(s.userId), "role") == QLatin1String("admin");
}

// --- settings_fields

// The switchable fields in the catalogue's order, then the other keys the shop has stored.
QStringList fieldKeys(const DemoShop& shop)
{
    QStringList keys;
    for (const auto& [group, items] : DemoShop::objectOf(DemoShop::objectOf(shop.data(), "field_settings"), "groups")
                                          .items()) {
        for (const Json& key : items)
            if (key.is_string() && !keys.contains(QString::fromStdString(key.get<std::string>())))
                keys << QString::fromStdString(key.get<std::string>());
    }
    for (const auto& [key, value] : DemoShop::objectOf(shop.data(), "field_show").items())
        if (!keys.contains(QString::fromStdString(key)))
            keys << QString::fromStdString(key);
    return keys;
}

HttpResponse fieldsGet(const DemoShop& shop, const HttpRequest& r)
{
    const Json& catalogue = DemoShop::objectOf(shop.data(), "field_settings");
    const Json& stored = DemoShop::objectOf(shop.data(), "field_show");
    Json fields = Json::object();
    for (const QString& key : fieldKeys(shop)) {
        const std::string k = key.toStdString();
        fields[k] = stored.contains(k) ? stored[k] : Json(true);
    }
    return Envelope::ok({{"fields", fields},
                         {"labels", inLanguage(DemoShop::objectOf(catalogue, "labels"), r)},
                         {"groups", DemoShop::objectOf(catalogue, "groups")},
                         {"group_labels", inLanguage(DemoShop::objectOf(catalogue, "group_labels"), r)}});
}

HttpResponse fieldsSave(DemoShop& shop, const HttpRequest& r)
{
    const Json& sent = DemoShop::objectOf(r.body, "fields");
    if (sent.empty())
        return Envelope::fail(422, QStringLiteral("invalid_input"));
    for (const auto& [key, value] : sent.items()) {
        if (!value.is_boolean())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
    }
    const QStringList known = fieldKeys(shop);
    Json& stored = shop.data()["field_show"];
    if (!stored.is_object())
        stored = Json::object();
    for (const auto& [key, value] : sent.items()) {
        if (known.contains(QString::fromStdString(key)))
            stored[key] = value;
    }
    return Envelope::ok();
}

// --- store_lists

const char* listKey(const QString& list)
{
    if (list == QLatin1String("fault"))
        return "fault_types";
    return list == QLatin1String("accessory") ? "accessories" : nullptr;
}

HttpResponse listsGet(DemoShop& shop, const DemoSession& s)
{
    const Json& form = DemoShop::objectOf(shop.data(), "repair_form");
    return Envelope::ok({{"fault_types", DemoShop::listOf(form, "fault_types")},
                         {"accessories", DemoShop::listOf(form, "accessories")},
                         {"can_edit", isAdmin(shop, s)}});
}

HttpResponse listsChange(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    if (!isAdmin(shop, s))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const QString action = DemoShop::textOf(r.body, "action");
    if (action != QLatin1String("add") && action != QLatin1String("delete"))
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    // An add to any list but "fault" goes to the accessories, as the repair form's quick add has it.
    const QString list = DemoShop::textOf(r.body, "list");
    const char* key = action != QLatin1String("add")   ? listKey(list)
                      : list == QLatin1String("fault") ? "fault_types"
                                                       : "accessories";
    if (!key)
        return Envelope::fail(422, QStringLiteral("invalid_list"));
    Json& items = arrayIn(repairForm(shop), key);
    if (action == QLatin1String("delete"))
        return eraseById(items, "id", r.body) ? Envelope::ok() : Envelope::fail(404, QStringLiteral("not_found"));
    const QString name = DemoShop::textOf(r.body, "name").trimmed();
    if (name.isEmpty())
        return Envelope::fail(422, QStringLiteral("name_required"));
    const int id = freshId(items, "id");
    items.push_back({{"id", id}, {"name", name.toStdString()}});
    return Envelope::ok({{"id", id}});
}

// --- templates

HttpResponse templatesGet(DemoShop& shop, const HttpRequest& r)
{
    Json data = Json::array();
    for (const Json& t : DemoShop::listOf(shop.data(), "wa_templates"))
        data.push_back({{"tmpl_id", DemoShop::intOf(t, "id")},
                        {"tmpl_title", DemoShop::textOf(t, "title").toStdString()},
                        {"tmpl_body", DemoShop::textOf(t, "text").toStdString()}});
    return Envelope::ok(
        {{"data", data}, {"placeholders", inLanguage(DemoShop::objectOf(shop.data(), "wa_placeholders"), r)}});
}

HttpResponse templatesChange(DemoShop& shop, const HttpRequest& r)
{
    const QString action = DemoShop::textOf(r.body, "action");
    Json& templates = arrayIn(shop.data(), "wa_templates");
    if (action == QLatin1String("delete"))
        return eraseById(templates, "id", r.body) ? Envelope::ok() : Envelope::fail(404, QStringLiteral("not_found"));
    if (action != QLatin1String("add") && action != QLatin1String("edit"))
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    const QString title = DemoShop::textOf(r.body, "title").trimmed();
    const QString text = DemoShop::textOf(r.body, "body").trimmed();
    if (title.isEmpty() || text.isEmpty())
        return Envelope::fail(422, QStringLiteral("title_and_body_required"));
    if (action == QLatin1String("add")) {
        const int id = freshId(templates, "id");
        templates.push_back({{"id", id}, {"title", title.toStdString()}, {"text", text.toStdString()}});
        return Envelope::ok({{"id", id}});
    }
    const int id = DemoShop::intOf(r.body, "id");
    for (Json& t : templates) {
        if (id > 0 && DemoShop::intOf(t, "id") == id) {
            t["title"] = title.toStdString();
            t["text"] = text.toStdString();
            return Envelope::ok({{"id", id}});
        }
    }
    return Envelope::fail(404, QStringLiteral("not_found"));
}

// --- fault_presets

HttpResponse presetsGet(DemoShop& shop)
{
    const std::string currency = DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "currency").toStdString();
    Json data = Json::array();
    for (const Json& p : DemoShop::listOf(DemoShop::objectOf(shop.data(), "repair_form"), "presets"))
        data.push_back({{"preset_id", DemoShop::intOf(p, "preset_id")},
                        {"title", DemoShop::textOf(p, "title").toStdString()},
                        {"cost", p.value("cost", Json(0))},
                        {"currency", currency}});
    return Envelope::ok({{"data", data}});
}

HttpResponse presetsChange(DemoShop& shop, const HttpRequest& r)
{
    const QString action = DemoShop::textOf(r.body, "action");
    Json& presets = arrayIn(repairForm(shop), "presets");
    if (action == QLatin1String("delete"))
        return eraseById(presets, "preset_id", r.body) ? Envelope::ok()
                                                       : Envelope::fail(404, QStringLiteral("not_found"));
    if (action != QLatin1String("add"))
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    const QString title = DemoShop::textOf(r.body, "title").trimmed();
    if (title.isEmpty())
        return Envelope::fail(422, QStringLiteral("title_required"));
    const Json cost = r.body.value("cost", Json(0));
    if (!cost.is_number() || cost.get<double>() < 0)
        return Envelope::fail(422, QStringLiteral("invalid_amount"));
    const int id = freshId(presets, "preset_id");
    presets.push_back({{"preset_id", id}, {"title", title.toStdString()}, {"cost", cost}});
    return Envelope::ok({{"id", id}});
}

} // namespace

void installFormSettings(DemoShop& shop)
{
    shop.get(QStringLiteral("settings_fields"), {},
             [&shop](const HttpRequest& r, const DemoSession&) { return fieldsGet(shop, r); });
    shop.post(QStringLiteral("settings_fields"), QStringLiteral("settings"),
              [&shop](const HttpRequest& r, const DemoSession&) { return fieldsSave(shop, r); });
    shop.get(QStringLiteral("store_lists"), {},
             [&shop](const HttpRequest&, const DemoSession& s) { return listsGet(shop, s); });
    shop.post(QStringLiteral("store_lists"), QStringLiteral("lists"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return listsChange(shop, r, s); });
    shop.get(QStringLiteral("templates"), {},
             [&shop](const HttpRequest& r, const DemoSession&) { return templatesGet(shop, r); });
    shop.post(QStringLiteral("templates"), QStringLiteral("templates"),
              [&shop](const HttpRequest& r, const DemoSession&) { return templatesChange(shop, r); });
    shop.get(QStringLiteral("fault_presets"), {}, [&shop](const HttpRequest&, const DemoSession&) {
        return presetsGet(shop);
    });
    shop.post(QStringLiteral("fault_presets"), QStringLiteral("fault_presets"),
              [&shop](const HttpRequest& r, const DemoSession&) { return presetsChange(shop, r); });
}
