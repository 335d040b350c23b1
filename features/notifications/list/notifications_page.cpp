/*
 * Puts together the inbox page: header actions, filter tabs, the paged list and its empty views.
 * User actions go to the shared NotificationsController; the page changes no rows itself. Changes
 * of the filter or the unread count come back through listeners to refreshTabs_(), which sets the
 * selected tab, the mark-all button and the empty view together. One looping animation supplies
 * the opacity for the unread dots, which the tile painter asks for at each paint.
 */
#include "features/notifications/list/notifications_page.h"

#include "core/data/scoped.h"
#include "core/push/push_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/notifications/list/notification_tile.h"
#include "features/notifications/list/notifications_controller.h"
#include "features/notifications/notifications_routes.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kMenuOffset = 48;
constexpr int kTabsGap = 14;

} // namespace

// The order of the builders matters: buildList_() also makes the tabs and the empty views, and
// refreshTabs_() uses those and the mark-all button, so it comes last.
NotificationsPage::NotificationsPage(QWidget* parent)
    : QWidget(parent),
      controller_(Scoped::put<NotificationsController>([] { return std::make_unique<NotificationsController>(); }))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new PageScaffold(TextKey("notif.title"), nullptr, this);
    outer->addWidget(scaffold_);
    buildActions_();
    buildList_();
    followController_();
    refreshTabs_();
}

NotificationsPage::~NotificationsPage() = default;

void NotificationsPage::buildActions_()
{
    markAll_ = new CircleBtn(AppIcons::checks, [this] { detached(controller_->markAll()); });
    markAll_->setObjectName(QStringLiteral("notifMarkAll"));
    markAll_->setTooltip(TextKey("notif.mark_all"));
    menuButton_ = new CircleBtn(AppIcons::dotsThreeVertical, [this] {
        // Below its button, clear of the header.
        buildMenu()->popup(menuButton_->mapToGlobal(QPoint(0, kMenuOffset)));
    });
    menuButton_->setObjectName(QStringLiteral("notifMenu"));
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(markAll_);
    row->addWidget(menuButton_);
    scaffold_->setActions({host});
}

// Made anew for each opening, so its words are in the current language, and deleted when it
// closes. The object names let the menu and its actions be found from outside.
QMenu* NotificationsPage::buildMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("notifMenuPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* settings = menu->addAction(tx(QStringLiteral("notif.settings")));
    settings->setObjectName(QStringLiteral("notifSettings"));
    connect(settings, &QAction::triggered, this,
            [] { detached(AppNav::to(QString::fromLatin1(NotificationsRoutes::kSettings))); });
    QAction* clear = menu->addAction(tx(QStringLiteral("notif.clear_all")));
    clear->setObjectName(QStringLiteral("notifClearAll"));
    connect(clear, &QAction::triggered, this, [this] { askClearAll(); });
    return menu;
}

void NotificationsPage::askClearAll()
{
    // Built outside the coroutine: g++ 12 mis-compiles literals inside one.
    ConfirmOptions options{UiText(TextKey("notif.clear_all_q")), UiText(TextKey("notif.clear_all")), {}, true};
    UiText title(TextKey("notif.clear_all"));
    // The lambda captures nothing: it is a temporary that is gone before the dialog is answered,
    // while parameters are kept in the coroutine's frame. Captures would dangle after the first
    // wait.
    detached([](QPointer<NotificationsPage> page, UiText title, ConfirmOptions options) -> QCoro::Task<> {
        const bool yes = co_await confirmDialog(std::move(title), std::move(options));
        // The page may have closed while the dialog was open; then nothing is cleared even after a
        // yes.
        if (yes && page)
            co_await page->controller_->clearAll();
    }(QPointer<NotificationsPage>(this), std::move(title), std::move(options)));
}

// A tab's label key is "notif.f_" plus its filter value, as "notif.f_unread" for "unread", so a
// new filter needs a text under that key.
QWidget* NotificationsPage::buildTabs_()
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, kTabsGap);
    tabs_ = new PillTabs<QString>(
        NotificationsController::filters(), controller_->filter.get(),
        [](const QString& value) { return tx(QStringLiteral("notif.f_") + value); },
        [this](const QString& value) { controller_->setFilter(value); },
        PillTabs<QString>::Options{[](const QString& value) -> std::optional<double> {
                                       PushService* push = PushService::I();
                                       // Only the unread tab has a number, and only above zero: a
                                       // count of 3 gives 3.0, a count of 0 gives no badge.
                                       if (value != QLatin1String("unread") || !push || push->unread.get() <= 0)
                                           return std::nullopt;
                                       return double(push->unread.get());
                                   },
                                   {},
                                   {}});
    tabs_->setObjectName(QStringLiteral("notifTabs"));
    column->addWidget(tabs_);
    return host;
}

QWidget* NotificationsPage::buildEmptyViews_()
{
    emptyHost_ = new QWidget;
    emptyStack_ = new QStackedLayout(emptyHost_);
    auto* none = new EmptyView(TextKey("notif.empty"), AppIcons::bellSlash, UiText(TextKey("notif.empty_text")));
    none->setObjectName(QStringLiteral("notifEmpty"));
    auto* caughtUp =
        new EmptyView(TextKey("notif.empty_unread"), AppIcons::bellSlash, UiText(TextKey("notif.empty_text")));
    caughtUp->setObjectName(QStringLiteral("notifCaughtUp"));
    // refreshTabs_() picks by index, so the order is fixed: 0 is the general view, 1 the one for
    // the unread tab.
    emptyStack_->addWidget(none);
    emptyStack_->addWidget(caughtUp);
    return emptyHost_;
}

void NotificationsPage::buildList_()
{
    auto* tile = new NotificationTile;
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(1.0);
    // The low point lies halfway through the doubled duration: 1100 ms down to 0.45 and 1100 ms
    // back. Equal start and end values let the loop repeat without a jump.
    pulse_->setKeyValueAt(0.5, 0.45);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(2 * NotificationTile::kPulseMs);
    pulse_->setLoopCount(-1);
    // A stopped animation may hold a half-faded value, so the dot is shown in full unless the
    // animation runs.
    tile->setDotOpacity(
        [this] { return pulse_->state() == QAbstractAnimation::Running ? pulse_->currentValue().toReal() : 1.0; });
    list_ = new PagedListView(*controller_, tile, buildEmptyViews_(), kSkeletonHeight);
    list_->setObjectName(QStringLiteral("notifList"));
    scaffold_->setBody(list_);
    list_->setHeader(buildTabs_());
    list_->setSwipeDirections(RowSwipe::ToStart | RowSwipe::ToEnd);
    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int) { controller_->open(row); });
    connect(list_, &PagedListView::rowSwiped, this,
            [this](const Json& row, int, RowSwipe::Direction) { controller_->remove(row); });
    // Lets eventFilter() see the Delete key while the list has the focus.
    list_->itemsView()->installEventFilter(this);
    // The dots are painted by the tile and are no widgets of their own, so each animation step
    // must ask the viewport to repaint. With the list as context the connection ends together with
    // it.
    connect(pulse_, &QVariantAnimation::valueChanged, list_, [this] { list_->itemsView()->viewport()->update(); });
    followMotion_();
    // The headings and times are worded in the language shown.
    onLanguageChange(this, [this] { list_->model()->invalidatePrepared(); });
}

// The unread count also changes from outside this page, so it is followed as well as the filter.
// Without a push service only the filter is followed.
void NotificationsPage::followController_()
{
    subs_.push_back(controller_->filter.listen([this](const QString&) { refreshTabs_(); }));
    if (PushService* push = PushService::I())
        subs_.push_back(push->unread.listen([this](const int&) { refreshTabs_(); }));
}

void NotificationsPage::followMotion_()
{
    const auto apply = [this] {
        if (Motion::on())
            pulse_->start();
        else
            pulse_->stop();
        // After a stop no further animation step comes, so this repaint is what brings the dots
        // back to full opacity.
        list_->itemsView()->viewport()->update();
    };
    // The listener holds its own copy of `apply`, since the local one ends with this method. The
    // direct call below sets the state the page starts with.
    subs_.push_back(Motion::allowed().listen([apply](const bool&) { apply(); }));
    apply();
}

void NotificationsPage::refreshTabs_()
{
    tabs_->setSelected(controller_->filter.get());
    PushService* push = PushService::I();
    // Enabled from one unread on; without a push service the count is unknown and the button stays
    // off.
    markAll_->setEnabled(push && push->unread.get() >= 1);
    emptyStack_->setCurrentIndex(controller_->filter.get() == QLatin1String("unread") ? 1 : 0);
}

QWidget* NotificationsPage::currentEmpty() const
{
    return emptyStack_->currentWidget();
}

// Delete removes the current row just as a swipe does. The row is checked against the controller's
// items before it is used as an index, and only a key that removed something is consumed; other
// events take the normal path.
bool NotificationsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->itemsView() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const QModelIndex current = list_->itemsView()->currentIndex();
        if (current.isValid() && current.row() < controller_->items.size()) {
            controller_->remove(controller_->items.at(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
