/*
 * Sends and removes a ticket's photo and works out whether the signed-in user may change it. Both
 * requests go to one endpoint: an upload carries the file, a removal is a post with a `remove`
 * field. A failed request ends as an error notice, and `changed` is emitted only after a success.
 * The controller's coroutines hold a QPointer to it, because it can be destroyed while a request
 * is awaited.
 */
#include "features/repairs/photos/repair_photo_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/photos/pick_repair_photo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("repairs_photo");
const QString kFilePart = QStringLiteral("photo");
const QString kSaved = QStringLiteral("repair_photo.saved");
const QString kRemoved = QStringLiteral("repair_photo.removed");

// Only the copies the picker wrote are ours to delete; a file the user chose stays.
bool isReducedCopy(const QString& file)
{
    // canonicalPath resolves symbolic links and is empty for a folder that does not exist, so
    // without the empty test two missing folders would count as a match.
    const QString folder = QDir(RepairPhoto::folder()).canonicalPath();
    const QString dir = QFileInfo(file).canonicalPath();
    return !folder.isEmpty() && dir == folder;
}

void noteFailure(const std::exception& error)
{
    Notices::error(ApiException::messageOf(error));
}

} // namespace

QCoro::Task<std::optional<QString>> uploadRepairPhoto(int repairId, QString file)
{
    // Judged before the request, while the file is still there: the canonical path of a missing
    // file is empty and would not match.
    const bool ours = isReducedCopy(file);
    std::optional<QString> url;
    try {
        Json fields = Json::object();
        fields["repair_id"] = repairId;
        const Json reply = co_await ApiClient::I().upload(kEndpoint, file, kFilePart, fields);
        url = JsonRead::str(reply, "photo_url");
    } catch (const std::exception& error) {
        noteFailure(error);
    }
    if (ours)
        QFile::remove(file);
    co_return url;
}

RepairPhotoAccess RepairPhotoAccess::from(const Json& repair)
{
    RepairPhotoAccess a;
    a.repairId = int(JsonRead::intv(repair, "r_id"));
    a.photoUrl = JsonRead::str(repair, "photo_url");
    // Only an explicit false locks the photo; a missing `can_edit` leaves the decision to the
    // session.
    const bool editable = !(repair.is_object() && repair.contains("can_edit") && repair["can_edit"] == false);
    const SessionService* session = SessionService::I();
    const bool allowed =
        session && session->showField(QStringLiteral("photo")) && session->canOr(QStringLiteral("repairs_edit"), true);
    a.canEdit = editable && allowed;
    a.visible = !a.photoUrl.isEmpty() || a.canEdit;
    return a;
}

RepairPhotoController::RepairPhotoController(int repairId, QObject* parent) : Controller(parent), repairId_(repairId) {}

QCoro::Task<> RepairPhotoController::change()
{
    QPointer<RepairPhotoController> self(this);
    // The lambda takes a copy of the id, so it does not reach into a controller that may be gone
    // by the time the pick ends.
    const int id = repairId_;
    const bool sent = co_await pickAndSendPhoto(this, busy, [id](QString file) -> QCoro::Task<bool> {
        const std::optional<QString> url = co_await uploadRepairPhoto(id, file);
        if (url)
            Notices::success(tx(kSaved));
        co_return url.has_value();
    });
    if (sent && self)
        Q_EMIT changed();
}

QCoro::Task<> RepairPhotoController::remove()
{
    if (busy.get())
        co_return;
    QPointer<RepairPhotoController> self(this);
    busy.set(true);
    bool done = false;
    try {
        Json body = Json::object();
        body["repair_id"] = repairId_;
        body["remove"] = 1;
        co_await ApiClient::I().post(kEndpoint, body);
        Notices::success(tx(kRemoved));
        done = true;
    } catch (const std::exception& error) {
        noteFailure(error);
    }
    // Past this point members are touched, so a destroyed controller has to stop here; the notice
    // needed no controller and is already out.
    if (!self)
        co_return;
    // Released before the signal, so a listener that starts another request is not turned away.
    busy.set(false);
    if (done)
        Q_EMIT changed();
}
