// The catalogue's cards: a part (stock dot and count, its picture or initials, name, price, and
// an add button or a stepper once it is in the cart) and a device (new or used with its grade,
// name, specs and serial, price, and an add or in-cart button). `PosCardDelegate` paints them from
// what it prepared when the row arrived, and reads the cart of the moment from the controller.
#pragma once

#include "core/utils/json.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QImage>
#include <QMetaType>
#include <QSet>
#include <QString>

class PosController;
class QPainter;

struct PosCardLook {
    // What a tap on a card's part does.
    enum Part {
        card = 0,
        minus = 1,
        plus = 2,
    };

    bool device = false;
    qint64 id = 0;
    QString name;
    QString initials;
    QString price;
    // A device's specs and serial; empty for a part.
    QString sub;
    // A device's condition tag, amber for a used one.
    QString tag;
    bool used = false;
    int quantity = 0;
    int threshold = 0;
    // The picture's address; empty for none.
    QString imageUrl;

    static PosCardLook from(const Json& row);
    // The first letters of the first two words, whole user-perceived characters, upper-cased.
    static QString initialsOf(const QString& name);

    // `inCart` is the part's quantity in the cart (1 for a device in it), `left` the stock that
    // the cart leaves.
    // `photo` is the picture once it is in memory (null: the initials stand in).
    void paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, int inCart, int left, qreal hover,
               const QImage& photo = {}) const;
    // The part under `point` of a card painted in `rect`.
    Part partAt(const QRect& rect, Qt::LayoutDirection dir, int inCart, const QPoint& point) const;

    static QRect bottomBar(const QRect& rect, bool device);
};
Q_DECLARE_METATYPE(PosCardLook)

class PosCardDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 268;
    static constexpr int kMaxWidth = 210;
    static constexpr int kGap = 10;
    // Pictures are decoded no wider than this.
    static constexpr int kPhotoWidth = 420;

    explicit PosCardDelegate(PosController& controller, QObject* parent = nullptr);

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }
    int partAt(const QStyleOptionViewItem& option, const QVariant& prepared, const QPoint& point) const override;

private:
    int inCart_(const PosCardLook& look) const;
    QImage photo_(const QString& url, const QStyleOptionViewItem& option) const;

    PosController& controller_;
    // Pictures asked for once each.
    mutable QSet<QString> asked_;
};
