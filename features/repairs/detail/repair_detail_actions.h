// What the detail cards hand back to their page: the actions that open other screens or sheets.
// Each is optional; a card leaves out the control of an action it is not given.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <functional>

struct RepairDetailActions {
    // The status change of this repair (the hero's highlighted action).
    std::function<void()> changeStatus;
    // The customer's WhatsApp messages (the hero and the client card).
    std::function<void()> whatsapp;
    // Asking the customer to approve the price (the approval card).
    std::function<void()> askApproval;
    // Another repair's detail (the warranty claim pill).
    std::function<void(qint64 id)> openRepair;
    std::function<void()> print;
    std::function<void(const QString& phone)> call;
    std::function<void()> copyTrack;
    std::function<void()> shareLink;
    std::function<void()> copyLink;
};
