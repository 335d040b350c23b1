/*
 * Builds the trading page around a controller obtained from the scope, and keeps its widgets in
 * step with that controller's status and search. Choosing a tab sets the status, and the status
 * listener moves the tabs when the change came from elsewhere. The search text decides both how
 * faded the tabs are and which empty view stands ready. Since the controller may already hold a
 * status and a search, each widget starts from its current values. Opening a device and buying one
 * run as detached navigation tasks.
 */
#include "features/trading/list/trading_page.h"

#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/route_args.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/trading/list/trade_card.h"
#include "features/trading/list/trading_controller.h"
#include "features/trading/trading_routes.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/paged_search.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

TradingPage::TradingPage(QWidget* parent)
    : QWidget(parent), controller_(Scoped::put<TradingController>([] { return std::make_unique<TradingController>(); }))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new PageScaffold(TextKey("nav.trading"), nullptr, this);
    scaffold_->setCanBack(false);
    // The list scrolls by itself, so the scaffold must not scroll around it.
    scaffold_->setScroll(false);
    outer->addWidget(scaffold_);
    buildActions_();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    scaffold_->setBody(body);
    column->addWidget(buildSearch_(body));
    column->addWidget(buildTabs_(body));
    buildList_(column, body);
    // Comes last: the listeners use the tabs, the fade, the empty views and the list, which the
    // calls above create.
    followController_();
}

TradingPage::~TradingPage() = default;

// "Buy device", for every role but the technician.
void TradingPage::buildActions_()
{
    const SessionService* session = SessionService::I();
    // Without the permission, or without a session, the button is never made and buyButton()
    // returns null.
    if (!session || !session->canEditParts())
        return;
    buy_ = new AppButton(TextKey("trading.buy"), [this] { buy(); });
    buy_->setObjectName(QStringLiteral("tradingBuy"));
    buy_->setSmall(true);
    buy_->setIcon(AppIcons::plusBold);
    scaffold_->setActions({buy_});
}

PagedSearch* TradingPage::buildSearch_(QWidget* body)
{
    search_ = new PagedSearch(*controller_, TextKey("trading.search"), body);
    search_->setObjectName(QStringLiteral("tradingSearch"));
    return search_;
}

QWidget* TradingPage::buildTabs_(QWidget* body)
{
    tabs_ = new PillTabs<QString>(
        {QStringLiteral("available"), QStringLiteral("sold")}, controller_->status.get(),
        [](const QString& key) { return tx(QStringLiteral("trading.status_") + key); },
        [this](const QString& key) { controller_->setStatus(key); },
        PillTabs<QString>::Options{{},
                                   [](const QString& key) -> std::optional<TvColor> {
                                       return key == QLatin1String("sold") ? AppColors::emerald : AppColors::primary;
                                   },
                                   [](const QString& key) {
                                       return key == QLatin1String("sold") ? AppIcons::checkCircle : AppIcons::package;
                                   }},
        body);
    tabs_->setObjectName(QStringLiteral("tradingTabs"));
    // The status filter is not applied during a search: the tabs fade back while one is typed.
    tabsFade_ = new QGraphicsOpacityEffect(tabs_);
    tabsFade_->setOpacity(1.0);
    tabs_->setGraphicsEffect(tabsFade_);
    dim_ = new KitTween(kDimMs, QEasingCurve::Linear, this);
    // The tween runs from 0 (no search) to 1 (searching). Halfway, the opacity is 1 - 0.6 * 0.5 =
    // 0.7; at the end it is 0.4.
    connect(dim_, &KitTween::changed, this,
            [this](qreal v) { tabsFade_->setOpacity(1.0 - (1.0 - kSearchingOpacity) * v); });
    // A search already in force when the page is built shows the tabs faded at once, without the
    // animation. The opacity is set here too, so it does not depend on jumpTo() reporting a
    // change.
    if (!controller_->search.get().isEmpty()) {
        dim_->jumpTo(1);
        tabsFade_->setOpacity(kSearchingOpacity);
    }
    return tabs_;
}

void TradingPage::buildList_(QVBoxLayout* column, QWidget* body)
{
    emptyHost_ = new QWidget;
    emptyStack_ = new QStackedLayout(emptyHost_);
    noResults_ = new EmptyView(TextKey("common.no_results"), AppIcons::magnifyingGlass);
    noDevices_ = new EmptyView(TextKey("trading.empty"), AppIcons::package);
    emptyStack_->addWidget(noResults_);
    emptyStack_->addWidget(noDevices_);
    // The search listener switches this only on a change, so the first choice is made here.
    emptyStack_->setCurrentWidget(controller_->search.get().isEmpty() ? noDevices_ : noResults_);

    list_ = new PagedListView(*controller_, nullptr, emptyHost_, kSkeletonHeight, body);
    // The delegate gets the viewport because that is the widget to repaint when a photo arrives.
    list_->setDelegate(new TradeCardDelegate(list_->itemsView()->viewport()));
    list_->setObjectName(QStringLiteral("tradingList"));
    list_->setGrid(true, kCellMaxWidth, kCellRatio);
    column->addWidget(list_, 1);
    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int) {
        // A row that is no object, or has no usable id, opens nothing.
        const std::optional<qint64> id = RouteArgs::integer(row.is_object() ? row.value("i_id", Json()) : Json());
        if (id)
            open_(*id);
    });
}

void TradingPage::followController_()
{
    subs_.push_back(controller_->status.listen([this](const QString& s) {
        // A tab the user has just chosen is already selected when its status change arrives here;
        // the check keeps the two from setting each other in turn.
        if (tabs_->selected() != s)
            tabs_->setSelected(s);
    }));
    // The subscriptions are kept in the page's own list, so they last as long as the page holds
    // them.
    subs_.push_back(controller_->search.listen([this](const QString& text) {
        dim_->animateTo(text.isEmpty() ? 0 : 1);
        emptyStack_->setCurrentWidget(text.isEmpty() ? noDevices_ : noResults_);
    }));
    // The cards' badges and profit line are worded in the language.
    onLanguageChange(this, [this] { list_->model()->invalidatePrepared(); });
}

qreal TradingPage::tabsOpacity() const
{
    return tabsFade_->opacity();
}

QWidget* TradingPage::currentEmpty() const
{
    return emptyStack_->currentWidget();
}

void TradingPage::open_(qint64 id)
{
    detached(AppNav::to(QString::fromLatin1(TradingRoutes::kDetail), Json(id)));
}

void TradingPage::buy()
{
    QPointer<TradingPage> self(this);
    // The page is handed over as a parameter, which is kept in the coroutine's frame. A capture
    // would live in the lambda object, which is gone once this statement ends, while the form is
    // still open.
    detached([](QPointer<TradingPage> self) -> QCoro::Task<> {
        // Made before it is awaited: GCC 12 cannot keep temporaries across the suspension.
        auto form = AppNav::full<qint64>(QString::fromLatin1(TradingRoutes::kForm));
        const std::optional<qint64> id = co_await std::move(form);
        // The page may have been destroyed while the form was open, and a form that was left gives
        // no id; in both cases nothing is reloaded or opened.
        if (!self || !id)
            co_return;
        // Not awaited, so the device opens while the list is still loading.
        detached(self->controller_->load());
        self->open_(*id);
    }(self));
}
