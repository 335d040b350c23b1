// The photo of a repair ticket: sending a picked photo, who may change it, and the state of one
// photo card (pick and upload, or removal), without any widget.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Sends `file` as the photo of repair `repairId` (multipart, part "photo", field repair_id) and
// gives the reply's photo_url (empty when the reply has none), or none after a failure, which
// shows the error notice. A reduced copy made by `pickRepairPhoto` is deleted once sent, whatever
// the answer; any other file is left where it is. Never throws.
QCoro::Task<std::optional<QString>> uploadRepairPhoto(int repairId, QString file);

// What the signed-in user may do with the photo of one repair (the `repair` map of the detail).
struct RepairPhotoAccess {
    int repairId = 0;
    QString photoUrl;
    // The card shows at all: a photo to look at, or the right to add one.
    bool visible = false;
    // The card offers change and removal.
    bool canEdit = false;

    static RepairPhotoAccess from(const Json& repair);
};

// One photo card's requests. `busy` runs from the pick's end (or the confirmed removal) to the
// answer; the new photo arrives through the detail's reload, which the upload's change tick
// starts, so the card never edits the repair itself.
class RepairPhotoController : public Controller {
    Q_OBJECT
public:
    explicit RepairPhotoController(int repairId, QObject* parent = nullptr);

    Obs<bool> busy{false};

    // Lets the user pick a photo and uploads it; nothing while busy or after a cancelled pick.
    QCoro::Task<> change();
    // Removes the photo; the caller has asked the user first. Nothing while busy.
    QCoro::Task<> remove();

Q_SIGNALS:
    // A change or removal went through.
    void changed();

private:
    int repairId_;
};
