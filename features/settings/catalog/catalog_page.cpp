/*
 * Keeps one page in step with a controller's observed state: a stack switches between
 * placeholders, an error view and the tree, and the tree's rows are rebuilt from the answer, the
 * search query and the open nodes. Taps come back from the tree view as a row and a part, and go
 * on to the controller, a row menu or a sheet. The controller asks for names and confirmations
 * through hooks that the page fills in before anything else is built. Work that waits on a dialog,
 * a sheet or another page runs as a detached coroutine, so the code after a wait first checks that
 * the page still exists.
 */
#include "features/settings/catalog/catalog_page.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/settings/catalog/catalog_node.h"
#include "features/settings/catalog/catalog_ready_page.h"
#include "features/settings/catalog/catalog_tree_model.h"
#include "features/settings/catalog/catalog_tree_view.h"
#include "features/settings/catalog/icon_picker.h"
#include "features/settings/catalog/import_sheet.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/lists/pull_refresh.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

using Kind = CatalogTree::Row::Kind;
using Type = CatalogItem::Type;

constexpr int kMenuLineHeight = 42;

// One entry of a row's menu: its label in its own colour (the danger colour for Delete), on a
// tint while the pointer is over it. The menu takes the clicks.
class MenuLine : public QWidget {
public:
    MenuLine(QMenu* menu, QAction* action, const TextKey& label, TvColor color) : menu_(menu), action_(action)
    {
        // QMenu tracks its active action from its own mouse events. If this widget took them, the
        // menu would neither highlight the entry nor trigger it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(kMenuLineHeight);
        setMinimumWidth(220);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        auto* line = new TextLine(label, AppTextStyles::font(TextRole::message, QFont::Medium), color);
        line->setMaximumWidth(280);
        row->addWidget(line, 1);
        // Every line repaints on each hover change, not just the newly active one, because the
        // line that lost the pointer has to drop its tint; `paintEvent` decides by comparing the
        // active action with its own.
        connect(menu, &QMenu::hovered, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (menu_->activeAction() != action_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::tint.color());
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 8, 8);
    }

private:
    QMenu* menu_;
    QAction* action_;
};

// An action row maps to the type of the row it belongs to, so `brandActions` gives `brand`, not
// the model its button adds. The return after the switch is reached only by a value outside the
// enum.
Type typeOf(Kind kind)
{
    switch (kind) {
    case Kind::device:
    case Kind::deviceActions:
        return Type::device;
    case Kind::brand:
    case Kind::brandActions:
        return Type::brand;
    case Kind::model:
        return Type::model;
    }
    return Type::device;
}

// The key is put together at run time, so searching the sources for the full key will not find
// this use. A new type needs its own `cat.add_` text, and a `cat.name_` one for the hint in
// `nameDialog`.
TextKey addTitle(Type type)
{
    return TextKey(QStringLiteral("cat.add_") + CatalogItem::typeName(type));
}

// The name dialog: prefilled with the current name, Cancel and Save; Enter saves too.
OneFieldDialog* nameDialog(Type type, const QString& current)
{
    OneFieldDialog::Options o;
    // An empty current name stands for a new item and picks the "add" title; anything else is a
    // rename.
    o.title = current.isEmpty() ? UiText(addTitle(type)) : UiText(TextKey("cat.rename"));
    o.start = current;
    o.confirm = TextKey("common.save");
    // The `std::any` must hold a QString, the type `buildAsks_` asks `showAppDialog` for. The text
    // is passed on as typed, with no check here, even when it is empty.
    auto* dialog = new OneFieldDialog(
        o, [](const QString& text, AppTextField&) -> std::optional<std::any> { return std::any(text); });
    dialog->setObjectName(QStringLiteral("catalogNameDialog"));
    dialog->field()->setHint(TextKey(QStringLiteral("cat.name_") + CatalogItem::typeName(type)));
    return dialog;
}

} // namespace

CatalogPage::CatalogPage(QWidget* parent) : PageScaffold(TextKey("set.catalog"), nullptr, parent)
{
    setObjectName(QStringLiteral("catalogPage"));
    setSubtitle(TextKey("set.catalog_sub"));
    setMaxWidth(kMaxWidth);
    buildAsks_();

    auto* body = new QWidget;
    // The order of the `addWidget` calls fixes the indexes that `show_` sets and `shownState`
    // reports: placeholders first, then the error host, then the tree. A new state belongs at the
    // end, or those numbers must change too.
    stack_ = new QStackedLayout(body);
    auto* skeleton = new QWidget;
    auto* skeletonColumn = new QVBoxLayout(skeleton);
    skeletonColumn->setContentsMargins(0, 0, 0, 0);
    skeletonColumn->addWidget(new SkeletonList(kSkeletonRows, kSkeletonHeight));
    skeletonColumn->addStretch(1);
    stack_->addWidget(skeleton);
    errorHost_ = new QWidget;
    // The host gets its empty column now because `show_` clears this layout and casts it to
    // QVBoxLayout without checking for null.
    new QVBoxLayout(errorHost_);
    stack_->addWidget(errorHost_);

    model_ = new CatalogTreeModel(this);
    tree_ = new CatalogTreeView;
    tree_->setObjectName(QStringLiteral("catalogTree"));
    tree_->setTreeModel(model_);
    tree_->setHeader(buildHeader_());
    tree_->setFooter(buildFooter_());
    tree_->setEmpty(new EmptyView(TextKey("common.empty"), AppIcons::deviceMobile));
    // This reports the controller's real state, whereas `rebuild_` also counts a node that is
    // still closing as open. The two therefore differ while a closing animation runs.
    tree_->setOpenTest([this](Kind kind, int key) {
        return kind == Kind::device ? controller_->isDeviceOpen(key) : controller_->isBrandOpen(key);
    });
    new PullRefresh(tree_, [self = QPointer<CatalogPage>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->controller_->load();
    });
    connect(tree_, &CatalogTreeView::rowTriggered, this, &CatalogPage::trigger);
    // Children of a closed node stay in the model while it animates; this rebuild after the
    // animation is what lets them go.
    connect(tree_, &CatalogTreeView::settled, this, &CatalogPage::rebuild_);
    stack_->addWidget(tree_);
    setBody(body);

    addDevice_ = new AppButton(TextKey("cat.add_device"), [this] { detached(addDevice()); });
    addDevice_->setObjectName(QStringLiteral("catalogAddDevice"));
    addDevice_->setKind(BtnKind::primary);
    addDevice_->setSmall(true);
    addDevice_->setIcon(AppIcons::plusBold);

    CatalogController& c = *controller_.get();
    // The answer and the error can each change which of the three states is shown, so both go
    // through `show_`. The query only changes which rows exist, so it goes straight to `rebuild_`.
    subs_.push_back(c.answer.listen([this](const auto&) { show_(); }));
    subs_.push_back(c.error.listen([this](const auto&) { show_(); }));
    subs_.push_back(c.query.listen([this](const QString&) { rebuild_(); }));
    // This only repaints the rows already there. Adding or removing children takes a `rebuild_`,
    // which `trigger` runs itself after a toggle.
    connect(&c, &CatalogController::openChanged, this, [this] { tree_->viewport()->update(); });
    // Prepared rows hold text already translated, so they have to be prepared again in the new
    // language.
    onLanguageChange(this, [this] { model_->invalidatePrepared(); });
    // Sets the first state from whatever the controller holds now, without waiting for a change.
    show_();
}

CatalogPage::~CatalogPage()
{
    // The listeners point at this page, so they are dropped before its members are destroyed; a
    // late change cannot then reach `show_` or `rebuild_`.
    subs_.clear();
}

// Gives the controller its questions as coroutines, so it can wait for a reply without knowing any
// widget. Neither lambda captures anything, so an open dialog holds no pointer to the page through
// them.
void CatalogPage::buildAsks_()
{
    controller_->ask.name = [](Type type, QString current) -> QCoro::Task<std::optional<QString>> {
        co_return co_await showAppDialog<QString>(nameDialog(type, current));
    };
    controller_->ask.confirmDelete = [](QString name) -> QCoro::Task<bool> {
        ConfirmOptions o;
        o.text = UiText(name);
        o.danger = true;
        co_return co_await confirmDialog(TextKey("cat.delete_q"), o);
    };
}

QWidget* CatalogPage::buildHeader_()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    search_ = new SearchField(searchText_);
    search_->setObjectName(QStringLiteral("catalogSearch"));
    search_->setHint(TextKey("cat.search"));
    connect(search_, &SearchField::changed, this, [this](const QString& text) {
        search_->setShowClear(!text.isEmpty());
        controller_->setQuery(text);
    });
    // Clearing resets the field's text, the clear button and the query by hand, so the result does
    // not depend on `changed` being emitted as well.
    connect(search_, &SearchField::cleared, this, [this] {
        searchText_.set(QString());
        search_->setShowClear(false);
        controller_->setQuery(QString());
    });
    column->addWidget(search_);
    column->addWidget(buildBanner_());
    return header;
}

QWidget* CatalogPage::buildBanner_()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconLabel(AppIcons::sparkle, 28, AppColors::lime), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new TextLine(TextKey("catalog_ready.banner_title"),
                               AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::white);
    auto* text =
        new TextLine(TextKey("catalog_ready.banner_text"), AppTextStyles::font(TextRole::note), AppColors::white);
    text->setMaxLines(3);
    texts->addWidget(title);
    texts->addWidget(text);
    auto* open = new AppButton(TextKey("catalog_ready.open"), [this] { detached(openReady()); });
    open->setObjectName(QStringLiteral("catalogReadyOpen"));
    open->setKind(BtnKind::lime);
    open->setSmall(true);
    texts->addSpacing(6);
    texts->addWidget(open, 0, Qt::AlignLeading);
    row->addLayout(texts, 1);
    banner_ = new AppCard(content);
    banner_->setObjectName(QStringLiteral("catalogReadyBanner"));
    banner_->setColor(AppColors::primary);
    banner_->setBorderColor(AppColors::primary);
    // A tap on the card does the same as its button, so the two must keep calling the same method.
    banner_->setOnTap([this] { detached(openReady()); });
    return banner_;
}

QWidget* CatalogPage::buildFooter_()
{
    auto* hint = new TextLine(TextKey("cat.hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint->setMaxLines(3);
    return hint;
}

QMenu* CatalogPage::menu() const
{
    return menu_;
}

int CatalogPage::shownState() const
{
    return stack_->currentIndex();
}

// An answer wins over an error: while one is held, a failed reload leaves the tree on screen
// instead of replacing it with the error view. With neither, the placeholders show. The "Add
// device" button is offered only together with the tree.
void CatalogPage::show_()
{
    const CatalogController& c = *controller_.get();
    if (c.answer.get()) {
        stack_->setCurrentIndex(2);
        setActions({addDevice_});
        rebuild_();
        // Comes after `rebuild_`, so the view already has the rows of the new answer.
        tree_->enterNewCards();
        return;
    }
    setActions({});
    if (!c.error.get()) {
        stack_->setCurrentIndex(0);
        return;
    }
    // Removes the view and stretch of the previous failure; otherwise repeated errors would pile
    // up in the column.
    clearLayout(errorHost_->layout());
    auto* error = new ErrorView(*c.error.get(), [this] { detached(controller_->load()); });
    static_cast<QVBoxLayout*>(errorHost_->layout())->addWidget(error);
    static_cast<QVBoxLayout*>(errorHost_->layout())->addStretch(1);
    stack_->setCurrentIndex(1);
}

void CatalogPage::rebuild_()
{
    const auto& answer = controller_->answer.get();
    if (!answer)
        return;
    const CatalogController& c = *controller_.get();
    const QString query = c.query.get();
    const CatalogTreeView* view = tree_;
    // A node counts as expanded while it is open or still closing. Without the second test its
    // children would vanish at the first frame and leave nothing to animate.
    const auto expanded = [&c, view](Kind kind, int key) {
        const bool open = kind == Kind::device ? c.isDeviceOpen(key) : c.isBrandOpen(key);
        return open || view->isClosing(kind, key);
    };
    // Rows hold indexes into the answer's lists, so the two are handed over together; a row read
    // against another answer could point at a different item.
    model_->setRows(&*answer, CatalogTree::rows(answer->devices, CatalogTree::shown(answer->devices, query), expanded));
}

void CatalogPage::trigger(int row, int part)
{
    // The row number comes from outside and may be out of date after a rebuild, so one out of
    // range is ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    const CatalogTree::Row r = model_->row(row);
    const CatalogAnswer* answer = model_->answer();
    const CatalogDevice& device = answer->devices[r.device];
    CatalogController& c = *controller_.get();
    // Action rows have no menu, and `openMenu` must not be reached with one.
    if (part == CatalogNode::menu && r.kind != Kind::deviceActions && r.kind != Kind::brandActions) {
        openMenu(row);
        return;
    }
    switch (r.kind) {
    case Kind::device:
    case Kind::brand: {
        if (part != CatalogNode::row)
            return;
        const bool isDevice = r.kind == Kind::device;
        const int key = isDevice ? device.key : device.brands[r.brand].key;
        // The state is compared before and after, so a toggle that changes nothing starts no
        // animation and no rebuild.
        const bool was = isDevice ? c.isDeviceOpen(key) : c.isBrandOpen(key);
        if (isDevice)
            c.toggleDevice(key);
        else
            c.toggleBrand(key);
        const bool now = isDevice ? c.isDeviceOpen(key) : c.isBrandOpen(key);
        if (now != was) {
            // The animation must start before the rebuild. When a device closes, `now` is false,
            // but `isClosing` already holds, so `rebuild_` keeps its children; `settled` later
            // rebuilds with both tests false and they go.
            tree_->animateToggle(r.kind, key, now);
            rebuild_();
        }
        return;
    }
    case Kind::deviceActions:
        if (part == CatalogNode::firstAction)
            detached(c.save(Type::brand, std::nullopt, device.key));
        else if (part == CatalogNode::secondAction)
            detached(importInto(device));
        return;
    case Kind::brandActions:
        if (part == CatalogNode::firstAction)
            detached(c.save(Type::model, std::nullopt, device.key, device.brands[r.brand].key));
        return;
    case Kind::model:
        return;
    }
}

// Expects a device, brand or model row: any kind other than the first two is read as a model
// through `r.model`. Returns null for a row out of range.
QMenu* CatalogPage::openMenu(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return nullptr;
    const CatalogTree::Row r = model_->row(row);
    const CatalogAnswer* answer = model_->answer();
    const CatalogDevice& device = answer->devices[r.device];
    const CatalogItem& item = r.kind == Kind::device  ? static_cast<const CatalogItem&>(device)
                              : r.kind == Kind::brand ? static_cast<const CatalogItem&>(device.brands[r.brand])
                                                      : device.brands[r.brand].models[r.model];
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("catalogMenu"));
    // The menu deletes itself on closing, and `menu_` is a QPointer, so it turns null by itself
    // and `menu()` then reports none.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const CatalogTree::MenuEntry& entry : CatalogTree::menu(typeOf(r.kind), item, answer->canDelete)) {
        auto* action = new QWidgetAction(menu);
        action->setObjectName(entry.action);
        action->setText(entry.label.text());
        action->setDefaultWidget(
            new MenuLine(menu, action, entry.label, entry.danger ? AppColors::danger : AppColors::ink));
        menu->addAction(action);
        // The row and the action's name are copied into the handler, since both locals are gone by
        // the time an entry is chosen.
        connect(action, &QAction::triggered, this, [this, r, id = entry.action] { runMenu_(r, id); });
    }
    menu_ = menu;
    const QRect button = tree_->partRect(row, CatalogNode::menu);
    const QPoint at = tree_->viewport()->mapToGlobal(layoutDirection() == Qt::RightToLeft ? button.bottomLeft()
                                                                                          : button.bottomRight());
    // `popup` takes the top left corner. Left to right, the menu's right edge is lined up with the
    // button's: a button ending at x = 880 and a menu 260 wide give 620. Right to left, the
    // button's left corner is used as it is. The call does not wait for a choice, so the open menu
    // can be returned.
    menu->popup(layoutDirection() == Qt::RightToLeft ? at : at - QPoint(menu->sizeHint().width(), 0));
    return menu;
}

void CatalogPage::runMenu_(const CatalogTree::Row& r, const QString& action)
{
    const CatalogAnswer* answer = model_->answer();
    if (!answer || r.device >= answer->devices.size())
        return;
    // Copies: the answer may be replaced while a dialog is open.
    const CatalogDevice device = answer->devices[r.device];
    const Type type = typeOf(r.kind);
    // Only the common item part is kept, whichever level it comes from; that is what renaming,
    // toggling and deleting work on.
    CatalogItem item = device;
    if (r.kind == Kind::brand)
        item = device.brands[r.brand];
    else if (r.kind == Kind::model)
        item = device.brands[r.brand].models[r.model];
    CatalogController& c = *controller_.get();
    // These names must match the actions given by `CatalogTree::menu`; an unknown one does
    // nothing. Adding calls `save` without an item and with the parent's keys, while renaming
    // passes the copied item.
    if (action == QLatin1String("add_brand"))
        detached(c.save(Type::brand, std::nullopt, device.key));
    else if (action == QLatin1String("import"))
        detached(importInto(device));
    else if (action == QLatin1String("add_model"))
        detached(c.save(Type::model, std::nullopt, device.key, device.brands[r.brand].key));
    else if (action == QLatin1String("rename"))
        detached(c.save(type, item));
    else if (action == QLatin1String("toggle"))
        detached(c.toggle(type, item));
    else if (action == QLatin1String("delete"))
        detached(c.remove(type, item));
}

QCoro::Task<> CatalogPage::addDevice()
{
    QPointer<CatalogPage> self(this);
    const std::optional<QString> icon = co_await showAppSheet<QString>(new IconPicker, SheetOptions::fixed(0.6));
    // The page may have been destroyed while the sheet was open, so `self` is tested before
    // `controller_` is touched. A sheet closed without a choice saves nothing.
    if (!self || !icon)
        co_return;
    co_await controller_->save(Type::device, std::nullopt, std::nullopt, std::nullopt, *icon);
}

// The device is taken by value because the coroutine outlives the call, and the caller's reference
// points into an answer that may be replaced meanwhile.
QCoro::Task<> CatalogPage::importInto(CatalogDevice device)
{
    QPointer<CatalogPage> self(this);
    const std::optional<bool> imported =
        co_await showAppSheet<bool>(new ImportSheet(device.id, device.name), SheetOptions::fixed(0.78));
    // A dismissed sheet gives no value and an unsuccessful one gives false; in both cases nothing
    // is reloaded.
    if (self && imported && *imported)
        co_await controller_->changed();
}

QCoro::Task<> CatalogPage::openReady()
{
    Navigator* nav = Navigator::of(this);
    if (!nav)
        co_return;
    QPointer<CatalogPage> self(this);
    auto* ready = new CatalogReadyPage;
    // Told as it happens too: a close by the shell's back key pops the page without its result.
    auto added = std::make_shared<bool>(false);
    // Connected before the push, so no import is missed. The flag is shared because the handler
    // and this coroutine both hold it and either may end first.
    connect(ready, &CatalogReadyPage::imported, this, [added] { *added = true; });
    const std::optional<bool> imported = co_await nav->pushPage<bool>(
        PageRoute{ready, RouteTransition::SharedAxisX, std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
    if (!self)
        co_return;
    // What the import added must reach the repair form too.
    if ((imported && *imported) || *added)
        co_await controller_->changed();
    else
        co_await controller_->load();
}
