/*
 * Turns a settings answer and the employee list into editable values, and those values back into
 * the body of a save. The constructor fills gaps and bounds the radius, the form edits the public
 * fields and the chosen ids, and body() makes the final conversions. save() posts that body and
 * reports the outcome to the user itself, so its caller only learns whether there is an answer.
 */
#include "features/hr/board/hr_settings_state.h"

#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/hr/hr.h"

#include <algorithm>
#include <cmath>

// Who checks in comes from each employee's own flag, independent of the store switch, so the ticks
// are known even while attendance is off. A stored radius of 5 becomes 30, and 5000 becomes 1000.
HrSettingsState::HrSettingsState(const Json& settings, const QList<Json>& employees) : employees_(employees)
{
    attOn = JsonRead::boolv(settings, "att_on");
    for (const Json& e : employees_) {
        if (JsonRead::boolv(e, "att_enabled"))
            who.insert(idOf(e));
    }
    geoOn = JsonRead::boolv(settings, "geo_on");
    showEarn = JsonRead::boolv(settings, "show_earnings");
    radius = std::clamp(JsonRead::dbl(settings, "geo_radius"), double(kMinRadius), double(kMaxRadius));
    tz = JsonRead::str(settings, "tz");
    if (tz.isEmpty())
        tz = QString::fromLatin1(kDefaultZone);
    lat.set(JsonRead::str(settings, "geo_lat"));
    lng.set(JsonRead::str(settings, "geo_lng"));
    grace.set(QString::number(JsonRead::intv(settings, "grace_min")));
}

const QStringList& HrSettingsState::zones()
{
    static const QStringList list{
        QStringLiteral("Europe/Istanbul"),   QStringLiteral("Asia/Riyadh"),     QStringLiteral("Asia/Dubai"),
        QStringLiteral("Asia/Kuwait"),       QStringLiteral("Asia/Qatar"),      QStringLiteral("Asia/Bahrain"),
        QStringLiteral("Asia/Muscat"),       QStringLiteral("Asia/Baghdad"),    QStringLiteral("Asia/Damascus"),
        QStringLiteral("Asia/Amman"),        QStringLiteral("Asia/Beirut"),     QStringLiteral("Africa/Cairo"),
        QStringLiteral("Africa/Tripoli"),    QStringLiteral("Africa/Tunis"),    QStringLiteral("Africa/Algiers"),
        QStringLiteral("Africa/Casablanca"), QStringLiteral("Africa/Khartoum"), QStringLiteral("Asia/Aden"),
        QStringLiteral("Europe/Berlin"),     QStringLiteral("Europe/Paris"),    QStringLiteral("Europe/London"),
    };
    return list;
}

QStringList HrSettingsState::offeredZones() const
{
    QStringList out = zones();
    if (!out.contains(tz))
        out << tz;
    return out;
}

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole name is kept. With
// several, only the last part stays: "America/Argentina/Buenos_Aires" reads "Buenos Aires".
QString HrSettingsState::zoneLabel(const QString& zone)
{
    return zone.mid(zone.lastIndexOf(QLatin1Char('/')) + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Steps are counted from the minimum, not from 0. For 47, (47 - 30) / 10 = 1.7 rounds to 2 and
// gives 50; 45 also goes up to 50, as halves round away from zero.
double HrSettingsState::radiusStep(double value)
{
    const double steps = std::round((value - kMinRadius) / kRadiusStep);
    return std::clamp(kMinRadius + steps * kRadiusStep, double(kMinRadius), double(kMaxRadius));
}

int HrSettingsState::radiusMetres() const
{
    return int(std::lround(radius));
}

qint64 HrSettingsState::idOf(const Json& employee)
{
    return JsonRead::intv(employee, "id");
}

void HrSettingsState::choose(const Json& employee, bool chosen)
{
    if (chosen)
        who.insert(idOf(employee));
    else
        who.remove(idOf(employee));
}

// With no employees 0 equals 0, so an empty list counts as all chosen.
bool HrSettingsState::allChosen() const
{
    return who.size() == employees_.size();
}

// A partial choice is filled up first; only a complete one is cleared.
void HrSettingsState::toggleAll()
{
    if (allChosen()) {
        who.clear();
        return;
    }
    for (const Json& e : employees_)
        who.insert(idOf(e));
}

UiText HrSettingsState::subtitle(const Json& employee)
{
    UiText line;
    // The key is tested before it is read, because operator[] on a const Json must not be given a
    // missing key.
    if (employee.is_object() && employee.contains("role") && !employee["role"].is_null())
        line = TextKey(QStringLiteral("hr.role_") + JsonRead::str(employee, "role"));
    else if (const QString job = JsonRead::str(employee, "job"); !job.isEmpty())
        line = UiText(job);
    else
        line = TextKey("hr.no_login");
    if (JsonRead::str(employee, "pay_type") == QLatin1String("hourly"))
        line = line + UiText(QStringLiteral(" · ")) + UiText(TextKey("hr.pay_type_hourly"));
    return line;
}

// Reads the fields as they stand now. The employee list is left out while attendance is off, so
// such a save says nothing about who checks in.
Json HrSettingsState::body() const
{
    Json b = Json::object();
    b["action"] = "settings";
    b["att_on"] = attOn;
    if (attOn) {
        // A QSet has no fixed order; sorting gives the same choice the same text, so ids 7 and 3
        // are sent as "3,7". Nobody chosen is sent as "0", not as an empty text.
        QList<qint64> ids(who.begin(), who.end());
        std::sort(ids.begin(), ids.end());
        QStringList parts;
        for (qint64 id : ids)
            parts << QString::number(id);
        b["att_emps"] = (ids.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char(','))).toStdString();
    }
    b["geo_on"] = geoOn;
    b["geo_lat"] = lat.get().trimmed().toStdString();
    b["geo_lng"] = lng.get().trimmed().toStdString();
    b["geo_radius"] = radiusMetres();
    b["tz"] = tz.toStdString();
    bool ok = false;
    // Text that is empty or too large for an int fails to parse and falls back to the default of
    // 10 minutes.
    const int minutes = grace.get().trimmed().toInt(&ok);
    b["grace_min"] = ok ? minutes : kDefaultGrace;
    b["show_earnings"] = showEarn;
    return b;
}

// The body is built before the wait. Nothing after co_await may read a member, since the form that
// owns this state can be gone by then.
QCoro::Task<std::optional<Json>> HrSettingsState::save()
{
    Json fields = body();
    // The action goes to HrApi::post as its own argument, so it is taken out of the fields.
    fields.erase("action");
    try {
        auto request = HrApi::post(QStringLiteral("settings"), fields);
        Json answer = co_await request;
        Notices::success(tx(QStringLiteral("hr.saved")));
        co_return answer;
    } catch (...) {
        HrApi::toastError(std::current_exception());
    }
    co_return std::nullopt;
}
