// The scrolling canvas of a paged list: the header, the rows (or grid cells) painted by the
// page's delegate, the spinner row while more may come, the empty view when there are no
// rows, and the refresh indicator. Rows are laid out in constant time each and only the
// rows on screen are painted. Taps and long presses on rows come through the kit's
// activation helper, one part per row and per target the delegate names inside a row; a row
// swiped aside with the mouse, in the directions the list allows, through `RowSwipe`.
#pragma once

#include "ui/kit/lists/paged_list_geometry.h"
#include "ui/kit/lists/row_swipe.h"
#include "ui/kit/paint/spinner_clock.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <utility>

class Activation;

class PagedItemsView : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 400;
    static constexpr int kEnterRows = 12;
    static constexpr int kHoverMs = 160;

    explicit PagedItemsView(QWidget* parent = nullptr);

    void setGrid(bool grid, qreal maxCrossAxisExtent, qreal childAspectRatio);
    // Grid cells of a fixed height (0 for the aspect ratio) with `gap` between them both ways.
    void setGridCells(int cellHeight, int gap);
    // Laid over the first part of the content; the view owns neither. The rows move when the
    // header's height changes.
    void setHeader(QWidget* header);
    void setEmpty(QWidget* empty);
    QWidget* header() const { return header_; }
    QWidget* emptyView() const { return empty_; }
    void setSpinner(bool on);
    bool hasSpinner() const { return spinner_; }
    void setRefreshing(bool on);
    bool isRefreshing() const { return refreshing_; }
    // Rows `rows` arrive one after another, each delayed by its position (when decorative
    // motion is on); rows from position 12 on never play it.
    void playEntrance(const QList<int>& rows);
    // How far row `row`'s entrance has run, 0 to 1 (1 when it plays no entrance).
    qreal entranceProgress(int row) const;
    // How far the pointer's hover over row `row` has eased in, 0 to 1.
    qreal hoverAmount(int row) const;
    // A long press (held, or a right click) on a row is taken, not the context menu.
    void setLongPressEnabled(bool enabled);
    bool longPressEnabled() const { return longPress_; }
    // Rows may be swiped aside towards these sides (none unless set).
    void setSwipeDirections(RowSwipe::Directions directions);
    RowSwipe* swipe() const { return swipe_; }
    // The row under `point` (viewport coordinates) and the delegate's part of it; -1 for none.
    std::pair<int, int> partAt(const QPoint& point) const;
    Activation* activation() const { return activation_; }

    PagedListGeometry layoutGeometry() const;
    int tileHeight() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

Q_SIGNALS:
    // The scroll position came within 400 px of the end.
    void nearEnd();
    // A row was clicked (pressed and released on one part of it) or chosen with Return, Enter
    // or Space (part 0).
    void rowTriggered(int row, int part);
    // A row was held, or clicked with the right button, while long presses are enabled.
    void rowLongPressed(int row);
    // A row was swiped past the threshold towards `direction` (and slides back).
    void rowSwiped(int row, RowSwipe::Direction direction);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void reset() override;

private:
    QRect toViewport_(QRect content) const;
    void placeWidgets_(const PagedListGeometry& g);
    void checkNearEnd_();
    void tick_();
    void updateTicker_();
    void setHover_(int row);
    void updateRow_(int row);
    int headerHeight_() const;

    QPointer<QWidget> header_;
    QPointer<QWidget> empty_;
    bool grid_ = false;
    qreal maxExtent_ = 260;
    qreal aspect_ = 0.78;
    int cellHeight_ = 0;
    int cellGap_ = 12;
    bool spinner_ = false;
    bool refreshing_ = false;
    int hoverRow_ = -1;
    int pressRow_ = -1;
    Activation* activation_ = nullptr;
    bool longPress_ = false;
    RowSwipe* swipe_ = nullptr;
    // One clock for the entrances and the hover fades: each row entering holds the time its
    // entrance began, each row fading its hover amount and where it heads.
    QElapsedTimer clock_;
    QHash<int, qint64> entering_;
    struct Hover {
        qreal value = 0;
        qreal target = 0;
    };
    QHash<int, Hover> hovers_;
    qint64 lastTick_ = 0;
    // The entrance's and the hover's frames; the spinner row and the refresh disc take theirs
    // from the kit's clock.
    QTimer ticker_;
    SpinnerClock rowSpin_;
    SpinnerClock refreshSpin_;
};
