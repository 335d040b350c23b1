// The signed-in user's password change: the three fields as typed, the switch that ends the
// account's other sessions, the checks shown together under their fields, and the request. A
// password is sent exactly as typed and never reaches a notice or a log line.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class PasswordChangeController : public Controller {
    Q_OBJECT
public:
    explicit PasswordChangeController(QObject* parent = nullptr);
    ~PasswordChangeController() override;

    Obs<QString> current;
    Obs<QString> next;
    Obs<QString> confirm;
    Obs<bool> logoutOthers{true};
    Obs<bool> busy{false};
    // The text key of the line under each field, none when it has nothing to say.
    Obs<std::optional<QString>> currentError;
    Obs<std::optional<QString>> nextError;
    Obs<std::optional<QString>> confirmError;

    // Recomputes the three lines; true when none has anything to say.
    bool validate();
    // What the change sends, in the service's order.
    Json body() const;
    // Validates, then sends; success empties the fields, a failure keeps them.
    QCoro::Task<> change();
};
