/*
 * Shows the guide as a stack of three views, a spinner, an error and the content, and picks one
 * from the controller's state. Search edits, chip taps and refreshes go to the controller, whose
 * changed() signal leads back to show_(), which redraws the chips and fault tiles. An edit of the
 * search text also redraws the chips directly, ahead of the load. A fault id given to the page
 * opens that fault's sheet once, after a paint, while a tapped tile opens its own sheet and
 * reloads the list when it closes.
 */
#include "features/guide/guide_page.h"

#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/guide/fault_sheet.h"
#include "features/guide/fault_tile.h"
#include "features/guide/guide_icon.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSpinnerRoom = 40;
constexpr int kChipsGap = 10;

QWidget* spacer(int px)
{
    auto* w = new QWidget;
    w->setFixedHeight(px);
    return w;
}

// A group's heading: its first fault's icon and the category's name.
QWidget* heading(const GuideGroup& group)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("groupHeading"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(4, 16, 4, 8);
    row->setSpacing(6);
    row->addWidget(new IconLabel(guideIcon(group.icon), 18, AppColors::primary), 0, Qt::AlignVCenter);
    auto* name = new TextLine(group.name, AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::primary);
    name->setObjectName(QStringLiteral("groupName"));
    row->addWidget(name, 1, Qt::AlignVCenter);
    return w;
}

} // namespace

TileGrid::Shape GuidePage::tileShape()
{
    return TileGrid::Shape{{{560, 2}, {900, 3}}, 1, kTileGap, TileGrid::Rows::Tallest};
}

GuidePage::GuidePage(int id, QWidget* parent) : PageScaffold(TextKey("guide.title"), nullptr, parent), id_(id)
{
    setObjectName(QStringLiteral("guidePage"));
    setSubtitle(TextKey("guide.sub"));
    setScroll(true);
    // The task completes only when load() does, and the guarded pointer makes the handler do
    // nothing once the page is gone.
    setOnRefresh([self = QPointer<GuidePage>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->controller()->load();
    });

    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    stack_->setContentsMargins(0, 0, 0, 0);

    spinner_ = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinner_);
    spinnerLayout->setContentsMargins(kSpinnerRoom, kSpinnerRoom, kSpinnerRoom, kSpinnerRoom);
    spinnerLayout->addWidget(new BusySpinner(32, 3, AppColors::primary), 0, Qt::AlignHCenter | Qt::AlignTop);
    stack_->addWidget(spinner_);

    errorHost_ = new QWidget;
    errorLayout_ = new QVBoxLayout(errorHost_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHost_);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new SearchField(controller_->search);
    search_->setHint(TextKey("guide.search"));
    connect(search_, &SearchField::changed, this, [this](const QString& text) { controller_->onSearchChanged(text); });
    connect(search_, &SearchField::cleared, this, [this] { controller_->onSearchChanged(QString()); });
    column->addWidget(search_);
    column->addWidget(spacer(kChipsGap));
    chips_ = new PillTabsBase;
    chips_->setObjectName(QStringLiteral("deviceChips"));
    // Pills are made from the devices in the same order, so a pill's index picks its device. An
    // index outside the list is ignored.
    connect(chips_, &PillTabsBase::pillTapped, this, [this](int index) {
        const QList<GuideDevice>& devices = controller_->devices.get();
        if (index >= 0 && index < devices.size())
            controller_->chooseDevice(devices.at(index).id);
    });
    column->addWidget(chips_);
    faults_ = new QWidget;
    faultsLayout_ = new QVBoxLayout(faults_);
    faultsLayout_->setContentsMargins(0, 0, 0, 0);
    faultsLayout_->setSpacing(0);
    column->addWidget(faults_);
    column->addStretch(1);
    stack_->addWidget(content_);
    setBody(body);

    // The chosen chip depends on the search text as well as on the device, so the chips are
    // redrawn at once: the first letter typed takes the mark away before the pause has run out.
    searchSub_ = controller_->search.listen([this](const QString& text) {
        search_->setShowClear(!text.isEmpty());
        showChips_();
    });
    connect(controller_.get(), &GuideController::changed, this, [this] { show_(); });
    // Comes after all the views exist, since show_() switches between them, and sets the first one
    // without waiting for a signal.
    show_();
}

// The listener uses the page's widgets, so it is cancelled before they are destroyed.
GuidePage::~GuidePage()
{
    searchSub_.cancel();
}

// An id of 0 or below opens no sheet, and routeOpened_ keeps later paints from opening it again.
void GuidePage::paintEvent(QPaintEvent* event)
{
    PageScaffold::paintEvent(event);
    if (routeOpened_ || id_ <= 0)
        return;
    // Over the page as first drawn; its closing leaves the list as it is.
    routeOpened_ = true;
    // The zero timer moves the opening out of the paint event and into the event loop. With the
    // page as its context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        ++sheetsOpened_;
        detached(showGuideFault(id_));
    });
}

// Runs at both ends of a load. The lists keep their old values until the answer comes, so a reload
// rebuilds the same tiles at its start and the new ones at its end. A retry leaves the error view
// at once, because load() clears the error before its first changed().
void GuidePage::show_()
{
    GuideController* c = controller_.get();
    if (c->firstLoad.get()) {
        stack_->setCurrentWidget(spinner_);
        return;
    }
    if (c->error.get()) {
        // A new error view is made on each pass, so the earlier one has to go first.
        clearLayout(errorLayout_);
        auto* error = new ErrorView(c->error.get(), [c] { detached(c->load()); });
        error->setObjectName(QStringLiteral("guideError"));
        errorLayout_->addWidget(error);
        stack_->setCurrentWidget(errorHost_);
        return;
    }
    stack_->setCurrentWidget(content_);
    showChips_();
    showFaults_();
}

// Rebuilds all pills from the devices. `chosen` stays -1 while a search is on or no device
// matches, and the row is hidden when there are no devices.
void GuidePage::showChips_()
{
    const QList<GuideDevice>& devices = controller_->devices.get();
    QList<PillSpec> pills;
    int chosen = -1;
    for (const GuideDevice& d : devices) {
        // Taken before the append, the size is the index this pill will get: with two pills
        // already in the list, the third device gives 2. Only the first match counts.
        if (controller_->isChosen(d.id) && chosen < 0)
            chosen = int(pills.size());
        pills.append(PillSpec{QStringLiteral("%1 (%2)").arg(d.name).arg(d.count), std::nullopt, std::nullopt, {}});
    }
    chips_->setPills(pills, chosen);
    chips_->setVisible(!devices.isEmpty());
}

void GuidePage::showFaults_()
{
    clearLayout(faultsLayout_);
    const QList<GuideGroup> groups = controller_->groups();
    if (groups.isEmpty()) {
        // An empty result has its own text during a search, told apart by the search text as it
        // stands now.
        const bool searching = controller_->searching();
        auto* empty = new EmptyView(TextKey(searching ? "guide.empty_q" : "guide.empty"), AppIcons::firstAidKit);
        empty->setObjectName(QStringLiteral("guideEmpty"));
        faultsLayout_->addWidget(empty);
        return;
    }
    for (const GuideGroup& group : groups) {
        faultsLayout_->addWidget(heading(group));
        auto* grid = new TileGrid(tileShape());
        grid->setObjectName(QStringLiteral("group.") + group.category);
        for (const GuideFaultSummary& fault : group.faults) {
            // The tap comes after `groups` is gone, so the handler holds a copy of the id and no
            // reference to the fault.
            const int id = fault.id;
            grid->addTile(new FaultTile(fault, [this, id] { detached(openFromTile_(id)); }));
        }
        faultsLayout_->addWidget(grid);
    }
}

// The page may be destroyed while the sheet is open, hence the guarded pointer. The reload after
// closing rebuilds the list through show_(), so nothing here holds on to the tapped tile.
QCoro::Task<> GuidePage::openFromTile_(int id)
{
    QPointer<GuidePage> self(this);
    ++sheetsOpened_;
    co_await showGuideFault(id);
    // The note marks follow what the sheet saved.
    if (self)
        co_await self->controller()->load();
}

bool GuidePage::spinnerShown() const
{
    return stack_->currentWidget() == spinner_;
}

bool GuidePage::errorShown() const
{
    return stack_->currentWidget() == errorHost_;
}

// Adding a grid to the layout makes it a direct child of faults_, so no deeper search is needed.
QList<TileGrid*> GuidePage::grids() const
{
    return faults_->findChildren<TileGrid*>(Qt::FindDirectChildrenOnly);
}

// Each name sits inside its heading widget, so this search goes through all levels and picks by
// object name.
QStringList GuidePage::headings() const
{
    QStringList out;
    for (const TextLine* line : faults_->findChildren<TextLine*>(QStringLiteral("groupName")))
        out << line->text();
    return out;
}

// Gives an empty string while the list has faults, as the empty view exists only without groups.
QString GuidePage::emptyTitle() const
{
    const auto* empty = faults_->findChild<StateView*>(QStringLiteral("guideEmpty"));
    return empty ? empty->titleLine()->text() : QString();
}
