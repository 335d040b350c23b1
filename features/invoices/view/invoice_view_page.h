// "/invoices/view": one invoice of a repair or of a sold device, as a sheet of paper, with its
// print, share and WhatsApp actions, and for a manager the edit and the void or delete. The page
// owns its controller: a placeholder until the first answer, the error view while nothing was
// loaded, the sheet once a record is held (a later failure keeps it; a reload replaces it in
// place).
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/invoices/view/invoice_view_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <vector>

class AppButton;
class CircleBtn;
class InvoicePaper;
class InvoiceWhatsAppButton;

class InvoiceViewPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;
    static constexpr int kSkeletonHeight = 520;

    InvoiceViewPage(const QString& type, qint64 id, QWidget* parent = nullptr);
    ~InvoiceViewPage() override;

    InvoiceViewController* controller() const { return controller_.get(); }

    // What the page shows now, for its checks.
    bool skeletonShown() const;
    bool errorShown() const;
    InvoicePaper* paper() const { return paper_; }
    CircleBtn* shareButton() const { return share_; }
    CircleBtn* editButton() const { return edit_; }
    CircleBtn* deleteButton() const { return delete_; }
    InvoiceWhatsAppButton* whatsappButton() const { return whatsapp_; }
    AppButton* printButton() const { return print_; }

    // The void or delete: the choice, a second question for a delete, then the request.
    QCoro::Task<> remove();

private:
    void show_();
    void showActions_();
    void syncBusy_();
    QWidget* content_();

    OwnedController<InvoiceViewController> controller_;
    InvoicePaper* paper_ = nullptr;
    CircleBtn* share_ = nullptr;
    CircleBtn* edit_ = nullptr;
    CircleBtn* delete_ = nullptr;
    InvoiceWhatsAppButton* whatsapp_ = nullptr;
    AppButton* print_ = nullptr;
    // The header's actions as last set: none, share, or share with edit and delete.
    int actionsShown_ = -1;
    std::vector<Subscription> subs_;
};
