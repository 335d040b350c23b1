/*
 * Assembles the sales counter and connects it to the shared `PosController`, which holds the
 * catalogue, the filters and the cart. User actions go to the controller, and its observables call
 * back into the small refresh methods, which derive pills, empty view and cart bar from the
 * current state. The cart appears as a side panel in a wide window and as a bottom bar in a narrow
 * one. Dialogs and checkout run as detached coroutines that can outlast the page, so they hold
 * guarded pointers across each wait.
 */
#include "features/sales/counter/pos_page.h"

#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/parts/parts.h"
#include "features/sales/checkout/open_checkout.h"
#include "features/sales/counter/cart_panel.h"
#include "features/sales/counter/free_item_dialog.h"
#include "features/sales/counter/pos_card.h"
#include "features/sales/model/pos_controller.h"
#include "features/sales/sales_routes.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/breakpoints.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keys that tell `onPill_` what a pill stands for. `kDevices` is also the value stored in the
// controller's `tab`. The prefix keeps category names apart from the fixed keys: a category called
// "all" becomes "c:all".
const QString kFree = QStringLiteral("free");
const QString kAll = QStringLiteral("all");
const QString kDevices = QStringLiteral("d");
const QString kCategory = QStringLiteral("c:");

constexpr int kSkeletonHeight = 70;
constexpr int kSkeletonCards = 7;
constexpr int kHeaderButton = 42;

} // namespace

// The widgets are built before the subscriptions and the closing refresh calls, since those use
// `grid_`, `pills_`, `bar_`, `panel_` and `emptyStack_` without checking them.
PosPage::PosPage(QWidget* parent) : QWidget(parent), controller_(PosController::put())
{
    setObjectName(QStringLiteral("posPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new PageScaffold(TextKey("nav.sales"), nullptr, this);
    scaffold_->setCanBack(false);
    outer->addWidget(scaffold_);

    auto* history =
        new CircleBtn(AppIcons::receipt, [] { detached(AppNav::to(QString::fromLatin1(SalesRoutes::kHistory))); });
    history->setObjectName(QStringLiteral("posHistory"));
    history->setSize(kHeaderButton);
    history->setTooltip(TextKey("pos.history"));
    QPointer<PosController> c(controller_);
    auto* scan = new CircleBtn(AppIcons::barcode, [c] {
        if (c)
            detached(c->scan());
    });
    scan->setObjectName(QStringLiteral("posScan"));
    scan->setSize(kHeaderButton);
    scan->setTooltip(TextKey("parts.scan"));
    scaffold_->setActions({history, scan});

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    scaffold_->setBody(body);
    row->addWidget(buildCatalogue_(), 1);
    panel_ = new CartPanel(
        *controller_, [this] { openCheckout(); }, body);
    row->addWidget(panel_);
    bar_ = new CartBar(*controller_, [this] { openCheckout(); });
    scaffold_->setBottom(bar_);

    // The controller asks; the page answers with its dialogs.
    controller_->askAddProduct = [](QString code) -> QCoro::Task<bool> {
        ConfirmOptions o;
        o.text = UiText(code + u'\n') + UiText(TextKey("pos.add_product_q"));
        o.ok = UiText(TextKey("pos.add_product"));
        co_return co_await confirmDialog(UiText(TextKey("pos.code_not_found")), o);
    };
    // Like the callback above, this one captures nothing, so it stays valid if the controller
    // outlives the page. The barcode comes by value and therefore lives in the coroutine while the
    // form is open.
    controller_->newPartForm = [](QString barcode) -> QCoro::Task<std::optional<Json>> {
        co_return co_await showPartForm(barcode);
    };

    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // Limits the key to times when the focus is on this page or inside it, so it does not act from
    // elsewhere in the window.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, [this] { code_->editor()->setFocus(Qt::ShortcutFocusReason); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f9, &QShortcut::activated, this, [this] { openCheckout(); });

    subs_.push_back(controller_->cart.listen([this] {
        // Repainting is enough here: the delegate reads quantities from the controller as it
        // paints, so no row has to be prepared again.
        grid_->itemsView()->viewport()->update();
        refreshBar_();
    }));
    // Both lists feed the pill counts and decide which empty view fits, so a change in either
    // refreshes both.
    subs_.push_back(controller_->parts.listen([this] {
        refreshPills_();
        refreshEmpty_();
    }));
    subs_.push_back(controller_->devices.listen([this] {
        refreshPills_();
        refreshEmpty_();
    }));
    subs_.push_back(controller_->tab.listen([this](const QString&) { refreshPills_(); }));
    subs_.push_back(controller_->cat.listen([this](const QString&) { refreshPills_(); }));
    subs_.push_back(controller_->search.listen([this](const QString&) { refreshEmpty_(); }));
    connect(controller_, &PosController::focusCodeRequested, this,
            [this] { code_->editor()->setFocus(Qt::OtherFocusReason); });
    // Pill labels and the cards' prepared money are finished texts: worded again in place.
    onLanguageChange(this, [this] {
        refreshPills_();
        grid_->model()->invalidatePrepared();
    });
    // Brings the page in line with what the controller already holds, without waiting for a first
    // change.
    refreshPills_();
    refreshEmpty_();
    applyWidth_();
}

PosPage::~PosPage() = default;

QWidget* PosPage::buildCatalogue_()
{
    catalogue_ = new QWidget;
    catalogue_->setObjectName(QStringLiteral("posCatalogue"));
    auto* column = new QVBoxLayout(catalogue_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildCode_());
    // Has to come before the next line, which adds the `pills_` that this call creates.
    buildPills_();
    column->addWidget(pills_);
    grid_ =
        new PagedListView(*controller_, new PosCardDelegate(*controller_), buildEmpty_(), kSkeletonHeight, catalogue_);
    grid_->setObjectName(QStringLiteral("posGrid"));
    grid_->setSkeletonCount(kSkeletonCards);
    grid_->setGrid(true, PosCardDelegate::kMaxWidth);
    grid_->setGridCells(PosCardDelegate::kHeight, PosCardDelegate::kGap);
    connect(grid_, &PagedListView::rowActivated, this, [this](const Json& row, int, int part) { onCard_(row, part); });
    column->addWidget(grid_, 1);
    return catalogue_;
}

QWidget* PosPage::buildCode_()
{
    code_ = new AppTextField(controller_->codeText);
    code_->setObjectName(QStringLiteral("posCode"));
    code_->setHint(TextKey("pos.search"));
    code_->setIcon(AppIcons::magnifyingGlass);
    auto* ends = new QWidget;
    auto* endsRow = new QHBoxLayout(ends);
    endsRow->setContentsMargins(0, 0, 4, 0);
    auto* clear = new GlyphButton(AppIcons::x, 18, AppColors::muted, ends);
    clear->setObjectName(QStringLiteral("posCodeClear"));
    auto* scan = new GlyphButton(AppIcons::barcode, 18, AppColors::primary, ends);
    scan->setObjectName(QStringLiteral("posCodeScan"));
    scan->setToolTip(tx(QStringLiteral("parts.scan")));
    endsRow->addWidget(clear);
    endsRow->addWidget(scan);
    code_->setSuffix(ends);
    connect(clear, &QAbstractButton::clicked, this, [this] {
        controller_->setCodeText({});
        code_->editor()->setFocus(Qt::OtherFocusReason);
    });
    QPointer<PosController> c(controller_);
    connect(scan, &QAbstractButton::clicked, this, [c] {
        if (c)
            detached(c->scan());
    });
    // The two buttons share one place: scan while the search is empty, clear once it holds text.
    // The call after the subscription sets the first state, as the controller may already hold a
    // search.
    const auto ends_ = [clear, scan](const QString& search) {
        clear->setVisible(!search.isEmpty());
        scan->setVisible(search.isEmpty());
    };
    subs_.push_back(controller_->search.listen(ends_));
    ends_(controller_->search.get());
    // Enter starts the lookup without waiting for it, and the box keeps the focus for the next code.
    connect(code_, &AppTextField::submitted, this, [this, c](const QString& text) {
        if (c)
            detached(c->code(text));
        code_->editor()->setFocus(Qt::OtherFocusReason);
    });
    return code_;
}

void PosPage::buildPills_()
{
    pills_ = new PillTabsBase;
    pills_->setObjectName(QStringLiteral("posPills"));
    connect(pills_, &PillTabsBase::pillTapped, this, [this](int i) { onPill_(i); });
}

// Rebuilds all the pills from the controller's state. `pillKeys_` is filled in step with the
// specs, so a tapped index leads back to its key. With devices present and categories A and B, the
// keys are "free", "all", "d", "c:A" and "c:B", and choosing B selects index 4.
void PosPage::refreshPills_()
{
    QList<PillSpec> specs;
    pillKeys_.clear();
    int selected = -1;
    const auto add = [&](const QString& key, const QString& label, TvIcon icon, bool on) {
        // Read before the pill is appended, when the size is still the index it will get.
        if (on)
            selected = int(specs.size());
        PillSpec spec;
        spec.label = label;
        spec.icon = icon;
        specs << spec;
        pillKeys_ << key;
    };
    add(kFree, tx(QStringLiteral("pos.free_item")), AppIcons::plus, false);
    const qsizetype all = controller_->parts.size() + controller_->devices.size();
    add(kAll, tx(QStringLiteral("pos.all")) + QStringLiteral(" · ") + QString::number(all), TvIcon(),
        controller_->cat.get().isEmpty() && controller_->tab.get().isEmpty());
    // The devices pill exists only while there are devices. If the last one goes while that tab is
    // chosen, no pill matches and `selected` stays -1.
    if (!controller_->devices.isEmpty())
        add(kDevices,
            tx(QStringLiteral("prod.tab_devices")) + QStringLiteral(" · ")
                + QString::number(controller_->devices.size()),
            AppIcons::deviceMobile, controller_->tab.get() == kDevices);
    for (const QString& category : controller_->categories())
        add(kCategory + category, category, TvIcon(), controller_->cat.get() == category);
    pills_->setPills(specs, selected);
}

void PosPage::onPill_(int index)
{
    if (index < 0 || index >= pillKeys_.size())
        return;
    const QString key = pillKeys_.at(index);
    if (key == kFree) {
        // Opens the dialog without touching the filters, so the catalogue behind it stays as it
        // was.
        detached(freeItem(controller_));
    } else if (key == kAll) {
        controller_->cat.set({});
        controller_->tab.set({});
    } else if (key == kDevices) {
        // Category and device tab exclude each other, so choosing one clears the other. Tapping
        // the chosen pill again clears it too, which leaves both empty, the state shown as "all".
        controller_->cat.set({});
        controller_->tab.set(controller_->tab.get() == kDevices ? QString() : kDevices);
    } else {
        const QString category = key.mid(kCategory.size());
        controller_->tab.set({});
        controller_->cat.set(controller_->cat.get() == category ? QString() : category);
    }
    // Needed after the free item pill as well: its tap changes no filter, and this puts the
    // selection back on the pill that matches the state.
    refreshPills_();
}

QWidget* PosPage::buildEmpty_()
{
    auto* host = new QWidget;
    emptyStack_ = new QStackedLayout(host);
    noProducts_ = new EmptyView(TextKey("pos.no_products"), AppIcons::package);
    noProducts_->setObjectName(QStringLiteral("posNoProducts"));
    noResults_ = new EmptyView(TextKey("common.no_results"), AppIcons::package);
    noResults_->setObjectName(QStringLiteral("posNoResults"));
    auto* noProductsHint =
        new EmptyView(TextKey("pos.no_products"), AppIcons::package, UiText(TextKey("pos.enter_hint")));
    noProductsHint->setObjectName(QStringLiteral("posNoProductsHint"));
    auto* noResultsHint =
        new EmptyView(TextKey("common.no_results"), AppIcons::package, UiText(TextKey("pos.enter_hint")));
    noResultsHint->setObjectName(QStringLiteral("posNoResultsHint"));
    // The order of these four calls is the index that `refreshEmpty_` computes, so they cannot be
    // rearranged on their own.
    emptyStack_->addWidget(noProducts_);
    emptyStack_->addWidget(noResults_);
    emptyStack_->addWidget(noProductsHint);
    emptyStack_->addWidget(noResultsHint);
    return host;
}

QWidget* PosPage::shownEmpty() const
{
    return emptyStack_->currentWidget();
}

void PosPage::refreshEmpty_()
{
    const bool any = !controller_->parts.isEmpty() || !controller_->devices.isEmpty();
    const bool hint = !controller_->search.get().isEmpty();
    // Loaded products count 1 and search text counts 2. With products and a search that is 3, "no
    // results" with the hint; with neither it is 0, plain "no products".
    emptyStack_->setCurrentIndex((any ? 1 : 0) + (hint ? 2 : 0));
}

void PosPage::refreshBar_()
{
    const bool show = !wide_ && !controller_->cart.isEmpty();
    // `isVisibleTo` tells whether the bar would show if the scaffold did. `isVisible` would be
    // false whenever the page itself is hidden, and the comparison would then mislead.
    if (bar_->isVisibleTo(scaffold_) != show)
        bar_->setVisible(show);
}

void PosPage::applyWidth_()
{
    // Measured on the window rather than the page, so the choice of layout does not depend on how
    // much room the surroundings leave the page.
    const bool wide = Breakpoints::isWide(window() ? window()->width() : width());
    // Must be stored before `refreshBar_()` runs, which reads it to keep the bottom bar hidden
    // while the side panel is showing.
    wide_ = wide;
    panel_->setVisible(wide);
    scaffold_->setMaxWidth(wide ? std::nullopt : std::optional<int>(kNarrowMaxWidth));
    refreshBar_();
}

void PosPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The counter opens ready for the first scan.
    if (!shownOnce_) {
        shownOnce_ = true;
        // The zero delay lets the current show event finish before the focus is set. Naming the
        // editor as context cancels the call if it is destroyed first. `shownOnce_` keeps later
        // returns to the page from moving the focus.
        QTimer::singleShot(0, code_->editor(), [this] { code_->editor()->setFocus(Qt::OtherFocusReason); });
    }
}

void PosPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth_();
}

void PosPage::onCard_(const Json& row, int part)
{
    // Tested on the row itself, as `PosCardLook::from` does. A device is toggled wherever its card
    // was tapped, so `part` matters for parts alone; there the bare card adds one, like plus, and
    // the gap between the stepper's buttons matches no branch.
    const bool device = row.is_object() && row.contains("device_id") && !row["device_id"].is_null();
    if (device) {
        controller_->toggleDevice(row);
        return;
    }
    if (part == PosCardLook::minus)
        controller_->dec(row);
    else if (part == PosCardLook::card || part == PosCardLook::plus)
        controller_->add(row);
}

void PosPage::openCheckout()
{
    // The panel, the bar and F9 all lead here, so the flag stops a second checkout from opening
    // over one still in progress.
    if (controller_->cart.isEmpty() || checkingOut_)
        return;
    checkingOut_ = true;
    QPointer<PosPage> self(this);
    // Page and controller are passed as parameters, not captured: the lambda object is gone once
    // the statement ends, while parameters live in the coroutine until it finishes. The page is
    // checked after the wait because it may have been closed during checkout.
    detached([](QPointer<PosPage> page, QPointer<PosController> c) -> QCoro::Task<> {
        co_await openCheckoutFor(c);
        if (page)
            page->checkingOut_ = false;
    }(self, controller_));
}

QCoro::Task<> PosPage::freeItem(PosController* controller)
{
    // Guarded before the wait, since a raw pointer could not show afterwards that the controller
    // had been destroyed while the dialog was open.
    QPointer<PosController> c(controller);
    const std::optional<FreeItem> item = co_await askFreeItem();
    if (!c || !item)
        co_return;
    // A name of spaces alone adds nothing, and "  Case " is added as "Case". The price is passed
    // on as the dialog parsed it.
    const QString name = item->name.trimmed();
    if (!name.isEmpty())
        c->addFree(name, item->price);
}
