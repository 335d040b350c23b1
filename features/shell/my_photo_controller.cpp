/*
 * Hands pickAndSendPhoto the busy flag and a callback that uploads the picked file and refreshes
 * the signed-in user, answering true on success and false after showing an error notice.
 */
#include "features/shell/my_photo_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "features/repairs/repairs.h"

MyPhotoController::MyPhotoController(QObject* parent) : Controller(parent) {}

MyPhotoController::~MyPhotoController() = default;

QCoro::Task<> MyPhotoController::change()
{
    co_await pickAndSendPhoto(this, busy, [](QString file) -> QCoro::Task<bool> {
        try {
            co_await ApiClient::I().upload(QStringLiteral("users_photo"), file, QStringLiteral("photo"));
            if (SessionService* session = SessionService::I())
                co_await session->refreshMe();
            // Reached only when neither the upload nor the refresh threw, so a failed refresh also
            // ends in an error notice even though the file was sent.
            Notices::success(tx(QStringLiteral("staff_photo.saved")));
            co_return true;
        } catch (const ApiException& error) {
            Notices::error(ApiException::errorText(error.code()));
        } catch (const std::exception& error) {
            Notices::error(ApiException::messageOf(error));
        }
        co_return false;
    });
}
