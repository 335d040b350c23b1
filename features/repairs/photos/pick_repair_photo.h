// The photo picker of the app: the user chooses one image file, which is handed back reduced
// in size as a JPEG file of its own, ready to upload (repair photos, staff photos, the user's
// own photo).
#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace RepairPhoto {
// The longest side a picked photo keeps; smaller photos keep their size.
constexpr int kMaxSide = 1280;
constexpr int kQuality = 75;
// Where the reduced files are written, under the application's cache folder.
QString folder();
} // namespace RepairPhoto

// The path of the reduced copy of the picked image, or none when the user cancelled. A failure
// (no picker, a file that is no readable image, a copy that cannot be written) shows the error
// toast and gives none.
QCoro::Task<std::optional<QString>> pickRepairPhoto();
