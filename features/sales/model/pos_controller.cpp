/*
 * Keeps the counter's catalogue and cart in observables and turns codes and checkouts into service
 * calls. Text set in `codeText` becomes `search`, and a change of the search, the tab, the
 * category or either catalogue list rebuilds `rows_`. `code` tries the loaded catalogue before it
 * asks the service. The cart holds device, part and free lines, told apart by `device_id` and
 * `part_id`; `checkout` sends a copy of them and books the sold stock off the local lists.
 * Coroutines that wait hold a `QPointer` to the controller and test it before they touch a member
 * again.
 */
#include "features/sales/model/pos_controller.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "core/utils/request_id.h"
#include "features/scan/scan.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr char16_t kSaleLetter = u'a';

// A JSON null counts as absent. Device and free lines carry `part_id` as null, so a test for the
// key alone would take them for part lines.
bool holds(const Json& map, const char* key)
{
    return map.is_object() && map.contains(key) && !map[key].is_null();
}

// Serves catalogue entries and cart lines alike, because `toggleDevice` copies the `device_id`
// into the line it adds.
bool isDevice(const Json& entry)
{
    return holds(entry, "device_id");
}

std::optional<qint64> partIdOf(const Json& line)
{
    if (!holds(line, "part_id"))
        return std::nullopt;
    return JsonRead::intv(line, "part_id");
}

// A record's value as text, lower-cased, for the code comparisons.
QString lowText(const Json& map, const char* key)
{
    return JsonRead::str(map, key).toLower();
}

// Joins the name, the serial and each spec's value, so a search can match inside any of them. The
// spaces keep the end of one value from running into the start of the next.
QString deviceText(const Json& device)
{
    QString text = JsonRead::str(device, "name") + u' ' + JsonRead::str(device, "serial");
    for (const Json& spec : JsonRead::listv(device, "specs"))
        text += u' ' + JsonRead::str(spec, "value");
    return text.toLower();
}

QString partText(const Json& part)
{
    return (JsonRead::str(part, "part_name") + u' ' + JsonRead::str(part, "part_category") + u' '
            + JsonRead::str(part, "part_barcode") + u' ' + JsonRead::str(part, "part_sku"))
        .toLower();
}

// Works on its own copy and hands it back, so that a cart line is changed through the list's
// `replace` and not behind its back.
Json withValue(Json line, const char* key, Json value)
{
    line[key] = std::move(value);
    return line;
}

// Outside the coroutines: GCC cannot take a string literal into a coroutine's braced initialiser.
Json codeQuery(const QString& code)
{
    return Json{{"code", code.toStdString()}};
}

Json saleBody(const Json& items, qint64 clientId, double discount, const QString& method, double paid,
              const QString& requestId)
{
    return Json{{"items", items},
                {"client_id", clientId},
                {"discount", discount},
                {"method", method.toStdString()},
                {"paid", paid},
                {"note", ""},
                {"request_id", requestId.toStdString()}};
}

} // namespace

// The first sale gets its request id here, later ones get theirs in `reset`. The subscriptions
// live in `watch_` until `onClose` drops them.
PosController::PosController(QObject* parent) : Controller(parent), requestId_(makeRequestId(kSaleLetter))
{
    const auto again = [this] { refilter_(); };
    watch_.push_back(parts.listen(again));
    watch_.push_back(devices.listen(again));
    watch_.push_back(tab.listen([again](const QString&) { again(); }));
    watch_.push_back(cat.listen([again](const QString&) { again(); }));
    watch_.push_back(search.listen([again](const QString&) { again(); }));
    // The box's text, however it changed (typed, or emptied by a lookup), is the search.
    watch_.push_back(codeText.listen([this](const QString& text) { search.set(text.trimmed()); }));
}

PosController::~PosController() = default;

PosController* PosController::put()
{
    return Scoped::put<PosController>([] { return std::make_unique<PosController>(); });
}

// Scales to whole cents, rounds and scales back: 0.125 becomes 12.5, then 13, then 0.13.
double PosController::cents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

void PosController::onInit()
{
    load();
}

void PosController::onClose()
{
    // An answer still under way finds its generation gone.
    ++seq_;
    // From here on a change of the lists or filters no longer rebuilds `rows_`.
    watch_.clear();
}

// A part and a device may share a number, so the letter keeps them apart: part 7 is "p7" and
// device 7 is "d7". The cart's line keys follow the same pattern.
QString PosController::rowKey(const Json& row) const
{
    return (isDevice(row) ? QStringLiteral("d") : QStringLiteral("p"))
           + QString::number(JsonRead::intv(row, isDevice(row) ? "device_id" : "part_id"));
}

// There is nothing further to fetch, since one `load` brings the whole catalogue.
QCoro::Task<> PosController::loadMore()
{
    co_return;
}

// Loads may overlap. Each takes the next number from `seq_`, and only the holder of the latest one
// may write after the wait: if load 5 starts while load 4 is waiting, the answer to 4 is dropped.
QCoro::Task<> PosController::load()
{
    const int n = ++seq_;
    QPointer<PosController> self(this);
    // A reload over parts already held does not raise `loading`.
    loading.set(parts.isEmpty());
    error.set(std::nullopt);
    shownError_.set(std::nullopt);
    try {
        auto request = ApiClient::I().get(QStringLiteral("sales_products"));
        const Json answer = co_await request;
        // An overtaken load leaves the lists, the failure and the end of loading to the newest.
        if (!self || n != seq_)
            co_return;
        receipt_ = JsonRead::mapv(answer, "receipt");
        // Each of these two assignments runs the refilter, so `rows_` holds new devices beside old
        // parts until the second one is done.
        devices.assign(JsonRead::listv(answer, "devices"));
        parts.assign(JsonRead::listv(answer, "data"));
    } catch (const std::exception& e) {
        if (!self || n != seq_)
            co_return;
        // `error` takes the failure in either case, but the grid reads `shownError_`, which is set
        // only when there are no parts. A failed reload therefore leaves the old entries on view.
        error.set(ApiException::from(e));
        if (parts.isEmpty())
            shownError_.set(error.get());
    }
    loading.set(false);
}

void PosController::setCodeText(const QString& typed)
{
    codeText.set(typed);
}

void PosController::clearCode_()
{
    setCodeText({});
}

void PosController::refilter_()
{
    rows_.assign(shown());
}

// A category leaves out the devices and the tab "d" leaves out the parts, so with both set the
// list is empty. The category must match exactly after trimming, while the search is a lower-case
// match anywhere in the entry's text.
QList<Json> PosController::shown() const
{
    const QString query = Fmt::latin(search.get()).toLower();
    const QString category = cat.get();
    QList<Json> out;
    if (category.isEmpty()) {
        for (const Json& d : devices) {
            if (query.isEmpty() || deviceText(d).contains(query))
                out.append(d);
        }
    }
    if (tab.get() == QLatin1String("d"))
        return out;
    for (const Json& p : parts) {
        if (!category.isEmpty() && JsonRead::str(p, "part_category").trimmed() != category)
            continue;
        if (!query.isEmpty() && !partText(p).contains(query))
            continue;
        out.append(p);
    }
    return out;
}

// Duplicates are found by exact spelling, so "Glass" and "glass" both stay, in line with the exact
// comparison in `shown`. Only the sorting ignores case.
QStringList PosController::categories() const
{
    QStringList out;
    for (const Json& p : parts) {
        const QString c = JsonRead::str(p, "part_category").trimmed();
        if (!c.isEmpty() && !out.contains(c))
            out.append(c);
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return out;
}

// Adds up pieces, not lines: a part line of 2 and one device give 3.
int PosController::count() const
{
    int n = 0;
    for (const Json& line : cart)
        n += int(JsonRead::intv(line, "qty"));
    return n;
}

// Device and free lines have no part id, and an empty optional never equals a number, so they drop
// out without a test of their own.
int PosController::qtyOf(qint64 partId) const
{
    int n = 0;
    for (const Json& line : cart) {
        if (partIdOf(line) == partId)
            n += int(JsonRead::intv(line, "qty"));
    }
    return n;
}

// Goes below zero when the cart holds more than the stock: a quantity of 5 with 7 in the cart
// gives -2.
int PosController::stockLeft(const Json& part) const
{
    return int(JsonRead::intv(part, "quantity")) - qtyOf(JsonRead::intv(part, "part_id"));
}

std::optional<Json> PosController::partOf(const Json& line) const
{
    const std::optional<qint64> id = partIdOf(line);
    if (!id)
        return std::nullopt;
    for (const Json& p : parts) {
        if (JsonRead::intv(p, "part_id") == *id)
            return p;
    }
    return std::nullopt;
}

// The first match is enough, because `add` raises an existing line and so keeps one line for each
// part.
int PosController::partLine_(qint64 partId) const
{
    for (int i = 0; i < cart.size(); ++i) {
        if (partIdOf(cart[i]) == partId)
            return i;
    }
    return -1;
}

// A part already in the cart only has its quantity raised, so a price changed through `setPrice`
// survives a further add.
void PosController::add(const Json& part)
{
    const qint64 id = JsonRead::intv(part, "part_id");
    const int at = partLine_(id);
    const int have = at < 0 ? 0 : int(JsonRead::intv(cart[at], "qty"));
    if (at < 0) {
        cart.append(Json{{"key", QStringLiteral("p%1").arg(id).toStdString()},
                         {"part_id", id},
                         {"name", JsonRead::str(part, "part_name").toStdString()},
                         {"price", JsonRead::dbl(part, "unit_price")},
                         {"qty", 1}});
    } else {
        cart.replace(at, withValue(cart[at], "qty", have + 1));
    }
    // Only the add that first goes beyond the stock on hand says so; selling beyond it is allowed.
    const qint64 quantity = JsonRead::intv(part, "quantity");
    // With 2 in stock the third add finds `have` at 2 and gives the notice, while the fourth finds
    // 3 and stays silent.
    if (quantity == have) {
        Notices::info(tx(QStringLiteral("pos.below_zero"), {{QStringLiteral("name"), JsonRead::str(part, "part_name")},
                                                            {QStringLiteral("n"), QString::number(quantity)}}));
    }
}

// Taking one from a quantity of 1 passes 0 to `setQty`, which removes the line.
void PosController::dec(const Json& part)
{
    const int at = partLine_(JsonRead::intv(part, "part_id"));
    if (at >= 0)
        setQty(at, int(JsonRead::intv(cart[at], "qty")) - 1);
}

// A second call for the same device takes it out again. Callers that only want it in the cart, as
// `code` does, ask `inCart` first.
void PosController::toggleDevice(const Json& device)
{
    const qint64 id = JsonRead::intv(device, "device_id");
    for (int i = 0; i < cart.size(); ++i) {
        if (isDevice(cart[i]) && JsonRead::intv(cart[i], "device_id") == id) {
            cart.removeAt(i);
            return;
        }
    }
    cart.append(Json{{"key", QStringLiteral("d%1").arg(id).toStdString()},
                     {"device_id", id},
                     {"part_id", nullptr},
                     {"name", JsonRead::str(device, "name").toStdString()},
                     {"price", JsonRead::dbl(device, "price")},
                     {"qty", 1},
                     {"serial", JsonRead::str(device, "serial").toStdString()}});
}

// The line has no id of either kind, so `itemsOf` sends it by its name.
void PosController::addFree(const QString& name, double price)
{
    using namespace std::chrono;
    qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Two items added within one microsecond still get keys of their own.
    const auto taken = [this](const QString& key) {
        return std::any_of(cart.begin(), cart.end(),
                           [&key](const Json& line) { return JsonRead::str(line, "key") == key; });
    };
    while (taken(QStringLiteral("f%1").arg(micros)))
        ++micros;
    cart.append(Json{{"key", QStringLiteral("f%1").arg(micros).toStdString()},
                     {"part_id", nullptr},
                     {"name", name.toStdString()},
                     {"price", price},
                     {"qty", 1}});
}

void PosController::setQty(int index, int qty)
{
    if (index < 0 || index >= cart.size())
        return;
    // Removal comes before the device test, so a device line can be taken out with 0 but never
    // raised above one piece.
    if (qty <= 0) {
        cart.removeAt(index);
        return;
    }
    if (isDevice(cart[index]))
        return;
    cart.replace(index, withValue(cart[index], "qty", qty));
}

void PosController::setPrice(int index, double price)
{
    if (index < 0 || index >= cart.size())
        return;
    cart.replace(index, withValue(cart[index], "price", price));
}

bool PosController::inCart(const Json& device) const
{
    const qint64 id = JsonRead::intv(device, "device_id");
    return std::any_of(cart.begin(), cart.end(),
                       [id](const Json& line) { return isDevice(line) && JsonRead::intv(line, "device_id") == id; });
}

// Rounds once, after adding up. Three lines at 0.125 make 0.375 and give 0.38, where rounding each
// line first would give 0.39.
double PosController::subtotal() const
{
    double sum = 0.0;
    for (const Json& line : cart)
        sum += JsonRead::dbl(line, "price") * double(JsonRead::intv(line, "qty"));
    return cents(sum);
}

// The discount is capped at the subtotal: 60 off a subtotal of 50 leaves 0, not -10.
double PosController::total() const
{
    const double sub = subtotal();
    const double t = cents(sub - std::min(discount.get(), sub));
    return t > 0 ? t : 0.0;
}

// Devices go by `device_id` with a quantity of 1, parts by `part_id`, and anything else by name.
// The line's price is sent in all three cases, so a changed price reaches the service.
Json PosController::itemsOf(const QList<Json>& lines)
{
    Json items = Json::array();
    for (const Json& line : lines) {
        const Json price = line.value("price", Json(0));
        if (isDevice(line))
            items.push_back(Json{{"device_id", line["device_id"]}, {"qty", 1}, {"price", price}});
        else if (holds(line, "part_id"))
            items.push_back(Json{{"part_id", line["part_id"]}, {"qty", line.value("qty", Json(1))}, {"price", price}});
        else
            items.push_back(
                Json{{"name", line.value("name", Json(""))}, {"qty", line.value("qty", Json(1))}, {"price", price}});
    }
    return items;
}

// Leaves the catalogue and the filters alone. The new id marks what follows as another sale, so
// this must not run between a failed checkout and its retry.
void PosController::reset()
{
    cart.clear();
    client.set(std::nullopt);
    method.set(QStringLiteral("cash"));
    discount.set(0.0);
    requestId_ = makeRequestId(kSaleLetter);
}

// Tries, in order, a device's serial, a part's barcode or SKU, the only entry left by the search,
// the service, and at last the offer to add a new part. The code is taken by value because the
// coroutine goes on after its caller's string may be gone.
QCoro::Task<> PosController::code(QString raw)
{
    QPointer<PosController> self(this);
    const QString code = Fmt::latin(raw.trimmed());
    if (code.isEmpty())
        co_return;
    const QString low = code.toLower();

    for (const Json& d : devices) {
        const QString serial = lowText(d, "serial");
        if (!serial.isEmpty() && serial == low) {
            if (!inCart(d))
                toggleDevice(d);
            clearCode_();
            co_return;
        }
    }
    for (const Json& p : parts) {
        if (lowText(p, "part_barcode") == low || lowText(p, "part_sku") == low) {
            const Json part = p;
            add(part);
            clearCode_();
            co_return;
        }
    }
    const QList<Json> one = shown();
    // The single shown entry counts only when the code is the text in the box, since that text is
    // what narrowed the list. A code from `scan` that differs from it goes on to the service.
    if (one.size() == 1 && code == Fmt::latin(codeText.get().trimmed())) {
        const Json entry = one.first();
        if (isDevice(entry)) {
            if (!inCart(entry))
                toggleDevice(entry);
        } else {
            add(entry);
        }
        clearCode_();
        co_return;
    }

    // The box is emptied before the service is asked, so that a code scanned meanwhile starts
    // from an empty box and is not wiped by this lookup's end.
    const QString typed = codeText.get();
    clearCode_();
    // Puts the text back for a code that was not found, unless something new has been entered
    // during the wait.
    const auto keepTyped = [this, typed] {
        if (codeText.get().isEmpty())
            setCodeText(typed);
    };
    try {
        auto request = ApiClient::I().get(QStringLiteral("sales_products"), codeQuery(code));
        const Json answer = co_await request;
        if (!self)
            co_return;
        if (JsonRead::boolv(answer, "found")) {
            const Json device = JsonRead::mapv(answer, "device");
            if (device.is_object() && !device.empty()) {
                const qint64 id = JsonRead::intv(device, "device_id");
                if (std::none_of(devices.begin(), devices.end(),
                                 [id](const Json& d) { return JsonRead::intv(d, "device_id") == id; }))
                    devices.append(device);
                if (!inCart(device))
                    toggleDevice(device);
                co_return;
            }
            const Json part = JsonRead::mapv(answer, "data");
            parts.append(part);
            add(part);
            co_return;
        }
    } catch (const std::exception&) {
        // A failed lookup goes on as a code the service does not know.
        if (!self)
            co_return;
    }

    const SessionService* session = SessionService::I();
    const bool mayAdd = session && session->can(QStringLiteral("inventory")) && !session->isTechnician();
    keepTyped();
    if (!mayAdd || !askAddProduct) {
        Notices::error(tx(QStringLiteral("pos.code_not_found")));
        co_return;
    }
    // The copy keeps the callable and its captures alive while the question is open, even if the
    // member is replaced meanwhile.
    const AddProductQuestion ask = askAddProduct;
    const bool yes = co_await ask(code);
    // `self` is tested first because `newPartForm` is a member and may be gone with the
    // controller.
    if (!self || !yes || !newPartForm)
        co_return;
    const NewPartForm form = newPartForm;
    const std::optional<Json> saved = co_await form(code);
    if (!self || !saved || !saved->is_object() || saved->empty())
        co_return;
    // The saved part is added from the reloaded catalogue. If the reload brings no entry with its
    // id, nothing goes into the cart.
    co_await load();
    if (!self)
        co_return;
    const qint64 id = JsonRead::intv(*saved, "part_id");
    for (const Json& p : parts) {
        if (JsonRead::intv(p, "part_id") == id) {
            const Json part = p;
            add(part);
            co_return;
        }
    }
}

QCoro::Task<> PosController::scan()
{
    QPointer<PosController> self(this);
    const std::optional<QString> read = co_await scanCode();
    if (!self || !read)
        co_return;
    co_await code(*read);
}

// Success leaves the cart, the choices and the request id as they are; `reset` clears them. After
// a failure the same id goes out again, so a repeated attempt is recognisable as the same sale.
QCoro::Task<std::optional<Json>> PosController::checkout(double paid)
{
    // No wait lies between this test and `busy.set(true)`, so a second call cannot slip in and
    // send the sale twice.
    if (cart.isEmpty() || busy.get())
        co_return std::nullopt;
    const double due = total();
    const bool onAccount = method.get() == QLatin1String("account");
    if (onAccount && paid < due && !client.get()) {
        Notices::error(tx(QStringLiteral("pos.need_client")));
        co_return std::nullopt;
    }
    QPointer<PosController> self(this);
    busy.set(true);
    // The lines sent are the lines booked: the cart may change while the sale runs.
    const QList<Json> sent = cart.items();
    const qint64 clientId = client.get() ? JsonRead::intv(*client.get(), "c_id") : 0;
    // On account, the amount paid is capped at the total: with 80 due, 100 is sent as 80 and 30
    // stays 30. Any other method sends the full total and ignores `paid`.
    const Json body = saleBody(itemsOf(sent), clientId, std::min(discount.get(), subtotal()), method.get(),
                               onAccount ? std::min(paid, due) : due, requestId_);
    try {
        auto request = ApiClient::I().post(QStringLiteral("sales_create"), body);
        const Json reply = co_await request;
        if (!self)
            co_return std::nullopt;
        QList<Json> keptDevices;
        for (const Json& d : devices) {
            const qint64 id = JsonRead::intv(d, "device_id");
            if (std::none_of(sent.begin(), sent.end(), [id](const Json& line) {
                    return isDevice(line) && JsonRead::intv(line, "device_id") == id;
                }))
                keptDevices.append(d);
        }
        // Stock is booked off locally without a reload. It may go negative: 3 in stock and 5 sold
        // leave -2.
        QList<Json> booked = parts.items();
        for (const Json& line : sent) {
            const std::optional<qint64> id = partIdOf(line);
            if (!id)
                continue;
            for (Json& p : booked) {
                if (JsonRead::intv(p, "part_id") == *id)
                    p["quantity"] = JsonRead::intv(p, "quantity") - JsonRead::intv(line, "qty");
            }
        }
        if (keptDevices.size() != devices.size())
            devices.assign(keptDevices);
        parts.assign(booked);
        busy.set(false);
        co_return reply;
    } catch (const std::exception& e) {
        if (!self)
            co_return std::nullopt;
        Notices::error(ApiException::messageOf(e));
    }
    busy.set(false);
    co_return std::nullopt;
}
