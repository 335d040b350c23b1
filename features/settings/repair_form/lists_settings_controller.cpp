/*
 * Reads the fault types and accessories from one endpoint and posts adds and deletes back to it.
 * add() and remove() build the request, and change_() sends it: a failure goes to Notices, while a
 * success runs the caller's step, calls formChanged() and reads the lists again through load().
 * sending_ counts the changes under way and drives busy. The coroutines hold a QPointer to the
 * controller, which may be destroyed while they wait.
 */
#include "features/settings/repair_form/lists_settings_controller.h"

#include "features/settings/repair_form/answer_load.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/form_changed.h"

#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("store_lists");

QList<ListItem> itemsOf(const Json& answer, const char* key)
{
    QList<ListItem> out;
    for (const Json& item : JsonRead::listv(answer, key))
        out << ListItem::from(item);
    return out;
}

} // namespace

// The id keeps whatever JSON type it came with; an item that is no object, or has no id, gets a
// null id.
ListItem ListItem::from(const Json& item)
{
    return ListItem{item.is_object() && item.contains("id") ? item["id"] : Json(), JsonRead::str(item, "name")};
}

StoreLists StoreLists::from(const Json& answer)
{
    return StoreLists{itemsOf(answer, "fault_types"), itemsOf(answer, "accessories"),
                      JsonRead::boolv(answer, "can_edit")};
}

const QList<ListItem>& StoreLists::of(const QString& list) const
{
    return list == ListsSettingsController::kFault ? faults : accessories;
}

ListsSettingsController::ListsSettingsController(QObject* parent) : Controller(parent) {}

ListsSettingsController::~ListsSettingsController() = default;

void ListsSettingsController::onInit()
{
    detached(load());
}

QCoro::Task<> ListsSettingsController::load()
{
    return loadAnswer(this, kEndpoint, &ListsSettingsController::generation_, &ListsSettingsController::lists,
                      &ListsSettingsController::error, [](const Json& answer) { return StoreLists::from(answer); });
}

QCoro::Task<> ListsSettingsController::add()
{
    const QString typed = input.get();
    const QString name = typed.trimmed();
    // Deletes count in sending_ too, so an add is also dropped while a delete is under way.
    if (name.isEmpty() || sending_ > 0)
        co_return;
    QPointer<ListsSettingsController> self(this);
    auto sent = change_(Json{{"action", "add"}, {"list", list.get().toStdString()}, {"name", name.toStdString()}},
                        [self, typed] {
                            // What was typed meanwhile is the user's next name, not this one.
                            if (self && self->input.get() == typed)
                                self->input.set(QString());
                        });
    co_await sent;
}

QCoro::Task<> ListsSettingsController::remove(ListItem item)
{
    auto sent = change_(Json{{"action", "delete"}, {"list", list.get().toStdString()}, {"id", item.id}}, {});
    co_await sent;
}

QCoro::Task<bool> ListsSettingsController::change_(Json values, std::function<void()> taken)
{
    QPointer<ListsSettingsController> self(this);
    // A count, not a flag, because deletes may overlap: with two under way the first to end leaves
    // 1 and busy stays true, and the second brings it to 0.
    ++sending_;
    busy.set(true);
    bool ok = false;
    try {
        auto post = ApiClient::I().post(kEndpoint, std::move(values));
        co_await post;
        ok = true;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (ok) {
        if (taken)
            taken();
        // Runs even if the controller is gone by now, since the service has already taken the
        // change.
        formChanged();
        if (self) {
            auto reload = load();
            co_await reload;
        }
    }
    // Checked again because the reload suspended too; busy therefore lasts until the lists have
    // been read.
    if (self) {
        --sending_;
        busy.set(sending_ > 0);
    }
    co_return ok;
}
