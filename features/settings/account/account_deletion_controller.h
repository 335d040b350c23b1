// The deletion of the signed-in account or, for an admin, of the whole store: the scope fixed
// from the role on first use, the box that must be ticked, the password check and the request.
// After the service has scheduled the deletion the session ends on this device alone, without a
// further request, so that nothing can leave the user signed in.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class AccountDeletionController : public Controller {
    Q_OBJECT
public:
    static inline const QString kStore = QStringLiteral("store");
    static inline const QString kUser = QStringLiteral("user");

    explicit AccountDeletionController(QObject* parent = nullptr);
    ~AccountDeletionController() override;

    Obs<QString> password;
    Obs<QString> reason;
    Obs<bool> understood{false};
    Obs<bool> busy{false};
    // The text key of the line under the password field.
    Obs<std::optional<QString>> passwordError;

    // Whether the signed-in account may choose the whole store.
    bool canChooseStore() const;
    // "store" for an admin, else "user", until an admin chooses.
    QString scope();
    // Only an admin may choose; any other account stays on its own account.
    void setScope(const QString& scope);
    bool storeScope() { return scope() == kStore; }

    // The checks before the question: the box is ticked and a password is typed (the line under
    // the field says so when not).
    bool ready();
    // What the request sends, in the service's order.
    Json body();
    // Sends the request the user has confirmed; on success tells the date and signs out here.
    QCoro::Task<> submit();

    // The text of a failure the service gave: its own line for the codes it has one for.
    static QString failureText(const QString& code);

Q_SIGNALS:
    void scopeChanged();

private:
    std::optional<QString> scope_;
};
