// "/login": the sign-in form's state and the sign-in itself.
#pragma once

#include "core/state/controller.h"
#include "core/state/form_key.h"
#include "core/state/obs.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class LoginController : public Controller {
public:
    // Longest device name the service keeps.
    static constexpr int kDeviceNameMax = 30;
    static constexpr const char* kFallbackDeviceName = "windows";

    LoginController();

    FormKey formKey;
    Obs<QString> email{QString()};
    Obs<QString> password{QString()};
    Obs<bool> loading{false};
    Obs<std::optional<QString>> error{std::nullopt};

    QCoro::Task<> submit();

    // "windows <version>" cut to 30 characters; the fallback when the version is unknown.
    static QString deviceNameFor(const std::optional<QString>& osVersion);

protected:
    void onClose() override;

private:
    static QString deviceName_();
};
