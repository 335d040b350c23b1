// "/repairs/detail": one repair ticket as a column of cards. The argument is the repair id. The
// page owns its controller, which goes with it; it shows the
// skeleton until the first answer, the error view when that failed, and the cards once data is
// held (a later failure keeps them). The header offers edit (with the right) and the more menu:
// copy and share the tracking number and link, open the tracking page, the admin's invoice and
// the delete with its confirmation.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/repairs/detail/repair_detail_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QStringList>

#include <functional>

class CircleBtn;
class RepairDetailBody;

class RepairDetailPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1180;

    // The pieces of the other repair screens the page opens; replaced in tests.
    // The status change of one repair: the reply of the change, null when nothing changed.
    using StatusFlow = std::function<QCoro::Task<Json>(Json repair)>;
    static StatusFlow& statusFlow();
    // The customer's WhatsApp messages; none offers no WhatsApp action.
    using WhatsAppSheet = std::function<void(const Json& whatsapp, const QString& status)>;
    static WhatsAppSheet& whatsappSheet();
    // Asking the customer to approve the price: true when a request was sent.
    using ApprovalSheet = std::function<QCoro::Task<bool>(Json repair)>;
    static ApprovalSheet& approvalSheet();
    // The photo card and the parts card of a repair; none shows no such card.
    using CardFactory = std::function<QWidget*(RepairDetailController* controller)>;
    static CardFactory& photoCard();
    static CardFactory& partsCard();

    explicit RepairDetailPage(qint64 id, QWidget* parent = nullptr);
    ~RepairDetailPage() override;

    qint64 id() const { return id_; }
    RepairDetailController* controller() const { return controller_.get(); }

    // What the page shows now, for its checks.
    RepairDetailBody* detailBody() const;
    bool skeletonShown() const;
    bool errorShown() const;
    CircleBtn* editButton() const { return edit_; }
    CircleBtn* moreButton() const { return more_; }

    // The more menu's entries for the repair and the session of the moment, in order.
    QStringList menuKeys() const;

    QCoro::Task<> edit();
    QCoro::Task<> openMenu();
    QCoro::Task<> confirmDelete();

private:
    void show_();
    void showBody_();
    QCoro::Task<> act_(QString key);
    QCoro::Task<> changeStatus_();
    QCoro::Task<> askApproval_();

    qint64 id_;
    // Its own, not the account's: a second page on the same repair gets a controller of its own.
    OwnedController<RepairDetailController> controller_;
    CircleBtn* edit_ = nullptr;
    CircleBtn* more_ = nullptr;
    // Where the reader was when the cards were made again, until the new ones are tall enough.
    int restoreTo_ = 0;
    // The language the cards were made in.
    QString shownIn_;
    QPointer<QScrollBar> hookedBar_;
    Subscription dataSub_;
    Subscription errorSub_;
    Subscription profileSub_;
};
