// The parts card of a repair's detail: the parts booked on the ticket, with the add button and a
// Return button per line while the repair may be edited. It takes the detail's answer as it
// stands and reports `changed` after a booking or a return; the detail reloads and hands the new
// answer to `setDetail`, which refreshes the card in place.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/repairs/parts/repair_parts_controller.h"
#include "ui/kit/layout/app_card.h"

class BusySpinner;
class QVBoxLayout;
class TextButton;

class RepairPartsCard : public AppCard {
    Q_OBJECT
public:
    // `reload`, when given, is awaited after a booking or a return, so `busy` lasts until the new
    // answer is in.
    RepairPartsCard(int repairId, const Json& detail, RepairPartsController::Reload reload = {},
                    QWidget* parent = nullptr);
    ~RepairPartsCard() override;

    void setDetail(const Json& detail);

    RepairPartsController* controller() const { return controller_.get(); }
    bool editable() const { return editable_; }
    const QList<BookedPart>& parts() const { return parts_; }
    TextButton* addButton() const { return add_; }
    BusySpinner* spinner() const { return spinner_; }
    QList<TextButton*> returnButtons() const { return returns_; }

    // Opens the picker and books what was picked.
    QCoro::Task<> addPart();
    // Asks where line `index` goes and returns it there.
    QCoro::Task<> returnPart(int index);

Q_SIGNALS:
    void changed();

private:
    void rebuild_();
    void syncBusy_(bool busy);

    OwnedController<RepairPartsController> controller_;
    Subscription busySub_;
    QString currency_;
    bool editable_ = true;
    bool finance_ = false;
    QList<BookedPart> parts_;
    QVBoxLayout* lines_ = nullptr;
    TextButton* add_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    QList<TextButton*> returns_;
};
