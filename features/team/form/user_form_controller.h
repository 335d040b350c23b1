// The state behind the account form: the four texts, the chosen role, the messages of the last save
// attempt by field ("name", "email", "pass"), and the save itself (users_save). A new account starts
// empty as a technician; an existing one from its row, its password field empty. One's own role is
// not offered and goes back as stored.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/team/model/staff_account.h"

#include <QMap>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class UserFormController : public Controller {
    Q_OBJECT
public:
    explicit UserFormController(std::optional<StaffAccount> account = std::nullopt, QObject* parent = nullptr);
    ~UserFormController() override;

    // The whole trimmed text is an e-mail address: a local part of plain runs joined by single
    // dots or a quoted text, "@", and four dotted groups of digits in brackets or dotted labels
    // ending in one of two letters or more.
    static bool isEmail(const QString& text);

    bool isNew() const { return !account_.has_value(); }
    // The role chooser is offered: for every account but one's own.
    bool offersRoles() const { return !(account_ && account_->isMe); }
    const std::optional<StaffAccount>& account() const { return account_; }

    Obs<QString> name;
    Obs<QString> email;
    Obs<QString> phone;
    Obs<QString> password;
    Obs<QString> role;
    // Text keys of the last attempt's messages; they stay until the next attempt.
    Obs<QMap<QString, QString>> errors;
    Obs<bool> saving{false};

    QMap<QString, QString> check() const;
    // The request, in the order the service reads it.
    Json body() const;
    // Checks, and when all is well sends the account and tells the user; true once it is saved.
    QCoro::Task<bool> save();

private:
    std::optional<StaffAccount> account_;
};
