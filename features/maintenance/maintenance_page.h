// "/maintenance": the one page shown while the service is under maintenance. It shows the
// service's message and expected return, re-checks quietly every 30 seconds (and on "Try
// again") and leaves by itself for the splash once maintenance is over. It cannot be left
// otherwise.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/maintenance/maintenance_controller.h"

#include <QWidget>

class AppButton;
class NoticeColumn;
class TextLine;

class MaintenancePage : public QWidget {
    Q_OBJECT
public:
    // `arguments` is the maintenance object; anything else shows the standard text.
    explicit MaintenancePage(const Json& arguments = {}, QWidget* parent = nullptr);
    ~MaintenancePage() override;

    MaintenanceController* controller() const { return controller_.get(); }

    NoticeColumn* frame() const { return frame_; }
    TextLine* titleLine() const { return title_; }
    TextLine* messageLine() const { return message_; }
    // The "expected back" pill; hidden when the service gave no time.
    QWidget* untilPill() const { return until_; }
    QString untilText() const;
    AppButton* retryButton() const { return retry_; }
    AppButton* contactButton() const { return contact_; }

private:
    void showInfo_();
    void retranslate_();

    OwnedController<MaintenanceController> controller_;
    NoticeColumn* frame_ = nullptr;
    TextLine* title_ = nullptr;
    TextLine* message_ = nullptr;
    QWidget* until_ = nullptr;
    TextLine* untilLine_ = nullptr;
    AppButton* retry_ = nullptr;
    AppButton* contact_ = nullptr;
    Subscription infoSub_;
    Subscription busySub_;
};
