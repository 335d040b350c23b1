/*
 * Holds the state of the repair intake and edit form and moves it between the fields, the service
 * and a stored draft. Start-up hooks the listeners, loads the lookups, fills the fields from a
 * given repair or client, and restores the draft into a plain new form. Field changes restart a
 * timer that writes the draft; saving checks the steps, posts the payload, drops the draft and
 * closes the page. Searches and brand or model loads take a sequence number, so an answer
 * overtaken by a newer request is ignored. Coroutines check a QPointer after a wait before they
 * touch members, since the page may have closed.
 */
#include "features/repairs/form/repair_form_controller.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/navigation.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/storage/protector.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/utils/latin_digits.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/model/repair_draft.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/photos/repair_photo_controller.h"
#include "features/repairs/repairs_routes.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Each hex digit carries 4 random bits, so an id holds 96.
constexpr int kRequestIdDigits = 24;

// The service's codes of a refused save that name a field, and the step that holds it.
std::optional<int> stepOfCode(const QString& code)
{
    // The step numbers must match the ones validate_ uses: client 0, device and brand 1, due date
    // 3. A code that is not listed gives nullopt, and save() then leaves the step as it is.
    static const QList<std::pair<QString, int>> steps = {
        {QStringLiteral("client_required"), 0},
        {QStringLiteral("client_not_found"), 0},
        {QStringLiteral("device_and_brand_required"), 1},
        {QStringLiteral("device_not_found"), 1},
        {QStringLiteral("brand_not_found"), 1},
        {QStringLiteral("model_not_found"), 1},
        {QStringLiteral("technician_not_found"), 3},
        {QStringLiteral("due_at_required"), 3},
        {QStringLiteral("invalid_status"), 3},
    };
    for (const auto& [c, step] : steps) {
        if (c == code)
            return step;
    }
    return std::nullopt;
}

QString makeRequestId()
{
    QString id;
    id.reserve(kRequestIdDigits);
    // bounded(16) gives 0 to 15, which is a valid index into the 16 hex characters.
    for (int i = 0; i < kRequestIdDigits; ++i)
        id += QChar::fromLatin1("0123456789abcdef"[QRandomGenerator::system()->bounded(16)]);
    return id;
}

int idOf(const std::optional<Json>& map, const char* key)
{
    // No record gives 0, which checkWarranty_ treats as no client.
    return map ? int(JsonRead::intv(*map, key)) : 0;
}

// `source` kept to the listed keys that are present and not null, in the listed order.
Json reduced(const Json& source, std::initializer_list<const char*> keys)
{
    Json out = Json::object();
    for (const char* key : keys) {
        // The checks run in this order because indexing a const Json by a missing key is
        // undefined. A source that is not an object gives an empty object.
        if (source.is_object() && source.contains(key) && !source[key].is_null())
            out[key] = source[key];
    }
    return out;
}

QString sealed(const QString& secret)
{
    // An empty secret stays an empty string and never reaches the protector; unsealed() mirrors
    // this.
    if (secret.isEmpty())
        return {};
    // Without protection the secret stays out of the draft rather than go in readable.
    return Protector::protectText(secret).value_or(QString());
}

QString unsealed(const QString& stored)
{
    if (stored.isEmpty())
        return {};
    // Text that cannot be unprotected comes back as an empty secret, so the rest of the draft can
    // still be restored.
    return Protector::unprotectText(stored).value_or(QString());
}

Json moneyJson(double value)
{
    // Whole amounts are sent as integers and others as doubles: 150.0 becomes 150, 99.5 stays
    // 99.5. The 1e15 limit keeps the cast within long long and below 2^53, up to which a double
    // holds whole numbers exactly. Infinity fails the limit and takes the other path.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return static_cast<long long>(value);
    return value;
}

} // namespace

RepairFormController::Args RepairFormController::Args::from(const Json& arguments)
{
    Args args;
    // Arguments that are not an object give empty Args, which means a new repair.
    if (!arguments.is_object())
        return args;
    // The id may come as a number or as text. Text counts only when it reads as more than 0;
    // otherwise the form stays in adding mode.
    if (arguments.contains("id") && arguments["id"].is_number())
        args.id = int(JsonRead::intv(arguments, "id"));
    else if (arguments.contains("id") && arguments["id"].is_string() && JsonRead::intv(arguments, "id") > 0)
        args.id = int(JsonRead::intv(arguments, "id"));
    if (arguments.contains("repair") && arguments["repair"].is_object())
        args.repair = arguments["repair"];
    // An empty client object counts as no client, so load() may still restore a draft.
    if (arguments.contains("client") && arguments["client"].is_object() && !arguments["client"].empty())
        args.client = arguments["client"];
    return args;
}

RepairFormController::RepairFormController(Args args, QObject* parent)
    : Controller(parent),
      id_(args.id),
      repair_(std::move(args.repair)),
      initialClient_(std::move(args.client)),
      draft_([] {
          const SessionService* session = SessionService::I();
          return draftNameFor(session ? session->store() : Json::object(), session ? session->user() : Json::object());
      }()),
      requestId_(makeRequestId())
{
    // The default upload holds nothing of this controller, so it can go on after the page has
    // closed.
    uploadPhoto = [](int repairId, QString file) { detached(uploadRepairPhoto(repairId, std::move(file))); };
    // Both search timers are single-shot and restarted by typing, so a request goes out only once
    // the typing pauses for the interval.
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kClientSearchMs);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { detached(searchClients_(pendingQuery_)); });
    presetTimer_.setSingleShot(true);
    presetTimer_.setInterval(kPresetSearchMs);
    connect(&presetTimer_, &QTimer::timeout, this, [this] { detached(searchPresets_(presetQuery.get().trimmed())); });
    // draftLater_ restarts this timer, so a burst of edits ends in one write after the last of
    // them.
    draftTimer_.setSingleShot(true);
    draftTimer_.setInterval(kDraftDelayMs);
    connect(&draftTimer_, &QTimer::timeout, this, &RepairFormController::saveDraftNow);
}

RepairFormController::~RepairFormController() = default;

QString RepairFormController::draftNameFor(const Json& store, const Json& user)
{
    // An empty part becomes 0 so the name keeps its shape: code A7 and user 5 give
    // repair_add_A7_5, and an empty user id gives repair_add_A7_0. The two parts keep the drafts
    // of different stores and users apart.
    const auto part = [](const Json& map, const char* key) {
        const QString text = JsonRead::str(map, key);
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    return QStringLiteral("repair_add_%1_%2").arg(part(store, "s_code"), part(user, "id"));
}

RepairLookups* RepairFormController::lookups()
{
    if (!lookups_)
        lookups_ = RepairLookups::I();
    return lookups_;
}

std::array<Obs<QString>*, 14> RepairFormController::texts()
{
    // One list serves both the draft listeners in onInit and the reset in discardDraft. A new text
    // field belongs here, with the array size raised; otherwise its edits start no draft write and
    // a discard leaves it filled. draftContent_ and restoreDraft_ name their fields one by one and
    // need their own lines.
    return {&clientQuery, &clientName, &clientPhone, &clientAddress, &problem, &pass, &serial,
            &plate,       &vin,        &mileage,     &total,         &paid,    &cost, &notes};
}

void RepairFormController::onInit()
{
    // A new repair starts with the session's warranty days; an existing one gets its own in fill_.
    if (!id_) {
        const SessionService* session = SessionService::I();
        warrantyDays = session ? session->warrantyDays() : 0;
    }
    // Hooked before load(), so that a client set by fill_ or by the draft is checked for
    // warranties too.
    workers_.push_back(client.listen([this](const auto&) { detached(checkWarranty_()); }));
    if (drafting()) {
        for (Obs<QString>* text : texts())
            workers_.push_back(text->listen([this](const QString&) { draftLater_(); }));
        // A generic lambda, because the observed values differ in type. The new value is ignored:
        // draftContent_ reads the fields afresh when the timer fires.
        const auto later = [this](const auto&) { draftLater_(); };
        workers_.push_back(client.listen(later));
        workers_.push_back(newClient.listen(later));
        workers_.push_back(device.listen(later));
        workers_.push_back(brand.listen(later));
        workers_.push_back(model.listen(later));
        workers_.push_back(faultType.listen(later));
        workers_.push_back(extras.listen(later));
        workers_.push_back(pattern.listen(later));
        workers_.push_back(dueAt.listen(later));
        workers_.push_back(technician.listen(later));
        workers_.push_back(status.listen(later));
        workers_.push_back(payMethod.listen(later));
        workers_.push_back(warrantyDays.listen(later));
        workers_.push_back(step.listen(later));
    }
    detached(load());
}

void RepairFormController::onClose()
{
    // Must come first, so that edits still waiting for the timer reach the draft.
    saveDraftNow();
    // The listeners go before the timers stop; a change arriving in between could otherwise start
    // the draft timer again.
    workers_.clear();
    searchTimer_.stop();
    presetTimer_.stop();
    draftTimer_.stop();
}

QCoro::Task<> RepairFormController::load()
{
    QPointer<RepairFormController> self(this);
    // Drops the error of an earlier run, so a second try starts without it.
    loadError = std::nullopt;
    try {
        co_await lookups()->ensure();
        if (!self)
            co_return;
        fill_();
        // The draft goes only into a plain new form. One opened with an id, a repair or a client
        // keeps what fill_ set. It runs after fill_, so the draft's due date replaces the default
        // one.
        if (!id_ && !repair_ && !initialClient_)
            co_await restoreDraft_();
        if (!self)
            co_return;
        // saveDraftNow writes nothing until this is true; before that a form still being filled
        // could replace the stored draft.
        loaded = true;
    } catch (const std::exception& e) {
        if (self)
            loadError = ApiException::from(e);
    }
}

QDateTime RepairFormController::defaultDue_()
{
    // A default date that does not parse gives way to 86400 seconds, one day, from now.
    if (auto at = Fmt::parse(lookups()->defaultDueAt()))
        return *at;
    return QDateTime::currentDateTime().addSecs(24 * 3600);
}

void RepairFormController::fill_()
{
    // The default goes in first; the repair's own due date replaces it below only when that
    // parses.
    dueAt = defaultDue_();
    if (initialClient_)
        client = *initialClient_;
    if (!repair_)
        return;
    const Json& r = *repair_;
    const Json c = JsonRead::mapv(r, "client");
    // The repair's client uses plain keys, while payload() and draftContent_ read the c_ ones, so
    // the keys are mapped here. A missing key becomes null.
    if (!c.empty())
        client = Json{{"c_id", c.value("id", Json())},
                      {"c_name", c.value("name", Json())},
                      {"c_phone", c.value("phone", Json())},
                      {"c_address", c.value("address", Json())}};
    const int deviceId = int(JsonRead::intv(r, "device_id"));
    if (deviceId > 0) {
        std::optional<Json> found;
        for (const Json& d : lookups()->devices()) {
            if (JsonRead::intv(d, "d_id") == deviceId) {
                found = d;
                break;
            }
        }
        // A device that is no longer in the catalogue gets an entry made of the repair's own id
        // and name, so it still shows and payload() can still send its d_id.
        device = found ? *found : Json{{"d_id", deviceId}, {"d_name", JsonRead::str(r, "device").toStdString()}};
        std::optional<int> modelId;
        if (r.contains("model_id") && !r["model_id"].is_null())
            modelId = int(JsonRead::intv(r, "model_id"));
        // Needs device to be set, since loadBrands_ returns at once without one. It runs detached,
        // so the fields below do not wait for the brands.
        detached(loadBrands_(int(JsonRead::intv(r, "brand_id")), modelId));
    }
    problem = JsonRead::str(r, "problem");
    faultType = JsonRead::str(r, "fault_type");
    QStringList items;
    if (r.contains("extras_list") && r["extras_list"].is_array()) {
        for (const Json& item : r["extras_list"])
            items << JsonRead::text(item);
    }
    extras = items;
    pass = JsonRead::str(r, "pass");
    pattern = JsonRead::str(r, "pattern");
    serial = JsonRead::str(r, "serial");
    plate = JsonRead::str(r, "plate");
    vin = JsonRead::str(r, "vin");
    mileage = JsonRead::str(r, "mileage");
    total = moneyText(JsonRead::dbl(r, "total"));
    paid = moneyText(JsonRead::dbl(r, "paid"));
    cost = moneyText(JsonRead::dbl(r, "cost"));
    if (auto due = Fmt::parse(JsonRead::str(r, "due_at")))
        dueAt = *due;
    const Json tech = JsonRead::mapv(r, "technician");
    // An empty technician object means that nobody is assigned, which payload() sends as 0.
    technician = tech.empty() ? std::nullopt : std::optional<int>(int(JsonRead::intv(tech, "id")));
    const QString code = JsonRead::str(r, "status");
    status = code.isEmpty() ? QStringLiteral("pending") : code;
    notes = JsonRead::str(r, "notes");
    warrantyDays = int(JsonRead::intv(r, "warranty_days"));
}

bool RepairFormController::dirty() const
{
    if (!problem.get().isEmpty() || !clientName.get().isEmpty())
        return true;
    if (id_)
        return false;
    // In a new form a chosen device is enough to count as input. A client counts only when the
    // page was not opened with one, since then it must have been chosen here.
    return (client.get() && !initialClient_) || device.get().has_value();
}

// Steps -------------------------------------------------------------------------------------

bool RepairFormController::validate_(int s)
{
    // Collects field names with the translation keys of their messages, then replaces the whole
    // map, so the errors of a step checked earlier disappear. Steps other than 0, 1 and 3 have no
    // rules: step 2 passes even with an empty problem.
    QMap<QString, QString> found;
    if (s == 0) {
        if (newClient.get()) {
            if (clientName.get().trimmed().isEmpty())
                found.insert(QStringLiteral("client_name"), QStringLiteral("val.required"));
            // Only the trimmed length counts: 4 characters fail and 5 pass.
            if (clientPhone.get().trimmed().size() < 5)
                found.insert(QStringLiteral("client_phone"), QStringLiteral("val.phone"));
        } else if (!client.get()) {
            found.insert(QStringLiteral("client"), QStringLiteral("repair_form.choose_client"));
        }
    } else if (s == 1) {
        if (!device.get())
            found.insert(QStringLiteral("device"), QStringLiteral("val.choose"));
        // The model has no check here because it is optional; payload() sends 0 without one.
        if (!brand.get())
            found.insert(QStringLiteral("brand"), QStringLiteral("val.choose"));
    } else if (s == 3) {
        if (!dueAt.get())
            found.insert(QStringLiteral("due_at"), QStringLiteral("val.required"));
        // An amount that is no number is refused here rather than sent as 0.
        const std::optional<double> t = readMoney(total.get());
        const std::optional<double> p = readMoney(paid.get());
        if (!t)
            found.insert(QStringLiteral("total"), QStringLiteral("err.invalid_amount"));
        if (!p)
            found.insert(QStringLiteral("paid"), QStringLiteral("err.invalid_amount"));
        if (!readMoney(cost.get()))
            found.insert(QStringLiteral("cost"), QStringLiteral("err.invalid_amount"));
        // Compared only when both amounts could be read and the total is above 0. A total of 100
        // with 120 paid is refused, while an empty total with 50 paid passes.
        if (t && p && *t > 0 && *p > *t)
            found.insert(QStringLiteral("paid"), QStringLiteral("repair_form.paid_more"));
    }
    errors = found;
    return found.isEmpty();
}

void RepairFormController::moveTo_(int target)
{
    // Set before step, so that a listener on step already sees the direction of the move.
    forward = target > step.get();
    step = target;
}

void RepairFormController::next()
{
    // A failed check leaves the form on this step with its errors set. On the last step, passing
    // it leads to save() instead of a move.
    if (!validate_(step.get()))
        return;
    if (step.get() >= kLastStep) {
        detached(save());
        return;
    }
    moveTo_(step.get() + 1);
}

bool RepairFormController::back()
{
    // Going back needs no check. On step 0 nothing moves, and false tells the caller so.
    if (step.get() <= 0)
        return false;
    moveTo_(step.get() - 1);
    return true;
}

void RepairFormController::goTo(int target)
{
    // A target out of range is pulled to the nearest step. Moving forward checks each step from
    // the current one up to, but not including, the target and stops at the first that fails: from
    // 0 to 3 without a brand ends on 1. Moving back skips the loop.
    target = std::clamp(target, 0, kLastStep);
    for (int s = step.get(); s < target; ++s) {
        if (!validate_(s)) {
            moveTo_(s);
            return;
        }
    }
    moveTo_(target);
}

void RepairFormController::clearError(const QString& field)
{
    // The map is updated only when it holds an error for this field.
    if (errors.get().contains(field))
        errors.update([&](QMap<QString, QString>& e) { e.remove(field); });
}

// Money ------------------------------------------------------------------------------------

std::optional<double> RepairFormController::readMoney(const QString& text)
{
    // A comma is read as the decimal mark, never as a thousands separator: "12,50" gives 12.5,
    // while "1,250.00" turns into "1.250.00" and is refused. An empty field counts as 0, not as an
    // error.
    const QString cleaned = toLatinDigits(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    if (cleaned.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString RepairFormController::moneyText(double value)
{
    // Zero becomes an empty field, which readMoney turns back into 0. Whole amounts show no
    // decimals and others show two: 150 gives "150" and 99.5 gives "99.50".
    if (value == 0 || !std::isfinite(value))
        return {};
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'f', 2);
}

QString RepairFormController::formatDue(const QDateTime& at)
{
    // Seconds are cut off, not rounded: 10:15:42 gives 10:15.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

Json RepairFormController::payload() const
{
    Json b = Json::object();
    // The request id is made once in the constructor, so a save tried again after a failure
    // carries the same one. An edit sends the repair's id instead.
    if (!id_)
        b["request_id"] = requestId_.toStdString();
    else
        b["id"] = *id_;
    // Either the typed client or the id of the chosen one is sent, never both. Text left in the
    // new-client fields is not sent once that mode is off.
    if (newClient.get()) {
        b["client_name"] = clientName.get().trimmed().toStdString();
        b["client_phone"] = clientPhone.get().trimmed().toStdString();
        b["client_address"] = clientAddress.get().trimmed().toStdString();
    } else {
        b["client"] = client.get() ? Json(JsonRead::intv(*client.get(), "c_id")) : Json();
    }
    b["device"] = device.get() ? Json(JsonRead::intv(*device.get(), "d_id")) : Json();
    b["brand"] = brand.get() ? Json(JsonRead::intv(*brand.get(), "b_id")) : Json();
    b["model"] = model.get() ? JsonRead::intv(*model.get(), "m_id") : 0;
    b["problem"] = problem.get().trimmed().toStdString();
    b["fault_type"] = faultType.get().toStdString();
    Json list = Json::array();
    for (const QString& name : extras.get())
        list.push_back(name.toStdString());
    b["extras"] = list;
    b["pass"] = pass.get().trimmed().toStdString();
    b["pattern"] = pattern.get().toStdString();
    b["serial"] = serial.get().trimmed().toStdString();
    b["plate"] = plate.get().trimmed().toStdString();
    b["vin"] = vin.get().trimmed().toStdString();
    b["mileage"] = mileage.get().trimmed().toStdString();
    // Through save() these amounts have already passed validate_, so the fallback of 0 matters
    // only when payload() is called on its own.
    b["total"] = moneyJson(readMoney(total.get()).value_or(0));
    b["paid"] = moneyJson(readMoney(paid.get()).value_or(0));
    b["cost"] = moneyJson(readMoney(cost.get()).value_or(0));
    b["due_at"] = dueAt.get() ? formatDue(*dueAt.get()).toStdString() : std::string();
    b["technician"] = technician.get().value_or(0);
    b["status"] = status.get().toStdString();
    b["notes"] = notes.get().trimmed().toStdString();
    b["pay_method"] = payMethod.get().toStdString();
    const SessionService* session = SessionService::I();
    if (session && session->warrantyOn())
        b["warranty_days"] = warrantyDays.get();
    // checkWarranty_ empties this when the client changes, so a value set for one client is not
    // sent with another.
    if (warrantyOf.get())
        b["warranty_of"] = *warrantyOf.get();
    return b;
}

// Save -------------------------------------------------------------------------------------

QCoro::Task<> RepairFormController::save()
{
    // saving stops a second tap while the request is out, and saved_ stops one after it has
    // succeeded.
    if (saving.get() || saved_)
        co_return;
    // Earlier steps may have been changed since they were passed, so they are checked again. The
    // first that fails is shown, and its errors are the ones left in the map.
    for (int s = 0; s <= kLastStep; ++s) {
        if (!validate_(s)) {
            moveTo_(s);
            co_return;
        }
    }
    QPointer<RepairFormController> self(this);
    saving = true;
    const bool adding = !id_;
    Json answer;
    try {
        auto request =
            ApiClient::I().post(adding ? QStringLiteral("repairs_add") : QStringLiteral("repairs_edit"), payload());
        answer = co_await request;
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        // A refusal that names a field also moves the form to its step: model_not_found leads to
        // step 1. For other errors the message is shown and the step stays.
        if (const auto* api = dynamic_cast<const ApiException*>(&e)) {
            if (const auto target = stepOfCode(api->code()))
                moveTo_(*target);
        }
        Notices::error(ApiException::messageOf(e));
        saving = false;
        co_return;
    }
    if (!self)
        co_return;
    // Set before the page closes, because onClose calls saveDraftNow, which would otherwise write
    // the finished intake back as a draft.
    saved_ = true;
    // Only the draft this form restored or wrote is its own to remove.
    if (drafting() && drafted_)
        draft_.remove();
    saving = false;
    // Closing the page deletes this controller: what follows uses copies only.
    const int repairId = int(JsonRead::intv(answer, "r_id"));
    const QString track = JsonRead::str(answer, "track");
    const std::optional<QString> file = photo.get();
    const auto upload = uploadPhoto;
    // The opener receives the new repair's id after adding and true after an edit.
    Navigation::close(adding ? std::any(repairId) : std::any(true));
    // The repair is already stored, so a notice that throws must not stop the list reload, the
    // photo upload or the detail page.
    try {
        Notices::success(adding ? tx(QStringLiteral("repair_form.created"), {{QStringLiteral("t"), ltrRun(track)}})
                                : tx(QStringLiteral("repair_form.updated")));
    } catch (...) {
    }
    if (RepairsController* list = Scoped::find<RepairsController>())
        detached(list->load());
    // The photo needs the id from the answer, so it can go only now. Without an id above 0 neither
    // the upload nor the detail page follows.
    if (adding && repairId > 0 && file && upload) {
        try {
            upload(repairId, *file);
        } catch (...) {
        }
    }
    if (adding && repairId > 0)
        QTimer::singleShot(kDetailDelayMs, QCoreApplication::instance(), [repairId] {
            detached(Navigation::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(repairId)));
        });
}

// Client ----------------------------------------------------------------------------------

void RepairFormController::onClientQuery(const QString& text)
{
    searchTimer_.stop();
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        clientResults = QList<Json>();
        searching = false;
        return;
    }
    // Set at the keystroke and not at the request, so the busy state also covers the pause before
    // the search.
    searching = true;
    pendingQuery_ = query;
    searchTimer_.start();
}

QCoro::Task<> RepairFormController::searchClients_(QString query)
{
    QPointer<RepairFormController> self(this);
    // Only the newest search may write. If the first answers after the second has started, seq is
    // 1 and searchSeq_ is 2, so it changes neither the results nor the busy flag.
    const int seq = ++searchSeq_;
    try {
        QList<Json> found = co_await lookups()->customers(query);
        if (self && seq == searchSeq_)
            clientResults = found;
    } catch (...) {
        // A failed search keeps the last results.
    }
    if (self && seq == searchSeq_)
        searching = false;
}

void RepairFormController::pickClient(const Json& picked)
{
    client = picked;
    clearError(QStringLiteral("client"));
}

void RepairFormController::startNewClient()
{
    // Five or more digits, spaces or the signs + - ( ) count as a phone number, and other text as
    // a name: "0151 234" fills the phone field, while "1234" is too short and fills the name.
    static const QRegularExpression phoneLike(QStringLiteral("^[+0-9 ()-]{5,}$"));
    const QString query = clientQuery.get().trimmed();
    if (!query.isEmpty()) {
        if (phoneLike.match(query).hasMatch())
            clientPhone = query;
        else
            clientName = query;
    }
    setNewClient(true);
    client = std::nullopt;
}

void RepairFormController::setNewClient(bool on)
{
    newClient = on;
    // Errors of the other mode name fields that no longer apply, so the whole map goes.
    errors = QMap<QString, QString>();
}

QCoro::Task<> RepairFormController::checkWarranty_()
{
    // Emptied before the early return, so clearing the client also clears the old hits.
    warrantyHits = QList<Json>();
    warrantyOf = std::nullopt;
    const int clientId = idOf(client.get(), "c_id");
    const SessionService* session = SessionService::I();
    if (id_ || clientId <= 0 || !session || !session->warrantyOn())
        co_return;
    QPointer<RepairFormController> self(this);
    try {
        auto request = ApiClient::I().get(QStringLiteral("repairs_warranty_check"), Json{{"client", clientId}});
        const Json answer = co_await request;
        // The client may have changed during the wait. Comparing ids rather than a sequence number
        // keeps the answer usable if the same client was chosen again.
        if (self && idOf(client.get(), "c_id") == clientId)
            warrantyHits = JsonRead::listv(answer, "items");
    } catch (...) {
        // No hits are shown for a failed check.
    }
}

// Device, brand, model --------------------------------------------------------------------

QCoro::Task<> RepairFormController::pickDevice(Json picked)
{
    // Choosing the current device again must not wipe the brand and the model.
    if (device.get() && JsonRead::intv(*device.get(), "d_id") == JsonRead::intv(picked, "d_id"))
        co_return;
    device = picked;
    // Brands depend on the device and models on the brand, so both choices fall with the old
    // device.
    brand = std::nullopt;
    model = std::nullopt;
    models = QList<Json>();
    clearError(QStringLiteral("device"));
    co_await loadBrands_();
}

QCoro::Task<> RepairFormController::loadBrands_(std::optional<int> selectId, std::optional<int> modelId)
{
    if (!device.get())
        co_return;
    QPointer<RepairFormController> self(this);
    const int deviceId = idOf(device.get(), "d_id");
    // Each load takes the next number. A later load makes this one stale, and a stale one sets no
    // brands, shows no error and leaves brandsLoading to its successor.
    const int seq = ++brandsSeq_;
    brandsLoading = true;
    try {
        const QList<Json> list = co_await lookups()->brands(deviceId);
        // The brands of a device picked before the current one are not this device's.
        if (!self || seq != brandsSeq_)
            co_return;
        brands = list;
        // With selectId, as for a stored repair or a draft, the brand is chosen only if the list
        // still has it. Without it, a device with a single brand gets that brand at once.
        if (selectId) {
            const auto it = std::find_if(list.cbegin(), list.cend(),
                                         [&](const Json& b) { return JsonRead::intv(b, "b_id") == *selectId; });
            // Waits for the models too, so brandsLoading stays true until they have arrived or
            // failed.
            if (it != list.cend())
                co_await pickBrand(*it, modelId);
        } else if (list.size() == 1) {
            co_await pickBrand(list.first());
        }
    } catch (const std::exception& e) {
        if (self && seq == brandsSeq_)
            Notices::error(ApiException::messageOf(e));
    }
    if (self && seq == brandsSeq_)
        brandsLoading = false;
}

QCoro::Task<> RepairFormController::pickBrand(Json picked, std::optional<int> modelId)
{
    QPointer<RepairFormController> self(this);
    brand = picked;
    model = std::nullopt;
    clearError(QStringLiteral("brand"));
    // Raised for each choice of a brand, so the models of a brand chosen earlier cannot land under
    // this one.
    const int seq = ++modelsSeq_;
    modelsLoading = true;
    try {
        const QList<Json> list = co_await lookups()->models(int(JsonRead::intv(picked, "b_id")));
        if (!self || seq != modelsSeq_)
            co_return;
        models = list;
        if (modelId) {
            const auto it = std::find_if(list.cbegin(), list.cend(),
                                         [&](const Json& m) { return JsonRead::intv(m, "m_id") == *modelId; });
            // A stored model that is missing from the list is left unset.
            model = it != list.cend() ? std::optional<Json>(*it) : std::nullopt;
        }
    } catch (...) {
        // A failure empties the list without a message and the brand stays chosen; the form can be
        // saved without a model.
        if (self && seq == modelsSeq_)
            models = QList<Json>();
    }
    if (self && seq == modelsSeq_)
        modelsLoading = false;
}

std::optional<Json> RepairFormController::pickModel(const Json& picked)
{
    // Works as a switch: choosing the current model again unsets it. The return value is the
    // choice that results.
    if (model.get() && JsonRead::intv(*model.get(), "m_id") == JsonRead::intv(picked, "m_id"))
        model = std::nullopt;
    else
        model = picked;
    return model.get();
}

// Quick adds -------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> RepairFormController::askName_(TextKey title, QString sub)
{
    // Without a function to ask with, the answer is none, just as after a cancel.
    if (!ask.name)
        co_return std::nullopt;
    // Called through a copy that lives in this coroutine's frame, so the function outlasts the
    // controller if the page closes while the dialog is open.
    const auto asked = ask.name;
    std::optional<QString> name = co_await asked(std::move(title), std::move(sub));
    if (name)
        *name = name->trimmed();
    // A blank name becomes none, so callers have one case to test.
    if (name && name->isEmpty())
        name.reset();
    co_return name;
}

QCoro::Task<> RepairFormController::quickAddDevice()
{
    QPointer<RepairFormController> self(this);
    const std::optional<QString> name = co_await askName_(TextKey("repair_form.qa_device"), {});
    if (!self || !name)
        co_return;
    try {
        const Json made = co_await lookups()->addDevice(*name);
        if (!self)
            co_return;
        // Goes through pickDevice so that the old brand and model are dropped and the brands of
        // the new device are loaded.
        co_await pickDevice(made);
        if (self)
            Notices::success(tx(QStringLiteral("repair_form.qa_added")));
    } catch (const std::exception& e) {
        if (self)
            Notices::error(ApiException::messageOf(e));
    }
}

QCoro::Task<> RepairFormController::quickAddBrand(QString text)
{
    if (!device.get())
        co_return;
    QPointer<RepairFormController> self(this);
    // Copied before the wait: the name is asked for this device and added to it, even if another
    // one is chosen meanwhile.
    const Json forDevice = *device.get();
    std::optional<QString> name = text.trimmed();
    // The dialog opens only when no text was handed in.
    if (name->isEmpty())
        name = co_await askName_(TextKey("repair_form.qa_brand"), JsonRead::str(forDevice, "d_name"));
    if (!self || !name)
        co_return;
    const int deviceId = int(JsonRead::intv(forDevice, "d_id"));
    try {
        const Json made = co_await lookups()->addBrand(deviceId, *name);
        if (!self)
            co_return;
        const QList<Json> list = co_await lookups()->brands(deviceId);
        // If the device changed during the wait, the new brand stays in the catalogue but is not
        // selected here.
        if (!self || idOf(device.get(), "d_id") != deviceId)
            co_return;
        brands = list;
        co_await pickBrand(made);
        if (self)
            Notices::success(tx(QStringLiteral("repair_form.qa_added")));
    } catch (const std::exception& e) {
        if (self)
            Notices::error(ApiException::messageOf(e));
    }
}

QCoro::Task<> RepairFormController::quickAddModel(QString text)
{
    if (!device.get() || !brand.get())
        co_return;
    QPointer<RepairFormController> self(this);
    const int deviceId = idOf(device.get(), "d_id");
    // Copied for the same reason as the device in quickAddBrand: the model goes to the brand it
    // was asked for.
    const Json forBrand = *brand.get();
    std::optional<QString> name = text.trimmed();
    if (name->isEmpty())
        name = co_await askName_(TextKey("repair_form.qa_model"), JsonRead::str(forBrand, "b_name"));
    if (!self || !name)
        co_return;
    const int brandId = int(JsonRead::intv(forBrand, "b_id"));
    try {
        const Json made = co_await lookups()->addModel(deviceId, brandId, *name);
        if (!self)
            co_return;
        const QList<Json> list = co_await lookups()->models(brandId);
        if (!self || idOf(brand.get(), "b_id") != brandId)
            co_return;
        models = list;
        // Set directly rather than through pickModel, which would unset a model with the same id.
        model = made;
        Notices::success(tx(QStringLiteral("repair_form.qa_added")));
    } catch (const std::exception& e) {
        if (self)
            Notices::error(ApiException::messageOf(e));
    }
}

QCoro::Task<> RepairFormController::quickAddList(QString list)
{
    QPointer<RepairFormController> self(this);
    const bool fault = list == QLatin1String("fault");
    const std::optional<QString> name =
        co_await askName_(TextKey(fault ? "repair_form.qa_fault" : "repair_form.qa_accessory"), {});
    if (!self || !name)
        co_return;
    try {
        // The name that comes back is used, not the typed one. A fault replaces the single fault
        // type; other lists go to the accessories, where the contains check keeps a name from
        // appearing twice.
        const QString stored = co_await lookups()->addListItem(list, *name);
        if (!self)
            co_return;
        if (fault)
            faultType = stored;
        else if (!extras.get().contains(stored))
            extras.update([&](QStringList& items) { items.append(stored); });
        Notices::success(tx(QStringLiteral("repair_form.qa_added")));
    } catch (const std::exception& e) {
        if (self)
            Notices::error(ApiException::messageOf(e));
    }
}

void RepairFormController::toggleExtra(const QString& name)
{
    extras.update([&](QStringList& items) {
        // removeOne returns false when the name was not in the list, and only then is it added.
        if (!items.removeOne(name))
            items.append(name);
    });
}

// Presets ----------------------------------------------------------------------------------

void RepairFormController::onPresetQuery(const QString& text)
{
    presetQuery = text;
    presetTimer_.stop();
    if (text.trimmed().isEmpty()) {
        // Whatever is still on its way is older than this.
        ++presetSeq_;
        presetResults = QList<Json>();
        presetsBusy = false;
        return;
    }
    presetTimer_.start();
}

void RepairFormController::clearPresets()
{
    // Stops a search that is still waiting; raising the number makes the answer of a running one
    // stale.
    presetTimer_.stop();
    ++presetSeq_;
    presetQuery = QString();
    presetResults = QList<Json>();
    presetsBusy = false;
}

QCoro::Task<> RepairFormController::searchPresets_(QString query)
{
    QPointer<RepairFormController> self(this);
    const int seq = ++presetSeq_;
    // Set when the request starts, so the pause after typing does not count as busy, unlike in the
    // client search.
    presetsBusy = true;
    try {
        QList<Json> found = co_await lookups()->presets(query);
        if (self && seq == presetSeq_)
            presetResults = found;
    } catch (...) {
        // A failed search keeps the last results.
    }
    if (self && seq == presetSeq_)
        presetsBusy = false;
}

QCoro::Task<> RepairFormController::applyPreset(Json preset)
{
    const QString title = JsonRead::str(preset, "title");
    const QString now = problem.get();
    // The title fills an empty problem, goes on a new line after other text, and is skipped when
    // the text already contains it, so applying a preset twice adds it once.
    if (now.trimmed().isEmpty())
        problem = title;
    else if (!now.contains(title))
        problem = now.trimmed() + QLatin1Char('\n') + title;

    double price = 0;
    // The cost may be a number or text. Text that cannot be read counts as 0.
    if (preset.contains("cost") && preset["cost"].is_number()) {
        price = preset["cost"].get<double>();
    } else {
        bool ok = false;
        const double parsed = JsonRead::str(preset, "cost").trimmed().toDouble(&ok);
        price = ok && std::isfinite(parsed) ? parsed : 0;
    }
    // Written as a negation so that NaN stops here too. Without a price the total is left alone.
    if (!(price > 0))
        co_return;
    const double current = readMoney(total.get()).value_or(0);
    // Asks only before replacing a different amount: a total of 80 and a price of 100 asks, while
    // an empty total or one of 100 does not. With no function to ask with, the answer is no.
    if (current > 0 && current != price) {
        QPointer<RepairFormController> self(this);
        const auto yesNo = ask.yesNo;
        const bool replace = yesNo ? co_await yesNo(TextKey("repair_form.preset_overwrite")) : false;
        if (!self || !replace)
            co_return;
    }
    total = moneyText(price);
}

// Drafts -----------------------------------------------------------------------------------

void RepairFormController::draftLater_()
{
    draftTimer_.start();
}

Json RepairFormController::draftContent_() const
{
    // Text is stored as typed, so a half-entered amount comes back unchanged; trimming and reading
    // numbers is left to payload(). The client search text, the photo and warrantyOf are not part
    // of the draft.
    Json d = Json::object();
    d["step"] = step.get();
    d["client"] = client.get() ? reduced(*client.get(), {"c_id", "c_name", "c_phone", "c_address"}) : Json();
    d["new_client"] = newClient.get();
    d["client_name"] = clientName.get().toStdString();
    d["client_phone"] = clientPhone.get().toStdString();
    d["client_address"] = clientAddress.get().toStdString();
    d["device"] = device.get() ? reduced(*device.get(), {"d_id", "d_name", "icon_url"}) : Json();
    // Only the ids of brand and model are kept; restoreDraft_ looks them up again through
    // loadBrands_.
    d["brand"] = brand.get() ? Json(JsonRead::intv(*brand.get(), "b_id")) : Json();
    d["model"] = model.get() ? Json(JsonRead::intv(*model.get(), "m_id")) : Json();
    d["problem"] = problem.get().toStdString();
    d["fault_type"] = faultType.get().toStdString();
    Json list = Json::array();
    for (const QString& name : extras.get())
        list.push_back(name.toStdString());
    d["extras"] = list;
    // The password and the pattern open the customer's device: never in the clear at rest.
    d["pass"] = sealed(pass.get()).toStdString();
    d["pattern"] = sealed(pattern.get()).toStdString();
    d["serial"] = serial.get().toStdString();
    d["plate"] = plate.get().toStdString();
    d["vin"] = vin.get().toStdString();
    d["mileage"] = mileage.get().toStdString();
    d["total"] = total.get().toStdString();
    d["paid"] = paid.get().toStdString();
    d["cost"] = cost.get().toStdString();
    d["due_at"] = dueAt.get() ? Json(dueAt.get()->toString(Qt::ISODate).toStdString()) : Json();
    d["technician"] = technician.get() ? Json(*technician.get()) : Json();
    d["status"] = status.get().toStdString();
    d["notes"] = notes.get().toStdString();
    d["pay_method"] = payMethod.get().toStdString();
    d["warranty_days"] = warrantyDays.get();
    return d;
}

void RepairFormController::saveDraftNow()
{
    draftTimer_.stop();
    // While loading or restoring, the fields are only partly filled, and after a save the draft
    // has no more use, so nothing is written or removed in these states.
    if (!drafting() || saved_ || restoring_ || !loaded.get())
        return;
    if (dirty()) {
        draft_.save(draftContent_());
        drafted_ = true;
    } else if (drafted_) {
        // A form that never restored nor wrote the stored draft leaves it alone: it may be an
        // unfinished intake that this form (opened for a customer, say) knows nothing of.
        draft_.remove();
    }
}

QCoro::Task<> RepairFormController::restoreDraft_()
{
    const std::optional<Json> stored = draft_.read();
    if (!stored || !stored->is_object())
        co_return;
    const RepairDraft d = RepairDraft::from(*stored);
    // The draft now belongs to this form, so saving the repair or emptying the fields may remove
    // it.
    drafted_ = true;
    // The assignments below start the draft timer, and it can fire while the brands load. This
    // flag keeps the half-restored form from replacing the draft.
    restoring_ = true;
    QPointer<RepairFormController> self(this);
    try {
        if (d.client)
            client = *d.client;
        newClient = d.newClient;
        clientName = d.clientName;
        clientPhone = d.clientPhone;
        clientAddress = d.clientAddress;
        problem = d.problem;
        faultType = d.faultType;
        extras = d.extras;
        pass = unsealed(d.sealedPass);
        pattern = unsealed(d.sealedPattern);
        serial = d.serial;
        plate = d.plate;
        vin = d.vin;
        mileage = d.mileage;
        total = d.total;
        paid = d.paid;
        cost = d.cost;
        notes = d.notes;
        // A due date, status, payment method or warranty period missing from the draft keeps the
        // value the form already has.
        if (d.dueAt)
            dueAt = *d.dueAt;
        technician = d.technician;
        if (!d.status.isEmpty())
            status = d.status;
        if (!d.payMethod.isEmpty())
            payMethod = d.payMethod;
        if (d.warrantyDays)
            warrantyDays = *d.warrantyDays;
        if (d.device) {
            // The catalogue's own entry when the device still exists, else the draft's.
            const qint64 deviceId = JsonRead::intv(*d.device, "d_id");
            std::optional<Json> found;
            for (const Json& candidate : lookups()->devices()) {
                if (JsonRead::intv(candidate, "d_id") == deviceId) {
                    found = candidate;
                    break;
                }
            }
            device = found ? *found : *d.device;
            // device must be set by now, as loadBrands_ reads its id. Waiting here lets the stored
            // brand and model be selected before the step changes.
            co_await loadBrands_(d.brand, d.model);
            if (!self)
                co_return;
        }
        step = d.step;
        restored = true;
    } catch (...) {
        // A broken draft is restored up to the broken key, without a message.
    }
    if (self)
        restoring_ = false;
}

void RepairFormController::discardDraft()
{
    draft_.remove();
    restoring_ = true;
    client = std::nullopt;
    newClient = false;
    // Assigning these starts the draft timer. When it fires the form is no longer dirty, so the
    // emptied fields are not written as a new draft.
    for (Obs<QString>* text : texts())
        text->set(QString());
    device = std::nullopt;
    brand = std::nullopt;
    model = std::nullopt;
    brands = QList<Json>();
    models = QList<Json>();
    faultType = QString();
    pattern = QString();
    extras = QStringList();
    technician = std::nullopt;
    status = QStringLiteral("pending");
    payMethod = QStringLiteral("cash");
    // The same starting value as in onInit.
    if (!id_) {
        const SessionService* session = SessionService::I();
        warrantyDays = session ? session->warrantyDays() : 0;
    }
    dueAt = defaultDue_();
    errors = QMap<QString, QString>();
    // Set before step, as in moveTo_, so the return to the first step counts as a move back.
    forward = false;
    step = 0;
    restored = false;
    restoring_ = false;
}
