// The three roles of a shop's accounts, always offered in this order, with their label and
// description keys. A role the service sends beyond these is shown under its own key and drawn as a
// technician is.
#pragma once

#include <QString>
#include <QStringList>

class TeamRoles {
public:
    TeamRoles() = delete;

    static constexpr const char* kAdmin = "admin";
    static constexpr const char* kCashier = "cashier";
    static constexpr const char* kTechnician = "technician";

    // admin, cashier, technician.
    static const QStringList& all();
    // The role a new account starts with.
    static QString fallback() { return QString::fromLatin1(kTechnician); }
    // "role.<role>", also for a role beyond the three.
    static QString labelKey(const QString& role);
    // "team.role_<role>" for the three; empty for any other.
    static QString descriptionKey(const QString& role);
    // The role whose colour and icon `role` takes: itself for the three, else the technician.
    static QString look(const QString& role);
};
