// What the form settings' tests share: the endpoints, a switch map whose values that are not JSON
// true load as off, with a group item missing from the map ("ghost") and a key in no group
// ("x_new"), and the test back office's answers bent for one test.
#pragma once

#include "core/utils/json.h"
#include "tests/support/backoffice_fixture.h"

#include <QList>
#include <QString>

namespace form_settings_test {

inline const QString kFields = QStringLiteral("settings_fields");
inline const QString kLists = QStringLiteral("store_lists");
inline const QString kTemplates = QStringLiteral("templates");
inline const QString kPresets = QStringLiteral("fault_presets");
inline const QString kLookups = QStringLiteral("lookup_repair_form");

inline const Json kExample = Json::parse(R"({"success":true,
    "fields":{"pass":true,"serial":1,"vin":"1","notes":null,"photo":false,"x_new":false},
    "groups":{"a":["pass","serial","ghost"],"b":["vin","notes","photo"]},
    "group_labels":{"a":"Device","b":"Extras"}})");

// Answers the endpoint's GETs with `body`, leaving its POSTs to the demo shop.
inline void answerGets(BackofficeFixture& bo, const QString& endpoint, const Json& body)
{
    ReplyOverride o;
    o.response = HttpResponse::json(200, body);
    o.when = [](const HttpRequest& r) { return r.method == "GET"; };
    bo.server().addOverride(endpoint, std::move(o));
}

// Refuses the endpoint's POSTs with a server error, `times` times (0: every time).
inline void failPosts(BackofficeFixture& bo, const QString& endpoint, int times = 0)
{
    ReplyOverride o;
    o.response = Envelope::fail(500, QStringLiteral("server_error"));
    o.times = times;
    o.when = [](const HttpRequest& r) { return r.method == "POST"; };
    bo.server().addOverride(endpoint, std::move(o));
}

inline QList<HttpRequest> posts(BackofficeFixture& bo, const QString& endpoint)
{
    QList<HttpRequest> out;
    for (const HttpRequest& r : bo.log().of(endpoint))
        if (r.method == "POST")
            out << r;
    return out;
}

} // namespace form_settings_test
