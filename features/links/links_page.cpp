/*
 * Keeps one stack of four faces (spinner, error, empty, content) in step with the controller. The
 * constructor builds the lasting widgets once; on each `changed` signal show_() picks the face
 * and, for the content face, refills the chips and rebuilds the lists. What the user does goes the
 * other way, through the search field, chips, tiles and menu to the controller, whose next signal
 * redraws the page. The coroutines hold the page by QPointer, as it may be destroyed while a
 * dialog is awaited.
 */
#include "features/links/links_page.h"

#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/links/link_form.h"
#include "features/links/link_icons.h"
#include "features/links/link_menu.h"
#include "features/links/link_tile.h"
#include "features/links/presets_sheet.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSpinnerRoom = 40;
constexpr int kChipsGap = 10;

// Made without a parent; the layout it is added to gives it one.
QWidget* spacer(int px)
{
    auto* w = new QWidget;
    w->setFixedHeight(px);
    return w;
}

// A label reading "Tools" and a count of 3 give "Tools (3)".
UiText counted(const UiText& label, int count)
{
    return label + UiText(QStringLiteral(" (%1)").arg(count));
}

} // namespace

TileGrid::Shape LinksPage::tileShape()
{
    // Pairs of a least width and its columns, then the columns below the first pair: 559 pixels
    // give 1 column, 560 give 2, 900 give 3.
    return TileGrid::Shape{{{560, 2}, {900, 3}}, 1, kTileGap, TileGrid::Rows::Tallest};
}

LinksPage::LinksPage(QWidget* parent) : PageScaffold(TextKey("links.title"), nullptr, parent)
{
    setObjectName(QStringLiteral("linksPage"));
    setSubtitle(TextKey("links.sub"));
    setScroll(true);
    // `self` is read only before the wait: a coroutine lambda's captures live in the lambda and
    // not in the coroutine's frame, so code after a co_await must not count on them.
    setOnRefresh([self = QPointer<LinksPage>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->controller()->load();
    });

    presetsButton_ = new CircleBtn(AppIcons::sparkle);
    presetsButton_->setObjectName(QStringLiteral("linksPresets"));
    presetsButton_->setTooltip(TextKey("links.presets"));
    auto* add = new AppButton(TextKey("links.add"), [this] { detached(edit(std::nullopt)); });
    add->setObjectName(QStringLiteral("linksAdd"));
    add->setIcon(AppIcons::plusBold);
    add->setSmall(true);
    setActions({presetsButton_, add});

    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    stack_->setContentsMargins(0, 0, 0, 0);

    spinner_ = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinner_);
    spinnerLayout->setContentsMargins(kSpinnerRoom, kSpinnerRoom, kSpinnerRoom, kSpinnerRoom);
    spinnerLayout->addWidget(new BusySpinner(32, 3, AppColors::primary), 0, Qt::AlignHCenter | Qt::AlignTop);
    stack_->addWidget(spinner_);

    // The host stays in the stack for the page's life; show_() replaces the ErrorView inside it.
    errorHost_ = new QWidget;
    errorLayout_ = new QVBoxLayout(errorHost_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHost_);

    empty_ = new EmptyView(TextKey("links.empty_t"), AppIcons::bookmarksSimple, UiText(TextKey("links.empty_d")),
                           UiText(TextKey("links.presets")), [this] { detached(openPresets()); });
    empty_->setObjectName(QStringLiteral("linksEmpty"));
    stack_->addWidget(empty_);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new SearchField(controller_->search);
    search_->setHint(TextKey("links.search"));
    // Setting the search makes the controller signal a change, and show_() then rebuilds only what
    // lies below this field, so typing is not interrupted.
    connect(search_, &SearchField::changed, this, [this](const QString& text) {
        search_->setShowClear(!text.isEmpty());
        controller_->search.set(text);
    });
    connect(search_, &SearchField::cleared, this, [this] {
        search_->setShowClear(false);
        controller_->search.set(QString());
    });
    column->addWidget(search_);
    column->addWidget(spacer(kChipsGap));
    LinksController* c = controller_.get();
    PillTabs<QString>::Options options;
    // The empty string stands for "all categories" throughout the chips, and that chip has no
    // icon.
    options.icon = [](const QString& cat) { return cat.isEmpty() ? TvIcon() : linkCatIcon(cat); };
    // Starts with the "all" chip alone; showChips_() adds the categories once links are held.
    chips_ = new PillTabs<QString>(
        {QString()}, QString(),
        [c](const QString& cat) {
            const UiText label =
                cat.isEmpty() ? UiText(TextKey("links.all")) : UiText(TextKey(LinkCats::labelKey(cat)));
            // Neither number follows the search. count() goes by the exact `cat`, so a link of an
            // unknown category adds to the "all" chip's number only.
            return counted(label, cat.isEmpty() ? c->total() : c->count(cat)).text();
        },
        [c](const QString& cat) {
            // "All" clears the choice outright, while a category goes through chooseCategory(),
            // where a second tap on the same chip clears it again.
            if (cat.isEmpty())
                c->category.set(QString());
            else
                c->chooseCategory(cat);
        },
        options);
    chips_->setObjectName(QStringLiteral("linkChips"));
    column->addWidget(chips_);
    lists_ = new QWidget;
    listsLayout_ = new QVBoxLayout(lists_);
    listsLayout_->setContentsMargins(0, 0, 0, 0);
    listsLayout_->setSpacing(0);
    column->addWidget(lists_);
    // Keeps the search, chips and lists at the top when they are shorter than the page.
    column->addStretch(1);
    stack_->addWidget(content_);
    setBody(body);

    connect(c, &LinksController::changed, this, [this] { show_(); });
    // The signal tells only of later changes, so the starting state has to be drawn by hand.
    show_();
}

LinksPage::~LinksPage() = default;

// The first state that holds wins: loading, then error, then no links, then the content. An error
// therefore covers links that are still held. The chips and lists are redrawn for the content face
// only; under another face they stay as last built.
void LinksPage::show_()
{
    LinksController* c = controller_.get();
    const bool hasPresets = !c->presets.get().isEmpty();
    // Done before the early returns below, so that the button is right on each face; without
    // suggestions it gets an empty action.
    presetsButton_->setOnTap(hasPresets ? std::function<void()>([this] { detached(openPresets()); })
                                        : std::function<void()>());
    if (c->loading.get()) {
        stack_->setCurrentWidget(spinner_);
        return;
    }
    if (c->error.get()) {
        // The former view has to go first, or each redraw during an error would add one more below
        // it.
        clearLayout(errorLayout_);
        auto* error = new ErrorView(c->error.get(), [c] { detached(c->load()); });
        error->setObjectName(QStringLiteral("linksError"));
        errorLayout_->addWidget(error);
        stack_->setCurrentWidget(errorHost_);
        return;
    }
    // Asks for the links held, not those matching: a search that finds nothing stays on the
    // content face, where it can be changed.
    if (c->links.get().isEmpty()) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    stack_->setCurrentWidget(content_);
    showChips_();
    showLists_();
}

void LinksPage::showChips_()
{
    // The "all" value leads, so two categories in use give three chips. The values are set before
    // the selection, which then applies to the new row of chips.
    QList<QString> values{QString()};
    values.append(controller_->chipCategories());
    chips_->setValues(values);
    chips_->setSelected(controller_->category.get());
}

// Returns a widget without a parent, which the caller must put in a layout. `name` only forms the
// object name, as in "section.tools".
QWidget* LinksPage::section_(const UiText& title, TvIcon icon, TvColor color, const QList<LinkItem>& links,
                             const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("section.") + name);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(4, 16, 4, 8);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 18, color), 0, Qt::AlignVCenter);
    auto* label = new TextLine(title, AppTextStyles::font(TextRole::rowTitle, QFont::Bold), color);
    // headings() finds the label by this name, and grids() the grid by its own below; a changed
    // name has to be changed there too.
    label->setObjectName(QStringLiteral("sectionName"));
    row->addWidget(label, 1, Qt::AlignVCenter);
    column->addWidget(heading);
    auto* grid = new TileGrid(tileShape());
    grid->setObjectName(QStringLiteral("grid"));
    for (const LinkItem& link : links) {
        // The callbacks copy the link, because the list it comes from is a local of showLists_()
        // and is gone by the time of a tap.
        QPointer<LinksPage> self(this);
        grid->addTile(new LinkTile(
            link,
            [self, link] {
                if (self)
                    self->controller()->open(link);
            },
            [self, link] {
                if (self)
                    self->openMenu(link);
            }));
    }
    column->addWidget(grid);
    return w;
}

void LinksPage::showLists_()
{
    clearLayout(listsLayout_);
    const QList<LinkItem> pinned = controller_->pinned();
    // pinned() is empty while a category or search is set, and the heading then goes with it.
    if (!pinned.isEmpty())
        listsLayout_->addWidget(
            section_(TextKey("links.pinned"), AppIcons::star, AppColors::warning, pinned, QStringLiteral("pinned")));
    const QList<LinksController::Section> sections = controller_->sections();
    for (const LinksController::Section& s : sections)
        listsLayout_->addWidget(
            section_(TextKey(LinkCats::labelKey(s.cat)), linkCatIcon(s.cat), AppColors::primary, s.links, s.cat));
    // show_() gets here only with links held, so no section means that the category and search
    // match none of them.
    if (sections.isEmpty()) {
        auto* nothing = new TextLine(TextKey("common.empty"), AppTextStyles::font(TextRole::message), AppColors::muted);
        nothing->setObjectName(QStringLiteral("linksNothing"));
        nothing->setAlignment(Qt::AlignHCenter);
        nothing->setContentsMargins(0, 40, 0, 40);
        listsLayout_->addWidget(nothing);
    }
}

void LinksPage::openMenu(const LinkItem& link)
{
    detached(menu_(link));
}

// Takes the link by value: the coroutine outlives the call, and the tile that owns the original
// may be rebuilt while the menu is open.
QCoro::Task<> LinksPage::menu_(LinkItem link)
{
    QPointer<LinksPage> self(this);
    auto shown = showLinkMenu(link);
    const std::optional<QString> action = co_await shown;
    // No action means the menu was closed without a choice.
    if (self && action)
        co_await self->runMenuAction(link, *action);
}

// The order of the branches is the permission rule: open and copy come before the `canEdit` test
// and work for any link, while pin, edit and delete come after it and do nothing on a link that
// may not be edited. A new action has to be placed on the right side of that test.
QCoro::Task<> LinksPage::runMenuAction(LinkItem link, QString action)
{
    QPointer<LinksPage> self(this);
    LinksController* c = controller_.get();
    if (action == QLatin1String(LinkMenu::kOpen)) {
        c->open(link);
    } else if (action == QLatin1String(LinkMenu::kCopy)) {
        QGuiApplication::clipboard()->setText(link.url);
        Toast::success(tx(QStringLiteral("links.copied")));
    } else if (!link.canEdit) {
        co_return;
    } else if (action == QLatin1String(LinkMenu::kPin)) {
        co_await c->pin(link.id);
    } else if (action == QLatin1String(LinkMenu::kEdit)) {
        co_await edit(link);
    } else if (action == QLatin1String(LinkMenu::kDelete)) {
        ConfirmOptions options;
        options.ok = TextKey("links.delete");
        options.danger = true;
        auto asking = confirmDialog(TextKey("links.confirm_delete"), options);
        const bool sure = co_await asking;
        // The page may have closed during the question, so the controller is reached through
        // `self` again and not through `c`.
        if (sure && self)
            co_await self->controller()->remove(link.id);
    }
}

// Without a link the form is for a new one. The list is loaded again only after a save; a
// cancelled form leaves it alone.
QCoro::Task<> LinksPage::edit(std::optional<LinkItem> link)
{
    QPointer<LinksPage> self(this);
    auto form = showLinkForm(std::move(link));
    const bool saved = co_await form;
    if (saved && self)
        co_await self->controller()->load();
}

QCoro::Task<> LinksPage::openPresets()
{
    QPointer<LinksPage> self(this);
    auto sheet = showPresetsSheet(controller_->presets.get());
    const std::optional<QList<int>> picked = co_await sheet;
    // `picked` holds the suggestions' own indexes, not row numbers. A closed sheet gives none, and
    // then nothing is sent.
    if (self && picked && !picked->isEmpty())
        co_await self->controller()->addPresets(*picked);
}

bool LinksPage::spinnerShown() const
{
    return stack_->currentWidget() == spinner_;
}

bool LinksPage::errorShown() const
{
    return stack_->currentWidget() == errorHost_;
}

bool LinksPage::emptyShown() const
{
    return stack_->currentWidget() == empty_;
}

// Reads the layout whatever face is on top, so the functions built on it can report lists hidden
// behind the spinner or an error.
QList<QWidget*> LinksPage::shown_() const
{
    // What the lists show now: widgets of an earlier rebuild wait for their deletion outside it.
    QList<QWidget*> out;
    for (int i = 0; i < listsLayout_->count(); ++i) {
        if (QWidget* w = listsLayout_->itemAt(i)->widget())
            out << w;
    }
    return out;
}

QStringList LinksPage::headings() const
{
    QStringList out;
    for (const QWidget* section : shown_()) {
        // findChild() looks only below a widget, so the "nothing" line, itself a TextLine, gives
        // no heading.
        if (const auto* line = section->findChild<TextLine*>(QStringLiteral("sectionName")))
            out << line->text();
    }
    return out;
}

QList<TileGrid*> LinksPage::grids() const
{
    QList<TileGrid*> out;
    for (const QWidget* section : shown_()) {
        if (auto* grid = section->findChild<TileGrid*>(QStringLiteral("grid")))
            out << grid;
    }
    return out;
}

// Counts grids from the top: with pinned links shown, 0 is the pinned grid and 1 the first
// category. An index out of range gives an empty list.
QList<int> LinksPage::tileIds(int index) const
{
    QList<int> out;
    const QList<TileGrid*> all = grids();
    if (index < 0 || index >= all.size())
        return out;
    for (int i = 0; i < all.at(index)->count(); ++i) {
        if (const auto* t = qobject_cast<LinkTile*>(all.at(index)->tile(i)))
            out << t->linkId();
    }
    return out;
}

// A link with tiles in several sections gives the topmost one, so the pinned tile comes first.
LinkTile* LinksPage::tile(int id) const
{
    for (const QWidget* section : shown_()) {
        if (auto* t = section->findChild<LinkTile*>(QStringLiteral("link.%1").arg(id)))
            return t;
    }
    return nullptr;
}

bool LinksPage::nothingShown() const
{
    const QList<QWidget*> shown = shown_();
    return std::any_of(shown.begin(), shown.end(),
                       [](const QWidget* w) { return w->objectName() == QLatin1String("linksNothing"); });
}
