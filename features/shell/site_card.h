// The shop's free web site on the More page, for admins: published or not, new booking
// requests, its address, and actions to copy, share, view and edit it. Hidden until a usable
// answer has arrived; its controller asks for it.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/shell/site_card_controller.h"

#include <QWidget>

#include <optional>

class SiteCard : public QWidget {
    Q_OBJECT
public:
    explicit SiteCard(QWidget* parent = nullptr);
    ~SiteCard() override;

    SiteCardController* controller() const { return controller_.get(); }
    const std::optional<SiteInfo>& info() const { return controller_->info.get(); }

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_(const SiteInfo& info);

    OwnedController<SiteCardController> controller_;
    Subscription infoSub_;
};
