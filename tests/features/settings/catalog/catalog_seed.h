// The catalogue the catalogue tests work on, put into the demo shop in place of its own: devices
// Phones (1), Laptops (2), Tablets (3) and Watches (4, without brands); brands Kestrel (7, under
// Phones and Tablets), Orion (8, under Phones and Laptops) and the hidden Nimbus (12, under
// Laptops); the ready-made catalogue of two shop types "a" and "b", both saved, whose tree marks
// what the shop has by name. Only the demo shop's repairs on Phones stay.
#pragma once

#include "testing/backoffice/demo_shop.h"

namespace catalog_seed {

inline Json shopCatalogue()
{
    Json models = Json::array({
        {{"m_id", 70}, {"m_name", "Kestrel K24"}, {"brand", 7}, {"device", 1}},
        {{"m_id", 71}, {"m_name", "Kestrel K10"}, {"brand", 7}, {"device", 1}},
        {{"m_id", 72}, {"m_name", "Kestrel Tab"}, {"brand", 7}, {"device", 3}},
        {{"m_id", 85}, {"m_name", "Orion Book"}, {"brand", 8}, {"device", 2}},
    });
    for (int i = 1; i <= 5; ++i)
        models.push_back({{"m_id", 79 + i}, {"m_name", "Orion O" + std::to_string(i)}, {"brand", 8}, {"device", 1}});
    return Json{
        {"devices", Json::array({{{"d_id", 1}, {"d_name", "Phones"}, {"icon_url", ""}, {"status", "public"}},
                                 {{"d_id", 2}, {"d_name", "Laptops"}, {"icon_url", ""}, {"status", "public"}},
                                 {{"d_id", 3}, {"d_name", "Tablets"}, {"icon_url", ""}},
                                 {{"d_id", 4}, {"d_name", "Watches"}, {"icon_url", ""}, {"status", "public"}}})},
        {"brands", Json::array({{{"b_id", 7}, {"b_name", "Kestrel"}, {"devices", {1, 3}}, {"status", "public"}},
                                {{"b_id", 8}, {"b_name", "Orion"}, {"devices", {1, 2}}, {"status", "public"}},
                                {{"b_id", 12}, {"b_name", "Nimbus"}, {"devices", {2}}, {"status", "draft"}}})},
        {"models", models},
    };
}

inline Json readyModels(int first, std::initializer_list<const char*> names)
{
    Json out = Json::array();
    int id = first;
    for (const char* name : names)
        out.push_back({{"tm_id", id++}, {"name", name}});
    return out;
}

// Type "a": Phones with Kestrel (K24 and K10 had, K30, K31 and K40 new), Orion (all five had) and
// Lumen (no models, lacking); type "b": Laptops with Orion (Orion Book had, Orion Air new).
inline Json ready()
{
    Json a = Json::array(
        {{{"name", "Phones"},
          {"brands", Json::array({
                         {{"tb_id", 700},
                          {"name", "Kestrel"},
                          {"models", readyModels(7001, {"Kestrel K24", "Kestrel K10", "Kestrel K30", "Kestrel K31",
                                                        "Kestrel K40"})}},
                         {{"tb_id", 701},
                          {"name", "Orion"},
                          {"models", readyModels(7101, {"Orion O1", "Orion O2", "Orion O3", "Orion O4", "Orion O5"})}},
                         {{"tb_id", 702}, {"name", "Lumen"}, {"models", Json::array()}},
                     })}}});
    Json b = Json::array({{{"name", "Laptops"},
                           {"brands", Json::array({{{"tb_id", 800},
                                                    {"name", "Orion"},
                                                    {"models", readyModels(8001, {"Orion Book", "Orion Air"})}}})}}});
    return Json{{"types", Json::array({{{"key", "a"}, {"label", "Phone shop"}, {"icon", ""}},
                                       {{"key", "b"}, {"label", "Computer shop"}, {"icon", ""}}})},
                {"mine", Json::array({"a", "b"})},
                {"trees", {{"a", a}, {"b", b}}}};
}

inline void install(DemoShop& shop)
{
    Json& form = shop.data()["repair_form"];
    const Json catalogue = shopCatalogue();
    for (const auto& [key, value] : catalogue.items())
        form[key] = value;
    shop.data()["catalogue"]["ready"] = ready();
    // Only Phones is used by repairs.
    Json kept = Json::array();
    for (const Json& r : DemoShop::listOf(shop.data(), "repairs")) {
        if (DemoShop::intOf(r, "device_id") == 1)
            kept.push_back(r);
    }
    shop.data()["repairs"] = kept;
}

} // namespace catalog_seed
