#include "features/parts/log/part_log_controller.h"

#include "core/api/api_client.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

Json logQuery(const Json& part)
{
    // The part's id goes back as it came.
    return Json{{"part_id", part.is_object() && part.contains("part_id") ? part["part_id"] : Json(nullptr)},
                {"limit", PartLogController::kLimit}};
}

} // namespace

PartLogController::PartLogController(Json part, QObject* parent) : Controller(parent), part_(std::move(part)) {}

void PartLogController::onInit()
{
    load();
}

QString PartLogController::rowKey(const Json& row) const
{
    // Movements have no id of their own: a row is told by its place and what it says.
    return QString::number(qHash(JsonRead::text(row)));
}

QCoro::Task<> PartLogController::loadMore()
{
    co_return;
}

QCoro::Task<> PartLogController::load()
{
    const int n = ++seq_;
    QPointer<PartLogController> self(this);
    if (!hasRows_)
        shownError_.set(std::nullopt);
    waiting_.set(!hasRows_);
    try {
        const Json answer = co_await ApiClient::I().get(QStringLiteral("parts_log"), logQuery(part_));
        if (!self || n != seq_)
            co_return;
        hasRows_ = true;
        rows_.assign(JsonRead::listv(answer, "data"));
    } catch (const std::exception& e) {
        if (!self || n != seq_)
            co_return;
        if (!hasRows_)
            shownError_.set(ApiException::from(e));
    }
    waiting_.set(false);
}
