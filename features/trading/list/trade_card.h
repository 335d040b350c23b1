// The trading list's card: the device's photo with its badges (sold, featured, condition), the
// name, the price with the struck original, and for "finance" the profit. `TradeCardLook` is
// what one card paints, prepared once per row and language; `TradeCardDelegate` paints it.
#pragma once

#include "core/utils/json.h"
#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

struct TradeBadge {
    QString label;
    TvColor color;
    std::optional<TvIcon> icon;
};

struct TradeCardLook {
    qint64 id = 0;
    QString name;
    QString imageUrl;
    QList<TradeBadge> badges;
    // "—" without a price.
    QString price;
    // Empty unless 0 < sell < original.
    QString struck;
    // Shown for "finance" with a price, and only when both sides share a currency.
    QString profit;
    bool profitNegative = false;

    // `finance` is whether the user may see money earned; `storeCurrency` stands in for a
    // record's empty currencies.
    static TradeCardLook from(const Json& record, bool finance, const QString& storeCurrency);
};

Q_DECLARE_METATYPE(TradeCardLook)

class TradeCardDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    // The width photos are decoded at, about a cell's.
    static constexpr int kPhotoDecodeWidth = 240;

    // `view` is repainted when a photo arrives.
    explicit TradeCardDelegate(QWidget* view, QObject* parent = nullptr);

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int row) const override;
    int tileHeight() const override { return 300; }

    // The height under the photo, for the card's text.
    static int textHeight(bool withProfit);

private:
    void paintPhoto_(QPainter& p, const QRectF& box, const TradeCardLook& look) const;

    QPointer<QWidget> view_;
    mutable QSet<QUrl> asked_;
};
