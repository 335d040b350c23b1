/*
 * Shows one of three bodies, a skeleton, an error or the sheet with its buttons, chosen by show_()
 * from what the controller holds. The constructor listens to the controller's observables before
 * it starts the first load, and from then on their changes drive the page. Once a sheet stands, a
 * new record is written into it rather than building another. Taps go to the controller; only
 * voiding and deleting pass through remove() first, which asks the user.
 */
#include "features/invoices/view/invoice_view_page.h"

#include "core/utils/detached.h"
#include "features/invoices/view/invoice_actions_dialog.h"
#include "features/invoices/view/invoice_paper.h"
#include "features/invoices/view/invoice_whatsapp_button.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The placeholder of the sheet until the first answer.
class PaperSkeleton : public Shimmer {
public:
    PaperSkeleton() : Shimmer(new SkeletonBox(std::nullopt, InvoiceViewPage::kSkeletonHeight, 22))
    {
        setObjectName(QStringLiteral("invoiceSkeleton"));
    }
};

CircleBtn* headerButton(TvIcon icon, const char* name, const char* tooltip, std::function<void()> onTap)
{
    auto* button = new CircleBtn(icon, std::move(onTap));
    button->setObjectName(QString::fromLatin1(name));
    button->setTooltip(TextKey(tooltip));
    button->setSize(CircleBtn::kHeaderSize);
    return button;
}

} // namespace

InvoiceViewPage::InvoiceViewPage(const QString& type, qint64 id, QWidget* parent)
    : PageScaffold(TextKey("invoices.invoice"), nullptr, parent), controller_(type, id)
{
    setObjectName(QStringLiteral("invoiceView"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    setOnRefresh([this]() -> QCoro::Task<void> { co_await controller_->load(); });
    InvoiceViewController* c = controller_.get();
    subs_.push_back(c->data.listen([this](const auto&) { show_(); }));
    subs_.push_back(c->error.listen([this](const auto&) {
        // A failed reload keeps the sheet; only a page without a record shows the error.
        if (!controller_->data.get())
            show_();
    }));
    subs_.push_back(c->busy.listen([this](bool) { syncBusy_(); }));
    // Shown once by hand, so the skeleton stands before the first answer.
    show_();
    // Started last, when the listeners are in place to receive the answer.
    c->load();
}

InvoiceViewPage::~InvoiceViewPage()
{
    // Done in the destructor's body, before the members are destroyed, so no late change calls
    // into a page half taken down.
    for (Subscription& s : subs_)
        s.cancel();
}

bool InvoiceViewPage::skeletonShown() const
{
    // PaperSkeleton has no Q_OBJECT, so qobject_cast cannot tell it apart and dynamic_cast is
    // used.
    return dynamic_cast<PaperSkeleton*>(body()) != nullptr;
}

bool InvoiceViewPage::errorShown() const
{
    return qobject_cast<ErrorView*>(body()) != nullptr;
}

void InvoiceViewPage::show_()
{
    const std::optional<InvoiceRecord>& data = controller_->data.get();
    if (!data) {
        setTitle(TextKey("invoices.invoice"));
        showActions_();
        // These widgets belong to the body that is replaced below. Cleared, they also make the
        // next record build a new sheet and keep syncBusy_() off them.
        paper_ = nullptr;
        whatsapp_ = nullptr;
        print_ = nullptr;
        // A retry clears the error as load() begins, and the error listener then brings the
        // skeleton back. A skeleton already standing is left alone, so its animation does not
        // start over.
        if (const auto& error = controller_->error.get())
            setBody(new ErrorView(*error, [this] { controller_->load(); }));
        else if (!skeletonShown())
            setBody(new PaperSkeleton);
        return;
    }
    setTitle(data->invoiceNo);
    showActions_();
    // Updating in place spares the entrance animation and keeps the buttons as they are.
    if (paper_) {
        paper_->setRecord(*data);
        return;
    }
    setBody(content_());
    // The buttons are new and know nothing of work that may already be running.
    syncBusy_();
}

// Needs a record, as it dereferences the optional; show_() calls it only after that test.
QWidget* InvoiceViewPage::content_()
{
    InvoiceViewController* c = controller_.get();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    paper_ = new InvoicePaper(*c->data.get());
    column->addWidget(Enter::enter(paper_));
    column->addSpacing(16);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // A tap handler cannot wait for a coroutine, so the task is detached and runs on by itself.
    whatsapp_ = new InvoiceWhatsAppButton([c] { detached(c->whatsapp()); });
    print_ = new AppButton(TextKey("invoices.print"), [c] { detached(c->print()); });
    print_->setObjectName(QStringLiteral("print"));
    print_->setIcon(AppIcons::printer);
    print_->setExpand(true);
    row->addWidget(whatsapp_, 1);
    row->addWidget(print_, 1);
    column->addWidget(Enter::enter(buttons, 1));
    column->addStretch(1);
    return content;
}

void InvoiceViewPage::showActions_()
{
    const std::optional<InvoiceRecord>& data = controller_->data.get();
    // 0 is no button, 1 share alone, 2 share, edit and delete. A first answer with canManage goes
    // from 0 to 2; a reload with the same rights returns below and keeps the buttons, even one
    // being pressed.
    const int wanted = !data ? 0 : (data->canManage ? 2 : 1);
    if (wanted == actionsShown_)
        return;
    actionsShown_ = wanted;
    // Forgotten before setActions() replaces the buttons, so that no pointer to an old one is kept
    // when the new set is smaller.
    share_ = edit_ = delete_ = nullptr;
    QList<QWidget*> actions;
    InvoiceViewController* c = controller_.get();
    if (wanted >= 1) {
        // Each does nothing while a PDF is made or a void or delete runs.
        share_ = headerButton(AppIcons::shareNetwork, "share", "print.share", [c] {
            if (!c->busy.get())
                detached(c->share());
        });
        actions << share_;
    }
    if (wanted == 2) {
        edit_ = headerButton(AppIcons::pencilSimple, "edit", "invoice_actions.edit", [c] {
            // edit() has no busy test of its own, unlike share() and act(), so this one is what
            // holds it back.
            if (!c->busy.get())
                c->edit();
        });
        delete_ = headerButton(AppIcons::trash, "delete", "invoice_actions.delete", [this] {
            if (!controller_->busy.get())
                detached(remove());
        });
        actions << edit_ << delete_;
    }
    setActions(actions);
}

void InvoiceViewPage::syncBusy_()
{
    const bool busy = controller_->busy.get();
    // Both are null while the skeleton or the error is shown; show_() calls this again once they
    // exist.
    if (whatsapp_)
        whatsapp_->setEnabledAction(!busy);
    if (print_)
        print_->setLoading(busy);
}

// Serves the void as well as the delete: the dialog decides which.
QCoro::Task<> InvoiceViewPage::remove()
{
    const std::optional<InvoiceRecord>& data = controller_->data.get();
    if (!data || controller_->busy.get())
        co_return;
    QPointer<InvoiceViewPage> self(this);
    // `data` refers into the controller, which may change or go while the dialog is open, so the
    // flag is read before the wait.
    const bool voided = data->voided;
    const std::optional<QString> chosen =
        co_await showAppDialog<QString>(new InvoiceActionsDialog(controller_->kind(), voided));
    // A dialog dismissed without a choice gives nullopt, and nothing is sent.
    if (!self || !chosen)
        co_return;
    // A delete is confirmed a second time; a void goes straight on.
    if (*chosen == InvoiceViewController::kDelete) {
        ConfirmOptions options;
        options.danger = true;
        const bool sure = co_await confirmDialog(TextKey("invoice_actions.sure_delete"), options);
        // The page may also have closed during this second wait, so self is tested again.
        if (!self || !sure)
            co_return;
    }
    // act() tests busy again, so a choice made after other work has begun is ignored. Nothing of
    // the page is used after this wait, as the action may have left it.
    co_await controller_->act(*chosen);
}
