// The user's referral figures as the service counts them (the code, the sign-up link, the
// commission totals, the shops that came through the link, the past withdrawal requests), the
// copying and sharing of the code and the link, and the withdrawal request.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

struct ReferredShop {
    QString name;
    QString joined;
    bool confirmed = false;
    double commission = 0;
    std::optional<QString> currency;

    static ReferredShop from(const Json& item);
};

struct ReferralWithdrawal {
    double amount = 0;
    std::optional<QString> currency;
    // "pending", "paid" or "rejected".
    QString status;
    QString requestedAt;

    static ReferralWithdrawal from(const Json& item);
};

struct ReferralData {
    QString code;
    QString link;
    double earned = 0;
    double withdrawn = 0;
    double available = 0;
    double minimum = 0;
    // The currency of the totals and of the minimum.
    std::optional<QString> currency;
    QList<ReferredShop> referred;
    QList<ReferralWithdrawal> withdrawals;

    static ReferralData from(const Json& answer);
    // A request may be made for a balance above nothing that reaches the minimum.
    static bool canWithdraw(double available, double minimum);
    bool canWithdraw() const { return canWithdraw(available, minimum); }
};

class ReferralController : public Controller {
    Q_OBJECT
public:
    explicit ReferralController(QObject* parent = nullptr);
    ~ReferralController() override;

    // None until a load has gone through; a later failed load keeps it.
    Obs<std::optional<ReferralData>> data;
    Obs<std::exception_ptr> error;
    Obs<bool> sending{false};

    QCoro::Task<> load();
    // Sends `payoutInfo` trimmed; a blank one sends nothing. Success reloads.
    QCoro::Task<> withdraw(QString payoutInfo);

    // The text handed to the system's share: the invitation, a line break and the link.
    QString shareText() const;
    void copyCode();
    void copyLink();
    void share();

protected:
    void onInit() override;

private:
    int generation_ = 0;
};
