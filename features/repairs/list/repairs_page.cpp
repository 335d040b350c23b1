/*
 * Builds the repairs page around a controller that outlives it, and keeps its widgets level with
 * that controller. Taps on tabs, search and filter sheet go to the controller, which loads; its
 * observables then call back into refreshTabs_(), refreshEmpty_() and the filter badge. The list
 * paints each row through a delegate, and layoutFor_() swaps the card delegate for the table
 * delegate and its header when the window crosses the wide breakpoint. Table rows, header cells
 * and the chip's hit test share columns(), so they must use the same inset to stay aligned.
 */
#include "features/repairs/list/repairs_page.h"

#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/route_args.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/list/repair_filter_sheet.h"
#include "features/repairs/list/repair_tile.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/model/repair_row.h"
#include "features/repairs/model/repair_statuses.h"
#include "features/repairs/repairs_routes.h"
#include "features/repairs/status/repair_status_change.h"
#include "features/scan/scan.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/breakpoints.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/paged_search.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/data_text.h"
#include "ui/kit/views/status_chip.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kSkeletonHeight = 96;
constexpr int kRowPad = 16;
constexpr int kColumnGap = 12;
constexpr int kEndColumn = 32;
// The part that partAt() reports for the status chip, 0 being the rest of the row. The
// rowActivated handler compares against it.
constexpr int kChipPart = 1;

// The table's columns, start to end: tracking, customer, device, status, due, total, chevron.
std::array<QRectF, 7> columns(const QRectF& area, Qt::LayoutDirection dir)
{
    // The shares add up to 19, the divisor below, so a changed share needs a changed divisor. An
    // area 1054 wide leaves 950 after the chevron's 32 and six gaps of 12, which makes 50 a share
    // and columns of 100, 200, 200, 150, 150 and 150.
    static constexpr std::array<int, 6> flex{2, 4, 4, 3, 3, 3};
    const qreal room = std::max<qreal>(0, area.width() - kEndColumn - 6 * kColumnGap);
    std::array<QRectF, 7> out;
    qreal x = area.left();
    for (int i = 0; i < 6; ++i) {
        const qreal w = room * flex[std::size_t(i)] / 19;
        out[std::size_t(i)] = QRectF(x, area.top(), w, area.height());
        x += w + kColumnGap;
    }
    out[6] = QRectF(x, area.top(), kEndColumn, area.height());
    if (dir == Qt::RightToLeft) {
        // Each column is mirrored inside the area and the array order stays the same, so an index
        // means the same column in both directions. In an area from 0 to 1054, the first column
        // moves from 0..100 to 954..1054.
        for (QRectF& r : out)
            r = QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
    }
    return out;
}

// One cell line; `own` is the text's direction, Auto for data, and `align` is in `screen` direction.
void line(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color,
          Qt::LayoutDirection screen, Qt::LayoutDirection own, Qt::Alignment align = Qt::AlignLeading)
{
    p.setFont(font);
    p.setPen(color);
    paintDataText(p, box, s, screen, align, own);
}

// What a table row paints, in the language of the moment.
struct WideRowLook {
    RepairRow row;
    QString device;
    QString statusText;
    QString due;
    QString total;
    QString remaining;

    static WideRowLook from(const Json& json, bool serviceLabel)
    {
        WideRowLook l;
        l.row = RepairRow::from(json);
        l.device = l.row.hasDeviceTitle ? l.row.deviceTitle : QStringLiteral("—");
        // The service's wording is used only when the row has one and it is in the language shown;
        // otherwise the status code is translated here.
        l.statusText =
            l.row.statusLabel && serviceLabel ? *l.row.statusLabel : tx(QStringLiteral("status.") + l.row.status);
        l.due = Fmt::dateTime(l.row.dueAt);
        l.total = Fmt::money(l.row.total, l.row.currency);
        // The text stays empty when nothing is owed, and paintCells() reads that emptiness to
        // choose between one line and two in the total column.
        if (l.row.remaining > 0)
            l.remaining = Fmt::money(l.row.remaining, l.row.currency);
        return l;
    }

    // The chip at the left edge of its column, centred vertically and cut to the column's width.
    // The direction is not known here, so callers move the chip to the right edge for a
    // right-to-left screen.
    QRectF chipRect(const QRectF& statusColumn) const
    {
        const QSize s = StatusChip::sizeFor(statusText, true);
        const qreal w = std::min<qreal>(s.width(), statusColumn.width());
        return QRectF(statusColumn.left(), statusColumn.center().y() - s.height() / 2.0, w, s.height());
    }
};

} // namespace

// The macro specialises a Qt template, so it must stand at global scope, which is why the unnamed
// namespace is closed and opened again. It also has to come before the delegate puts the type into
// a QVariant.
Q_DECLARE_METATYPE(WideRowLook)

namespace {

// Paints one table row from a look worked out beforehand: prepare() does the parsing, translation
// and formatting, and paintTile() only places the results. Texts that depend on the language
// therefore stay as they are until the row is prepared again.
class WideRowDelegate : public PagedItemDelegate {
public:
    static constexpr int kHeight = 66;

    explicit WideRowDelegate(std::function<bool()> serviceLabels) : serviceLabels_(std::move(serviceLabels)) {}

    QVariant prepare(const Json& row) const override
    {
        // The callback is called without a check, so it must not be empty; an empty std::function
        // throws when called.
        return QVariant::fromValue(WideRowLook::from(row, serviceLabels_()));
    }
    int tileHeight() const override { return kHeight; }

    int partAt(const QStyleOptionViewItem& option, const QVariant& prepared, const QPoint& point) const override
    {
        // Repeats the geometry of paintCells(), including the move for right-to-left, so that the
        // area that reacts is the chip as painted. A change to the chip's place there has to be
        // made here too.
        const auto cols = columns(inner(option.rect), option.direction);
        QRectF chip = prepared.value<WideRowLook>().chipRect(cols[3]);
        if (option.direction == Qt::RightToLeft)
            chip.moveRight(cols[3].right());
        return chip.contains(point) ? kChipPart : 0;
    }

    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int row) const override
    {
        const WideRowLook l = prepared.value<WideRowLook>();
        const Qt::LayoutDirection dir = option.direction;
        // The view gives a hover amount that can lie between 0 and 1, which blends the colours
        // below. With another widget the style's mouse-over flag stands in, as plain 0 or 1.
        qreal hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
        if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
            hover = view->hoverAmount(row);
        p.setRenderHint(QPainter::Antialiasing);
        paintFrame(p, option, hover);
        const auto cols = columns(inner(option.rect), dir);
        paintCells(p, l, cols, dir);
        AppIcons::caretRight.paint(p, cols[6], 18,
                                   mixColor(AppColors::faint.color(), AppColors::primary.color(), hover), dir);
    }

private:
    static QRectF inner(const QRect& rect) { return QRectF(rect).adjusted(kRowPad, 0, -kRowPad, 0); }

    static void paintFrame(QPainter& p, const QStyleOptionViewItem& option, qreal hover)
    {
        QColor hoverBorder = AppColors::primary.color();
        hoverBorder.setAlphaF(0.25f);
        // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the whole
        // border inside the row. A row from 0 to 66 gets its path from 0.5 to 65.5.
        const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(mixColor(AppColors::border.color(), hoverBorder, hover), 1));
        // A pressed row takes the full tint at once, whatever the hover amount.
        p.setBrush(option.state.testFlag(QStyle::State_Sunken)
                       ? AppColors::tint.color()
                       : mixColor(AppColors::card.color(), AppColors::tint.color(), hover));
        p.drawRoundedRect(box, 14, 14);
    }

    // Tracking, customer, device, status, due and total, each in its column.
    static void paintCells(QPainter& p, const WideRowLook& l, const std::array<QRectF, 7>& cols,
                           Qt::LayoutDirection dir)
    {
        const QFont bold = AppTextStyles::font(TextRole::detail, QFont::Bold);
        const QFont small = AppTextStyles::font(TextRole::note);
        const QColor ink = AppColors::ink.color();
        const QColor muted = AppColors::muted.color();
        // The two bands meet without overlapping: in a row that starts at 0 the upper one covers
        // 10 to 32 and the lower one 32 to 50, of 66 in all. A cell with a single line uses the
        // whole height instead.
        const auto upper = [](const QRectF& c) { return QRectF(c.left(), c.top() + 10, c.width(), 22); };
        const auto lower = [](const QRectF& c) { return QRectF(c.left(), c.top() + 32, c.width(), 18); };
        const auto whole = [](const QRectF& c) { return c; };

        // Tracking codes, phone numbers and amounts are set left to right even on a right-to-left
        // screen, so their characters keep their order. Names, devices and problems take their
        // direction from their own text.
        line(p, whole(cols[0]), l.row.track, bold, AppColors::primary.color(), dir, Qt::LeftToRight);
        line(p, upper(cols[1]), l.row.clientName, bold, ink, dir, Qt::LayoutDirectionAuto);
        line(p, lower(cols[1]), l.row.clientPhone, small, muted, dir, Qt::LeftToRight);
        // The device moves to the upper band only when a problem text fills the lower one; alone
        // it has the full height of the row.
        const bool problem = !l.row.problem.isEmpty();
        line(p, problem ? upper(cols[2]) : whole(cols[2]), l.device,
             AppTextStyles::font(TextRole::detail, QFont::DemiBold), ink, dir, Qt::LayoutDirectionAuto);
        if (problem)
            line(p, lower(cols[2]), l.row.problem, small, muted, dir, Qt::LayoutDirectionAuto);

        QRectF chip = l.chipRect(cols[3]);
        if (dir == Qt::RightToLeft)
            chip.moveRight(cols[3].right());
        StatusChip::paint(p, chip, l.row.status, l.statusText, true, dir);

        if (l.row.overdueLoose)
            line(p, whole(cols[4]), l.due, AppTextStyles::font(TextRole::note, QFont::Bold),
                 AppColors::status(QStringLiteral("overdue")).color(), dir, dir);
        else
            line(p, whole(cols[4]), l.due, small, muted, dir, dir);

        const bool owed = !l.remaining.isEmpty();
        line(p, owed ? upper(cols[5]) : whole(cols[5]), l.total,
             AppTextStyles::font(TextRole::detail, QFont::ExtraBold), ink, dir, Qt::LeftToRight, Qt::AlignTrailing);
        if (owed)
            line(p, lower(cols[5]), l.remaining, AppTextStyles::font(TextRole::note, QFont::Bold),
                 AppColors::warning.color(), dir, Qt::LeftToRight, Qt::AlignTrailing);
    }

    // Asked each time a row is prepared, so the answer follows a language switch without a new
    // delegate.
    std::function<bool()> serviceLabels_;
};

// The table's column names, above its first row; never above the empty view.
class WideHeader : public QWidget {
public:
    explicit WideHeader(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The titles are looked up while painting, so a repaint is enough to show them in the new
        // language.
        onLanguageChange(this, [this] { update(); });
    }
    QSize sizeHint() const override { return QSize(kRowPad * 2, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const Qt::LayoutDirection dir = layoutDirection();
        // The inset equals that of the rows, which puts each title over its column as long as
        // header and rows have the same width.
        const auto cols = columns(QRectF(rect()).adjusted(kRowPad, 0, -kRowPad, 0), dir);
        const QFont font = AppTextStyles::font(TextRole::note, QFont::Bold);
        static constexpr std::array<const char*, 6> keys{"repairs.col_track",  "repairs.col_client",
                                                         "repairs.col_device", "repairs.col_status",
                                                         "repairs.col_due",    "repairs.col_total"};
        // There are six titles for seven columns, since the chevron's column has none. The total
        // is aligned to the trailing edge like the amounts below it.
        for (std::size_t i = 0; i < keys.size(); ++i)
            line(p, cols[i], tx(QString::fromLatin1(keys[i])), font, AppColors::muted.color(), dir, dir,
                 i == 5 ? Qt::AlignTrailing : Qt::AlignLeading);
    }
};

} // namespace

RepairsPage::RepairsPage(const Json& args, QWidget* parent)
    : QWidget(parent), controller_(Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); }))
{
    RepairsController& c = *controller_;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new PageScaffold(TextKey("nav.repairs"), nullptr, this);
    outer->addWidget(scaffold_);
    buildActions_();

    // The body takes its place before it is filled: moving a filled body would style every
    // widget in it again.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    scaffold_->setBody(body);
    column->addWidget(buildSearch_(body));
    column->addWidget(buildTabs_(body));
    // The empty views come before the list because buildList_() hands their host to it.
    buildEmptyViews_();
    buildList_(column, body);
    followController_();

    // The controller may still hold filters and counts from an earlier visit, so the widgets are
    // first brought level with it by hand. The arguments are applied last, when the subscriptions
    // are in place to carry the new filter to the tabs and the empty view. Null arguments leave
    // the filters as they were and start no load here.
    refreshTabs_();
    refreshEmpty_();
    badge_->setCount(c.activeFilters());
    controller_->applyArgs(args);
}

// The header's scan and filter buttons, and the add button that only a wide window shows.
void RepairsPage::buildActions_()
{
    scan_ = new CircleBtn(AppIcons::qrCode, [] { detached(AppNav::full(QString::fromLatin1(ScanRoutes::kScan))); });
    scan_->setObjectName(QStringLiteral("repairsScan"));
    scan_->setTooltip(TextKey("scan.title"));
    filterHost_ = new QWidget;
    // Qt clips children to their parent, so the host is 6 pixels larger than the button, and the
    // button sits at 3, 3 to leave an even rim for the badge. The badge is created after the
    // button and so lies above it.
    filterHost_->setFixedSize(CircleBtn::kHeaderSize + 6, CircleBtn::kHeaderSize + 6);
    auto* filter = new CircleBtn(
        AppIcons::funnel, [this] { showFilters(); }, filterHost_);
    filter->setObjectName(QStringLiteral("repairsFilter"));
    filter->setTooltip(TextKey("repairs.filters"));
    filter->move(3, 3);
    badge_ = new FilterBadge(filterHost_);
    add_ = new AppButton(TextKey("dash.add_repair"),
                         [] { detached(AppNav::full(QString::fromLatin1(RepairsRoutes::kAdd))); });
    add_->setSmall(true);
    add_->setIcon(AppIcons::plusBold);
    // Stays hidden until layoutFor_() has checked the width and the account's right to add.
    add_->hide();
    scaffold_->setActions({scan_, filterHost_, add_});
}

PagedSearch* RepairsPage::buildSearch_(QWidget* body)
{
    RepairsController& c = *controller_;
    // The callbacks hold the controller by reference, so it has to outlive the search box.
    search_ =
        new PagedSearch(SearchBinding{c.searchCtrl, c.search, [&c](const QString& text) { c.onSearchChanged(text); },
                                      [&c] { c.clearSearch(); }, [&c] { c.submitSearch(); }},
                        TextKey("repairs.search_hint"), body);
    return search_;
}

PillTabs<QString>* RepairsPage::buildTabs_(QWidget* body)
{
    // Starts without tabs; refreshTabs_() fills them in once the controller is being followed.
    tabs_ = new PillTabs<QString>(
        {}, controller_->status.get(),
        [](const QString& key) {
            return tx(key.isEmpty() ? QStringLiteral("repairs.all") : QStringLiteral("status.") + key);
        },
        [this](const QString& key) { controller_->setStatus(key); },
        PillTabs<QString>::Options{[this](const QString& key) -> std::optional<double> {
                                       const QMap<QString, int>& counts = controller_->counts.get();
                                       // The tab for all repairs has an empty key but is counted
                                       // under "all". A key missing from the counts gives no
                                       // number at all, which keeps an unknown count apart from a
                                       // real 0.
                                       const QString k = key.isEmpty() ? QStringLiteral("all") : key;
                                       if (!counts.contains(k))
                                           return std::nullopt;
                                       return double(counts.value(k));
                                   },
                                   [](const QString& key) -> std::optional<TvColor> {
                                       if (key.isEmpty())
                                           return std::nullopt;
                                       return AppColors::status(key);
                                   },
                                   [](const QString& key) { return key.isEmpty() ? TvIcon{} : AppIcons::status(key); }},
        body);
    tabs_->setObjectName(QStringLiteral("repairsTabs"));
    return tabs_;
}

// The list shows one of these when it has no rows: for filters in force, or before a first repair.
void RepairsPage::buildEmptyViews_()
{
    emptyHost_ = new QWidget;
    emptyStack_ = new QStackedLayout(emptyHost_);
    noResults_ = new EmptyView(TextKey("repairs.no_results"), AppIcons::magnifyingGlass,
                               UiText(TextKey("repairs.no_results_text")), UiText(TextKey("repairs.clear_filters")),
                               [this] { controller_->clearAll(); });
    noRepairs_ = new EmptyView(TextKey("repairs.empty"), AppIcons::wrench, UiText(TextKey("repairs.empty_text")));
    emptyStack_->addWidget(noResults_);
    emptyStack_->addWidget(noRepairs_);
}

void RepairsPage::buildList_(QVBoxLayout* column, QWidget* body)
{
    // The card delegate is only a start: the first layoutFor_() sets the delegate again for the
    // actual width.
    list_ =
        new PagedListView(*controller_, new RepairTileDelegate(serviceLabels_()), emptyHost_, kSkeletonHeight, body);
    list_->setObjectName(QStringLiteral("repairsList"));
    list_->setSkeletonCount(7);
    column->addWidget(list_, 1);

    connect(list_, &PagedListView::rowActivated, this, [this](const Json& row, int, int part) {
        // The part counts only in the table; a tap anywhere on a card opens the repair.
        if (wide_ && part == kChipPart)
            startRepairStatusChange(row);
        else
            open_(row);
    });
    connect(list_, &PagedListView::rowLongPressed, this, [](const Json& row, int) { startRepairStatusChange(row); });
}

// The tabs, the filter badge and the empty view follow the controller, the rows the language.
void RepairsPage::followController_()
{
    RepairsController& c = *controller_;
    const auto tabsChanged = [this] {
        refreshTabs_();
        refreshEmpty_();
    };
    // The subscriptions are kept in the page because their callbacks use its widgets, while the
    // controller lives on across route changes.
    subs_.push_back(c.counts.listen([tabsChanged](const QMap<QString, int>&) { tabsChanged(); }));
    subs_.push_back(c.status.listen([tabsChanged](const QString&) { tabsChanged(); }));
    subs_.push_back(c.search.listen([this](const QString&) { refreshEmpty_(); }));
    const auto filtersChanged = [this] {
        badge_->setCount(controller_->activeFilters());
        refreshEmpty_();
    };
    subs_.push_back(c.sort.listen([filtersChanged](const QString&) { filtersChanged(); }));
    subs_.push_back(c.tech.listen([filtersChanged](const std::optional<Json>&) { filtersChanged(); }));
    subs_.push_back(c.dates.listen([filtersChanged](const std::optional<DateRange>&) { filtersChanged(); }));
    // The rows are worded in the language they were asked in: after a switch the status chips
    // show the statuses' own names until the reload brings the service's new wording.
    onLanguageChange(this, [this] {
        // The prepared rows hold translated and formatted text, so they are dropped at every
        // switch, even when no reload follows. The reload is skipped when the rows are already
        // worded in the new language, or when it was the last one a reload was asked for.
        list_->model()->invalidatePrepared();
        const QString language = Translation::instance().language();
        if (controller_->wordedIn() != language && reloadedFor_ != language) {
            reloadedFor_ = language;
            controller_->load();
        }
    });
}

RepairsPage::~RepairsPage() = default;

CircleBtn* RepairsPage::filterButton() const
{
    return filterHost_->findChild<CircleBtn*>();
}

QWidget* RepairsPage::currentEmpty() const
{
    return emptyStack_->currentWidget();
}

std::function<bool()> RepairsPage::serviceLabels_() const
{
    // The two languages are compared at each call, not when the callback is made. It holds the
    // page, so a delegate that keeps it must not be used after the page is gone.
    return [this] { return controller_->wordedIn() == Translation::instance().language(); };
}

void RepairsPage::refreshTabs_()
{
    QList<QString> keys{QString()};
    const QString& selected = controller_->status.get();
    const QMap<QString, int>& counts = controller_->counts.get();
    const QString overdue = QString::fromLatin1(RepairStatus::kOverdue);
    // The overdue tab appears only when something is overdue, but stays while it is selected, so
    // that a count falling to 0 does not take away the tab the user is on.
    if (selected == overdue || counts.value(overdue, 0) > 0)
        keys << overdue;
    keys << repairStatuses();
    // Each of these builds the pills again: new tabs under the same selection need only the first,
    // new counts or another selection the second.
    const bool newTabs = tabs_->values() != keys;
    if (newTabs)
        tabs_->setValues(keys);
    // When overdue goes from 0 to 3 a tab is added and setValues() has already rebuilt the pills.
    // From 3 to 4 the keys are the same, so the unchanged selection is set again to bring in the
    // new number.
    if (!newTabs || tabs_->selected() != selected)
        tabs_->setSelected(selected);
}

void RepairsPage::refreshEmpty_()
{
    const RepairsController& c = *controller_;
    // A search, a tab or a filter counted by the badge selects the view with the clear button,
    // whose clearAll() undoes all three.
    const bool filtered = !c.search.get().isEmpty() || !c.status.get().isEmpty() || c.activeFilters() > 0;
    emptyStack_->setCurrentWidget(filtered ? noResults_ : noRepairs_);
}

void RepairsPage::open_(const Json& row)
{
    // A row that is not an object, or has no usable id, opens nothing.
    const std::optional<qint64> id = RouteArgs::integer(row.is_object() ? row.value("r_id", Json()) : Json());
    if (!id)
        return;
    detached(AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(*id)));
}

void RepairsPage::showFilters()
{
    SessionService* session = SessionService::I();
    // A technician gets no lookups: the pointer stays null, nothing is fetched, and the sheet is
    // given that null.
    const bool technician = session && session->isTechnician();
    RepairLookups* lookups = nullptr;
    if (!technician) {
        lookups = RepairLookups::I();
        // The lookups load on their own so that the sheet opens without waiting for them. The
        // pointer is a parameter and not a capture because a coroutine keeps its parameters in its
        // frame, while the captures would die with the temporary lambda at the first suspension.
        detached([](QPointer<RepairLookups> l) -> QCoro::Task<> {
            try {
                if (l)
                    co_await l->ensure();
            } catch (const std::exception&) {
                // The technician section stays on its progress line; the other filters work.
            }
        }(lookups));
    }
    RepairsController& c = *controller_;
    auto* sheet = new RepairFilterSheet(c.sort.get(), c.tech.get(), c.dates.get(), lookups);
    QPointer<RepairsController> controller(controller_);
    detached([](QPointer<RepairsController> controller, RepairFilterSheet* sheet) -> QCoro::Task<> {
        // The sheet can stay open for long, so the guarded controller pointer is tested again
        // after the wait. A sheet closed without a choice leaves the filters untouched and loads
        // nothing.
        const std::optional<RepairFilterChoice> choice = co_await showAppSheet<RepairFilterChoice>(sheet);
        if (!controller || !choice)
            co_return;
        // A reset clears sort, technician and dates but keeps the tab and the search, unlike the
        // clear button of the empty view.
        if (choice->reset)
            controller->resetFilters();
        else
            controller->setFilters(choice->sort, choice->tech, choice->dates);
    }(controller, sheet));
}

void RepairsPage::layoutFor_(bool wide)
{
    // Resizing calls this again and again, so the delegate is replaced only when the width class
    // changes. Without laidOut_ a first narrow layout would be skipped, because wide_ already
    // starts as false.
    if (laidOut_ && wide == wide_)
        return;
    laidOut_ = true;
    wide_ = wide;
    if (wide) {
        list_->setDelegate(new WideRowDelegate(serviceLabels_()));
        list_->setHeader(new WideHeader, PagedListView::HeaderShown::withRows);
    } else {
        list_->setDelegate(new RepairTileDelegate(serviceLabels_()));
        list_->setHeader(nullptr);
    }
    // In the table a tap on the chip changes the status, so the long press is left to the cards.
    list_->setLongPressEnabled(!wide);
    SessionService* session = SessionService::I();
    // The button needs a wide window, a session and the repairs_add right; without a session it is
    // hidden.
    add_->setVisible(wide && session && session->can(QStringLiteral("repairs_add")));
}

void RepairsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFor_(Breakpoints::isWide(this));
}

void RepairsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Checked on showing as well as on resizing, so that the layout is settled even if no resize
    // came first; when nothing changed, the call returns at once.
    layoutFor_(Breakpoints::isWide(this));
}
