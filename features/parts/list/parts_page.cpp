/*
 * Builds the stock page: figures, search and low-stock chip in the header of a paged list whose
 * rows PartTileDelegate paints. The state lives in PartsController, which outlasts the page, so
 * input goes to the controller and comes back through subscriptions that refresh the widgets. Taps
 * on a row pass through onRow_() to the stock sheet, the menu or the log. Forms and sheets run as
 * detached coroutines that guard the controller with a QPointer and reload it once something was
 * saved. The constructor has to build the widgets before it subscribes, as the refresh methods use
 * them unchecked.
 */
#include "features/parts/list/parts_page.h"

#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/parts/list/part_tile.h"
#include "features/parts/list/parts_controller.h"
#include "features/parts/parts.h"
#include "features/parts/parts_routes.h"
#include "features/parts/stock/stock_sheet.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/views/stat_tile.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/motion.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

SessionService* session()
{
    return SessionService::I();
}

// Asked anew at each use; without a session nobody may edit.
bool canEdit()
{
    return session() && session()->canEditParts();
}

} // namespace

PartsPage::PartsPage(QWidget* parent)
    : PageScaffold(TextKey("nav.parts"), nullptr, parent), controller_(PartsController::put())
{
    setObjectName(QStringLiteral("partsPage"));
    setCanBack(false);
    setMaxWidth(kMaxWidth);
    scan_ = new CircleBtn(AppIcons::barcode, [this] { detached(controller_->scan()); });
    scan_->setObjectName(QStringLiteral("partsScan"));
    scan_->setTooltip(TextKey("parts.scan"));
    // Read once, here: the add button does not follow a later change of rights on an open page,
    // whereas the rows ask again each time they are prepared.
    if (canEdit()) {
        add_ = new AppButton(TextKey("parts.add"), [this] { addPart(); });
        add_->setObjectName(QStringLiteral("partsAdd"));
        add_->setSmall(true);
        add_->setIcon(AppIcons::plusBold);
        setActions({scan_, add_});
    } else {
        setActions({scan_});
    }
    // A code no part carries offers a new part with it, without the list's label settings.
    controller_->newPartForm = [](QString code) { return showPartForm(code); };
    setOnRefresh([this]() -> QCoro::Task<void> { co_await controller_->load(); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setBody(body);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("partsHeader"));
    auto* top = new QVBoxLayout(header);
    top->setContentsMargins(0, 0, 0, 10);
    top->setSpacing(12);
    // figures_() and filterRow_() create the row and the chip that refreshFigures_() fills, and
    // results_() creates the list that takes the header, so these calls come before setHeader()
    // and the first refresh.
    top->addWidget(Enter::enter(figures_()));
    top->addWidget(searchBox_());
    top->addWidget(filterRow_());
    column->addWidget(results_(), 1);
    list_->setHeader(header);

    PartsController* c = controller_;
    subs_.push_back(c->parts.listen([this] {
        refreshFigures_();
        refreshEmpty_();
        fillRings_();
    }));
    subs_.push_back(c->lowOnly.listen([this](bool on) { lowChip_->setSelected(on); }));
    subs_.push_back(c->search.listen([this](const QString&) { refreshEmpty_(); }));
    // Prepared rows hold translated texts, such as the condition and the low-stock line, and must
    // be made again in the new language.
    onLanguageChange(this, [this] { list_->model()->invalidatePrepared(); });
    // The controller may still hold parts from an earlier visit, so the page catches up with them
    // now instead of waiting for the next load.
    refreshFigures_();
    refreshEmpty_();
    fillRings_();
}

PartsPage::~PartsPage() = default;

// Runs the fill once per page, at the first moment there are parts: straight from the constructor
// when some are held, otherwise from the parts listener.
void PartsPage::fillRings_()
{
    if (ringsFilled_ || controller_->parts.size() == 0)
        return;
    // Set before the motion check, so switching motion on later does not make a reload replay the
    // fill.
    ringsFilled_ = true;
    if (!Motion::on())
        return;
    auto* fill = new QVariantAnimation(this);
    fill->setDuration(PartTileDelegate::kRingFillMs);
    fill->setEasingCurve(QEasingCurve::OutCubic);
    fill->setStartValue(0.0);
    fill->setEndValue(1.0);
    connect(fill, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Reduced motion asked for meanwhile ends the fill at once.
        delegate_->setRingFill(Motion::on() ? v.toReal() : 1.0);
        // The delegate only stores the share; without this update the rows would keep their old
        // rings.
        list_->itemsView()->viewport()->update();
    });
    connect(fill, &QVariantAnimation::finished, this, [this] {
        delegate_->setRingFill(1.0);
        list_->itemsView()->viewport()->update();
    });
    // Emptied before the start, so the rings do not flash full first.
    delegate_->setRingFill(0.0);
    fill->start(QAbstractAnimation::DeleteWhenStopped);
}

QMenu* PartsPage::menu() const
{
    return menu_;
}

QWidget* PartsPage::figures_()
{
    auto* host = new QWidget;
    figureRow_ = new QHBoxLayout(host);
    figureRow_->setContentsMargins(0, 0, 0, 0);
    figureRow_->setSpacing(10);
    count_ = new StatTile(AppIcons::package, TextKey("parts.count"), 0, AppColors::primary);
    figureRow_->addWidget(count_, 1);
    // Without the finance right no value tile is made, and refreshFigures_() has to test for it.
    // The low-stock tile is missing here too: it is inserted later at index 1, between the count
    // and the value.
    if (session() && session()->can(QStringLiteral("finance"))) {
        value_ = new StatTile(AppIcons::coins, TextKey("parts.value"), 0, AppColors::info, session()->currency());
        value_->setObjectName(QStringLiteral("partsValue"));
        figureRow_->addWidget(value_, 1);
    }
    return host;
}

QWidget* PartsPage::searchBox_()
{
    PartsController* c = controller_;
    search_ = new SearchField(c->searchText);
    search_->setObjectName(QStringLiteral("partsSearch"));
    search_->setHint(TextKey("parts.search"));
    connect(search_, &SearchField::changed, this, [c](const QString& text) { c->setSearch(text); });
    connect(search_, &SearchField::cleared, this, [c] { c->setSearch(QString()); });
    // Follows the controller's trimmed search rather than the field's signals, so blanks alone
    // show no clear button, while a code set by a scan does.
    const auto showClear = [this](const QString& text) { search_->setShowClear(!text.isEmpty()); };
    showClear(c->search.get());
    subs_.push_back(c->search.listen(showClear));
    return search_;
}

QWidget* PartsPage::filterRow_()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    // The 0 is a placeholder until refreshFigures_() puts in the real count.
    lowChip_ = new ChoiceChip(TextKey("parts.low_only", {{QStringLiteral("n"), QStringLiteral("0")}}),
                              ChoiceChip::Kind::filter);
    lowChip_->setObjectName(QStringLiteral("partsLowOnly"));
    lowChip_->setSelected(controller_->lowOnly.get());
    // The tap only asks the controller; the chip's selected state comes back through the `lowOnly`
    // listener, which also covers the low-stock tile and a scan that switches the filter off.
    connect(lowChip_, &ChoiceChip::tapped, this, [this] { controller_->setLowOnly(!controller_->lowOnly.get()); });
    row->addWidget(lowChip_);
    row->addStretch(1);
    return host;
}

// The order matters, as refreshEmpty_() picks by index: 0 for a search or filter without a match,
// 1 for a stock without parts.
void PartsPage::buildEmptyViews_()
{
    emptyHost_ = new QWidget;
    emptyStack_ = new QStackedLayout(emptyHost_);
    emptyStack_->addWidget(new EmptyView(TextKey("common.no_results"), AppIcons::magnifyingGlass));
    emptyStack_->addWidget(new EmptyView(TextKey("parts.empty"), AppIcons::package));
}

QWidget* PartsPage::results_()
{
    // Must come first: the list is constructed with `emptyHost_`.
    buildEmptyViews_();
    // Passed as functions, not values, so that rows prepared later get the rights and the currency
    // of that time.
    delegate_ =
        new PartTileDelegate([] { return canEdit(); }, [] { return session() ? session()->currency() : QString(); });
    list_ = new PagedListView(*controller_, delegate_, emptyHost_, kSkeletonHeight);
    list_->setObjectName(QStringLiteral("partsList"));
    list_->setSkeletonCount(kSkeletonCards);
    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int part) { onRow_(row, part); });
    return list_;
}

void PartsPage::refreshFigures_()
{
    const int low = controller_->lowCount();
    count_->setValue(double(controller_->parts.size()));
    if (value_)
        value_->setValue(controller_->stockValue());
    // The tile's colour says whether anything runs low: it is made again when that changes.
    if (!low_ || lowShownAsNone_ != (low == 0)) {
        // Remembered so that the next call can tell a crossing of zero from a mere change of
        // number: going from 3 to 2 updates the tile, from 2 to 0 replaces it with one in the
        // success colour.
        lowShownAsNone_ = low == 0;
        auto* tile = new StatTile(AppIcons::warningCircle, TextKey("parts.low"), low,
                                  lowShownAsNone_ ? AppColors::success : AppColors::danger, std::nullopt,
                                  [this] { controller_->setLowOnly(!controller_->lowOnly.get()); });
        tile->setObjectName(QStringLiteral("partsLow"));
        if (low_) {
            // replaceWidget() takes the old tile out of the layout but does not delete it, hence
            // the deleteLater().
            figureRow_->replaceWidget(low_, tile);
            low_->deleteLater();
        } else {
            figureRow_->insertWidget(1, tile, 1);
        }
        low_ = tile;
    } else {
        low_->setValue(low);
    }
    lowChip_->setLabel(TextKey("parts.low_only", {{QStringLiteral("n"), QString::number(low)}}));
}

void PartsPage::refreshEmpty_()
{
    // Judged by all parts, not by the filtered rows, so a search without a match never claims that
    // the stock is empty.
    emptyStack_->setCurrentIndex(controller_->parts.isEmpty() ? 1 : 0);
}

void PartsPage::onRow_(const Json& part, int target)
{
    // Worked out again from the row, so a tap is held to the rights of this moment rather than
    // those the row was prepared with. The currency stays empty because no text of this look is
    // shown.
    const PartTileLook look = PartTileLook::from(part, canEdit(), QString());
    switch (target) {
    case PartTileLook::minus:
        // A tap on the faded minus ends here without effect; it does not fall through to the log.
        if (look.canTakeOut())
            openStock(part, QStringLiteral("use"));
        return;
    case PartTileLook::plus:
        if (look.editable)
            openStock(part, QStringLiteral("restock"));
        return;
    case PartTileLook::menu:
        if (look.editable)
            openMenu(part, QCursor::pos());
        return;
    default:
        openLog(part);
        return;
    }
}

void PartsPage::addPart()
{
    // The lambda captures nothing and takes what it needs as parameters: those are copied into the
    // coroutine's frame, while captures would go with the temporary lambda at the first
    // suspension. The other detached coroutines here follow the same pattern.
    detached([](QPointer<PartsController> c, Json label) -> QCoro::Task<> {
        const std::optional<Json> saved = co_await showPartForm(std::nullopt, std::nullopt, label);
        if (saved && c)
            co_await c->load();
    }(QPointer<PartsController>(controller_), controller_->labelSettings()));
}

void PartsPage::editPart(const Json& part)
{
    // The row is copied as well, since a reload may replace the list's rows while the form is
    // open.
    detached([](QPointer<PartsController> c, Json part, Json label) -> QCoro::Task<> {
        const std::optional<Json> saved = co_await showPartForm(std::nullopt, part, label);
        if (saved && c)
            co_await c->load();
    }(QPointer<PartsController>(controller_), part, controller_->labelSettings()));
}

void PartsPage::openLog(const Json& part)
{
    detached(AppNav::to(QString::fromLatin1(PartsRoutes::kLog), part));
}

QMenu* PartsPage::openMenu(const Json& part, const QPoint& at)
{
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("partsMenu"));
    // The menu deletes itself once closed, so the returned pointer must not be kept beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const Json label = controller_->labelSettings();
    // Both strings are Latin-1 literals: `key` is translated for display, `name` becomes the
    // action's object name, which stays the same in every language. The menu is the connection's
    // context, so the callback goes with it.
    const auto add = [menu](const char* key, const char* name, std::function<void()> run) {
        QAction* action = menu->addAction(tx(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, menu, std::move(run));
    };
    add("common.edit", "edit", [this, part] { editPart(part); });
    add("parts.print_label", "label", [part, label] { detached(showLabelSheet({part}, label)); });
    // togglePublic() reads the same flag from the same copied row, so the action does what its
    // label says even if the list reloads while the menu is open.
    const bool shown = JsonRead::boolv(part, "part_show_public");
    add(shown ? "prod.hide_store" : "prod.show_store", "public",
        [c = controller_, part] { detached(c->togglePublic(part)); });
    add("parts.history", "log", [this, part] { openLog(part); });
    // Narrower than the edit right that opens the menu: other editors get it without the delete
    // entry.
    if (session() && session()->role() == QLatin1String("admin")) {
        add("common.delete", "delete", [c = controller_, part] {
            detached([](PartsController* c, Json part) -> QCoro::Task<> {
                // Guarded before the dialog is awaited, because the controller may be gone by the
                // time the question is answered. remove() tells the outcome and reloads by itself.
                QPointer<PartsController> self(c);
                ConfirmOptions options;
                options.text = UiText(TextKey("parts.delete_text"));
                options.danger = true;
                const bool sure = co_await confirmDialog(TextKey("parts.delete_title"), options);
                if (sure && self)
                    co_await self->remove(part);
            }(c, part));
        });
    }
    menu_ = menu;
    // popup() returns at once, unlike exec(), so the caller receives the menu while it is open.
    menu->popup(at);
    return menu;
}

// `mode` is "use" for taking out and "restock" for putting in, as onRow_() passes them. The list
// reloads only when the sheet reports a movement.
void PartsPage::openStock(const Json& part, const QString& mode)
{
    detached([](QPointer<PartsController> c, Json part, QString mode) -> QCoro::Task<> {
        const bool moved = co_await showStockSheet(std::move(part), std::move(mode));
        if (moved && c)
            co_await c->load();
    }(QPointer<PartsController>(controller_), part, mode));
}
