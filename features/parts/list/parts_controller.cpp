/*
 * Loads the whole stock, keeps it in `parts` and derives from it the filtered `rows_` that the
 * list shows. Changes to the parts, the search or the low-stock filter end in refilter_(), as
 * `rows_` does not follow them by itself. The actions that change stock data post to the service
 * and then run load() again instead of editing rows in place. Since coroutines can outlast the
 * controller or be overtaken, they check a QPointer after waiting, and load() also checks its
 * number against `seq_`.
 */
#include "features/parts/list/parts_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/parts/model/part_record.h"
#include "features/scan/scan.h"

#include <QPointer>

namespace {

// The id goes back as it came.
Json idOf(const Json& part)
{
    // Kept as raw JSON, so a number stays a number and a string a string; a row without the id
    // sends null.
    return part.is_object() && part.contains("part_id") ? part["part_id"] : Json(nullptr);
}

// Outside the coroutine: GCC cannot take a string literal into a coroutine's braced initialiser.
Json publicBody(const Json& part, bool on)
{
    return Json{{"type", "p"}, {"id", idOf(part)}, {"on", on ? 1 : 0}};
}

Json deleteBody(const Json& part)
{
    return Json{{"id", idOf(part)}};
}

} // namespace

PartsController::PartsController(QObject* parent) : Controller(parent) {}

PartsController::~PartsController() = default;

PartsController* PartsController::put()
{
    return Scoped::put<PartsController>([] { return std::make_unique<PartsController>(); });
}

void PartsController::onInit()
{
    // The loads are not awaited: load() starts at once and handles its own failures.
    sync_ = DataSync::listen(this, [this] { load(); });
    load();
}

void PartsController::onClose()
{
    sync_.cancel();
    // An answer still under way finds its generation gone.
    ++seq_;
}

QString PartsController::rowKey(const Json& row) const
{
    // A row without a usable id is keyed by its whole text, so a change in any of its fields gives
    // it a new key.
    const std::optional<JsonId> id = JsonRead::idv(row, "part_id");
    return id ? id->key() : JsonRead::text(row);
}

QCoro::Task<> PartsController::loadMore()
{
    co_return;
}

QCoro::Task<> PartsController::load()
{
    // Each load takes a new number: if load 4 starts while load 3 waits, the answer to 3 finds
    // `seq_` at 4 and is dropped.
    const int n = ++seq_;
    QPointer<PartsController> self(this);
    // Only a load with no parts held counts as loading, so a reload keeps the rows on view.
    loading.set(parts.isEmpty());
    error.set(std::nullopt);
    shownError_.set(std::nullopt);
    try {
        auto request = ApiClient::I().get(QStringLiteral("parts_list"));
        const Json answer = co_await request;
        // An overtaken load leaves the rows, the failure and the end of loading to the newest.
        if (!self || n != seq_)
            co_return;
        const Json label = JsonRead::mapv(answer, "label");
        // Set before the parts, so whoever reacts to the new parts finds the settings of the same
        // answer.
        labelSettings_ = label.is_object() ? label : Json::object();
        parts.assign(JsonRead::listv(answer, "data"));
        refilter_();
    } catch (const std::exception& e) {
        if (!self || n != seq_)
            co_return;
        error.set(ApiException::from(e));
        if (parts.isEmpty())
            shownError_.set(error.get());
    }
    loading.set(false);
}

QList<Json> PartsController::shown() const
{
    const QString needle = search.get().toLower();
    QList<Json> out;
    for (const Json& part : parts) {
        if (lowOnly.get() && !JsonRead::boolv(part, "low_stock"))
            continue;
        if (!needle.isEmpty()) {
            // The fields are searched as one joined text, so a needle may run from the end of the
            // name into the category.
            const QString hay = JsonRead::str(part, "part_name") + u' ' + JsonRead::str(part, "part_category") + u' '
                                + JsonRead::str(part, "part_barcode") + u' ' + JsonRead::str(part, "part_sku");
            if (!hay.toLower().contains(needle))
                continue;
        }
        out.append(part);
    }
    return out;
}

int PartsController::lowCount() const
{
    int n = 0;
    for (const Json& part : parts)
        n += JsonRead::boolv(part, "low_stock") ? 1 : 0;
    return n;
}

double PartsController::stockValue() const
{
    double sum = 0.0;
    // A cost of 4.5 with a quantity of -2 takes 9 off the sum.
    for (const Json& part : parts)
        sum += JsonRead::dbl(part, "unit_cost") * double(JsonRead::intv(part, "quantity"));
    return sum;
}

void PartsController::refilter_()
{
    rows_.assign(shown());
}

void PartsController::setSearch(const QString& typed)
{
    // The typed text is stored even when the trimmed one is unchanged: a trailing space stays in
    // the field but filters nothing anew.
    searchText.set(typed);
    const QString trimmed = typed.trimmed();
    if (trimmed == search.get())
        return;
    search.set(trimmed);
    refilter_();
}

void PartsController::setLowOnly(bool on)
{
    if (on == lowOnly.get())
        return;
    lowOnly.set(on);
    refilter_();
}

// Compares whole codes, while shown() also accepts a piece of one. scan() drops empty codes first,
// since an empty one would equal an empty barcode.
bool PartsController::hasPart_(const QString& code) const
{
    const QString low = code.toLower();
    for (const Json& part : parts) {
        if (JsonRead::str(part, "part_barcode").toLower() == low)
            return true;
    }
    for (const Json& part : parts) {
        if (JsonRead::str(part, "part_sku").toLower() == low)
            return true;
    }
    return false;
}

// Skips the trimming of setSearch(), so `code` must arrive trimmed.
void PartsController::showCode_(const QString& code)
{
    searchText.set(code);
    search.set(code);
    refilter_();
}

QCoro::Task<> PartsController::scan()
{
    QPointer<PartsController> self(this);
    const std::optional<QString> read = co_await scanCode();
    if (!self || !read)
        co_return;
    const QString code = read->trimmed();
    if (code.isEmpty())
        co_return;
    if (hasPart_(code)) {
        // With the low-stock filter on, a found part that is not low would stay hidden.
        setLowOnly(false);
        showCode_(code);
        co_return;
    }
    if (!SessionService::I() || !SessionService::I()->canEditParts()) {
        Notices::error(tx(QStringLiteral("parts.scan_not_found")));
        co_return;
    }
    Notices::info(tx(QStringLiteral("parts.scan_new")));
    if (!newPartForm)
        co_return;
    // A copy held by this coroutine, so the callable stays alive while its form is open even if
    // the member is replaced.
    const NewPartForm open = newPartForm;
    const std::optional<Json> saved = co_await open(code);
    if (!self || !saved)
        co_return;
    // The list must hold the new part before the search narrows to it.
    co_await load();
    if (self && saved->is_object() && !saved->empty())
        showCode_(code);
}

// Takes the row by value because the coroutine may outlive the caller's row. The flag read before
// the post decides both the value sent and the notice. If the controller goes meanwhile, the
// outcome is still told and only the reload is skipped.
QCoro::Task<bool> PartsController::togglePublic(Json part)
{
    QPointer<PartsController> self(this);
    const bool shownNow = JsonRead::boolv(part, "part_show_public");
    try {
        co_await ApiClient::I().post(QStringLiteral("products_public"), publicBody(part, !shownNow));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        co_return false;
    }
    Notices::success(tx(shownNow ? QStringLiteral("prod.hidden") : QStringLiteral("prod.shown")));
    if (self)
        co_await load();
    co_return true;
}

QCoro::Task<bool> PartsController::remove(Json part)
{
    QPointer<PartsController> self(this);
    try {
        co_await ApiClient::I().post(QStringLiteral("parts_delete"), deleteBody(part));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        co_return false;
    }
    Notices::success(tx(QStringLiteral("parts.deleted")));
    if (self)
        co_await load();
    co_return true;
}
