/*
 * Shows one device page and runs its header and body actions. Changes of the controller's item and
 * error lead to show_, which picks the placeholder, the error view or the body from what the
 * controller holds. The actions are coroutines started detached from the buttons; they open a
 * sheet, form or dialog, and a write reaches the page again as a new item. Those that use the page
 * after waiting check first that it still exists.
 */
#include "features/trading/detail/trading_detail_page.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/invoices/invoices.h"
#include "features/trading/detail/sell_sheet.h"
#include "features/trading/detail/trading_detail_body.h"
#include "features/trading/detail/trading_detail_controller.h"
#include "features/trading/trading_routes.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Two boxes where the photo and the money card will stand.
class DetailPlaceholder : public QWidget {
public:
    explicit DetailPlaceholder(QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* column = new QWidget;
        auto* boxes = new QVBoxLayout(column);
        boxes->setContentsMargins(0, 0, 0, 0);
        boxes->setSpacing(14);
        boxes->addWidget(new SkeletonBox(std::nullopt, 260, 26));
        boxes->addWidget(new SkeletonBox(std::nullopt, 160, 22));
        boxes->addStretch(1);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new Shimmer(column));
    }
};

} // namespace

// The controller must exist before the listeners are attached to it. The last call draws the state
// held at that moment, without waiting for a change.
TradingDetailPage::TradingDetailPage(qint64 id, QWidget* parent)
    : PageScaffold(TextKey("trading.title"), nullptr, parent), id_(id), controller_(id)
{
    setObjectName(QStringLiteral("tradingDetail"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    setOnRefresh([this]() -> QCoro::Task<void> { co_await controller_->load(); });
    itemSub_ = controller_->item.listen([this](const auto&) { show_(); });
    errorSub_ = controller_->error.listen([this](const auto&) {
        // A failed reload keeps the device; only a page without one shows the error.
        if (!controller_->item.get())
            show_();
    });
    show_();
}

// The listeners capture this and call show_, so they are cancelled while the page is still whole.
TradingDetailPage::~TradingDetailPage()
{
    itemSub_.cancel();
    errorSub_.cancel();
}

// Safe to repeat: each call sets title, header actions and body for the present state, and a held
// item takes precedence over an error.
void TradingDetailPage::show_()
{
    const std::optional<Json>& item = controller_->item.get();
    if (!item) {
        setTitle(TextKey("trading.title"));
        setActions({});
        // The old header buttons are replaced, so the pointers behind editButton and deleteButton
        // must not outlive them.
        edit_ = delete_ = nullptr;
        // The error is tested first. When a retry clears it, this runs again and puts the
        // placeholder back; one that already stands is kept.
        if (const auto& error = controller_->error.get())
            setBody(new ErrorView(*error, [this] { detached(controller_->load()); }));
        else if (!placeholderShown())
            setBody(new DetailPlaceholder);
        return;
    }
    const QString name = JsonRead::str(*item, "i_name");
    if (name.isEmpty())
        setTitle(TextKey("trading.title"));
    else
        setTitle(name);
    const SessionService* session = SessionService::I();
    QList<QWidget*> actions;
    // Reset before the checks, since a user may have lost a right since the last call; each
    // pointer is set again only when its button is made.
    edit_ = delete_ = nullptr;
    if (session && session->canEditParts()) {
        edit_ = new CircleBtn(AppIcons::pencilSimple, [this] { detached(edit()); });
        edit_->setObjectName(QStringLiteral("tradingEdit"));
        edit_->setTooltip(TextKey("common.edit"));
        actions << edit_;
    }
    if (session && session->role() == QLatin1String("admin")) {
        delete_ = new CircleBtn(AppIcons::trash, [this] { detached(confirmDelete()); });
        delete_->setObjectName(QStringLiteral("tradingDelete"));
        delete_->setTooltip(TextKey("common.delete"));
        actions << delete_;
    }
    setActions(actions);
    TradingDetailActions a;
    a.sell = [this] { detached(sell()); };
    a.invoice = [this] { openInvoice(); };
    // A body that stands is refilled, which keeps its places and column form; a new one is made
    // only after the placeholder or the error view.
    if (TradingDetailBody* body = detailBody())
        body->refill(*item, a);
    else
        setBody(new TradingDetailBody(*item, a));
}

TradingDetailBody* TradingDetailPage::detailBody() const
{
    return qobject_cast<TradingDetailBody*>(body());
}

bool TradingDetailPage::placeholderShown() const
{
    // DetailPlaceholder has no Q_OBJECT macro, so qobject_cast cannot be used for it as it is for
    // the other two.
    return dynamic_cast<DetailPlaceholder*>(body()) != nullptr;
}

bool TradingDetailPage::errorShown() const
{
    return qobject_cast<ErrorView*>(body()) != nullptr;
}

QCoro::Task<> TradingDetailPage::sell()
{
    // A copy, because a reload may replace the controller's item while the sheet is open.
    const std::optional<Json> item = controller_->item.get();
    if (!item)
        co_return;
    // The sheet's sale reloads the device and the list itself.
    auto sheet = showSellSheet(*item, controller_.get());
    co_await std::move(sheet);
}

// Opens the form with a copy of the device and waits until it closes.
QCoro::Task<> TradingDetailPage::edit()
{
    const std::optional<Json> item = controller_->item.get();
    if (!item)
        co_return;
    QPointer<TradingDetailPage> self(this);
    // Made before it is awaited: GCC 12 cannot keep temporaries across the suspension.
    auto form = AppNav::full(QString::fromLatin1(TradingRoutes::kForm), *item);
    const std::optional<std::any> result = co_await std::move(form);
    // No result or an empty one means the form closed without a change to report, so nothing is
    // loaded again.
    if (self && result && result->has_value())
        self->controller_->reloadAll();
}

// Two waits, the question and the request, and the page may go during either, hence the test of
// self after both.
QCoro::Task<> TradingDetailPage::confirmDelete()
{
    QPointer<TradingDetailPage> self(this);
    ConfirmOptions options;
    options.text = UiText(TextKey("trading.delete_text"));
    options.danger = true;
    auto asked = confirmDialog(UiText(TextKey("trading.delete_title")), options);
    const bool yes = co_await std::move(asked);
    if (!yes || !self)
        co_return;
    auto removing = self->controller_->remove();
    const bool removed = co_await std::move(removing);
    // Going back only while this page lives keeps a late answer from closing whatever page the
    // user has moved on to.
    if (removed && self)
        AppNav::back();
}

void TradingDetailPage::openInvoice()
{
    const std::optional<Json>& item = controller_->item.get();
    if (!item)
        return;
    // The arguments are built before the navigation starts, so the reference to the item is not
    // needed afterwards.
    detached(AppNav::to(QString::fromLatin1(InvoicesRoutes::kView),
                        Json{{"type", "sale"}, {"id", JsonRead::intv(*item, "i_id")}}));
}
