// A ticket's status change without its screens: the request in the order the service reads it,
// the row patch from the reply, the amounts of the delivery and close-out sheets, the approval
// request and the WhatsApp messages a ticket offers. The sheets are asked through
// `StatusFlowSteps`, so the whole flow runs (and is tested) without a window.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Times 100, rounded to the nearest whole number with halves away from zero, divided by 100.
double roundCents(double amount);

// What the delivery sheet shows of a ticket and the keys it closes with, for the typed amount.
struct DeliveryAmounts {
    QString currency;
    double total = 0;
    double paid = 0;
    double remaining = 0;
    bool hasClient = false;
    QString clientName;

    static DeliveryAmounts from(const Json& repair);

    // The typed amount clamped to 0..remaining.
    double paidNow(double typed) const;
    // What stays on the customer's account, in cents.
    double rest(double typed) const;
    // Nothing left, or a customer whose account can carry the rest.
    bool canDeliver(double typed) const;
    Json payNow(double typed, const QString& method) const;
    static Json payFull(const QString& method);
};

// What the close-out sheet shows of the service's "need_close" body and the keys it closes with.
struct CloseOut {
    static constexpr double kMaxAmount = 1'000'000'000'000.0;

    QString currency;
    double paid = 0;
    double total = 0;
    QString status;
    qint64 parts = 0;

    struct Figures {
        double fee = 0;
        // Paid above the fee; the refund question shows only while it is above 0.
        double over = 0;
        double newTotal = 0;
        double kept = 0;
        double owed = 0;
    };

    static CloseOut from(const Json& body);

    Figures figures(double typedFee, bool refund) const;
    Json keys(double typedFee, bool refund, bool partsBack) const;
    static Json skip();
};

// The request values of one change: the three fixed keys, then the delivery keys, then the
// close-out keys, each group in its own order.
Json statusRequest(qint64 repairId, const QString& code, const Json& delivery, const Json& closeOut);
// What the list row takes from a successful reply.
Json statusRowPatch(const QString& code, const Json& reply);

// The price field's first text: empty for 0 or less, whole amounts without decimals, else two.
QString approvalPlain(double amount);
// The customer can be reached on WhatsApp: a phone that is not only blanks.
bool clientHasPhone(const Json& repair);
// POST repairs_approval_request and the list row's new total; gives the reply's "wa" link.
// Throws what the request threw.
QCoro::Task<QString> sendApprovalRequest(Json repair, QString mode, QString priceText);
// After the sheet closed: opens the link (when there is one) and confirms.
QCoro::Task<> finishApproval(QString mode, QString wa);

// One row of the WhatsApp sheet.
struct WaMessage {
    // The key of a fixed title ("repair.wa_current", "status.<code>"); empty for a template.
    QString titleKey;
    QString title;
    QString text;
    QString url;
    // The status whose colour the dot takes; empty for WhatsApp green.
    QString status;
    bool highlighted = false;

    QString shownTitle() const;
};
// The current message, the other offered statuses that carry a link, then the templates.
QList<WaMessage> waMessages(const Json& whatsapp, const QString& status, const QStringList& offered);
// The click-to-chat link of a WhatsApp number.
QString waChatLink(const QString& phone);

// The sheets the flow opens; each gives none (false for the approval) when the user stopped.
struct StatusFlowSteps {
    std::function<QCoro::Task<std::optional<QString>>(QString current, QString clientName)> pickStatus;
    std::function<QCoro::Task<std::optional<Json>>(Json repair)> delivery;
    std::function<QCoro::Task<std::optional<Json>>(Json needClose)> closeOut;
    std::function<QCoro::Task<bool>(Json repair)> approval;
};

class StatusFlow {
public:
    StatusFlow() = delete;

    static constexpr int kApprovalDelayMs = 250;
    static constexpr int kWhatsAppDelayMs = 350;
    // A remaining amount above this asks for the delivery sheet.
    static constexpr double kOpenAmount = 0.004;
};

// The reply of repairs_update_status, or null when nothing was changed.
QCoro::Task<Json> runStatusChange(Json repair, StatusFlowSteps steps);
