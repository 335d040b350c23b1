/*
 * Builds the customer list page around one CustomersController, obtained through Scoped and shared
 * by the search box, the sort tabs and the list. Input goes to the controller, and listeners on
 * its search and sort bring changes back to the empty view and the tabs. Opening a row navigates
 * by its c_id. Adding waits for the form, starts a reload and then navigates to the new id.
 */
#include "features/customers/list/customers_page.h"

#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/route_args.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/customers/customers_routes.h"
#include "features/customers/form/customer_form.h"
#include "features/customers/list/customer_tile.h"
#include "features/customers/list/customers_controller.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/paged_search.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Each key is both the value sent to the service and the ending of a text key, as in
// "customers.sort_debt", so a new sort needs its translation too.
const QStringList kSorts{QStringLiteral("recent"), QStringLiteral("name"), QStringLiteral("debt")};

} // namespace

CustomersPage::CustomersPage(QWidget* parent)
    : QWidget(parent),
      controller_(Scoped::put<CustomersController>([] { return std::make_unique<CustomersController>(); }))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new PageScaffold(TextKey("nav.customers"), nullptr, this);
    scaffold_->setCanBack(false);
    outer->addWidget(scaffold_);
    buildActions_();

    // The body takes its place before it is filled, so that it is styled once.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    scaffold_->setBody(body);
    column->addWidget(buildSearch_(body));
    column->addWidget(buildTabs_(body));
    // Building the empty views here also creates emptyStack_, which refreshEmpty_() uses without a
    // null test.
    list_ = new PagedListView(*controller_, new CustomerTileDelegate, buildEmptyViews_(), kSkeletonHeight, body);
    list_->setObjectName(QStringLiteral("customersList"));
    column->addWidget(list_, 1);
    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int) { open_(row); });

    // Both listeners use widgets made above, so they are attached only once those exist. The
    // subscriptions are kept in the page because the controller can outlive it.
    subs_.push_back(controller_->search.listen([this](const QString&) { refreshEmpty_(); }));
    // A sort set from outside the tabs moves their selection as well.
    subs_.push_back(controller_->sort.listen([this](const QString& key) { tabs_->setSelected(key); }));
    // The pills and the owed label are worded in the language shown.
    onLanguageChange(this, [this] { list_->model()->invalidatePrepared(); });
    // The controller may still hold a search from an earlier visit, so the right empty view is
    // chosen now and not only at the next change.
    refreshEmpty_();
}

CustomersPage::~CustomersPage() = default;

void CustomersPage::buildActions_()
{
    // Having no session counts as having no right to add; add_ then stays null, and addButton()
    // returns that.
    if (!SessionService::I() || !SessionService::I()->canEditParts())
        return;
    add_ = new AppButton(TextKey("customers.add"), [this] { addCustomer(); });
    add_->setObjectName(QStringLiteral("addCustomer"));
    add_->setSmall(true);
    add_->setIcon(AppIcons::userPlus);
    scaffold_->setActions({add_});
}

PagedSearch* CustomersPage::buildSearch_(QWidget* body)
{
    search_ = new PagedSearch(*controller_, TextKey("customers.search"), body);
    return search_;
}

PillTabs<QString>* CustomersPage::buildTabs_(QWidget* body)
{
    // The first selection comes from the controller, which may have kept another sort than
    // "recent" since the last visit.
    tabs_ = new PillTabs<QString>(
        kSorts, controller_->sort.get(), [](const QString& key) { return tx(QStringLiteral("customers.sort_") + key); },
        [this](const QString& key) { controller_->setSort(key); },
        PillTabs<QString>::Options{{},
                                   [](const QString& key) -> std::optional<TvColor> {
                                       if (key == QLatin1String("debt"))
                                           return AppColors::warning;
                                       return AppColors::primary;
                                   },
                                   [](const QString& key) {
                                       if (key == QLatin1String("name"))
                                           return AppIcons::user;
                                       if (key == QLatin1String("debt"))
                                           return AppIcons::wallet;
                                       // "recent" ends up here, as would a key not named above.
                                       return AppIcons::clock;
                                   }},
        body);
    tabs_->setObjectName(QStringLiteral("customersSort"));
    return tabs_;
}

QWidget* CustomersPage::buildEmptyViews_()
{
    auto* host = new QWidget;
    emptyStack_ = new QStackedLayout(host);
    noResults_ = new EmptyView(TextKey("common.no_results"), AppIcons::magnifyingGlass);
    noResults_->setObjectName(QStringLiteral("customersNoResults"));
    noCustomers_ = new EmptyView(TextKey("customers.empty"), AppIcons::users, UiText(TextKey("customers.empty_text")));
    noCustomers_->setObjectName(QStringLiteral("customersEmpty"));
    emptyStack_->addWidget(noResults_);
    emptyStack_->addWidget(noCustomers_);
    return host;
}

QWidget* CustomersPage::shownEmpty() const
{
    return emptyStack_->currentWidget();
}

void CustomersPage::refreshEmpty_()
{
    // Without a search an empty list means that there are no customers yet; with one it only means
    // that nothing matched.
    emptyStack_->setCurrentWidget(controller_->search.get().isEmpty() ? noCustomers_ : noResults_);
}

void CustomersPage::open_(const Json& row)
{
    // A row that is not an object, or lacks c_id, is read as a null value; without an id the tap
    // opens nothing.
    const std::optional<qint64> id = RouteArgs::integer(row.is_object() ? row.value("c_id", Json()) : Json());
    if (!id)
        return;
    detached(AppNav::to(QString::fromLatin1(CustomersRoutes::kDetail), Json(*id)));
}

void CustomersPage::addCustomer()
{
    // The controller is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while the lambda itself is gone once this statement ends and its captures
    // with it. The QPointer covers a controller destroyed while the form is open, and the page is
    // not touched after the wait.
    detached([](QPointer<CustomersController> c) -> QCoro::Task<> {
        const std::optional<qint64> id = co_await showCustomerForm();
        if (!id)
            co_return;
        // The reload is started but not awaited, so the new customer's file opens without waiting
        // for the list.
        if (c)
            c->load();
        co_await AppNav::to(QString::fromLatin1(CustomersRoutes::kDetail), Json(*id));
    }(controller_));
}
