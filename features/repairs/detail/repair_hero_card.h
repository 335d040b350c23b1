// The head of the detail page: a dark card with the device and tracking number, the status and
// the key dates as pills, and the main actions (status, WhatsApp, print) as equal tiles.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/json.h"
#include "features/repairs/detail/repair_detail_actions.h"
#include "ui/kit/layout/app_card.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class TextLine;

class RepairHeroCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kActionHeight = 64;
    static constexpr QRgb kRose = 0xFFFF8FA3;
    static constexpr QRgb kGreen = 0xFF6EE7B7;
    static constexpr QRgb kAmber = 0xFFFCD34D;

    // The warranty pill: "Warranty: 90 days · until …" from the repair's `warranty` map.
    static UiText warrantyText(const Json& warranty);

    RepairHeroCard(const Json& repair, bool canEdit, const RepairDetailActions& actions, QWidget* parent = nullptr);

    QString status() const { return status_; }
    // The pills' texts and the action tiles' keys, in their order.
    QStringList pillTexts() const;
    QStringList actionKeys() const { return actionKeys_; }
    QWidget* action(const QString& key) const;
    QWidget* trackButton() const { return track_; }
    QWidget* claimPill() const { return claim_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class GlassPill;
    class HeroAction;

    QHBoxLayout* buildIdentity_(const Json& repair, const RepairDetailActions& actions);
    QWidget* buildPills_(const Json& repair, const RepairDetailActions& actions);
    QHBoxLayout* buildActions_(bool canEdit, const RepairDetailActions& actions);

    QString status_;
    QList<GlassPill*> pills_;
    QStringList actionKeys_;
    QList<QWidget*> actions_;
    QWidget* track_ = nullptr;
    QWidget* claim_ = nullptr;
};
