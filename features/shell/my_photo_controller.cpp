#include "features/shell/my_photo_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "features/repairs/repairs.h"

#include <QFile>
#include <QPointer>

MyPhotoController::MyPhotoController(QObject* parent) : Controller(parent) {}

MyPhotoController::~MyPhotoController() = default;

QCoro::Task<> MyPhotoController::change()
{
    if (busy.get())
        co_return;
    QPointer<MyPhotoController> self(this);
    const std::optional<QString> file = co_await pickRepairPhoto();
    if (!file)
        co_return;
    if (!self) {
        QFile::remove(*file);
        co_return;
    }
    busy.set(true);
    try {
        co_await ApiClient::I().upload(QStringLiteral("users_photo"), *file, QStringLiteral("photo"));
        if (SessionService* session = SessionService::I())
            co_await session->refreshMe();
        Notices::success(tx(QStringLiteral("staff_photo.saved")));
    } catch (const ApiException& error) {
        Notices::error(ApiException::errorText(error.code()));
    } catch (const std::exception& error) {
        Notices::error(ApiException::messageOf(error));
    }
    // The picked copy was made for this upload alone.
    QFile::remove(*file);
    if (self)
        self->busy.set(false);
}
