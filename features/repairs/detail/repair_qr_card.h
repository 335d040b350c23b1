// The customer's tracking page as a QR code to scan, with a hint and the share and copy actions.
// Shown only when the repair has a tracking address.
#pragma once

#include "core/utils/json.h"
#include "features/repairs/detail/repair_detail_actions.h"
#include "ui/kit/layout/app_card.h"

class QrView;

class RepairQrCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kQrSize = 104;

    static bool visibleFor(const Json& repair);

    RepairQrCard(const Json& repair, const RepairDetailActions& actions, QWidget* parent = nullptr);

    QrView* qr() const { return qr_; }
    QWidget* shareButton() const { return share_; }
    QWidget* copyButton() const { return copy_; }

private:
    QrView* qr_ = nullptr;
    QWidget* share_ = nullptr;
    QWidget* copy_ = nullptr;
};
