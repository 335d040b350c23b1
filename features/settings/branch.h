// One branch of the shop's branch group as the profile lists it, and switching the signed-in
// session to it.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

struct Branch {
    int code = 0; // the store's s_code
    QString name;
    QString logoUrl;
    // The store the session is in.
    bool current = false;

    static Branch from(const Json& branch);
};

// Switches to `branch` and tells the user how it went. The session restarts the application on
// success; a failure leaves the session as it was.
QCoro::Task<> switchBranch(Branch branch);
