// The photo picker of the app: the user chooses one image file, which is handed back reduced
// in size as a JPEG file of its own, ready to upload (repair photos, staff photos, the user's
// own photo).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

template <class T>
class Obs;

namespace RepairPhoto {
// The longest side a picked photo keeps; smaller photos keep their size.
constexpr int kMaxSide = 1280;
constexpr int kQuality = 75;
// Where the reduced files are written, under the application's cache folder.
QString folder();
} // namespace RepairPhoto

// How far a picked photo is reduced: the longest side it may keep and its JPEG quality. Callers
// whose photos are shown smaller or printed (a shop's logo, a product) pass their own.
struct PhotoSize {
    int maxSide = RepairPhoto::kMaxSide;
    int quality = RepairPhoto::kQuality;
};

// The path of the reduced copy of the picked image, or none when the user cancelled. A failure
// (no picker, a file that is no readable image, a copy that cannot be written) shows the error
// toast and gives none.
QCoro::Task<std::optional<QString>> pickRepairPhoto(PhotoSize size = {});

// Picks a photo and hands it to `send`, with `busy` set from the pick's end to the end of `send`;
// nothing while `busy` is already set or after a cancel. The picked copy is deleted afterwards.
// `busy` belongs to `owner`: once `owner` is gone, neither is touched. True when `send` said so.
QCoro::Task<bool> pickAndSendPhoto(QObject* owner, Obs<bool>& busy, std::function<QCoro::Task<bool>(QString)> send,
                                   PhotoSize size = {});
