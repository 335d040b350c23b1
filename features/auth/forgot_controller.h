// "/forgot": asks the service to mail a password reset link.
#pragma once

#include "core/state/controller.h"
#include "core/state/form_key.h"
#include "core/state/obs.h"

#include <QString>

#include <qcoro/qcorotask.h>

class ForgotController : public Controller {
public:
    ForgotController();

    FormKey formKey;
    Obs<QString> email{QString()};
    Obs<bool> sending{false};
    Obs<bool> sent{false};

    QCoro::Task<> send();

protected:
    void onClose() override;
};
