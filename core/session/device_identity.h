// What the service learns about this computer: a stable installation id and a short description.
#pragma once

#include "core/utils/json.h"

#include <QString>

class DeviceIdentity {
public:
    DeviceIdentity() = delete;

    static constexpr const char* kStoreKey = "installation_id";

    // The stored id when it has at least 16 characters; otherwise a new one of 32 random
    // lower-case hexadecimal digits, stored for the next time.
    static QString installationId();
    // {platform, client, model, os_version}, read once per process.
    static Json info();
    // The device kind, then " · " and the computer's name when it has one.
    static QString label();
    // The label of an info map, for any client kind the service reports.
    static QString labelOf(const Json& info);
};
