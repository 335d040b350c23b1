// One row of the catalogue tree, painted: a device (the top of its card), a brand or a model with
// its chevron, picture, name, count and menu button, or a row of the "add" buttons under a device
// or a brand. What a row shows is prepared once from the records (`NodeLook`); the delegate paints
// it and says which of its parts lies under a point.
#pragma once

#include "features/settings/catalog/catalog_tree.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QAbstractItemDelegate>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

// What a row paints, in the language of the moment.
struct NodeLook {
    CatalogTree::Row::Kind kind = CatalogTree::Row::Kind::device;
    int depth = 0;
    // The open state's key: a device's or a brand's id (0 for other rows).
    int key = 0;
    QString name;
    QString subtitle;
    bool hidden = false;
    // Device and brand rows open onto their children (always: their "add" row is among them).
    bool opens = false;
    TvIcon icon;
    TvColor iconColor = AppColors::primary;
    int iconSize = 20;
    // A device's picture; empty for none.
    QUrl picture;
    // The labels of an action row's buttons (the second only under a device).
    QString firstAction;
    QString secondAction;

    static NodeLook of(const CatalogAnswer& answer, const CatalogTree::Row& row);
};

Q_DECLARE_METATYPE(NodeLook)

class CatalogNode : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // The parts of a row, as the view reports them.
    enum Part {
        row = 0,
        menu = 1,
        firstAction = 2,
        secondAction = 3,
    };

    static constexpr int kDeviceHeight = 64;
    static constexpr int kBrandHeight = 54;
    static constexpr int kModelHeight = 44;
    static constexpr int kActionsHeight = 44;
    static constexpr int kLeading = 36;
    static constexpr int kChevron = 20;
    static constexpr int kMenuBox = 36;

    explicit CatalogNode(QObject* parent = nullptr);

    static int heightOf(CatalogTree::Row::Kind kind);

    // How far a row's chevron has turned, 0 (closed) to 1 (a quarter turn: open); and how far the
    // pointer's hover over a part has eased in.
    std::function<qreal(const NodeLook& look)> turn;
    std::function<qreal(int row, int part)> hover;

    // The picture of a device row when it has arrived; asked for once and painted on arrival.
    QImage pictureOf(const QUrl& url, QWidget* view) const;

    // `rect` is the row, `direction` the page's; the same for `partAt`.
    void paintRow(QPainter& painter, const QRect& rect, Qt::LayoutDirection direction, const NodeLook& look, int row,
                  QWidget* view) const;
    int partAt(const QRect& rect, Qt::LayoutDirection direction, const NodeLook& look, const QPoint& point) const;
    // Where a part of the row sits (the menu button, an action button); empty for none.
    QRect partRect(const QRect& rect, Qt::LayoutDirection direction, const NodeLook& look, int part) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable QSet<QUrl> asked_;
    mutable QSet<QUrl> failed_;
};
