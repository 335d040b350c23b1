// The shop's catalogue of devices, brands and models, for the endpoints of other areas that read
// it (the repair form's lookups, a ticket's device).
#pragma once

#include "testing/backoffice/demo_shop.h"

class DemoCatalogue {
public:
    // The devices the repair form offers, the public ones in their order: {d_id, d_name, icon_url}.
    static Json formDevices(const DemoShop& shop);
    // An item is shown in the repair form unless its status says otherwise; no status is public.
    static bool isPublic(const Json& item);

    // The stored device, brand or model of that id, whatever its status; null when there is none.
    static const Json* device(const DemoShop& shop, int id);
    static const Json* brand(const DemoShop& shop, int id);
    static const Json* model(const DemoShop& shop, int id);
    // A brand stands under every device its "devices" lists.
    static bool brandOfDevice(const Json& brand, int deviceId);

    // The seed's "repair_form", where the catalogue and the form's lists live; made when missing.
    static Json& form(DemoShop& shop);
    // The array under `key`, made when missing.
    static Json& listIn(Json& object, const char* key);
    // One above the highest `key` in `list`, and above `floor`.
    static int nextId(const Json& list, const char* key, int floor);
};
