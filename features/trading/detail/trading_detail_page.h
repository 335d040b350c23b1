// "/trading/detail": one device bought for resale. The argument is the device id. The page owns
// its controller; it shows placeholders until the first answer, the error view when that failed,
// and the device once one is held (a later failure keeps it). The header offers edit (every role
// but the technician) and delete (admins); the body the sale, or once sold the admin's invoice.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/trading/detail/trading_detail_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <qcoro/qcorotask.h>

class CircleBtn;
class TradingDetailBody;

class TradingDetailPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1100;

    explicit TradingDetailPage(qint64 id, QWidget* parent = nullptr);
    ~TradingDetailPage() override;

    qint64 id() const { return id_; }
    TradingDetailController* controller() const { return controller_.get(); }

    TradingDetailBody* detailBody() const;
    bool placeholderShown() const;
    bool errorShown() const;
    CircleBtn* editButton() const { return edit_; }
    CircleBtn* deleteButton() const { return delete_; }

    QCoro::Task<> sell();
    QCoro::Task<> edit();
    QCoro::Task<> confirmDelete();
    void openInvoice();

private:
    void show_();

    qint64 id_;
    OwnedController<TradingDetailController> controller_;
    CircleBtn* edit_ = nullptr;
    CircleBtn* delete_ = nullptr;
    Subscription itemSub_;
    Subscription errorSub_;
};
