// The customer of the repair: an avatar with the name's first letter, the name and phone, the
// address, and call and WhatsApp buttons when there is a phone.
#pragma once

#include "core/utils/json.h"
#include "features/repairs/detail/repair_detail_actions.h"
#include "ui/kit/layout/app_card.h"

#include <QString>

class QHBoxLayout;

class RepairClientCard : public AppCard {
    Q_OBJECT
public:
    // The first letter of the trimmed name in upper case; "?" for an empty one.
    static QString initialOf(const QString& name);

    RepairClientCard(const Json& repair, const RepairDetailActions& actions, QWidget* parent = nullptr);

    QString initial() const { return initial_; }
    QWidget* callButton() const { return call_; }
    QWidget* whatsappButton() const { return whatsapp_; }

private:
    QHBoxLayout* buildButtons_(const QString& phone, const RepairDetailActions& actions);

    QString initial_;
    QWidget* call_ = nullptr;
    QWidget* whatsapp_ = nullptr;
};
