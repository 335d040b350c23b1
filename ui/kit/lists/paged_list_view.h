// The scrolling list (or grid) over a row source (a PagedController, or a list controller of
// its own). It shows one of three things: the
// header over placeholder cards during the first load, the error view when the first load
// failed with no rows, else the rows (header first, the empty view when there are none, a
// spinner row while more may come). Scrolling within 400 px of the end asks for the next
// page; the refresh action (F5, or the context menu) reloads while the rows stay on screen.
// The first rows play their entrance once per row key for the life of the view.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"
#include "ui/kit/lists/row_swipe.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

#include <qcoro/qcorotask.h>

class ErrorView;
class PagedItemDelegate;
class PagedItemsView;
class PagedListModel;
class QAction;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class RowSource;
class SkeletonList;

class PagedListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonCards = 6;

    enum class Shown {
        skeleton,
        error,
        list
    };

    // `source` belongs to the page (usually to the account scope) and must outlive the view;
    // the view takes `delegate` and `empty`. `skeletonHeight` is the height of each
    // placeholder card during the first load.
    PagedListView(RowSource& source, PagedItemDelegate* delegate, QWidget* empty, int skeletonHeight,
                  QWidget* parent = nullptr);
    ~PagedListView() override;

    // Whether the header shows above the empty view too (a summary card), or only above rows (a
    // table's column names).
    enum class HeaderShown {
        always,
        withRows
    };
    // Shown above the rows and above the placeholders, not over the error view. Owned.
    void setHeader(QWidget* header, HeaderShown when = HeaderShown::always);
    void setGrid(bool grid, qreal maxCrossAxisExtent = 260, qreal childAspectRatio = 0.78);
    // Grid cells of a fixed height in place of the aspect ratio (0 for the ratio), `gap` apart
    // both ways.
    void setGridCells(int cellHeight, int gap = 12);
    // Another painting of the same rows (a table row in place of a card); the view takes it and
    // every row is prepared again.
    void setDelegate(PagedItemDelegate* delegate);
    // How many placeholder cards the first load shows (6 unless set).
    void setSkeletonCount(int count);
    PagedItemDelegate* delegate() const { return delegate_; }

    Shown shown() const { return shown_; }
    RowSource& source() const { return source_; }
    PagedListModel* model() const { return model_; }
    PagedItemsView* itemsView() const { return view_; }
    SkeletonList* skeleton() const { return skeleton_; }
    ErrorView* errorView() const;
    QWidget* header() const { return header_; }
    QWidget* emptyView() const { return empty_; }
    QAction* refreshAction() const { return refreshAction_; }

    // The refresh gesture: reloads page 1; the indicator turns until that load has ended.
    void refresh();
    // Rows take a long press (held, or a right click, in place of the context menu there).
    void setLongPressEnabled(bool enabled);
    // Rows may be swiped aside with the mouse towards these sides (none unless set); a swipe past
    // the threshold comes as `rowSwiped`, and the row slides back.
    void setSwipeDirections(RowSwipe::Directions directions);

Q_SIGNALS:
    // A row was clicked or activated with the keyboard; `part` is the delegate's target inside
    // the row (0 for the row itself, and for keys).
    void rowActivated(const Json& row, int index, int part);
    void rowLongPressed(const Json& row, int index);
    void rowSwiped(const Json& row, int index, RowSwipe::Direction direction);

private:
    void update_();
    void show_(Shown shown);
    void placeHeader_();
    QCoro::Task<> refresh_();
    void rowsArrived_(int first, int count);

    RowSource& source_;
    PagedItemDelegate* delegate_ = nullptr;
    PagedListModel* model_;
    PagedItemsView* view_;
    QStackedLayout* stack_;
    QScrollArea* skeletonPage_;
    QVBoxLayout* skeletonColumn_;
    SkeletonList* skeleton_;
    QWidget* errorPage_;
    QPointer<ErrorView> errorView_;
    QPointer<QWidget> header_;
    HeaderShown headerShown_ = HeaderShown::always;
    QWidget* empty_;
    QAction* refreshAction_;
    int skeletonHeight_ = 0;
    std::vector<Subscription> subs_;
    Shown shown_ = Shown::list;
    // The keys of the rows that played their entrance.
    QSet<QString> entered_;
    int refreshSeq_ = 0;
};
