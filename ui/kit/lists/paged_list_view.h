// The scrolling list (or grid) over a PagedController. It shows one of three things: the
// header over placeholder cards during the first load, the error view when the first load
// failed with no rows, else the rows (header first, the empty view when there are none, a
// spinner row while more may come). Scrolling within 400 px of the end asks for the next
// page; the refresh action (F5, or the context menu) reloads while the rows stay on screen.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QPointer>
#include <QWidget>

#include <vector>

#include <qcoro/qcorotask.h>

class ErrorView;
class PagedController;
class PagedItemDelegate;
class PagedItemsView;
class PagedListModel;
class QAction;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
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

    // `controller` belongs to the page (usually to the account scope) and must outlive the
    // view; the view takes `delegate` and `empty`. `skeletonHeight` is the height of each
    // placeholder card during the first load.
    PagedListView(PagedController& controller, PagedItemDelegate* delegate, QWidget* empty, int skeletonHeight,
                  QWidget* parent = nullptr);
    ~PagedListView() override;

    // Shown above the rows and above the placeholders, not over the error view. Owned.
    void setHeader(QWidget* header);
    void setGrid(bool grid, qreal maxCrossAxisExtent = 260, qreal childAspectRatio = 0.78);

    Shown shown() const { return shown_; }
    PagedController& controller() const { return controller_; }
    PagedListModel* model() const { return model_; }
    PagedItemsView* itemsView() const { return view_; }
    SkeletonList* skeleton() const { return skeleton_; }
    ErrorView* errorView() const;
    QWidget* header() const { return header_; }
    QWidget* emptyView() const { return empty_; }
    QAction* refreshAction() const { return refreshAction_; }

    // The refresh gesture: reloads page 1; the indicator turns until that load has ended.
    void refresh();

Q_SIGNALS:
    // A row was clicked or activated with the keyboard.
    void rowActivated(const Json& row, int index);

private:
    void update_();
    void show_(Shown shown);
    QCoro::Task<> refresh_();

    PagedController& controller_;
    PagedListModel* model_;
    PagedItemsView* view_;
    QStackedLayout* stack_;
    QScrollArea* skeletonPage_;
    QVBoxLayout* skeletonColumn_;
    SkeletonList* skeleton_;
    QWidget* errorPage_;
    QPointer<ErrorView> errorView_;
    QPointer<QWidget> header_;
    QWidget* empty_;
    QAction* refreshAction_;
    std::vector<Subscription> subs_;
    Shown shown_ = Shown::list;
    bool hadRows_ = false;
    int refreshSeq_ = 0;
};
