/*
 * Joins a row source to a model, an items view and a delegate, and picks which of three stacked
 * pages is in front. Changes in the source's rows, loading flags and error all run update_(),
 * which works out the page afresh from the current state; show_() then records it, places the
 * header and raises the page. One header widget moves between the placeholder column and the items
 * view. Input from the items view goes the other way, as load requests or as signals carrying the
 * row's data.
 */
#include "ui/kit/lists/paged_list_view.h"

#include "core/data/row_source.h"
#include "core/state/translation.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"

#include <QAction>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

PagedListView::PagedListView(RowSource& source, PagedItemDelegate* delegate, QWidget* empty, int skeletonHeight,
                             QWidget* parent)
    : QWidget(parent),
      source_(source),
      model_(new PagedListModel(source, this)),
      view_(new PagedItemsView(this)),
      stack_(new QStackedLayout(this)),
      skeletonPage_(new QScrollArea(this)),
      skeleton_(new SkeletonList(kSkeletonCards, skeletonHeight)),
      errorPage_(new QWidget(this)),
      empty_(empty),
      refreshAction_(new QAction(tx(QStringLiteral("common.refresh")), this)),
      skeletonHeight_(skeletonHeight)
{
    onLanguageChange(this, [action = refreshAction_] { action->setText(tx(QStringLiteral("common.refresh"))); });
    view_->setModel(model_);
    setDelegate(delegate);
    if (empty_)
        view_->setEmpty(empty_);

    auto* skeletonContent = new QWidget;
    skeletonColumn_ = new QVBoxLayout(skeletonContent);
    skeletonColumn_->setContentsMargins(0, 0, 0, 0);
    skeletonColumn_->setSpacing(0);
    skeletonColumn_->addWidget(skeleton_);
    skeletonColumn_->addStretch(1);
    skeletonPage_->setWidget(skeletonContent);
    skeletonPage_->setWidgetResizable(true);
    skeletonPage_->setFrameShape(QFrame::NoFrame);
    skeletonPage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skeletonPage_->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns background filling on for the widget it is given.
    skeletonContent->setAutoFillBackground(false);

    auto* errorColumn = new QVBoxLayout(errorPage_);
    errorColumn->setContentsMargins(0, 0, 0, 0);

    stack_->addWidget(skeletonPage_);
    stack_->addWidget(errorPage_);
    stack_->addWidget(view_);
    // The page in front is the one `shown_` names; update_() below changes both when the state
    // asks for another (a controller that has already loaded asks for none).
    stack_->setCurrentWidget(view_);

    refreshAction_->setShortcut(QKeySequence::Refresh);
    // The shortcut works only while the focus is in this view or one of its children, so several
    // lists in a window do not compete for the key.
    refreshAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshAction_, &QAction::triggered, this, &PagedListView::refresh);
    addAction(refreshAction_);
    // An actions context menu lists the actions of the widget it opens on, so the action is added
    // to the items view as well as to this widget.
    view_->addAction(refreshAction_);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(view_, &PagedItemsView::nearEnd, this, [this] { source_.loadMore(); });
    connect(view_, &PagedItemsView::rowTriggered, this, [this](int row, int part) {
        // The row number is checked against the model first, since row() passes it on to the
        // source unchecked.
        if (row >= 0 && row < model_->rowCount())
            Q_EMIT rowActivated(model_->row(row), row, part);
    });
    connect(view_, &PagedItemsView::rowLongPressed, this, [this](int row) {
        if (row >= 0 && row < model_->rowCount())
            Q_EMIT rowLongPressed(model_->row(row), row);
    });
    connect(view_, &PagedItemsView::rowSwiped, this, [this](int row, RowSwipe::Direction direction) {
        if (row >= 0 && row < model_->rowCount())
            Q_EMIT rowSwiped(model_->row(row), row, direction);
    });
    connect(model_, &PagedListModel::rowsArrived, this,
            [this](int first, int count, bool) { rowsArrived_(first, count); });

    const auto refreshState = [this] { update_(); };
    subs_.push_back(source_.listLoading().listen([refreshState](const bool&) { refreshState(); }));
    subs_.push_back(source_.listLoadingMore().listen([refreshState](const bool&) { refreshState(); }));
    subs_.push_back(source_.listError().listen([refreshState](const std::optional<ApiException>&) { refreshState(); }));
    subs_.push_back(source_.listRows().listen(refreshState));
    // Brings the page into line with a source that was already loading or had failed before the
    // listeners were attached.
    update_();
}

PagedListView::~PagedListView() = default;

ErrorView* PagedListView::errorView() const
{
    return errorView_;
}

void PagedListView::setHeader(QWidget* header, HeaderShown when)
{
    // Setting the same header again, perhaps with another `when`, must not delete it, so only a
    // different one is released.
    if (header_ && header_ != header) {
        view_->setHeader(nullptr);
        header_->deleteLater();
    }
    header_ = header;
    headerShown_ = when;
    // Raises the same page again, for the sake of the header placement done on the way.
    show_(shown_);
}

void PagedListView::setDelegate(PagedItemDelegate* delegate)
{
    if (delegate == delegate_)
        return;
    PagedItemDelegate* old = delegate_;
    delegate_ = delegate;
    delegate->setParent(this);
    view_->setItemDelegate(delegate);
    // The preparer holds the bare delegate pointer, so it is replaced before the old delegate is
    // released below. Setting it also resets the model, which drops everything the old delegate
    // prepared.
    model_->setPreparer([delegate](const Json& row) { return delegate->prepare(row); });
    if (old)
        old->deleteLater();
}

void PagedListView::setSkeletonCount(int count)
{
    if (count == skeleton_->count())
        return;
    auto* next = new SkeletonList(count, skeletonHeight_);
    // The layout hands back the old widget's item: it is ours to delete.
    delete skeletonColumn_->replaceWidget(skeleton_, next);
    skeleton_->deleteLater();
    skeleton_ = next;
}

void PagedListView::setLongPressEnabled(bool enabled)
{
    view_->setLongPressEnabled(enabled);
}

void PagedListView::setSwipeDirections(RowSwipe::Directions directions)
{
    view_->setSwipeDirections(directions);
}

void PagedListView::rowsArrived_(int first, int count)
{
    // A row plays its entrance the first time this view shows its record near the top; a
    // reload bringing the same records back, or a further page, plays nothing.
    QList<int> play;
    // Only positions below kEnterRows are looked at, so a page that starts further down adds no
    // keys and plays nothing.
    for (int i = first; i < first + count && i < PagedItemsView::kEnterRows; ++i) {
        const QString key = source_.rowKey(model_->row(i));
        if (!entered_.contains(key)) {
            entered_.insert(key);
            play << i;
        }
    }
    if (!play.isEmpty())
        view_->playEntrance(play);
}

void PagedListView::setGrid(bool grid, qreal maxCrossAxisExtent, qreal childAspectRatio)
{
    view_->setGrid(grid, maxCrossAxisExtent, childAspectRatio);
}

void PagedListView::setGridCells(int cellHeight, int gap)
{
    view_->setGridCells(cellHeight, gap);
}

void PagedListView::update_()
{
    // Rows on hand outrank both loading and failure: a reload that fails over 20 rows leaves the
    // list in front, and only an empty source can show placeholders or the error.
    const bool rows = !source_.listRows().isEmpty();
    Shown next = Shown::list;
    if (source_.listLoading().get() && !rows)
        next = Shown::skeleton;
    else if (source_.listError().get() && !rows)
        next = Shown::error;
    view_->setSpinner(rows && (source_.hasMorePages() || source_.listLoadingMore().get()));
    if (next == Shown::error && (shown_ != Shown::error || !errorView_)) {
        // An earlier error view may still be waiting for its deferred deletion; it goes now, so
        // that two never share the page. With none left, the pointer is null and this does
        // nothing.
        delete errorView_.data();
        const ApiException error = *source_.listError().get();
        errorView_ = new ErrorView(
            error, [this] { source_.load(); }, errorPage_);
        errorPage_->layout()->addWidget(errorView_);
    }
    if (next != shown_ || (next != Shown::error && errorView_)) {
        // Deferred because the retry callback starts a load, and the resulting change of state can
        // arrive here while the error view is still handling the click. The guarded pointer turns
        // null once the deletion happens.
        if (next != Shown::error && errorView_)
            errorView_->deleteLater();
        show_(next);
    } else {
        // Rows may have come or gone under the same view: a header shown only with rows follows.
        placeHeader_();
    }
}

void PagedListView::placeHeader_()
{
    if (!header_)
        return;
    if (shown_ == Shown::skeleton) {
        view_->setHeader(nullptr);
        // update_() can come here repeatedly during one load, so the header is inserted only if
        // the column does not hold it yet.
        if (skeletonColumn_->indexOf(header_) < 0)
            skeletonColumn_->insertWidget(0, header_);
        // Undoes the explicit hide() of the last branch, which would otherwise keep the header
        // hidden in its new place.
        header_->show();
    } else if (shown_ == Shown::list && (headerShown_ == HeaderShown::always || !source_.listRows().isEmpty())) {
        skeletonColumn_->removeWidget(header_);
        if (view_->header() != header_)
            view_->setHeader(header_);
    } else {
        skeletonColumn_->removeWidget(header_);
        if (view_->header() == header_)
            view_->setHeader(nullptr);
        // Reached on the error page, and over an empty list when the header goes with rows only.
        // The header is kept, hidden, for a later placement.
        header_->hide();
    }
}

void PagedListView::show_(Shown shown)
{
    // Must be set before placeHeader_(), which reads it to choose the header's place.
    shown_ = shown;
    placeHeader_();
    switch (shown) {
    case Shown::skeleton:
        stack_->setCurrentWidget(skeletonPage_);
        break;
    case Shown::error:
        stack_->setCurrentWidget(errorPage_);
        break;
    case Shown::list:
        stack_->setCurrentWidget(view_);
        break;
    }
}

void PagedListView::refresh()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    refresh_();
}

QCoro::Task<> PagedListView::refresh_()
{
    // Each refresh takes a number, and only the latest may stop the indicator. If a second starts
    // while the first is loading, the first ends with mine = 1 against refreshSeq_ = 2 and leaves
    // it turning.
    const int mine = ++refreshSeq_;
    QPointer<PagedListView> self(this);
    view_->setRefreshing(true);
    QCoro::Task<> load = source_.load();
    co_await load;
    // The view may have been destroyed during the wait, so the guarded pointer is tested before
    // any member is read.
    if (self && refreshSeq_ == mine)
        view_->setRefreshing(false);
}
