// Changing the signed-in user's own photo: one picked image uploaded at a time, the profile
// asked for again afterwards so that the new photo shows, and a notice of how it went.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"

#include <qcoro/qcorotask.h>

class MyPhotoController : public Controller {
    Q_OBJECT
public:
    explicit MyPhotoController(QObject* parent = nullptr);
    ~MyPhotoController() override;

    // An upload runs; from the pick's end to the upload's.
    Obs<bool> busy{false};

    // Lets the user pick an image and uploads it; does nothing while a change runs.
    QCoro::Task<> change();
};
