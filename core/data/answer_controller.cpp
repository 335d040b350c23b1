/*
 * Loads one answer from the service at init and again on each change tick, and publishes it
 * through observables. Each load takes a number from seq_ and, once resumed, writes only while the
 * controller lives and no newer load has begun.
 */
#include "core/data/answer_controller.h"

#include "core/api/api_client.h"

#include <QPointer>

AnswerController::AnswerController(QObject* parent) : Controller(parent) {}

AnswerController::~AnswerController() = default;

void AnswerController::onInit()
{
    sync_ = DataSync::listen(this, [this] { load(); });
    load();
}

void AnswerController::onClose()
{
    sync_.cancel();
}

QCoro::Task<> AnswerController::load()
{
    const int seq = ++seq_;
    QPointer<AnswerController> self(this);
    loading.set(!hasData());
    error.set(std::nullopt);
    try {
        // Made before it is awaited: GCC 12 cannot keep a braced temporary across the suspension.
        auto request = ApiClient::I().get(endpoint(), query());
        Json answer = co_await request;
        // `self` is tested first, because seq_ belongs to an object that may be gone.
        if (!self || seq != seq_)
            co_return;
        data.set(std::move(answer));
    } catch (const ApiException& e) {
        if (!self || seq != seq_)
            co_return;
        error.set(e);
    } catch (const std::exception& e) {
        if (!self || seq != seq_)
            co_return;
        error.set(ApiException::from(e));
    }
    loading.set(false);
}
