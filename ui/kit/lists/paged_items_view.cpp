#include "ui/kit/lists/paged_items_view.h"

#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/kit/paint/spinner_painter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int kEnterStepMs = 20;
constexpr int kEnterMaxSteps = 6;
constexpr int kEnterMs = 200;
constexpr qreal kEnterRise = 0.0266667;
constexpr int kRefreshPull = 40;
constexpr int kRefreshDisc = 36;

} // namespace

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
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    verticalScrollBar()->setSingleStep(48);
    ticker_.setInterval(16);
    connect(&ticker_, &QTimer::timeout, this, &PagedItemsView::tick_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedItemsView::checkNearEnd_);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PagedItemsView::checkNearEnd_);
}

void PagedItemsView::setGrid(bool grid, qreal maxCrossAxisExtent, qreal childAspectRatio)
{
    grid_ = grid;
    maxExtent_ = maxCrossAxisExtent;
    aspect_ = childAspectRatio;
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::setHeader(QWidget* header)
{
    header_ = header;
    if (header) {
        header->setParent(viewport());
        header->show();
    }
    updateGeometries();
}

void PagedItemsView::setEmpty(QWidget* empty)
{
    empty_ = empty;
    if (empty)
        empty->setParent(viewport());
    updateGeometries();
}

void PagedItemsView::setSpinner(bool on)
{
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
    viewport()->update();
}

void PagedItemsView::playEntrance()
{
    if (!Motion::on()) {
        entering_ = false;
        return;
    }
    entering_ = true;
    entranceClock_.start();
    updateTicker_();
    viewport()->update();
}

qreal PagedItemsView::entranceProgress(int row) const
{
    if (!entering_ || row >= kEnterRows)
        return 1.0;
    const qint64 delay = qint64(kEnterStepMs) * qBound(0, row, kEnterMaxSteps);
    const qreal t = qBound<qreal>(0, qreal(entranceClock_.elapsed() - delay) / kEnterMs, 1);
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

int PagedItemsView::tileHeight() const
{
    if (auto* d = qobject_cast<PagedItemDelegate*>(itemDelegate()))
        return d->tileHeight();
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
    return header_->hasHeightForWidth() ? header_->heightForWidth(w) : header_->sizeHint().height();
}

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
    g.spinner = spinner_;
    g.emptyMinHeight = empty_ ? empty_->sizeHint().height() : 0;
    return g;
}

QRect PagedItemsView::toViewport_(QRect content) const
{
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
        to = tile.bottom() + 1 - h;
        break;
    case PositionAtCenter:
        to = tile.center().y() - h / 2;
        break;
    case EnsureVisible:
        if (tile.top() < to)
            to = tile.top();
        else if (tile.bottom() + 1 > to + h)
            to = tile.bottom() + 1 - h;
        break;
    }
    bar->setValue(to);
}

QModelIndex PagedItemsView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (!model() || model()->rowCount() == 0)
        return {};
    const PagedListGeometry g = layoutGeometry();
    const int n = g.columns();
    const int last = g.rows - 1;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int perPage = qMax(1, viewport()->height()
                                    / qMax(1, (g.grid ? g.cellSize().height() + g.kCellGap : g.tileHeight + g.kRowGap)))
                        * n;
    switch (action) {
    case MoveUp:
        row = row < 0 ? 0 : row - n;
        break;
    case MoveDown:
        row = row < 0 ? 0 : row + n;
        break;
    case MoveLeft:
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
    return model()->index(qBound(0, row, last), 0, rootIndex());
}

void PagedItemsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    QItemSelection selection;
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
    bar->setRange(0, qMax(0, g.contentHeight() - viewport()->height()));
    placeWidgets_();
    QAbstractItemView::updateGeometries();
}

void PagedItemsView::placeWidgets_()
{
    const PagedListGeometry g = layoutGeometry();
    if (header_)
        header_->setGeometry(toViewport_(g.header()));
    if (empty_) {
        const bool show = g.rows == 0;
        if (show)
            empty_->setGeometry(toViewport_(g.empty()));
        empty_->setVisible(show);
    }
}

void PagedItemsView::scrollContentsBy(int dx, int dy)
{
    QAbstractItemView::scrollContentsBy(dx, dy);
    placeWidgets_();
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

void PagedItemsView::reset()
{
    QAbstractItemView::reset();
    hoverRow_ = pressRow_ = -1;
    updateGeometries();
    viewport()->update();
}

void PagedItemsView::checkNearEnd_()
{
    QScrollBar* bar = verticalScrollBar();
    if (model() && model()->rowCount() > 0 && bar->value() > bar->maximum() - kLoadMoreDistance)
        Q_EMIT nearEnd();
}

void PagedItemsView::updateTicker_()
{
    if (entering_ && !ticker_.isActive())
        ticker_.start();
    else if (!entering_)
        ticker_.stop();
}

void PagedItemsView::tick_()
{
    if (entering_ && entranceClock_.elapsed() > kEnterStepMs * kEnterMaxSteps + kEnterMs) {
        entering_ = false;
        viewport()->update();
    } else if (entering_) {
        viewport()->update();
    }
    updateTicker_();
}

void PagedItemsView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.isValid() ? at.row() : -1;
    if (row != hoverRow_) {
        if (hoverRow_ >= 0 && model())
            viewport()->update(visualRect(model()->index(hoverRow_, 0)));
        hoverRow_ = row;
        if (row >= 0)
            viewport()->update(visualRect(at));
        viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void PagedItemsView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    pressRow_ = at.isValid() ? at.row() : -1;
    if (at.isValid())
        viewport()->update(visualRect(at));
    QAbstractItemView::mousePressEvent(event);
}

void PagedItemsView::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressRow_;
    if (pressRow_ >= 0 && model())
        viewport()->update(visualRect(model()->index(pressRow_, 0)));
    pressRow_ = -1;
    QAbstractItemView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed >= 0 && at.isValid() && at.row() == pressed)
        Q_EMIT rowTriggered(pressed);
}

void PagedItemsView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        Q_EMIT rowTriggered(currentIndex().row());
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

bool PagedItemsView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && hoverRow_ >= 0) {
        if (model())
            viewport()->update(visualRect(model()->index(hoverRow_, 0)));
        hoverRow_ = -1;
    }
    return QAbstractItemView::viewportEvent(event);
}

void PagedItemsView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const PagedListGeometry g = layoutGeometry();
    const int top = verticalOffset() + event->rect().top();
    const int bottom = verticalOffset() + event->rect().bottom() + 1;
    QAbstractItemDelegate* delegate = itemDelegate();
    if (model() && delegate) {
        QStyleOptionViewItem base;
        initViewItemOption(&base);
        base.direction = layoutDirection();
        const int rise = qRound(g.tileHeight * kEnterRise);
        const auto [from, to] = g.rowsIn(top, bottom);
        for (int i = from; i < to; ++i) {
            QStyleOptionViewItem opt = base;
            opt.rect = toViewport_(g.tile(i));
            opt.state &=
                ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_HasFocus | QStyle::State_Selected);
            if (i == hoverRow_)
                opt.state |= QStyle::State_MouseOver;
            if (i == pressRow_)
                opt.state |= QStyle::State_Sunken;
            const QModelIndex index = model()->index(i, 0, rootIndex());
            if (hasFocus() && currentIndex() == index)
                opt.state |= QStyle::State_HasFocus;
            const qreal e = entranceProgress(i);
            if (e < 1.0) {
                if (e <= 0.0)
                    continue;
                p.save();
                p.setOpacity(e);
                p.translate(0, (1.0 - e) * (grid_ ? opt.rect.height() * kEnterRise : rise));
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
    if (refreshing_) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(viewport()->width() / 2.0 - kRefreshDisc / 2.0, kRefreshPull - kRefreshDisc / 2.0,
                          kRefreshDisc, kRefreshDisc);
        p.setPen(QPen(AppColors::border.color(), 1));
        p.setBrush(AppColors::card.color());
        p.drawEllipse(disc);
        SpinnerPainter::paint(p, disc.adjusted(9, 9, -9, -9), 2.5, AppColors::primary.color(), refreshSpin_.elapsed());
    }
}
