/*
 * Stacks a header, cards of rows and a footer in content coordinates and maps them to the viewport
 * by the scroll offset to paint, hit test and place widgets. layout_ computes that geometry
 * lazily: invalidate_ marks it stale, and the methods that need it call layout_ first. Running
 * toggles and entrances are stored as start times on one clock; while there are some, the ticker
 * lays out again or repaints, and settled follows when a closing node has run its time. Clicks
 * come through Activation, which knows row and part as one number.
 */
#include "features/settings/catalog/catalog_tree_view.h"

#include "features/settings/catalog/catalog_node.h"
#include "features/settings/catalog/catalog_tree_model.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/motion/enter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

// Parts of one row in the activation helper's numbering: row × kRowParts + the node's part.
constexpr int kRowParts = 8;

// Quick at first, with a long soft end. The segment ends at (1, 1), as a spline easing curve must.
QEasingCurve growCurve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return c;
}

// Clamped because an entry can outlive its animation: the chevron is done after 160 ms but its
// toggle stays for 280, so at 200 ms 200 / 160 = 1.25 becomes 1.
qreal progress(qint64 elapsed, int duration)
{
    return std::clamp(qreal(elapsed) / duration, 0.0, 1.0);
}

} // namespace

CatalogTreeView::CatalogTreeView(QWidget* parent) : QAbstractItemView(parent), node_(new CatalogNode(this))
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, moves would arrive only while a button is held and hover would not follow
    // the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(48);
    setItemDelegate(node_);
    clock_.start();
    ticker_.setInterval(16);
    connect(&ticker_, &QTimer::timeout, this, &CatalogTreeView::tick_);

    node_->turn = [this](const NodeLook& look) { return turn(look.kind, look.key); };
    node_->hover = [this](int row, int part) { return hover_(row, part); };

    activation_ = new Activation(viewport());
    // Row and part travel as one number: row 3, part 2 is 3 × 8 + 2 = 26, and the tap handler gets
    // them back with 26 / 8 = 3 and 26 % 8 = 2. A part must therefore stay below kRowParts, or it
    // would read as a part of the next row. -1 means nothing to press.
    activation_->setHitTest([this](const QPoint& at) {
        const auto [row, part] = partAt(at);
        return row < 0 || part < 0 ? -1 : row * kRowParts + part;
    });
    activation_->setOnTap([this] {
        const int row = activation_->part() / kRowParts;
        if (!model_ || row >= model_->rowCount())
            return;
        setFocus(Qt::MouseFocusReason);
        // The clicked row becomes current before the signal goes out, so listeners find it there
        // and the arrow keys go on from it.
        setCurrentIndex(model_->index(row));
        Q_EMIT rowTriggered(row, activation_->part() % kRowParts);
    });
    connect(activation_, &Activation::pressStarted, this, [this] {
        pressRow_ = activation_->part() / kRowParts;
        viewport()->update();
    });
    connect(activation_, &Activation::pressEnded, this, [this] {
        pressRow_ = -1;
        viewport()->update();
    });
}

CatalogTreeView::~CatalogTreeView() = default;

void CatalogTreeView::setTreeModel(CatalogTreeModel* model)
{
    // Set before setModel, because that call resets the view, and reset already lays out from
    // model_.
    model_ = model;
    setModel(model);
    invalidate_();
}

void CatalogTreeView::setHeader(QWidget* header)
{
    header_ = header;
    if (header) {
        header->setParent(viewport());
        header->installEventFilter(this);
        // setParent hides a widget, so it has to be shown again. As a child of the viewport it
        // takes the viewport coordinates that placeWidgets_ computes.
        header->show();
    }
    invalidate_();
}

void CatalogTreeView::setFooter(QWidget* footer)
{
    footer_ = footer;
    if (footer) {
        footer->setParent(viewport());
        footer->installEventFilter(this);
        footer->show();
    }
    invalidate_();
}

// Unlike the header and the footer it is not shown here: invalidate_ reaches placeWidgets_, which
// shows or hides it by the row count.
void CatalogTreeView::setEmpty(QWidget* empty)
{
    empty_ = empty;
    if (empty) {
        empty->setParent(viewport());
        empty->installEventFilter(this);
    }
    invalidate_();
}

void CatalogTreeView::setOpenTest(std::function<bool(Kind, int)> isOpen)
{
    isOpen_ = std::move(isOpen);
    viewport()->update();
}

qint64 CatalogTreeView::nodeKey_(Kind kind, int key)
{
    // The kind fills the upper 32 bits, so a device and a brand with the same key stay apart. The
    // cast to quint32 keeps the sign bits of a negative key out of the kind.
    return (qint64(kind) << 32) | quint32(key);
}

void CatalogTreeView::animateToggle(Kind kind, int key, bool opening)
{
    const qint64 k = nodeKey_(kind, key);
    // With motion off no entry remains, so growth is 1 and turn follows the open test at once.
    // settled is not emitted on this path, so the caller must not wait for it before removing the
    // children.
    if (!Motion::on()) {
        toggles_.remove(k);
        invalidate_();
        return;
    }
    Toggle t;
    // A toggle reversed midway goes on from where it stands: a node closing at growth 0.6 reopens
    // from 0.6, without a jump. Both values are read before insert replaces the old entry, and the
    // chevron has its own start because it runs on a different time.
    t.from = toggles_.contains(k) ? growth(kind, key) : (opening ? 0.0 : 1.0);
    t.turnFrom = toggles_.contains(k) ? turn(kind, key) : (opening ? 0.0 : 1.0);
    t.to = opening ? 1.0 : 0.0;
    t.turnTo = t.to;
    t.start = clock_.elapsed();
    toggles_.insert(k, t);
    invalidate_();
    updateTicker_();
}

bool CatalogTreeView::isClosing(Kind kind, int key) const
{
    const auto it = toggles_.constFind(nodeKey_(kind, key));
    // The target is set to exactly 0.0 or 1.0, never computed, so comparing for equality is sound.
    return it != toggles_.constEnd() && it->to == 0.0;
}

qreal CatalogTreeView::growth(Kind kind, int key) const
{
    const auto it = toggles_.constFind(nodeKey_(kind, key));
    // A node at rest shows all the child rows the model has for it, be it open or closed. Leaving
    // out the children of a closed node is up to whoever sets the rows.
    if (it == toggles_.constEnd())
        return 1.0;
    static const QEasingCurve curve = growCurve();
    const qreal t = curve.valueForProgress(progress(clock_.elapsed() - it->start, kGrowMs));
    return it->from + (it->to - it->from) * t;
}

qreal CatalogTreeView::turn(Kind kind, int key) const
{
    const auto it = toggles_.constFind(nodeKey_(kind, key));
    // At rest the chevron follows the open test; until one is set, nodes look closed.
    if (it == toggles_.constEnd())
        return isOpen_ && isOpen_(kind, key) ? 1.0 : 0.0;
    const qreal t =
        QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress(clock_.elapsed() - it->start, kTurnMs));
    return it->turnFrom + (it->turnTo - it->turnFrom) * t;
}

bool CatalogTreeView::isAnimating() const
{
    return !toggles_.isEmpty() || !entering_.isEmpty();
}

void CatalogTreeView::enterNewCards()
{
    // The cards' tops and keys are read below, so the layout has to match the present rows first.
    layout_();
    const bool motion = Motion::on();
    const qint64 now = clock_.elapsed();
    for (const Card& card : cards_) {
        if (entered_.contains(card.key))
            continue;
        // Remembered even if the card does not animate, so one that is scrolled to later, or comes
        // back after a search, does not enter then.
        entered_.insert(card.key);
        // Only what the first screen shows enters; a card further down is simply there.
        if (motion && card.index <= Enter::kMaxIndex && card.top - verticalOffset() < viewport()->height())
            entering_.insert(card.key, now);
    }
    updateTicker_();
    viewport()->update();
}

// A row in no card, or in a card that is not entering, counts as fully arrived.
qreal CatalogTreeView::entranceProgress(int row) const
{
    const int c = cardOf_(row);
    if (c < 0)
        return 1.0;
    const auto it = entering_.constFind(cards_[size_t(c)].key);
    if (it == entering_.constEnd())
        return 1.0;
    return Enter::frameAt(clock_.elapsed() - it.value(), cards_[size_t(c)].index).opacity;
}

int CatalogTreeView::widgetHeight_(QWidget* w) const
{
    if (!w)
        return 0;
    const int width = viewport()->width();
    // A widget with wrapped text gets its height for the present width. A negative answer means it
    // has none, and the size hint decides.
    const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
    return h >= 0 ? h : w->sizeHint().height();
}

// Lays out at once, not at the next paint, because the scroll range and the places of the header
// and footer depend on the new heights.
void CatalogTreeView::invalidate_()
{
    dirty_ = true;
    updateGeometries();
    viewport()->update();
}

// One pass over the rows, with y as the next free content position. Children are first laid out at
// full height; when their block ends, y is pulled back to the part that shows, so all that follows
// moves up with it.
void CatalogTreeView::layout_() const
{
    const int width = viewport()->width();
    // The width counts as well, since the header, the footer and the empty view may wrap to
    // another height.
    if (!dirty_ && laidWidth_ == width)
        return;
    dirty_ = false;
    laidWidth_ = width;
    const int n = model_ ? model_->rowCount() : 0;
    geo_.assign(size_t(n), Geo{});
    cards_.clear();
    cardOfRow_.assign(size_t(n), -1);

    int y = widgetHeight_(header_);
    if (header_)
        y += kHeaderGap;
    rowsTop_ = y;

    // An open block of children: where it starts, its first row and how much of it shows.
    struct Block {
        bool open = false;
        int start = 0;
        int first = 0;
        qreal growth = 1.0;
    };
    Block device, brand;
    // Ends a block before row `end`. If it starts at 100, its rows reach to 300 and growth is
    // 0.25, then 50 pixels show: its rows are clipped to 100 to 150 and y returns to 150. max and
    // min only narrow a clip, so rows of a brand inside a shrinking device keep the tighter of the
    // two.
    const auto close = [&](Block& b, int end) {
        if (!b.open)
            return;
        b.open = false;
        const int shown = int(std::lround((y - b.start) * b.growth));
        for (int i = b.first; i < end; ++i) {
            geo_[size_t(i)].clipTop = std::max(geo_[size_t(i)].clipTop, b.start);
            geo_[size_t(i)].clipBottom = std::min(geo_[size_t(i)].clipBottom, b.start + shown);
        }
        y = b.start + shown;
    };
    // The brand closes before the device, because the device's height is measured from y after the
    // brand has shrunk. The bottom padding scales with the growth, 3 pixels at 0.5, so the card
    // does not jump when the last children leave. Before the first card there is nothing to close.
    const auto closeCard = [&](int end) {
        close(brand, end);
        if (cards_.empty())
            return;
        Card& card = cards_.back();
        const bool children = end > card.first + 1;
        const qreal g = device.growth;
        close(device, end);
        card.last = end - 1;
        card.bottom = y + (children ? int(std::lround(kCardPad * g)) : 0);
        y = card.bottom + kCardGap;
    };

    for (int i = 0; i < n; ++i) {
        const CatalogTree::Row& row = model_->row(i);
        const int h = CatalogNode::heightOf(row.kind);
        if (row.kind == Kind::device) {
            // The previous card must end first: that sets y to its bottom plus the gap, where this
            // card starts.
            closeCard(i);
            Card card;
            card.first = i;
            card.top = y;
            card.index = row.card;
            // Keys come from the answer, so a model with rows must have one. Animations are stored
            // by key, as row numbers shift when nodes open.
            card.key = model_->answer()->devices[row.device].key;
            cards_.push_back(card);
        } else if (row.kind == Kind::brand || row.kind == Kind::deviceActions) {
            // These rows are not children of the open brand, so its block ends, and y is pulled
            // back, before they get their place.
            close(brand, i);
        }
        cardOfRow_[size_t(i)] = int(cards_.size()) - 1;
        // The widest limits stand for no clip; closing a block narrows them.
        geo_[size_t(i)] = Geo{y, h, INT_MIN, INT_MAX};
        y += h;
        // The block starts after y has passed the node's own row, so that row is never clipped by
        // its own animation.
        if (row.kind == Kind::device) {
            device = Block{true, y, i + 1, growth(Kind::device, cards_.back().key)};
        } else if (row.kind == Kind::brand) {
            const int key = model_->answer()->devices[row.device].brands[row.brand].key;
            brand = Block{true, y, i + 1, growth(Kind::brand, key)};
        }
    }
    // closeCard leaves a gap below the last card, and the empty view gets the same gap, so the
    // footer keeps its distance either way.
    if (n > 0)
        closeCard(n);
    else if (empty_)
        y += widgetHeight_(empty_) + kCardGap;
    rowsBottom_ = y;
    footerTop_ = y + (footer_ ? kFooterGap : 0);
    contentHeight_ = footerTop_ + widgetHeight_(footer_) + kEndSpace;
}

int CatalogTreeView::contentHeight() const
{
    layout_();
    return contentHeight_;
}

int CatalogTreeView::cardOf_(int row) const
{
    layout_();
    return row >= 0 && size_t(row) < cardOfRow_.size() ? cardOfRow_[size_t(row)] : -1;
}

QRect CatalogTreeView::toViewport_(QRect content) const
{
    content.translate(0, -verticalOffset());
    // Mirrors x in a right to left layout: in a viewport 400 wide, a rectangle at x 0 with width
    // 100 lands at x 300.
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), content);
}

QRect CatalogTreeView::rowRect(int row) const
{
    layout_();
    if (row < 0 || size_t(row) >= geo_.size())
        return {};
    const Geo& g = geo_[size_t(row)];
    return toViewport_(QRect(0, g.y, viewport()->width(), g.h));
}

QRect CatalogTreeView::partRect(int row, int part) const
{
    const QRect r = rowRect(row);
    if (r.isEmpty() || !model_)
        return {};
    return node_->partRect(r, layoutDirection(), model_->look(row), part);
}

std::pair<int, int> CatalogTreeView::partAt(const QPoint& point) const
{
    const QModelIndex at = indexAt(point);
    if (!at.isValid())
        return {-1, -1};
    const int row = at.row();
    return {row, node_->partAt(rowRect(row), layoutDirection(), model_->look(row), point)};
}

int CatalogTreeView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

QRect CatalogTreeView::visualRect(const QModelIndex& index) const
{
    return index.isValid() ? rowRect(index.row()) : QRect();
}

QModelIndex CatalogTreeView::indexAt(const QPoint& point) const
{
    if (!model_)
        return {};
    layout_();
    const int y = point.y() + verticalOffset();
    // Finds the first card that ends below y. Bottoms are exclusive: with cards at 0 to 100 and
    // 110 to 200, y = 105 finds the second card, and as it starts at 110 the point lies in the gap
    // and hits nothing.
    const auto card =
        std::lower_bound(cards_.begin(), cards_.end(), y, [](const Card& c, int v) { return c.bottom <= v; });
    if (card == cards_.end() || y < card->top)
        return {};
    // A row counts only where it is both laid out and unclipped, so the hidden children of a
    // shrinking node do not catch clicks meant for the rows drawn over them.
    const auto shows = [y](const Geo& g) {
        return y >= std::max(g.y, g.clipTop) && y < std::min(g.y + g.h, g.clipBottom);
    };
    const auto begin = geo_.begin() + card->first;
    const auto end = geo_.begin() + card->last + 1;
    // While a block grows or shrinks, the rows after it stand higher than its own: look at each.
    if (!toggles_.isEmpty()) {
        for (auto it = begin; it != end; ++it) {
            if (shows(*it))
                return model_->index(int(it - geo_.begin()));
        }
        return {};
    }
    // With nothing moving, rows are sorted by y, so the last one starting at or above y is the
    // only candidate. shows still rejects it when the point lies in the padding under the last
    // row.
    auto it = std::upper_bound(begin, end, y, [](int v, const Geo& g) { return v < g.y; });
    if (it == begin)
        return {};
    --it;
    return shows(*it) ? model_->index(int(it - geo_.begin())) : QModelIndex();
}

void CatalogTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    layout_();
    const Geo& g = geo_[size_t(index.row())];
    QScrollBar* bar = verticalScrollBar();
    const int h = viewport()->height();
    int to = bar->value();
    switch (hint) {
    case PositionAtTop:
        to = g.y;
        break;
    case PositionAtBottom:
        to = g.y + g.h - h;
        break;
    case PositionAtCenter:
        to = g.y + g.h / 2 - h / 2;
        break;
    // Moves no further than needed. With 300 to 700 in view, a row from 680 to 730 scrolls to 330,
    // so its bottom just fits; a row already in view changes nothing.
    case EnsureVisible:
        if (g.y < to)
            to = g.y;
        else if (g.y + g.h > to + h)
            to = g.y + g.h - h;
        break;
    }
    // The bar clamps the value to its range, so a target above the start or past the end needs no
    // check.
    bar->setValue(to);
}

// With no current row, the up and down arrows both pick the first. A page is the number of model
// rows that fit, at least one; rows differ in height, so it is only approximately a screenful.
QModelIndex CatalogTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (!model_ || model_->rowCount() == 0)
        return {};
    const int last = model_->rowCount() - 1;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const int page = std::max(1, viewport()->height() / CatalogNode::kModelHeight);
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = row < 0 ? 0 : row + 1;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = last;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // The clamp stops at the first and last row instead of wrapping, and also turns -1, no current
    // row, into 0 for the left and right keys.
    return model_->index(std::clamp(row, 0, last));
}

// Nothing is ever selected in this view, but the base class requires these two overrides.
void CatalogTreeView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags) {}

QRegion CatalogTreeView::visualRegionForSelection(const QItemSelection&) const
{
    return {};
}

void CatalogTreeView::updateGeometries()
{
    layout_();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
    // Comes after setRange, since shorter content can pull the scroll value back, and the widgets'
    // places depend on that value.
    placeWidgets_();
    QAbstractItemView::updateGeometries();
}

void CatalogTreeView::placeWidgets_()
{
    const int width = viewport()->width();
    if (header_)
        header_->setGeometry(toViewport_(QRect(0, 0, width, widgetHeight_(header_))));
    if (empty_) {
        const bool show = !model_ || model_->rowCount() == 0;
        if (show)
            empty_->setGeometry(toViewport_(QRect(0, rowsTop_, width, widgetHeight_(empty_))));
        empty_->setVisible(show);
    }
    if (footer_)
        footer_->setGeometry(toViewport_(QRect(0, footerTop_, width, widgetHeight_(footer_))));
}

void CatalogTreeView::scrollContentsBy(int dx, int dy)
{
    QAbstractItemView::scrollContentsBy(dx, dy);
    // The base class repaints the viewport, but the header, footer and empty view are real child
    // widgets and have to be moved along with the rows.
    placeWidgets_();
}

void CatalogTreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    dirty_ = true;
    updateGeometries();
}

void CatalogTreeView::reset()
{
    QAbstractItemView::reset();
    // These are row numbers of the old rows, and so is what a press in progress refers to, hence
    // the cancel. Toggles and entrances are stored by key and run on across the reset.
    hoverRow_ = hoverPart_ = pressRow_ = -1;
    activation_->cancel();
    invalidate_();
}

void CatalogTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // A repaint is enough: a row's height depends on its kind alone, so new looks move nothing.
    viewport()->update();
}

bool CatalogTreeView::eventFilter(QObject* watched, QEvent* event)
{
    // The header, the footer or the empty view changed its size (a language, a wrapped line).
    if ((watched == header_ || watched == footer_ || watched == empty_) && event->type() == QEvent::LayoutRequest)
        invalidate_();
    return QAbstractItemView::eventFilter(watched, event);
}

void CatalogTreeView::updateTicker_()
{
    // A running timer is left alone, because start would begin its interval anew and frequent
    // calls could hold back the next tick.
    if (isAnimating() && !ticker_.isActive())
        ticker_.start();
    else if (!isAnimating())
        ticker_.stop();
}

void CatalogTreeView::tick_()
{
    const qint64 now = clock_.elapsed();
    bool closed = false;
    bool moved = false;
    for (auto it = toggles_.begin(); it != toggles_.end();) {
        moved = true;
        // An entry stays until the longer of the two animations is over, so neither the growth nor
        // the chevron is cut short.
        if (now - it->start >= std::max(kGrowMs, kTurnMs)) {
            closed = closed || it->to == 0.0;
            it = toggles_.erase(it);
        } else {
            ++it;
        }
    }
    // One limit serves all cards: the delay of the last index that may enter plus the length of
    // one entrance.
    const qint64 enterLength = Enter::delayMs(Enter::kMaxIndex) + Enter::kDurationMs;
    for (auto it = entering_.begin(); it != entering_.end();)
        it = now - it.value() > enterLength ? entering_.erase(it) : std::next(it);
    // A toggle changes heights and needs a new layout and scroll range; an entrance changes only
    // how a card is painted.
    if (moved)
        invalidate_();
    else
        viewport()->update();
    updateTicker_();
    // The entry is gone by now, so growth is back at 1 and the closed node's children would show
    // in full. Listeners should remove them directly in their slot, before the pending repaint.
    // The signal comes last, so a slot that starts a new toggle finds the ticker settled.
    if (closed)
        Q_EMIT settled();
}

qreal CatalogTreeView::hover_(int row, int part) const
{
    return row == hoverRow_ && part == hoverPart_ ? 1.0 : 0.0;
}

void CatalogTreeView::mouseMoveEvent(QMouseEvent* event)
{
    const auto [row, part] = partAt(event->position().toPoint());
    if (row != hoverRow_ || part != hoverPart_) {
        hoverRow_ = row;
        hoverPart_ = part;
        // The row itself gets the hand only if it opens something; its other parts always do.
        const bool active = row >= 0 && part >= 0 && (part != CatalogNode::row || model_->look(row).opens);
        viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void CatalogTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Handled before the base class, which has its own uses for these keys.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        Q_EMIT rowTriggered(currentIndex().row(), CatalogNode::row);
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

bool CatalogTreeView::viewportEvent(QEvent* event)
{
    // Once the pointer has left, no move event comes to clear the hover, so it is done here.
    if (event->type() == QEvent::Leave && hoverRow_ >= 0) {
        hoverRow_ = hoverPart_ = -1;
        viewport()->update();
    }
    return QAbstractItemView::viewportEvent(event);
}

void CatalogTreeView::paintEvent(QPaintEvent* event)
{
    layout_();
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    // The area to repaint, in content coordinates. QRect::bottom is the last pixel inside, so + 1
    // makes the end exclusive: an offset of 50 and a rectangle 100 high from 0 give 50 to 150.
    const int top = verticalOffset() + event->rect().top();
    const int bottom = verticalOffset() + event->rect().bottom() + 1;
    const int width = viewport()->width();
    const Qt::LayoutDirection dir = layoutDirection();
    const qint64 now = clock_.elapsed();
    // The first card that reaches into the band.
    auto card = std::lower_bound(cards_.begin(), cards_.end(), top, [](const Card& c, int v) { return c.bottom < v; });
    for (; card != cards_.end() && card->top < bottom; ++card) {
        const auto entering = entering_.constFind(card->key);
        const Enter::Frame e =
            entering == entering_.constEnd() ? Enter::Frame{} : Enter::frameAt(now - entering.value(), card->index);
        if (e.opacity <= 0.0)
            continue;
        p.save();
        p.setOpacity(e.opacity);
        // The shift is a share of the card's height and exists only in the painter; hit testing
        // uses the final place even during the entrance.
        p.translate(0, e.offset * (card->bottom - card->top));
        // Half a pixel inwards, so the one pixel border falls on whole pixels and inside the card.
        const QRectF box =
            QRectF(toViewport_(QRect(0, card->top, width, card->bottom - card->top))).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(AppColors::border.color(), 1));
        p.setBrush(AppColors::card.color());
        p.drawRoundedRect(box, kCardRadius, kCardRadius);
        // The rows of the band only; while a block moves, the rows after it stand higher than its
        // own, so each row of the card is looked at.
        const auto end = geo_.begin() + card->last + 1;
        auto first = toggles_.isEmpty() ? std::lower_bound(geo_.begin() + card->first, end, top,
                                                           [](const Geo& g, int v) { return g.y + g.h <= v; })
                                        : geo_.begin() + card->first;
        for (auto it = first; it != end; ++it) {
            if (it->y >= bottom) {
                if (toggles_.isEmpty())
                    break;
                continue;
            }
            const int i = int(it - geo_.begin());
            // The slice of the row that shows. A row from 140 to 188 in a block clipped at 150
            // paints 140 to 150; clipped at 130 it is skipped.
            const int clipTop = std::max(it->y, it->clipTop);
            const int clipBottom = std::min(it->y + it->h, it->clipBottom);
            if (clipBottom <= clipTop)
                continue;
            const QRect rect = toViewport_(QRect(0, it->y, width, it->h));
            p.save();
            if (clipTop > it->y || clipBottom < it->y + it->h)
                p.setClipRect(toViewport_(QRect(0, clipTop, width, clipBottom - clipTop)), Qt::IntersectClip);
            // Drawn before the row, so the tint lies under its content; the focus outline comes
            // after it and lies on top.
            if (i == pressRow_) {
                QColor press = AppColors::tint.color();
                p.setPen(Qt::NoPen);
                p.setBrush(press);
                p.drawRoundedRect(QRectF(rect).adjusted(4, 3, -4, -3), 12, 12);
            }
            node_->paintRow(p, rect, dir, model_->look(i), i, viewport());
            if (hasFocus() && currentIndex().row() == i) {
                p.setPen(QPen(AppColors::primary.color(), 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(rect).adjusted(3, 2, -3, -2), 12, 12);
            }
            p.restore();
        }
        p.restore();
    }
}
