/*
 * Reads the template list from the service and deletes entries from it. Answers become plain
 * structs through the two from() functions; a delete never edits the list held here but triggers a
 * fresh load.
 */
#include "features/settings/repair_form/templates_settings_controller.h"

#include "features/settings/repair_form/answer_load.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("templates");

} // namespace

MessageTemplate MessageTemplate::from(const Json& item)
{
    // An item without an id gets a null one rather than failing the whole list.
    return MessageTemplate{item.is_object() && item.contains("tmpl_id") ? item["tmpl_id"] : Json(),
                           JsonRead::str(item, "tmpl_title"), JsonRead::str(item, "tmpl_body")};
}

TemplatesList TemplatesList::from(const Json& answer)
{
    TemplatesList out;
    for (const Json& item : JsonRead::listv(answer, "data"))
        out.templates << MessageTemplate::from(item);
    // Kept in a named variable because items() refers to the object it walks, which must outlive
    // the loop.
    const Json placeholders = JsonRead::mapv(answer, "placeholders");
    for (const auto& [token, label] : placeholders.items())
        out.placeholders << Placeholder{QString::fromStdString(token), JsonRead::text(label)};
    return out;
}

TemplatesSettingsController::TemplatesSettingsController(QObject* parent) : Controller(parent) {}

TemplatesSettingsController::~TemplatesSettingsController() = default;

void TemplatesSettingsController::onInit()
{
    detached(load());
}

QCoro::Task<> TemplatesSettingsController::load()
{
    // The shared loader works on this class through member pointers: the load counter, the result
    // and the error.
    return loadAnswer(this, kEndpoint, &TemplatesSettingsController::generation_, &TemplatesSettingsController::data,
                      &TemplatesSettingsController::error,
                      [](const Json& answer) { return TemplatesList::from(answer); });
}

QCoro::Task<> TemplatesSettingsController::remove(MessageTemplate tmpl)
{
    QPointer<TemplatesSettingsController> self(this);
    try {
        auto post = ApiClient::I().post(kEndpoint, Json{{"action", "delete"}, {"id", tmpl.id}});
        co_await post;
    } catch (const std::exception& e) {
        // After a refused delete the list stays as it was.
        Notices::error(ApiException::messageOf(e));
        co_return;
    }
    // The reload is detached, so remove() finishes without waiting for it.
    if (self)
        detached(load());
}
