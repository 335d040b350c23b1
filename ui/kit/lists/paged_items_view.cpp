/*
 * Paints a paged list on one viewport and turns mouse and keys into signals about rows. Positions
 * come from layoutGeometry(), built afresh from the model, sizes and settings; it works in content
 * coordinates, which toViewport_ converts to the screen and indexAt converts back. Setters that
 * change the layout run updateGeometries(), which sets the scroll range and then places the header
 * and the empty view. Hover and entrance state is kept by row number, repainted by tick_ and read
 * by paintEvent, so it is dropped when rows are removed or the model is reset.
 */
#include "ui/kit/lists/paged_items_view.h"

#include "ui/kit/buttons/activation.h"
#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/spinner_painter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

// The middle of the refresh disc lies this far below the viewport's top: with a 36 px disc it
// spans 22 to 58, inside the 76 px strip given to its clock.
constexpr int kRefreshPull = 40;
constexpr int kRefreshDisc = 36;
// Parts of one row in the activation helper's numbering: row × kRowParts + the delegate's part.
constexpr int kRowParts = 16;

} // namespace

// The spinner clocks take their areas as functions, so an area asked for later follows the scroll
// position and viewport size of that moment.
PagedItemsView::PagedItemsView(QWidget* parent)
    : QAbstractItemView(parent),
      rowSpin_(viewport(), [this] { return toViewport_(layoutGeometry().spinnerRow()); }),
      refreshSpin_(viewport(), [this] { return QRect(0, 0, viewport()->width(), kRefreshPull + kRefreshDisc); })
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, move events arrive only while a button is down, and rows would not light
    // up under a bare pointer.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    verticalScrollBar()->setSingleStep(48);
    ticker_.setInterval(16);
    clock_.start();
    connect(&ticker_, &QTimer::timeout, this, &PagedItemsView::tick_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedItemsView::checkNearEnd_);
    // The range is watched as well as the value: new content or a resize can bring the end close
    // without any scrolling.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PagedItemsView::checkNearEnd_);

    activation_ = new Activation(viewport());
    // Row and part travel as one number: row 3, part 2 is 3 × 16 + 2 = 50, and 50 / 16 and 50 % 16
    // give them back. -1 means no row.
    activation_->setHitTest([this](const QPoint& at) {
        const auto [row, part] = partAt(at);
        return row < 0 ? -1 : row * kRowParts + part;
    });
    activation_->setOnTap([this] {
        const int row = activation_->part() / kRowParts;
        // The model may have shrunk since the press, so the row is checked again before it is
        // used.
        if (!model() || row >= model()->rowCount())
            return;
        setFocus(Qt::MouseFocusReason);
        // Making the tapped row current lets the arrow keys go on from it.
        setCurrentIndex(model()->index(row, 0, rootIndex()));
        Q_EMIT rowTriggered(row, activation_->part() % kRowParts);
    });
    connect(activation_, &Activation::pressStarted, this, [this] {
        pressRow_ = activation_->part() / kRowParts;
        updateRow_(pressRow_);
    });
    connect(activation_, &Activation::pressEnded, this, [this] {
        // The old row is kept before the field is cleared, because it still has to be repainted
        // without its pressed look.
        const int was = std::exchange(pressRow_, -1);
        updateRow_(was);
    });

    // Made after the activation helper, so that it sees the viewport's events first: a press that
    // turns into a swipe is taken from the helper before it can tap or long-press.
    swipe_ = new RowSwipe(
        viewport(),
        [this](const QPoint& at) {
            const QModelIndex index = indexAt(at);
            return index.isValid() ? index.row() : -1;
        },
        [this](int row) {
            return model() && row >= 0 && row < model()->rowCount() ? visualRect(model()->index(row, 0, rootIndex()))
                                                                    : QRect();
        });
    // Once a press has become a swipe it must not end as a tap, so the helper's press is dropped.
    connect(swipe_, &RowSwipe::started, this, [this] { activation_->cancel(); });
    // A row moved aside reaches past its tile: its whole band is painted again.
    connect(swipe_, &RowSwipe::moved, this, [this](int row) {
        if (row >= 0 && model() && row < model()->rowCount()) {
            const QRect tile = visualRect(model()->index(row, 0, rootIndex()));
            viewport()->update(QRect(0, tile.top(), viewport()->width(), tile.height()));
        }
    });
    connect(swipe_, &RowSwipe::swiped, this, [this](int row, RowSwipe::Direction direction) {
        if (model() && row < model()->rowCount())
            Q_EMIT rowSwiped(row, direction);
    });
}

void PagedItemsView::setSwipeDirections(RowSwipe::Directions directions)
{
    swipe_->setDirections(directions);
}

std::pair<int, int> PagedItemsView::partAt(const QPoint& point) const
{
    const QModelIndex at = indexAt(point);
    if (!at.isValid())
        return {-1, -1};
    int part = 0;
    if (auto* d = qobject_cast<PagedItemDelegate*>(itemDelegate())) {
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.direction = layoutDirection();
        opt.rect = visualRect(at);
        // The part is held to 0..15, since a larger one would spill into the next row's numbers:
        // row 2 with part 16 would give 48, which reads as row 3, part 0.
        part = qBound(0, d->partAt(opt, at.data(PagedListModel::PreparedRole), point), kRowParts - 1);
    }
    return {at.row(), part};
}

void PagedItemsView::setLongPressEnabled(bool enabled)
{
    // The flag is read by viewportEvent too, where it decides whether a right click on a row is
    // kept from opening a context menu.
    longPress_ = enabled;
    if (!enabled) {
        activation_->setOnLongPress({});
        return;
    }
    activation_->setOnLongPress([this] {
        // A held row stops being a swipe candidate, so that one press cannot give both a long
        // press and a swipe.
        swipe_->cancel();
        const int row = activation_->part() / kRowParts;
        if (model() && row < model()->rowCount())
            Q_EMIT rowLongPressed(row);
    });
}

void PagedItemsView::updateRow_(int row)
{
    if (row >= 0 && model() && row < model()->rowCount())
        viewport()->update(visualRect(model()->index(row, 0, rootIndex())));
}

void PagedItemsView::setGrid(bool grid, qreal maxCrossAxisExtent, qreal childAspectRatio)
{
    grid_ = grid;
    maxExtent_ = maxCrossAxisExtent;
    aspect_ = childAspectRatio;
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::setGridCells(int cellHeight, int gap)
{
    cellHeight_ = cellHeight;
    cellGap_ = gap;
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::setHeader(QWidget* header)
{
    // The replaced header must stop being watched, or its layout requests would keep reaching this
    // view.
    if (header_ && header_ != header)
        header_->removeEventFilter(this);
    header_ = header;
    if (header) {
        header->installEventFilter(this);
        header->setParent(viewport());
        // Qt hides a widget when its parent changes, so the header has to be shown again.
        header->show();
    }
    updateGeometries();
}

void PagedItemsView::setEmpty(QWidget* empty)
{
    empty_ = empty;
    // There is no show() here: placeWidgets_ makes the view visible when there are no rows and
    // hides it otherwise.
    if (empty)
        empty->setParent(viewport());
    updateGeometries();
}

void PagedItemsView::setSpinner(bool on)
{
    // Setting the same state again returns early, so a running spinner is not restarted in
    // mid-turn. The spinner row is part of the content, so a real change lays everything out
    // again.
    if (spinner_ == on)
        return;
    spinner_ = on;
    if (on)
        rowSpin_.start();
    else
        rowSpin_.stop();
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::setRefreshing(bool on)
{
    if (refreshing_ == on)
        return;
    refreshing_ = on;
    if (on)
        refreshSpin_.start();
    else
        refreshSpin_.stop();
    // The refresh disc floats over the rows and takes no space, so a repaint is enough and the
    // geometry stays as it is.
    viewport()->update();
}

void PagedItemsView::playEntrance(const QList<int>& rows)
{
    if (!Motion::on())
        return;
    // The rows share one start time; the stagger comes from the row number passed to
    // Enter::frameAt. Playing a row again overwrites its start time and begins its entrance anew.
    const qint64 now = clock_.elapsed();
    for (int row : rows) {
        if (row >= 0 && row < kEnterRows)
            entering_.insert(row, now);
    }
    updateTicker_();
    viewport()->update();
}

qreal PagedItemsView::entranceProgress(int row) const
{
    const auto it = entering_.constFind(row);
    if (it == entering_.constEnd())
        return 1.0;
    return Enter::frameAt(clock_.elapsed() - it.value(), row).opacity;
}

qreal PagedItemsView::hoverAmount(int row) const
{
    const auto it = hovers_.constFind(row);
    return it == hovers_.constEnd() ? 0.0 : it->value;
}

// Sends the rows already in the hash towards 0 and the new row towards 1, with -1 for no row. A
// row the pointer returns to while it fades goes on from its present amount. With motion off the
// amounts jump straight to their targets.
void PagedItemsView::setHover_(int row)
{
    if (row == hoverRow_)
        return;
    const bool motion = Motion::on();
    for (auto it = hovers_.begin(); it != hovers_.end(); ++it) {
        it->target = 0;
        if (!motion)
            it->value = 0;
    }
    updateRow_(hoverRow_);
    hoverRow_ = row;
    if (row >= 0) {
        Hover& h = hovers_[row];
        h.target = 1;
        if (!motion)
            h.value = 1;
        updateRow_(row);
    }
    // The ticker may have been idle for long. Without this, the first tick would count the idle
    // time: after 800 ms the step would be 800 / 160 = 5, and the fade would finish at once.
    lastTick_ = clock_.elapsed();
    updateTicker_();
}

int PagedItemsView::tileHeight() const
{
    if (auto* d = qobject_cast<PagedItemDelegate*>(itemDelegate()))
        return d->tileHeight();
    // A delegate of another type is measured on the first row and that height serves for the whole
    // list; 48 stands in when there is no row or delegate to measure.
    if (!model() || model()->rowCount() == 0 || !itemDelegate())
        return 48;
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    return itemDelegate()->sizeHint(opt, model()->index(0, 0)).height();
}

int PagedItemsView::headerHeight_() const
{
    if (!header_)
        return 0;
    const int w = viewport()->width();
    // A header that wraps its text has a height that depends on the width, so it is asked for the
    // height at the viewport's width first.
    return header_->hasHeightForWidth() ? header_->heightForWidth(w) : header_->sizeHint().height();
}

// Gathers the present settings into a value that nothing here caches, so there is nothing to
// invalidate. It costs a header measurement per call, so code that places several things should
// take it once and reuse it, as paintEvent does.
PagedListGeometry PagedItemsView::layoutGeometry() const
{
    PagedListGeometry g;
    g.width = viewport()->width();
    g.viewportHeight = viewport()->height();
    g.headerHeight = headerHeight_();
    g.rows = model() ? model()->rowCount() : 0;
    g.tileHeight = tileHeight();
    g.grid = grid_;
    g.maxCrossAxisExtent = maxExtent_;
    g.childAspectRatio = aspect_;
    g.cellHeight = cellHeight_;
    g.cellGap = cellGap_;
    g.spinner = spinner_;
    // Only an empty list places the empty view; asking its size costs a text layout.
    g.emptyMinHeight = empty_ && g.rows == 0 ? empty_->sizeHint().height() : 0;
    return g;
}

QRect PagedItemsView::toViewport_(QRect content) const
{
    // First the scroll offset is taken off, then the result is mirrored in right to left: in a 400
    // px viewport a 100 px wide cell at x 0 lands at x 300.
    content.translate(0, -verticalOffset());
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), content);
}

int PagedItemsView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

QRect PagedItemsView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return toViewport_(layoutGeometry().tile(index.row()));
}

QModelIndex PagedItemsView::indexAt(const QPoint& point) const
{
    if (!model())
        return {};
    const QRect vp = viewport()->rect();
    QPoint content = point;
    // Undoes the mirroring of toViewport_: at a width of 400, right() is 399, so a point at x 399
    // becomes content x 0. The two must stay each other's inverse, or clicks would land on other
    // cells than the painted ones.
    if (layoutDirection() == Qt::RightToLeft)
        content.setX(vp.right() - point.x());
    content.ry() += verticalOffset();
    const int row = layoutGeometry().rowAt(content);
    return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void PagedItemsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const QRect tile = layoutGeometry().tile(index.row());
    QScrollBar* bar = verticalScrollBar();
    const int h = viewport()->height();
    int to = bar->value();
    switch (hint) {
    case PositionAtTop:
        to = tile.top();
        break;
    case PositionAtBottom:
        // QRect::bottom() is the last pixel inside, hence the + 1 for the edge below it.
        to = tile.bottom() + 1 - h;
        break;
    case PositionAtCenter:
        to = tile.center().y() - h / 2;
        break;
    case EnsureVisible:
        // Scrolls by the least that shows the tile. With the bar at 100 and a height of 500, a
        // tile from 580 to 640 ends past 600, so the bar goes to 140; a tile already in view
        // leaves it alone.
        if (tile.top() < to)
            to = tile.top();
        else if (tile.bottom() + 1 > to + h)
            to = tile.bottom() + 1 - h;
        break;
    }
    // The scroll bar clamps the value to its range, so asking for the last row at the top stops at
    // the end of the content.
    bar->setValue(to);
}

QModelIndex PagedItemsView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (!model() || model()->rowCount() == 0)
        return {};
    const PagedListGeometry g = layoutGeometry();
    const int n = g.columns();
    const int last = g.rows - 1;
    // With no current row the count starts from -1, so Right in left to right, or Next, lands on
    // row 0; Up and Down choose row 0 themselves.
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int perPage =
        qMax(1, viewport()->height() / qMax(1, (g.grid ? g.cellSize().height() + g.cellGap : g.tileHeight + g.kRowGap)))
        * n;
    switch (action) {
    case MoveUp:
        row = row < 0 ? 0 : row - n;
        break;
    case MoveDown:
        row = row < 0 ? 0 : row + n;
        break;
    case MoveLeft:
        // Left and Right follow the screen, so in right to left they swap which neighbour they
        // reach.
        row += rtl ? 1 : -1;
        break;
    case MoveRight:
        row += rtl ? -1 : 1;
        break;
    case MovePageUp:
        row -= perPage;
        break;
    case MovePageDown:
        row += perPage;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = last;
        break;
    case MoveNext:
        row += 1;
        break;
    case MovePrevious:
        row -= 1;
        break;
    }
    // Steps past either end are held to the first or last row: with 10 rows in 3 columns, Down
    // from row 8 gives 11 and ends at row 9.
    return model()->index(qBound(0, row, last), 0, rootIndex());
}

void PagedItemsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    QItemSelection selection;
    // The range is half-open and found by height alone, so each candidate is then tested against
    // the rectangle, which leaves out grid cells that lie beside it.
    const auto [from, to] =
        layoutGeometry().rowsIn(rect.top() + verticalOffset(), rect.bottom() + 1 + verticalOffset());
    for (int i = from; i < to; ++i) {
        if (visualRect(model()->index(i, 0, rootIndex())).intersects(rect))
            selection.select(model()->index(i, 0, rootIndex()), model()->index(i, 0, rootIndex()));
    }
    selectionModel()->select(selection, command);
}

QRegion PagedItemsView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        for (int i = range.top(); i <= range.bottom(); ++i)
            region += visualRect(model()->index(i, 0, rootIndex()));
    }
    return region;
}

void PagedItemsView::updateGeometries()
{
    const PagedListGeometry g = layoutGeometry();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(qMax(1, viewport()->height()));
    // With 1500 px of content in a 600 px viewport the bar runs from 0 to 900; content that fits
    // gives an empty range. This comes before the widgets are placed, since a shorter range can
    // pull the scroll value back and they are positioned from that value.
    bar->setRange(0, qMax(0, g.contentHeight() - viewport()->height()));
    placeWidgets_(g);
    QAbstractItemView::updateGeometries();
}

void PagedItemsView::placeWidgets_(const PagedListGeometry& g)
{
    if (header_)
        header_->setGeometry(toViewport_(g.header()));
    if (empty_) {
        const bool show = g.rows == 0;
        // The empty view's height is measured only when there are no rows, so its rectangle is
        // used in that case alone.
        if (show)
            empty_->setGeometry(toViewport_(g.empty()));
        empty_->setVisible(show);
    }
}

void PagedItemsView::scrollContentsBy(int dx, int dy)
{
    QAbstractItemView::scrollContentsBy(dx, dy);
    // The header and the empty view are real widgets, not painted content, so they have to be
    // moved along at each scroll.
    placeWidgets_(layoutGeometry());
}

void PagedItemsView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void PagedItemsView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The rows below move up: what ran for them by index would land on other rows.
    entering_.clear();
    hovers_.clear();
    // With the hovered row forgotten, the next mouse move counts as a change and starts a hover on
    // whichever row is under the pointer by then.
    hoverRow_ = pressRow_ = -1;
    activation_->cancel();
    swipe_->cancel();
    // The model still counts the leaving rows at this point. The zero timer puts the layout off
    // until control is back in the event loop, and having this view as its context drops the call
    // if the view is gone.
    QTimer::singleShot(0, this, [this] {
        updateGeometries();
        viewport()->update();
    });
}

void PagedItemsView::reset()
{
    QAbstractItemView::reset();
    hoverRow_ = pressRow_ = -1;
    entering_.clear();
    hovers_.clear();
    activation_->cancel();
    swipe_->cancel();
    // Unlike before a removal, the model has already changed here, so the new layout can be worked
    // out at once.
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::checkNearEnd_()
{
    QScrollBar* bar = verticalScrollBar();
    // With a maximum of 1000 this holds from 601 on, and for content that fits it holds at once (0
    // > -400), so a short first page asks for more. The signal repeats with each value or range
    // change in that zone; a receiver must expect it several times.
    if (model() && model()->rowCount() > 0 && bar->value() > bar->maximum() - kLoadMoreDistance)
        Q_EMIT nearEnd();
}

void PagedItemsView::updateTicker_()
{
    const bool busy = !entering_.isEmpty() || !hovers_.isEmpty();
    if (busy && !ticker_.isActive())
        ticker_.start();
    else if (!busy)
        ticker_.stop();
}

void PagedItemsView::tick_()
{
    const qint64 now = clock_.elapsed();
    // One length serves all the rows: the delay of the last staggered index plus one run. A row
    // with a shorter delay just stays in the hash a little longer.
    const qint64 enterLength = Enter::delayMs(Enter::kMaxIndex) + Enter::kDurationMs;
    for (auto it = entering_.begin(); it != entering_.end();) {
        // The repaint is asked for before the entry may go, so the last frame is painted with the
        // row at rest.
        updateRow_(it.key());
        it = now - it.value() > enterLength ? entering_.erase(it) : std::next(it);
    }
    // The step follows the time passed, not the number of ticks: 16 ms gives 16 / 160 = 0.1, and a
    // late tick makes up for the delay with a larger step. The limits below keep it from
    // overshooting the target.
    const qreal step = qreal(now - lastTick_) / kHoverMs;
    lastTick_ = now;
    for (auto it = hovers_.begin(); it != hovers_.end();) {
        Hover& h = it.value();
        h.value = h.target > h.value ? qMin(h.target, h.value + step) : qMax(h.target, h.value - step);
        updateRow_(it.key());
        // An entry goes once it has faded out fully; the hovered row's stays, as its target is 1.
        it = h.value <= 0 && h.target <= 0 ? hovers_.erase(it) : std::next(it);
    }
    updateTicker_();
}

void PagedItemsView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.isValid() ? at.row() : -1;
    if (row != hoverRow_) {
        setHover_(row);
        viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void PagedItemsView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // These keys act on the current row and stop here. With no current row they go to the base
    // class like other keys, which is also where the arrow keys are turned into moveCursor calls.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        Q_EMIT rowTriggered(currentIndex().row(), 0);
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

bool PagedItemsView::viewportEvent(QEvent* event)
{
    // No move event follows once the pointer is outside, so the hover has to be ended here.
    if (event->type() == QEvent::Leave && hoverRow_ >= 0)
        setHover_(-1);
    // A right click on a row is that row's long press; the menu stays for the space around rows.
    if (event->type() == QEvent::ContextMenu && longPress_) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // A menu asked for from the keyboard has another reason and passes through. Nothing is
        // emitted here; this just stops the menu event from going further.
        if (menu->reason() == QContextMenuEvent::Mouse && partAt(menu->pos()).first >= 0) {
            menu->accept();
            return true;
        }
    }
    return QAbstractItemView::viewportEvent(event);
}

bool PagedItemsView::eventFilter(QObject* watched, QEvent* event)
{
    // A header whose content changed asks for its layout again: its height may have changed.
    if (watched == header_ && event->type() == QEvent::LayoutRequest)
        updateGeometries();
    // The filter only observes: the event goes on to the header as usual.
    return QAbstractItemView::eventFilter(watched, event);
}

void PagedItemsView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const PagedListGeometry g = layoutGeometry();
    // The exposed area becomes a half-open span of content heights, so that rows outside it are
    // skipped.
    const int top = verticalOffset() + event->rect().top();
    const int bottom = verticalOffset() + event->rect().bottom() + 1;
    QAbstractItemDelegate* delegate = itemDelegate();
    if (model() && delegate) {
        QStyleOptionViewItem base;
        initViewItemOption(&base);
        base.direction = layoutDirection();
        const auto [from, to] = g.rowsIn(top, bottom);
        for (int i = from; i < to; ++i) {
            QStyleOptionViewItem opt = base;
            opt.rect = toViewport_(g.tile(i));
            // The base option can carry state that belongs to the view as a whole, such as its
            // focus. It is cleared so that each flag below is set for the row it applies to.
            opt.state &=
                ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_HasFocus | QStyle::State_Selected);
            // The flag outlasts the pointer while the hover fades out, so a delegate that reads
            // hoverAmount() can paint the fade.
            if (i == hoverRow_ || hoverAmount(i) > 0)
                opt.state |= QStyle::State_MouseOver;
            if (i == pressRow_)
                opt.state |= QStyle::State_Sunken;
            const QModelIndex index = model()->index(i, 0, rootIndex());
            if (hasFocus() && currentIndex() == index)
                opt.state |= QStyle::State_HasFocus;
            const auto entering = entering_.constFind(i);
            const Enter::Frame e = entering == entering_.constEnd()
                                       ? Enter::Frame{}
                                       : Enter::frameAt(clock_.elapsed() - entering.value(), i);
            const qreal swiped = i == swipe_->row() ? swipe_->offset() : 0;
            if (e.opacity < 1.0 || swiped != 0) {
                // A row still waiting for its turn is fully transparent and is left out.
                if (e.opacity <= 0.0)
                    continue;
                // Drawn before the painter is shifted, so what lies behind a swiped row stays in
                // place while the tile moves.
                swipe_->paintBehind(p, opt.rect);
                p.save();
                p.setOpacity(e.opacity);
                // The entrance offset is a fraction of the tile's height: 0.1 on a 60 px tile
                // moves it by 6 px. The swipe offset is in pixels.
                p.translate(swiped, e.offset * (grid_ ? opt.rect.height() : g.tileHeight));
                delegate->paint(&p, opt, index);
                p.restore();
            } else {
                delegate->paint(&p, opt, index);
            }
        }
    }
    const QRect spin = toViewport_(g.spinnerRow());
    if (!spin.isEmpty() && spin.intersects(event->rect())) {
        const int s = PagedListGeometry::kSpinnerSize;
        const QRectF r(spin.center().x() - s / 2.0 + 0.5, spin.top() + PagedListGeometry::kSpinnerSpace, s, s);
        SpinnerPainter::paint(p, r, 2.6, AppColors::primary.color(), rowSpin_.elapsed());
    }
    // Painted last and without the scroll offset, so the disc stays over the rows at a fixed place
    // while they scroll.
    if (refreshing_) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(viewport()->width() / 2.0 - kRefreshDisc / 2.0, kRefreshPull - kRefreshDisc / 2.0,
                          kRefreshDisc, kRefreshDisc);
        p.setPen(QPen(AppColors::border.color(), 1));
        p.setBrush(AppColors::card.color());
        p.drawEllipse(disc);
        // An inset of 9 on each side leaves an 18 px spinner inside the 36 px disc.
        SpinnerPainter::paint(p, disc.adjusted(9, 9, -9, -9), 2.5, AppColors::primary.color(), refreshSpin_.elapsed());
    }
}
