// HR: one endpoint, "hr", whose "action" picks the operation. GET "status" gives the signed-in
// user's attendance today ("me": the next step, the times, the shift, whether they may punch
// themselves and whether the shop's location is required) with the back office's clock as "now",
// and whether the user runs the HR board (admins); POST "punch" checks in or out, refusing a punch
// whose "expect" is not the user's next step, one by a user who may not punch, and one without a
// position where the location is required, each with a ready "text" in the caller's language.
//
// The seed's "hr" holds one attendance record per user ("in" and "out" as "HH:MM", empty until
// punched; "day" marks leave or a day off) and the texts of the refusals by language ("en" the
// fallback).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QTime>

namespace {

Json* recordOf(DemoShop& shop, int userId)
{
    Json& hr = shop.data()["hr"];
    if (!hr.is_object() || !hr.contains("attendance") || !hr["attendance"].is_array())
        return nullptr;
    for (Json& record : hr["attendance"]) {
        if (DemoShop::intOf(record, "user_id") == userId)
            return &record;
    }
    return nullptr;
}

QString nextOf(const Json& record)
{
    const QString day = DemoShop::textOf(record, "day");
    if (!day.isEmpty())
        return day;
    if (DemoShop::textOf(record, "in").isEmpty())
        return QStringLiteral("in");
    if (DemoShop::textOf(record, "out").isEmpty())
        return QStringLiteral("out");
    return QStringLiteral("done");
}

Json meOf(const DemoShop& shop, const Json& record)
{
    const Json& hr = DemoShop::objectOf(shop.data(), "hr");
    return {{"next", nextOf(record).toStdString()},
            {"can_self", record.value("can_self", true)},
            {"in", DemoShop::textOf(record, "in").toStdString()},
            {"out", DemoShop::textOf(record, "out").toStdString()},
            {"shift", DemoShop::textOf(record, "shift").toStdString()},
            {"geo_required", record.value("geo_required", false)},
            {"radius", DemoShop::intOf(hr, "geo_radius", 150)},
            // The shop's time of day as the service writes it: hours without a leading zero.
            {"now", QTime::currentTime().toString(QStringLiteral("H:mm")).toStdString()}};
}

QString textFor(const DemoShop& shop, const HttpRequest& r, const char* key)
{
    const Json& texts = DemoShop::objectOf(DemoShop::objectOf(shop.data(), "hr"), "texts");
    const std::string language = QString::fromLatin1(r.header("X-Lang").value_or("en")).left(2).toLower().toStdString();
    const QString own = DemoShop::textOf(DemoShop::objectOf(texts, language.c_str()), key);
    return own.isEmpty() ? DemoShop::textOf(DemoShop::objectOf(texts, "en"), key) : own;
}

HttpResponse refuse(const DemoShop& shop, const HttpRequest& r, int status, const char* code)
{
    return Envelope::fail(status, QString::fromLatin1(code), {{"text", textFor(shop, r, code).toStdString()}});
}

HttpResponse status(DemoShop& shop, const DemoSession& s)
{
    const Json* record = recordOf(shop, s.userId);
    const bool admin = DemoShop::textOf(shop.user(s.userId), "role") == QLatin1String("admin");
    return Envelope::ok({{"me", record ? meOf(shop, *record) : Json(nullptr)}, {"can_manage", admin}});
}

HttpResponse punch(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    Json* record = recordOf(shop, s.userId);
    if (!record)
        return refuse(shop, r, 422, "attendance_off");
    if (!record->value("can_self", true))
        return refuse(shop, r, 403, "punch_not_allowed");
    const QString next = nextOf(*record);
    if (DemoShop::textOf(r.body, "expect") != next)
        return refuse(shop, r, 409, next == QLatin1String("out") ? "already_in" : next == QLatin1String("done") ? "already_out" : "not_in");
    if (record->value("geo_required", false) && (!r.body.contains("lat") || !r.body.contains("lng")))
        return refuse(shop, r, 422, "location_required");
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const bool in = next == QLatin1String("in");
    (*record)[in ? "in" : "out"] = now.toStdString();
    const QString message = textFor(shop, r, in ? "checked_in" : "checked_out").replace(QStringLiteral("{time}"), now);
    return Envelope::ok({{"message", message.toStdString()}, {"me", meOf(shop, *record)}});
}

} // namespace

void installHr(DemoShop& shop)
{
    shop.get(QStringLiteral("hr"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString action = DemoShop::textOf(r.query, "action");
        if (action == QLatin1String("status"))
            return status(shop, s);
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    });
    shop.post(QStringLiteral("hr"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString action = DemoShop::textOf(r.body, "action");
        if (action == QLatin1String("punch"))
            return punch(shop, r, s);
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    });
}
