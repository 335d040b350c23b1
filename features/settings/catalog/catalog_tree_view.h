// The scrolling tree of the catalogue page: above the rows a header (the search and the banner),
// below them a footer (the hint); one card per device holding its rows, rows of three heights,
// only the rows on screen painted, so a search that opens thousands of rows stays quick. A row's
// chevron turns in 160 ms and its children grow and shrink in 280 ms on the curve (0.2, 0.8, 0.2,
// 1.0), each card enters once; all of it only while decorative motion is on.
#pragma once

#include "features/settings/catalog/catalog_tree.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <vector>

class Activation;
class CatalogNode;
class CatalogTreeModel;

class CatalogTreeView : public QAbstractItemView {
    Q_OBJECT
public:
    using Kind = CatalogTree::Row::Kind;

    static constexpr int kGrowMs = 280;
    static constexpr int kTurnMs = 160;
    static constexpr int kCardGap = 10;
    static constexpr int kCardPad = 6;
    static constexpr int kCardRadius = 18;
    static constexpr int kHeaderGap = 14;
    static constexpr int kFooterGap = 6;
    static constexpr int kEndSpace = 16;

    explicit CatalogTreeView(QWidget* parent = nullptr);
    ~CatalogTreeView() override;

    // The view paints with its own `CatalogNode`.
    void setTreeModel(CatalogTreeModel* model);
    CatalogTreeModel* treeModel() const { return model_; }
    CatalogNode* node() const { return node_; }

    // Laid over the content above and below the rows; the view owns neither.
    void setHeader(QWidget* header);
    void setFooter(QWidget* footer);
    // Shown in the place of the rows when there are none.
    void setEmpty(QWidget* empty);
    QWidget* emptyView() const { return empty_; }

    // Whether a device's or a brand's children stand open: where its chevron rests.
    void setOpenTest(std::function<bool(Kind kind, int key)> isOpen);
    // The node was opened or closed: its chevron turns and its children grow or shrink. With
    // motion off nothing moves.
    void animateToggle(Kind kind, int key, bool opening);
    // Its children shrink now: they stay among the rows until `settled`.
    bool isClosing(Kind kind, int key) const;
    // How much of the node's children shows, 0 to 1.
    qreal growth(Kind kind, int key) const;
    // How far the node's chevron has turned, 0 (closed) to 1 (open).
    qreal turn(Kind kind, int key) const;
    bool isAnimating() const;

    // The cards of devices not shown before play their entrance (the first ones on screen only).
    void enterNewCards();
    // How far card `index`'s entrance has run, 0 to 1.
    qreal entranceProgress(int row) const;

    // A row's rectangle in the viewport as laid out (before clipping); empty for no such row.
    QRect rowRect(int row) const;
    QRect partRect(int row, int part) const;
    // The part of the row under a viewport point: {row, part}, {-1, -1} for none.
    std::pair<int, int> partAt(const QPoint& point) const;
    int contentHeight() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

Q_SIGNALS:
    // A part of a row was clicked, or the row was chosen with Return, Enter or Space (part 0).
    void rowTriggered(int row, int part);
    // A node finished shrinking: its children may leave the rows.
    void settled();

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
    void reset() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    // Content coordinates: y grows down, x left to right (mirrored when painted right to left).
    struct Geo {
        int y = 0;
        int h = 0;
        int clipTop = 0;
        int clipBottom = 0;
    };
    struct Card {
        int first = 0; // its device row
        int last = 0;
        int top = 0;
        int bottom = 0;
        int key = 0;
        int index = 0;
    };
    struct Toggle {
        qint64 start = 0;
        qreal from = 0;
        qreal to = 1;
        qreal turnFrom = 0;
        qreal turnTo = 1;
    };

    static qint64 nodeKey_(Kind kind, int key);
    void layout_() const;
    void invalidate_();
    int widgetHeight_(QWidget* w) const;
    QRect toViewport_(QRect content) const;
    void placeWidgets_();
    void tick_();
    void updateTicker_();
    int cardOf_(int row) const;
    qreal hover_(int row, int part) const;

    CatalogTreeModel* model_ = nullptr;
    CatalogNode* node_ = nullptr;
    Activation* activation_ = nullptr;
    QPointer<QWidget> header_;
    QPointer<QWidget> footer_;
    QPointer<QWidget> empty_;
    std::function<bool(Kind, int)> isOpen_;

    mutable bool dirty_ = true;
    mutable std::vector<Geo> geo_;
    mutable std::vector<Card> cards_;
    mutable std::vector<int> cardOfRow_;
    mutable int rowsTop_ = 0;
    mutable int rowsBottom_ = 0;
    mutable int footerTop_ = 0;
    mutable int contentHeight_ = 0;
    mutable int laidWidth_ = -1;

    QElapsedTimer clock_;
    QTimer ticker_;
    QHash<qint64, Toggle> toggles_;
    QSet<int> entered_;
    QHash<int, qint64> entering_;
    int hoverRow_ = -1;
    int hoverPart_ = -1;
    int pressRow_ = -1;
};
