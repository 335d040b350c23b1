// HR: one endpoint, "hr", whose "action" picks the operation. GET "status" gives the signed-in
// user's attendance today ("me": the next step, the times, the shift, whether they may punch
// themselves and whether the shop's location is required) with the back office's clock as "now",
// and whether the user runs the HR board (admins); POST "punch" checks in or out, refusing a punch
// whose "expect" is not the user's next step, one by a user who may not punch, and one without a
// position where the location is required, each with a ready "text" in the caller's language.
//
// For the manager (an admin; anyone else is refused with "manager_only"): GET "board" (today's
// rows of the workers who check in, and those who do not), "payroll" (each worker's month: pay,
// commissions, payments, open advances), "settings" (the store's attendance settings and the
// staff), "employee" (one worker's record and month); for everyone GET "my" (the user's own month:
// days, totals and, when staff may see it, the pay statement); POST "punch_for" (a check-in or
// check-out on a worker's behalf), "settings", "pay" (never above what is still owed), "advance",
// "undo_pay", "set_day" (a day set by hand) and "save_employee" (a new worker gets an "id").
//
// The seed's "hr" holds one attendance record per user ("in" and "out" as "HH:MM", empty until
// punched; "day" marks leave or a day off), the settings, the staff's HR records ("user_id" null
// for a worker without a login), commissions, advances and payments (each of a month: "month", or
// "months_ago" counted back from today's), and the texts of the refusals by language ("en" the
// fallback).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// Returns the live record, so writing through the pointer changes the shop. Null means there is no
// attendance list or no record for the user; callers must test for it, and punch reports it as
// attendance being off.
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

// Works out the only step a client may ask for next. A day mark such as "leave" comes first and is
// returned as it is, hiding any times; otherwise the first empty time decides, and "done" means
// both are filled.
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
    // Missing flags have defaults: a user may punch for himself and no position is needed. The
    // radius is read from "hr" itself, where saveSettings writes it, and not from the settings
    // object beside it.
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

// The fallback works text by text: one missing or empty in the caller's language is taken from
// English while the others stay translated. With neither, the result is empty.
QString textFor(const DemoShop& shop, const HttpRequest& r, const char* key)
{
    const Json& texts = DemoShop::objectOf(DemoShop::objectOf(shop.data(), "hr"), "texts");
    const std::string language = QString::fromLatin1(r.header("X-Lang").value_or("en")).left(2).toLower().toStdString();
    const QString own = DemoShop::textOf(DemoShop::objectOf(texts, language.c_str()), key);
    return own.isEmpty() ? DemoShop::textOf(DemoShop::objectOf(texts, "en"), key) : own;
}

// The error code is also the key of the text, so a new code needs an entry of the same name among
// the texts to be explained to the user.
HttpResponse refuse(const DemoShop& shop, const HttpRequest& r, int status, const char* code)
{
    return Envelope::fail(status, QString::fromLatin1(code), {{"text", textFor(shop, r, code).toStdString()}});
}

HttpResponse status(DemoShop& shop, const DemoSession& s)
{
    const Json* record = recordOf(shop, s.userId);
    const bool admin = DemoShop::textOf(shop.user(s.userId), "role") == QLatin1String("admin");
    // A user without an attendance record gets a null "me" and not an error, and may still be a
    // manager.
    return Envelope::ok({{"me", record ? meOf(shop, *record) : Json(nullptr)}, {"can_manage", admin}});
}

// The checks run from the general to the particular and nothing is written until all have passed.
// The answer carries the new state, so the client can show the next step without asking again.
HttpResponse punch(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    Json* record = recordOf(shop, s.userId);
    if (!record)
        return refuse(shop, r, 422, "attendance_off");
    if (!record->value("can_self", true))
        return refuse(shop, r, 403, "punch_not_allowed");
    const QString next = nextOf(*record);
    // The client names the step it was showing, which stops a stale screen or a double tap from
    // punching the wrong way. With "in" at 09:00 and no "out", the next step is "out"; a request
    // expecting "in" gets 409 with "already_in".
    if (DemoShop::textOf(r.body, "expect") != next)
        return refuse(shop, r, 409,
                      next == QLatin1String("out")    ? "already_in"
                      : next == QLatin1String("done") ? "already_out"
                                                      : "not_in");
    // Tested after the step, so a stale request hears about the step first. What is tested is that
    // both coordinates were sent.
    if (record->value("geo_required", false) && (!r.body.contains("lat") || !r.body.contains("lng")))
        return refuse(shop, r, 422, "location_required");
    // Stored with two-digit hours because lateOf and hoursOf parse "HH:mm"; the form without a
    // leading zero in meOf is for display only.
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    // Decided from the step read before the write. Calling nextOf again after storing the time
    // would already give the following step.
    const bool in = next == QLatin1String("in");
    (*record)[in ? "in" : "out"] = now.toStdString();
    const QString message = textFor(shop, r, in ? "checked_in" : "checked_out").replace(QStringLiteral("{time}"), now);
    return Envelope::ok({{"message", message.toStdString()}, {"me", meOf(shop, *record)}});
}

bool isAdmin(const DemoShop& shop, const DemoSession& s)
{
    return DemoShop::textOf(shop.user(s.userId), "role") == QLatin1String("admin");
}

// For callers that may write: a missing or malformed "hr" is replaced by an empty object, so the
// result can be indexed.
Json& hrOf(DemoShop& shop)
{
    Json& hr = shop.data()["hr"];
    if (!hr.is_object())
        hr = Json::object();
    return hr;
}

// Gets a list ready for writing, and replaces a value that is not an array. Adding a key can move
// the other values of the object, so take a reference to one list only after all the lists needed
// exist.
Json& listIn(Json& object, const char* key)
{
    if (!object.contains(key) || !object[key].is_array())
        object[key] = Json::array();
    return object[key];
}

// Reads never add a key: a handler may be walking another list of "hr" meanwhile.
const Json& settingsIn(const DemoShop& shop)
{
    return DemoShop::objectOf(DemoShop::objectOf(shop.data(), "hr"), "settings");
}

// The writing counterpart of settingsIn. It may add the key, so it must not be called while a
// reference to another part of "hr" is in use.
Json& settingsOf(DemoShop& shop)
{
    Json& hr = hrOf(shop);
    if (!hr.contains("settings") || !hr["settings"].is_object())
        hr["settings"] = Json::object();
    return hr["settings"];
}

// The service reads its flags as PHP does: true, a non-zero number, or a text other than "", "0".
bool flagOf(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return false;
    const Json& v = object[key];
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    if (v.is_string())
        return !v.get<std::string>().empty() && v.get<std::string>() != "0";
    return false;
}

// Accepts a number or a text holding one, and reads everything else as 0 so that a sum can go on.
// Texts need a decimal point: "12.5" gives 12.5, "12,5" gives 0. Code that must refuse bad
// amounts, such as pay, does its own parsing.
double numberOf(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return 0;
    const Json& v = object[key];
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
        return ok ? d : 0;
    }
    return 0;
}

// Looks a worker up by the HR record's id, which is not the user id of his login. The pointer
// leads into the staff list and is lost when that list grows.
Json* staffOf(DemoShop& shop, int id)
{
    for (Json& e : listIn(hrOf(shop), "staff")) {
        if (DemoShop::intOf(e, "id") == id)
            return &e;
    }
    return nullptr;
}

// Attendance is kept by login, so a worker without one has no record and callers get null.
Json* recordOfStaff(DemoShop& shop, const Json& employee)
{
    const int userId = DemoShop::intOf(employee, "user_id");
    return userId > 0 ? recordOf(shop, userId) : nullptr;
}

// Takes the text by value and puts the name in; other placeholders, such as {time}, are left for
// the caller to replace.
QString fill(QString text, const Json& employee)
{
    return text.replace(QStringLiteral("{name}"), DemoShop::textOf(employee, "name"));
}

// "YYYY-MM" of an entry: its own "month", else today's month counted back "months_ago".
QString monthOf(const Json& entry)
{
    const QString own = DemoShop::textOf(entry, "month");
    if (!own.isEmpty())
        return own;
    // addMonths shortens the day where needed, so counting back from a long month never skips one:
    // one month before 31 March is the end of February, which gives "02".
    return QDate::currentDate().addMonths(-DemoShop::intOf(entry, "months_ago")).toString(QStringLiteral("yyyy-MM"));
}

// The month asked for, as the service normalises it; today's month when it cannot be read.
QString askedMonth(const HttpRequest& r)
{
    const QString text = DemoShop::textOf(r.query, "month");
    // Adding a first day makes the text a full date, so a month 13 or a stray word fails to parse
    // and today's month is used. A read never fails for a bad month, whereas pay refuses one.
    const QDate d = QDate::fromString(text + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return (d.isValid() ? d : QDate::currentDate()).toString(QStringLiteral("yyyy-MM"));
}

// Reads the same fields as nextOf but names the present state, not the next step: with a check-in
// and no check-out this gives "in" where nextOf gives "out".
QString dayStatus(const Json& record)
{
    const QString day = DemoShop::textOf(record, "day");
    if (!day.isEmpty())
        return day;
    if (DemoShop::textOf(record, "in").isEmpty())
        return QStringLiteral("not_yet");
    return DemoShop::textOf(record, "out").isEmpty() ? QStringLiteral("in") : QStringLiteral("left");
}

// Minutes after the shift's start (its first "HH:MM") beyond the grace minutes; 0 when on time.
int lateOf(DemoShop& shop, const Json& record)
{
    // A "late" on the record is taken as it is, without looking at the shift or the grace minutes.
    if (record.contains("late"))
        return DemoShop::intOf(record, "late");
    // Only the first five characters count, so a shift of "09:00-18:00" starts at 09:00.
    const QTime start = QTime::fromString(DemoShop::textOf(record, "shift").left(5), QStringLiteral("HH:mm"));
    const QTime in = QTime::fromString(DemoShop::textOf(record, "in"), QStringLiteral("HH:mm"));
    // Without a readable shift or before the check-in there is nothing to compare, and the worker
    // is not late.
    if (!start.isValid() || !in.isValid())
        return 0;
    const int late = int(start.secsTo(in) / 60);
    // The grace minutes are a threshold and are not subtracted. With a grace of 10, a check-in at
    // 09:10 for 09:00 gives 0 and one at 09:12 gives 12, not 2. Early arrivals are negative and
    // give 0 as well.
    return late > DemoShop::intOf(settingsIn(shop), "grace_min", 10) ? late : 0;
}

Json personOf(const Json& employee)
{
    return {{"id", DemoShop::intOf(employee, "id")}, {"name", DemoShop::textOf(employee, "name").toStdString()}};
}

// With attendance switched off both lists stay empty, so nobody is reported as being without
// attendance; "att_on" tells that case apart.
HttpResponse board(DemoShop& shop)
{
    const bool on = flagOf(settingsIn(shop), "att_on");
    Json rows = Json::array();
    Json without = Json::array();
    if (on) {
        for (const Json& e : DemoShop::listOf(hrOf(shop), "staff")) {
            const Json* record = recordOfStaff(shop, e);
            // A worker needs both the switch and a record to get a row. Lacking either puts him in
            // the second list, so each worker appears exactly once.
            if (!flagOf(e, "att_enabled") || !record) {
                without.push_back(personOf(e));
                continue;
            }
            Json row = {{"employee", personOf(e)},
                        {"status", dayStatus(*record).toStdString()},
                        {"in", DemoShop::textOf(*record, "in").toStdString()},
                        {"out", DemoShop::textOf(*record, "out").toStdString()},
                        {"late", lateOf(shop, *record)},
                        {"in_src", DemoShop::textOf(*record, "in_src").toStdString()},
                        {"next", nextOf(*record).toStdString()}};
            // The distance is sent only where the record has one, so the client can tell an
            // unknown distance from 0.
            if (record->contains("in_dist"))
                row["in_dist"] = (*record)["in_dist"];
            rows.push_back(row);
        }
    }
    return Envelope::ok({{"att_on", on}, {"rows", rows}, {"no_attendance", without}});
}

// A manager's punch follows the same steps as the worker's own, but asks neither whether the
// worker may punch himself nor for a position. What counts here is that attendance is on for both
// the store and the worker.
HttpResponse punchFor(DemoShop& shop, const HttpRequest& r)
{
    const Json* employee = staffOf(shop, DemoShop::intOf(r.body, "emp_id"));
    if (!employee)
        return refuse(shop, r, 404, "employee_missing");
    Json* record = recordOfStaff(shop, *employee);
    if (!record || !flagOf(*employee, "att_enabled") || !flagOf(settingsIn(shop), "att_on"))
        return refuse(shop, r, 422, "not_tracked");
    const QString next = nextOf(*record);
    if (DemoShop::textOf(r.body, "expect") != next) {
        // These codes have their own texts, which speak about the worker by name. They are built
        // here because refuse cannot fill in a name.
        const char* code = next == QLatin1String("out")    ? "for_already_in"
                           : next == QLatin1String("done") ? "for_already_out"
                                                           : "for_not_in";
        return Envelope::fail(409, QString::fromLatin1(code),
                              {{"text", fill(textFor(shop, r, code), *employee).toStdString()}});
    }
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const bool in = next == QLatin1String("in");
    (*record)[in ? "in" : "out"] = now.toStdString();
    // The source and distance describe the check-in, so a check-out leaves them alone. A distance
    // left on the record would not belong to a punch made by the manager and is dropped.
    if (in) {
        (*record)["in_src"] = "manager";
        record->erase("in_dist");
    }
    const QString message = fill(textFor(shop, r, in ? "checked_in_for" : "checked_out_for"), *employee)
                                .replace(QStringLiteral("{time}"), now);
    return Envelope::ok({{"message", message.toStdString()}});
}

// A day of a worker's month as the service reports it: a record made by hand for that date wins,
// today comes from the live attendance record, later days are "future"; the days before come from
// a fixed week (Sundays off) with a few marked days, so that a month shows every status.
Json dayOf(DemoShop& shop, const Json& employee, const QDate& date)
{
    const int id = DemoShop::intOf(employee, "id");
    // Starts as a present day without times; each branch below changes only what differs and
    // returns, so the order of the branches is their priority.
    Json day = {{"date", date.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                {"dow", date.dayOfWeek()},
                {"status", "present"},
                {"in", ""},
                {"out", ""},
                {"note", ""},
                {"late", 0},
                {"edited", false}};
    // Looked at before the hire date and the future test, so a day set by hand shows even on dates
    // those would otherwise decide. Dates are compared as text, which works because both sides use
    // the same year-month-day form.
    for (const Json& own : DemoShop::listOf(hrOf(shop), "days")) {
        if (DemoShop::intOf(own, "emp_id") != id
            || DemoShop::textOf(own, "date") != QString::fromStdString(day["date"]))
            continue;
        const QString type = DemoShop::textOf(own, "type");
        // Only "work" needs translating; the other types setDay accepts are used as the status
        // unchanged.
        day["status"] = (type == QLatin1String("work") ? QStringLiteral("present") : type).toStdString();
        day["in"] = DemoShop::textOf(own, "in").toStdString();
        day["out"] = DemoShop::textOf(own, "out").toStdString();
        day["note"] = DemoShop::textOf(own, "note").toStdString();
        day["edited"] = true;
        return day;
    }
    const QDate today = QDate::currentDate();
    const QString hired = DemoShop::textOf(employee, "hired");
    // The hire date itself counts as employed; only the days before it are marked. A worker with
    // no date is treated as employed throughout.
    if (!hired.isEmpty() && date < QDate::fromString(hired, QStringLiteral("yyyy-MM-dd"))) {
        day["status"] = "not_employed";
        return day;
    }
    if (date > today) {
        day["status"] = "future";
        return day;
    }
    if (date == today) {
        const Json* record = recordOfStaff(shop, employee);
        // Someone without an attendance record keeps the starting values: present today, with no
        // times. payOf therefore counts a worked day but no hours.
        if (!record)
            return day;
        const QString status = dayStatus(*record);
        // On a month sheet a day without a check-in is "no_record", while the board calls the same
        // state "not_yet".
        day["status"] = (status == QLatin1String("not_yet") ? QStringLiteral("no_record") : status).toStdString();
        day["in"] = DemoShop::textOf(*record, "in").toStdString();
        day["out"] = DemoShop::textOf(*record, "out").toStdString();
        day["late"] = lateOf(shop, *record);
        return day;
    }
    // Tested before the marked days, so when the 3rd falls on a Sunday it is a rest day and not an
    // absence.
    if (date.dayOfWeek() == Qt::Sunday) {
        day["status"] = "rest";
        return day;
    }
    switch (date.day()) {
    case 3:
        day["status"] = "absent";
        return day;
    case 10:
        day["status"] = "leave";
        day["note"] = "Family visit";
        return day;
    case 12:
        day["status"] = "sick";
        return day;
    case 15:
        day["status"] = "off";
        day["note"] = "Public holiday";
        return day;
    // A check-in without a check-out: the day counts as worked in payOf, but hoursOf gives 0
    // because the end is missing.
    case 18:
        day["status"] = "no_out";
        day["in"] = "09:00";
        return day;
    case 5:
        day["in"] = "09:25";
        day["out"] = "18:00";
        // Written out because this day has no attendance record for lateOf to work on; it matches
        // 09:25 against a start at 09:00.
        day["late"] = 25;
        return day;
    default:
        day["in"] = "09:00";
        day["out"] = "18:00";
        return day;
    }
}

// From 09:25 to 18:00 is 8 h 35 min, or about 8.583. A missing or unreadable time gives 0, and so
// does an end that is not later than the start, so the hours are never negative.
double hoursOf(const Json& day)
{
    const QTime in = QTime::fromString(DemoShop::textOf(day, "in"), QStringLiteral("HH:mm"));
    const QTime out = QTime::fromString(DemoShop::textOf(day, "out"), QStringLiteral("HH:mm"));
    return in.isValid() && out.isValid() && in < out ? in.secsTo(out) / 3600.0 : 0;
}

// Collects a worker's month. The fields are plain sums filled in by payOf; the methods derive the
// rest from them each time, so they give final figures only once payOf has finished.
struct MonthPay {
    double base = 0;
    QString baseNote;
    double allowance = 0;
    double repairCommission = 0;
    double saleCommission = 0;
    int repairs = 0;
    int sales = 0;
    double cash = 0;
    double deduct = 0;
    // Kept apart from both earnings and payments: an open advance lowers what is owed only when a
    // payment takes it off, and then it shows in deduct.
    double advancesOpen = 0;
    Json days = Json::array();
    int worked = 0;
    double hours = 0;
    int absent = 0;
    int lateMin = 0;

    double commissions() const { return repairCommission + saleCommission; }
    double gross() const { return base + allowance + commissions(); }
    // An advance taken off settles salary just as cash does. With a gross of 1000, cash of 600 and
    // 100 taken off, 700 is paid, 300 remains and the status is "partial".
    double paid() const { return cash + deduct; }
    // Held at 0 when more was paid than earned, for example after hours were corrected downwards
    // by hand.
    double remaining() const { return std::max(0.0, gross() - paid()); }
    QString status() const
    {
        // Tested first, so a month without earnings is "nothing" even if a payment was booked on
        // it.
        if (gross() <= 0)
            return QStringLiteral("nothing");
        if (paid() <= 0)
            return QStringLiteral("due");
        return remaining() > 0 ? QStringLiteral("partial") : QStringLiteral("paid");
    }
};

// What a worker earned and was paid in `month` ("YYYY-MM"), with the month's days; open advances
// count whatever their month.
MonthPay payOf(DemoShop& shop, const Json& employee, const QString& month)
{
    const int id = DemoShop::intOf(employee, "id");
    Json& hr = hrOf(shop);
    MonthPay pay;
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    // Ends when the next day falls into another month, which copes with every month length. A
    // month that does not parse gives an invalid date and no days at all.
    for (QDate d = first; d.isValid() && d.month() == first.month(); d = d.addDays(1)) {
        Json day = dayOf(shop, employee, d);
        const QString status = DemoShop::textOf(day, "status");
        // "in" and "left" can come only from today's live record. Rest days, leave, sickness and
        // days still to come are not counted as worked.
        if (status == QLatin1String("present") || status == QLatin1String("in") || status == QLatin1String("left")
            || status == QLatin1String("no_out"))
            ++pay.worked;
        pay.absent += status == QLatin1String("absent") ? 1 : 0;
        pay.lateMin += DemoShop::intOf(day, "late");
        pay.hours += hoursOf(day);
        // The move empties `day`, so everything read from it must come before this line.
        pay.days.push_back(std::move(day));
    }
    const QString type = DemoShop::textOf(employee, "pay_type");
    const double amount = numberOf(employee, "pay_amount");
    // A monthly wage is paid in full whatever the attendance. A pay type other than these two
    // leaves the base at 0, so such a worker earns only his allowance and commissions.
    if (type == QLatin1String("monthly")) {
        pay.base = amount;
    } else if (type == QLatin1String("hourly")) {
        // Rounded to cents from the exact hours: 8.58333 h at 12.5 is 107.2917 and becomes 107.29.
        // The note shows the hours with two decimals, so multiplying its figures (8.58 × 12.5 =
        // 107.25) can differ slightly.
        pay.base = std::round(amount * pay.hours * 100) / 100;
        pay.baseNote = QStringLiteral("%1 h × %2").arg(pay.hours, 0, 'f', 2).arg(amount);
    }
    pay.allowance = numberOf(employee, "allowance");
    for (const Json& c : DemoShop::listOf(hr, "commissions")) {
        if (DemoShop::intOf(c, "emp_id") != id || monthOf(c) != month)
            continue;
        const bool repair = DemoShop::textOf(c, "kind") == QLatin1String("repair");
        (repair ? pay.repairCommission : pay.saleCommission) += numberOf(c, "amount");
        ++(repair ? pay.repairs : pay.sales);
    }
    for (const Json& p : DemoShop::listOf(hr, "payments")) {
        if (DemoShop::intOf(p, "emp_id") == id && monthOf(p) == month) {
            pay.cash += numberOf(p, "cash");
            pay.deduct += numberOf(p, "deduct");
        }
    }
    for (const Json& a : DemoShop::listOf(hr, "advances")) {
        // Uses what is still open, not the sum once handed out, so an advance already taken off in
        // full adds 0.
        if (DemoShop::intOf(a, "emp_id") == id)
            pay.advancesOpen += numberOf(a, "open");
    }
    return pay;
}

// The date an entry shows: its own, else the first day of its month.
QString dateOf(const Json& entry)
{
    // Seed entries may have only a month or a distance in months. Showing the first of that month
    // keeps them within the month they were counted in.
    const QString own = DemoShop::textOf(entry, "date");
    return own.isEmpty() ? monthOf(entry) + QStringLiteral("-01") : own;
}

// The totals come from payOf; the lists are then walked again for their rows. The filters by
// worker and month must stay the same in both, or the rows would no longer add up to the totals
// shown above them.
Json statementOf(DemoShop& shop, const Json& employee, const QString& month)
{
    const MonthPay pay = payOf(shop, employee, month);
    const QString currency = DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "currency");
    const int id = DemoShop::intOf(employee, "id");
    Json payments = Json::array();
    for (const Json& p : DemoShop::listOf(hrOf(shop), "payments")) {
        if (DemoShop::intOf(p, "emp_id") == id && monthOf(p) == month)
            payments.push_back({{"id", p.value("id", Json(nullptr))},
                                {"cash", numberOf(p, "cash")},
                                {"advances", numberOf(p, "deduct")},
                                {"date", dateOf(p).toStdString()},
                                {"by", DemoShop::textOf(p, "by").toStdString()},
                                {"note", DemoShop::textOf(p, "note").toStdString()}});
    }
    Json advances = Json::array();
    for (const Json& a : DemoShop::listOf(hrOf(shop), "advances")) {
        // Advances of all months are listed, but only those with something left, and the amount
        // shown is that rest. The rows therefore add up to "advances_open".
        if (DemoShop::intOf(a, "emp_id") == id && numberOf(a, "open") > 0)
            advances.push_back({{"date", dateOf(a).toStdString()},
                                {"note", DemoShop::textOf(a, "note").toStdString()},
                                {"amount", numberOf(a, "open")}});
    }
    Json repairs = Json::array();
    Json sales = Json::array();
    for (const Json& c : DemoShop::listOf(hrOf(shop), "commissions")) {
        if (DemoShop::intOf(c, "emp_id") != id || monthOf(c) != month)
            continue;
        if (DemoShop::textOf(c, "kind") == QLatin1String("repair"))
            repairs.push_back({{"track", DemoShop::textOf(c, "track").toStdString()},
                               {"device", DemoShop::textOf(c, "device").toStdString()},
                               {"date", dateOf(c).toStdString()},
                               {"profit", numberOf(c, "profit")},
                               {"commission", numberOf(c, "amount")}});
        else
            sales.push_back({{"no", DemoShop::intOf(c, "no")},
                             {"date", dateOf(c).toStdString()},
                             {"profit", numberOf(c, "profit")},
                             {"commission", numberOf(c, "amount")}});
    }
    // The suggestion takes off as much of the advances as the salary can bear and pays the rest in
    // cash. With 150 remaining, 200 open gives 150 and 0, while 50 open gives 50 and 100. Both
    // figures stay within the limits that pay checks.
    const double deduct = std::min(pay.advancesOpen, pay.remaining());
    return {
        {"month", month.toStdString()},
        {"status", pay.status().toStdString()},
        {"suggest", {{"deduct", deduct}, {"cash", pay.remaining() - deduct}}},
        {"payments", payments},
        {"advances", advances},
        {"currency", currency.toStdString()},
        {"gross", pay.gross()},
        {"remaining", pay.remaining()},
        {"advances_open", pay.advancesOpen},
        {"lines",
         {{"base", pay.base},
          {"base_note", pay.baseNote.toStdString()},
          {"allowance", pay.allowance},
          {"repair_commission", pay.repairCommission},
          {"sale_commission", pay.saleCommission},
          {"target_bonus", 0}}},
        {"paid", {{"cash", pay.cash}, {"advances", pay.deduct}}},
        {"repairs", {{"count", pay.repairs}, {"rows", repairs}}},
        {"sales", {{"count", pay.sales}, {"rows", sales}}},
        {"attendance",
         {{"totals", {{"worked", pay.worked}, {"hours", pay.hours}, {"absent", pay.absent}, {"late_min", pay.lateMin}}},
          {"days", pay.days}}}};
}

// Gives the kind of pay and of commission without rates or amounts. The commission keys are left
// out when the record lacks them, so the client can tell unset from empty.
Json termsOf(const Json& employee)
{
    Json terms = {{"pay_type", DemoShop::textOf(employee, "pay_type").toStdString()}};
    for (const char* key : {"rep_comm_type", "sale_comm_type"}) {
        if (employee.contains(key))
            terms[key] = employee[key];
    }
    return terms;
}

HttpResponse mine(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json* employee = nullptr;
    for (const Json& e : DemoShop::listOf(hrOf(shop), "staff")) {
        // Matched by login, not by HR id. The loop runs to the end, so if two records shared a
        // login the later one would be used.
        if (DemoShop::intOf(e, "user_id") == s.userId)
            employee = &e;
    }
    if (!employee)
        return refuse(shop, r, 404, "employee_missing");
    return Envelope::ok({{"show_earnings", flagOf(settingsIn(shop), "show_earnings")},
                         {"employee", termsOf(*employee)},
                         {"statement", statementOf(shop, *employee, askedMonth(r))}});
}

HttpResponse payroll(DemoShop& shop, const HttpRequest& r)
{
    const QString month = askedMonth(r);
    Json rows = Json::array();
    double gross = 0;
    double paid = 0;
    double remaining = 0;
    // payOf reads several other parts of "hr" during this walk. That works because it adds no key;
    // one added here could move the staff list being walked.
    for (const Json& e : DemoShop::listOf(hrOf(shop), "staff")) {
        const MonthPay pay = payOf(shop, e, month);
        gross += pay.gross();
        paid += pay.paid();
        // Adds up what each worker is still owed, so an overpaid one does not reduce the others.
        // With 100 earned and 120 paid, and 200 earned and 50 paid, the total is 0 + 150 = 150,
        // not 300 - 170 = 130.
        remaining += pay.remaining();
        rows.push_back({{"id", DemoShop::intOf(e, "id")},
                        {"name", DemoShop::textOf(e, "name").toStdString()},
                        {"gross", pay.gross()},
                        {"commissions", pay.commissions()},
                        {"advances_open", pay.advancesOpen},
                        {"remaining", pay.remaining()},
                        {"status", pay.status().toStdString()}});
    }
    const QString currency = DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "currency");
    return Envelope::ok({{"month", month.toStdString()},
                         {"currency", currency.toStdString()},
                         {"totals", {{"gross", gross}, {"paid", paid}, {"remaining", remaining}}},
                         {"rows", rows}});
}

Json settingsAnswer(DemoShop& shop)
{
    // A copy, so the radius added for the client does not end up in the stored settings; its place
    // is in "hr", where meOf reads it.
    Json settings = settingsIn(shop);
    settings["geo_radius"] = DemoShop::intOf(hrOf(shop), "geo_radius", 150);
    Json employees = Json::array();
    for (const Json& e : DemoShop::listOf(hrOf(shop), "staff")) {
        Json row = personOf(e);
        const int userId = DemoShop::intOf(e, "user_id");
        // Only a login has a role. For others the key is left out, which shows the client that
        // there is no account.
        if (userId > 0)
            row["role"] = DemoShop::textOf(shop.user(userId), "role").toStdString();
        row["job"] = DemoShop::textOf(e, "job").toStdString();
        row["pay_type"] = DemoShop::textOf(e, "pay_type").toStdString();
        row["att_enabled"] = flagOf(e, "att_enabled");
        employees.push_back(row);
    }
    return {{"settings", settings}, {"employees", employees}};
}

HttpResponse saveSettings(DemoShop& shop, const HttpRequest& r)
{
    // Keys of "hr" first: adding one moves the others, and `settings` below points into it.
    hrOf(shop)["geo_radius"] = std::clamp(DemoShop::intOf(r.body, "geo_radius", 150), 30, 1000);
    listIn(hrOf(shop), "staff");
    settingsOf(shop);
    Json& settings = settingsOf(shop);
    const bool on = flagOf(r.body, "att_on");
    settings["att_on"] = on;
    // The selection travels only while attendance is on; "0" is nobody.
    if (on && r.body.contains("att_emps")) {
        // "3, 7" gives 3 and 7. A part that is not a number becomes 0, and 0 is not an id that
        // nextIdIn gives out.
        QList<int> ids;
        for (const QString& part : DemoShop::textOf(r.body, "att_emps").split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toInt();
        // Writes the switch for every worker, so the selection replaces the former one: whoever is
        // not in it is switched off.
        for (Json& e : listIn(hrOf(shop), "staff"))
            e["att_enabled"] = ids.contains(DemoShop::intOf(e, "id"));
    }
    // The request is taken as the complete form. A flag that was not sent becomes false and
    // missing coordinates become empty, while an empty time zone keeps the former one.
    settings["geo_on"] = flagOf(r.body, "geo_on");
    settings["geo_lat"] = DemoShop::textOf(r.body, "geo_lat").trimmed().toStdString();
    settings["geo_lng"] = DemoShop::textOf(r.body, "geo_lng").trimmed().toStdString();
    const QString tz = DemoShop::textOf(r.body, "tz");
    if (!tz.isEmpty())
        settings["tz"] = tz.toStdString();
    // A negative grace would make punctual workers late, so it is raised to 0. When none is sent,
    // 10 is stored, the same default lateOf uses.
    settings["grace_min"] = std::max(0, DemoShop::intOf(r.body, "grace_min", 10));
    settings["show_earnings"] = flagOf(r.body, "show_earnings");
    return Envelope::ok(settingsAnswer(shop));
}

// The worker's file for a month: the whole record (with the account's role where he has one),
// the month's statement with its lists, and whether the store uses attendance.
HttpResponse employeeFile(DemoShop& shop, const HttpRequest& r)
{
    const Json* found = staffOf(shop, DemoShop::intOf(r.query, "id"));
    if (!found)
        return refuse(shop, r, 404, "employee_missing");
    // Copied so that the role is added to the answer alone; the staff record must not keep a role
    // that could later differ from the account's.
    Json employee = *found;
    const int userId = DemoShop::intOf(employee, "user_id");
    if (userId > 0)
        employee["role"] = DemoShop::textOf(shop.user(userId), "role").toStdString();
    const bool on = flagOf(settingsIn(shop), "att_on");
    return Envelope::ok(
        {{"employee", employee}, {"statement", statementOf(shop, *found, askedMonth(r))}, {"att_on", on}});
}

// One above the highest id: 1 for an empty list, 5 for ids 1 and 4. Ids are unique among the
// entries present, but removing the highest frees its number for the next entry.
int nextIdIn(const Json& list)
{
    int id = 0;
    for (const Json& e : list)
        id = std::max(id, DemoShop::intOf(e, "id"));
    return id + 1;
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A salary payment: cash now plus open advances taken off, never above what is still owed nor
// more advances than are open; the advances taken are kept on the payment so an undo reopens them.
HttpResponse pay(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json* employee = staffOf(shop, DemoShop::intOf(r.body, "emp_id"));
    if (!employee)
        return refuse(shop, r, 404, "employee_missing");
    const QString month = DemoShop::textOf(r.body, "month");
    // The month is stored with the payment and later compared as text, so one that cannot be read
    // is refused: falling back to today's month would book the money in the wrong place.
    if (!QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd")).isValid())
        return refuse(shop, r, 422, "month_invalid");
    bool cashOk = false;
    bool deductOk = false;
    const double cash = DemoShop::textOf(r.body, "cash").toDouble(&cashOk);
    const double deduct = DemoShop::textOf(r.body, "deduct").toDouble(&deductOk);
    // Both amounts must be readable, and an empty text is not, so a payment without a deduction
    // has to send "0". Either may be 0, but not both.
    if (!cashOk || !deductOk || cash < 0 || deduct < 0 || cash + deduct <= 0)
        return refuse(shop, r, 422, "amount_invalid");
    const MonthPay owed = payOf(shop, *employee, month);
    // Half a cent of tolerance absorbs the rounding errors of doubles. With 300 remaining, a total
    // of 300.004 passes the check below and 300.01 is refused.
    if (deduct > owed.advancesOpen + 0.005)
        return refuse(shop, r, 422, "deduct_above_open");
    if (cash + deduct > owed.remaining() + 0.005)
        return Envelope::fail(
            422, QStringLiteral("pay_above_remaining"),
            {{"text", textFor(shop, r, "pay_above_remaining")
                          .replace(QStringLiteral("{amount}"), QString::number(owed.remaining(), 'f', 2))
                          .toStdString()}});
    const int empId = DemoShop::intOf(*employee, "id");
    // Keys of "hr" first: adding one moves the others.
    listIn(hrOf(shop), "payments");
    // Advances are used up in list order. Taking 100 off advances with 50 and 80 open takes 50
    // from each, leaves 0 and 30, and records both parts here with their ids.
    Json taken = Json::array();
    double left = deduct;
    for (Json& a : listIn(hrOf(shop), "advances")) {
        if (left <= 0)
            break;
        if (DemoShop::intOf(a, "emp_id") != empId || numberOf(a, "open") <= 0)
            continue;
        const double take = std::min(left, numberOf(a, "open"));
        a["open"] = numberOf(a, "open") - take;
        left -= take;
        taken.push_back({{"id", DemoShop::intOf(a, "id")}, {"amount", take}});
    }
    // Fetched only now, since getting the advances above may have added a key and moved this list.
    Json& payments = listIn(hrOf(shop), "payments");
    // Worked out before the entry is added and also returned, so the client can name this payment
    // to undo_pay.
    const int id = nextIdIn(payments);
    payments.push_back({{"id", id},
                        {"emp_id", empId},
                        {"month", month.toStdString()},
                        {"date", today().toStdString()},
                        {"cash", cash},
                        {"deduct", deduct},
                        {"taken", taken},
                        {"method", DemoShop::textOf(r.body, "method").toStdString()},
                        {"note", DemoShop::textOf(r.body, "note").toStdString()},
                        {"by", DemoShop::textOf(shop.user(s.userId), "name").toStdString()}});
    return Envelope::ok({{"message", fill(textFor(shop, r, "paid"), *employee).toStdString()}, {"id", id}});
}

// Records money handed out ahead of salary. It is not compared with what the worker earns; it
// simply stays open until pay takes it off.
HttpResponse advance(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json* employee = staffOf(shop, DemoShop::intOf(r.body, "emp_id"));
    if (!employee)
        return refuse(shop, r, 404, "employee_missing");
    bool ok = false;
    const double amount = DemoShop::textOf(r.body, "amount").toDouble(&ok);
    if (!ok || amount <= 0)
        return refuse(shop, r, 422, "amount_invalid");
    // Id and name are copied before listIn, which may add a key to "hr", so nothing is read
    // through the worker's pointer afterwards.
    const int empId = DemoShop::intOf(*employee, "id");
    const QString name = DemoShop::textOf(*employee, "name");
    Json& advances = listIn(hrOf(shop), "advances");
    // "amount" keeps the sum handed out, while "open" starts at the same value and is lowered by
    // pay and raised again by undoPay.
    advances.push_back({{"id", nextIdIn(advances)},
                        {"emp_id", empId},
                        {"amount", amount},
                        {"open", amount},
                        {"note", DemoShop::textOf(r.body, "note").toStdString()},
                        {"date", today().toStdString()},
                        {"by", DemoShop::textOf(shop.user(s.userId), "name").toStdString()}});
    return Envelope::ok(
        {{"message", textFor(shop, r, "advance_saved").replace(QStringLiteral("{name}"), name).toStdString()}});
}

// The payment is deleted and the advances it took off are open again.
HttpResponse undoPay(DemoShop& shop, const HttpRequest& r)
{
    Json& payments = listIn(hrOf(shop), "payments");
    const int wanted = DemoShop::intOf(r.body, "pay_id");
    for (auto it = payments.begin(); it != payments.end(); ++it) {
        // An id of 0 or less never matches. Payments without an id read as 0 and would otherwise
        // be deleted by a request that names none.
        if (wanted <= 0 || DemoShop::intOf(*it, "id") != wanted)
            continue;
        // Copied because the erase destroys the payment together with its list. A payment that
        // records no advances reopens nothing.
        const Json taken = it->value("taken", Json::array());
        payments.erase(it);
        for (Json& a : listIn(hrOf(shop), "advances")) {
            for (const Json& t : taken) {
                // Adds the part back instead of restoring an old value, so later payments that
                // used the same advance stay correct: with 30 open and 50 taken by this payment,
                // 80 is open again.
                if (DemoShop::intOf(t, "id") == DemoShop::intOf(a, "id"))
                    a["open"] = numberOf(a, "open") + numberOf(t, "amount");
            }
        }
        // Returning here is required: the erase made the loop's iterator unusable.
        return Envelope::ok({{"message", textFor(shop, r, "pay_undone").toStdString()}});
    }
    return refuse(shop, r, 404, "payment_missing");
}

// A day set by hand: work with its times, leave, sick or a day off; "clear" drops what was set.
HttpResponse setDay(DemoShop& shop, const HttpRequest& r)
{
    const Json* employee = staffOf(shop, DemoShop::intOf(r.body, "emp_id"));
    if (!employee)
        return refuse(shop, r, 404, "employee_missing");
    const QString date = DemoShop::textOf(r.body, "date");
    const QString type = DemoShop::textOf(r.body, "type");
    // The text itself is stored, so it must have exactly the form that dayOf compares with; a date
    // written otherwise would never be found.
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return refuse(shop, r, 422, "date_invalid");
    static const QStringList kTypes{"work", "leave", "sick", "off", "clear"};
    if (!kTypes.contains(type))
        return refuse(shop, r, 422, "type_invalid");
    const int empId = DemoShop::intOf(*employee, "id");
    Json& days = listIn(hrOf(shop), "days");
    // Removing earlier entries first leaves at most one per worker and date, which matters because
    // dayOf stops at the first. erase() returns the next element, so the iterator advances only
    // when nothing was removed.
    for (auto it = days.begin(); it != days.end();) {
        if (DemoShop::intOf(*it, "emp_id") == empId && DemoShop::textOf(*it, "date") == date)
            it = days.erase(it);
        else
            ++it;
    }
    // After "clear" no entry is left and dayOf works the day out again. Times are stored trimmed
    // but not checked; one that hoursOf cannot parse counts as 0 hours.
    if (type != QLatin1String("clear"))
        days.push_back({{"emp_id", empId},
                        {"date", date.toStdString()},
                        {"type", type.toStdString()},
                        {"in", DemoShop::textOf(r.body, "in").trimmed().toStdString()},
                        {"out", DemoShop::textOf(r.body, "out").trimmed().toStdString()},
                        {"note", DemoShop::textOf(r.body, "note").toStdString()}});
    return Envelope::ok({{"message", textFor(shop, r, "day_saved").toStdString()}});
}

// A worker's HR record saved: an existing one by its `id`, else a new worker without a login who
// gets the next id. A worker with a login keeps the login's name; one without needs a name.
HttpResponse saveEmployee(DemoShop& shop, const HttpRequest& r)
{
    const Json& b = r.body;
    Json* existing = nullptr;
    // The presence of the id decides between changing and adding. An id that matches nobody is
    // refused and does not create a worker.
    if (b.contains("id")) {
        existing = staffOf(shop, DemoShop::intOf(b, "id"));
        if (!existing)
            return refuse(shop, r, 404, "employee_missing");
    }
    // A new worker has no login, so for him this is false and a name is required. For one with a
    // login, the name sent is ignored.
    const bool hasUser = existing && DemoShop::intOf(*existing, "user_id") > 0;
    const QString name = DemoShop::textOf(b, "emp_name").trimmed();
    if (!hasUser && name.isEmpty())
        return refuse(shop, r, 422, "name_required");
    Json& staff = listIn(hrOf(shop), "staff");
    if (!existing) {
        staff.push_back({{"id", nextIdIn(staff)}, {"user_id", nullptr}});
        // The pointer is taken after push_back, which may move the elements. The null "user_id"
        // reads as no login, so the worker gets no attendance record through recordOfStaff.
        existing = &staff.back();
    }
    Json& e = *existing;
    if (!hasUser)
        e["name"] = name.toStdString();
    // The whole record is overwritten: a text that was not sent is stored empty, a number as 0 and
    // a flag as false. The client must therefore send every field, including those it did not
    // change.
    const auto text = [&b](const char* key) { return DemoShop::textOf(b, key).trimmed().toStdString(); };
    e["phone"] = text("emp_phone");
    e["job"] = text("emp_job");
    e["national_id"] = text("emp_national_id");
    e["hired"] = text("emp_hired");
    e["status"] = text("emp_status");
    e["pay_type"] = text("pay_type");
    e["pay_amount"] = numberOf(b, "pay_amount");
    e["allowance"] = numberOf(b, "allowance");
    e["rep_comm_type"] = text("rep_comm_type");
    e["rep_comm_value"] = numberOf(b, "rep_comm_value");
    e["sale_comm_type"] = text("sale_comm_type");
    e["sale_comm_value"] = numberOf(b, "sale_comm_value");
    e["target_amount"] = numberOf(b, "target_amount");
    e["target_pct"] = numberOf(b, "target_pct");
    e["att_enabled"] = flagOf(b, "att_enabled");
    e["att_self"] = flagOf(b, "att_self");
    e["att_from"] = text("att_from");
    e["att_to"] = text("att_to");
    // Turns a text such as "1,2,5" into a list of numbers. Empty parts are skipped, and an empty
    // text leaves the worker with no set days.
    Json days = Json::array();
    for (const QString& d : DemoShop::textOf(b, "work_days").split(QLatin1Char(','), Qt::SkipEmptyParts))
        days.push_back(d.trimmed().toInt());
    e["work_days"] = days;
    e["notes"] = text("emp_notes");
    const int id = DemoShop::intOf(e, "id");
    return Envelope::ok({{"message", textFor(shop, r, "employee_saved").toStdString()}, {"id", id}});
}

} // namespace

// Both handlers refer to the shop and not to a copy, so it must outlive them, and a POST is
// visible to the next GET.
void installHr(DemoShop& shop)
{
    shop.get(QStringLiteral("hr"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString action = DemoShop::textOf(r.query, "action");
        if (action == QLatin1String("status"))
            return status(shop, s);
        if (action == QLatin1String("my"))
            return mine(shop, r, s);
        // The role is checked once here, before any handler runs, and the handlers do not check it
        // again. A new manager action must be named here as well as in the dispatch below, or
        // every signed-in user could call it.
        const bool manager = action == QLatin1String("board") || action == QLatin1String("payroll")
                             || action == QLatin1String("settings") || action == QLatin1String("employee");
        if (manager && !isAdmin(shop, s))
            return refuse(shop, r, 403, "manager_only");
        if (action == QLatin1String("board"))
            return board(shop);
        if (action == QLatin1String("payroll"))
            return payroll(shop, r);
        if (action == QLatin1String("settings"))
            return Envelope::ok(settingsAnswer(shop));
        if (action == QLatin1String("employee"))
            return employeeFile(shop, r);
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    });
    shop.post(QStringLiteral("hr"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString action = DemoShop::textOf(r.body, "action");
        // Handled before the role check because every user punches for himself; the record is
        // found by the session's user id, not by one from the request.
        if (action == QLatin1String("punch"))
            return punch(shop, r, s);
        // The same single check for the changing actions: an action handled below but not listed
        // here would be open to everyone.
        static const QStringList kManager{"punch_for", "settings", "pay",          "advance",
                                          "undo_pay",  "set_day",  "save_employee"};
        if (kManager.contains(action) && !isAdmin(shop, s))
            return refuse(shop, r, 403, "manager_only");
        if (action == QLatin1String("pay"))
            return pay(shop, r, s);
        if (action == QLatin1String("advance"))
            return advance(shop, r, s);
        if (action == QLatin1String("undo_pay"))
            return undoPay(shop, r);
        if (action == QLatin1String("set_day"))
            return setDay(shop, r);
        if (action == QLatin1String("save_employee"))
            return saveEmployee(shop, r);
        if (action == QLatin1String("punch_for"))
            return punchFor(shop, r);
        if (action == QLatin1String("settings"))
            return saveSettings(shop, r);
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    });
}
