/*
 * Turns a device record into worded badges and texts, then paints them as a card whose text block
 * has a set height while the photo takes the rest. prepare() settles permission, currency and
 * wording, so paintTile() formats no money and looks up no translation. paintTile() paints the
 * photo, then the badges over it, the name, the prices, the profit and last the border.
 * textHeight() and paintTile() lay out the same rows, and paintBadge() and the wrapping loop use
 * the same badge width, so each pair must change together. A photo not yet cached is requested
 * during painting.
 */
#include "features/trading/list/trade_card.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "features/trading/model/trading_device_record.h"
#include "ui/kit/paint/data_text.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>
#include <QTextLayout>

#include <cmath>

namespace {

// The side, top and bottom paddings apply to the text block only; the photo runs to the card's
// edges.
constexpr qreal kRadius = 22;
constexpr qreal kSide = 12;
constexpr qreal kTop = 10;
constexpr qreal kBottom = 12;

QFont nameFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::Bold);
}
QFont priceFont()
{
    return AppTextStyles::font(TextRole::smallTitle, QFont::ExtraBold);
}
QFont struckFont()
{
    QFont f = AppTextStyles::font(TextRole::note);
    f.setStrikeOut(true);
    return f;
}
QFont profitFont()
{
    return AppTextStyles::font(TextRole::note, QFont::Bold);
}

// A badge: a filled pill with a soft glow of its colour, an optional white icon and a white label.
qreal paintBadge(QPainter& p, QPointF at, const TradeBadge& b, Qt::LayoutDirection dir)
{
    const QFont font = AppTextStyles::font(TextRole::badge);
    const QFontMetricsF fm(font);
    const qreal h = fm.height() + 6;
    const qreal iconW = b.icon ? 11 + 3 : 0;
    // 8 px of padding at each end and, with an icon, its 11 px and a 3 px gap: a 40 px label gives
    // a 70 px badge with an icon, 56 px without. paintTile() repeats this sum to decide on
    // wrapping.
    const qreal w = 8 + iconW + fm.horizontalAdvance(b.label) + 8;
    // The given point is the top start corner, so the badge grows leftwards from it in a
    // right-to-left layout.
    const QRectF box = dir == Qt::RightToLeft ? QRectF(at.x() - w, at.y(), w, h) : QRectF(at.x(), at.y(), w, h);
    const QColor color = b.color.color();
    QColor glow = color;
    // Three translucent layers, widest first, reach 4.5, 3 and 1.5 px beyond the pill and sit 1 px
    // low. Their alphas build up where they overlap, so the glow is densest beside the pill.
    for (int i = 3; i >= 1; --i) {
        glow.setAlphaF(0.1f);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        const qreal grow = i * 1.5;
        p.drawRoundedRect(box.adjusted(-grow, -grow + 1, grow, grow + 1), h / 2 + grow, h / 2 + grow);
    }
    p.setBrush(color);
    p.drawRoundedRect(box, h / 2, h / 2);
    QRectF inner = box.adjusted(8, 0, -8, 0);
    if (b.icon) {
        const QRectF iconBox = dir == Qt::RightToLeft ? QRectF(inner.right() - 11, inner.top(), 11, inner.height())
                                                      : QRectF(inner.left(), inner.top(), 11, inner.height());
        b.icon->paint(p, iconBox, 11, Qt::white, dir);
        inner = dir == Qt::RightToLeft ? inner.adjusted(0, 0, -iconW, 0) : inner.adjusted(iconW, 0, 0, 0);
    }
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(inner, Qt::AlignCenter, b.label);
    return w;
}

// The name on at most two lines: the first broken at a word, the rest left to the ellipsis.
QStringList twoLines(const QString& text, const QFont& font, qreal width)
{
    // Only the first line is laid out, to learn where it breaks; the remainder stays one string,
    // however long. "Black tablet 64 GB" broken after "tablet" gives "Black tablet" and "64 GB",
    // and a name that fits gives a single entry.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return {};
    }
    // The line's length depends on this width, so the cut can be read only afterwards.
    first.setLineWidth(width);
    layout.endLayout();
    const int cut = first.textStart() + first.textLength();
    QStringList out{text.left(cut).trimmed()};
    const QString rest = text.mid(cut).trimmed();
    if (!rest.isEmpty())
        out << rest;
    return out;
}

} // namespace

TradeCardLook TradeCardLook::from(const Json& record, bool finance, const QString& storeCurrency)
{
    const TradingDeviceRecord r = TradingDeviceRecord::from(record, storeCurrency);
    TradeCardLook l;
    l.id = r.id;
    l.name = r.name;
    l.imageUrl = r.imageUrl;
    // The order of these checks is the order on the card: sold, featured, condition. A device with
    // none of them gets no badge.
    if (r.sold())
        l.badges.append({tx(QStringLiteral("trading.status_sold")), AppColors::emerald, AppIcons::checkBold});
    if (r.featured)
        l.badges.append({tx(QStringLiteral("trading.featured")), AppColors::warning, AppIcons::star});
    if (!r.condition.isEmpty())
        l.badges.append({tx(QStringLiteral("trading.cond_") + r.condition), AppColors::primary, std::nullopt});
    l.price = r.sellPrice > 0 ? Fmt::money(r.sellPrice, r.sellCurrency) : QStringLiteral("—");
    if (r.showsOriginal())
        l.struck = Fmt::money(r.originalPrice, r.sellCurrency);
    // Three things are needed: the permission, a sell price and a known profit. Without a price
    // the line stays out even if the record yields a profit, and an empty text is what tells
    // paintTile() to reserve no room for it.
    if (finance && r.sellPrice > 0 && r.profit) {
        l.profit = tx(QStringLiteral("trading.profit")) + QStringLiteral(": ") + Fmt::money(*r.profit, r.sellCurrency);
        l.profitNegative = *r.profit < 0;
    }
    return l;
}

TradeCardDelegate::TradeCardDelegate(QWidget* view, QObject* parent) : PagedItemDelegate(parent), view_(view) {}

QVariant TradeCardDelegate::prepare(const Json& row) const
{
    // With no session the card is still prepared, but without profit and with no currency to fall
    // back on.
    const SessionService* session = SessionService::I();
    const bool finance = session && session->can(QStringLiteral("finance"));
    return QVariant::fromValue(TradeCardLook::from(row, finance, session ? session->currency() : QString()));
}

int TradeCardDelegate::textHeight(bool withProfit)
{
    // Two name lines are reserved even for a short name, so prices line up across a row of cards.
    // The 6 px before the price and the 2 px before the profit are repeated in paintTile().
    const qreal name = QFontMetricsF(nameFont()).lineSpacing() * 2;
    const qreal price = QFontMetricsF(priceFont()).height();
    const qreal profit = withProfit ? 2 + QFontMetricsF(profitFont()).height() : 0;
    return int(std::ceil(kTop + name + 6 + price + profit + kBottom));
}

void TradeCardDelegate::paintPhoto_(QPainter& p, const QRectF& box, const TradeCardLook& look) const
{
    QImage image;
    const QUrl url(look.imageUrl);
    if (!look.imageUrl.isEmpty() && NetworkImage::allowed(url)) {
        image = NetworkImage::instance().cached(url, kPhotoDecodeWidth);
        // A url is requested once per delegate; otherwise each repaint during the download would
        // start another load. The set is mutable because painting is const.
        if (image.isNull() && view_ && !asked_.contains(url)) {
            asked_.insert(url);
            // The callback can run after the view is gone, hence the guarded pointer.
            QPointer<QWidget> view = view_;
            NetworkImage::instance().load(url, kPhotoDecodeWidth, view_, [view](const QImage&) {
                if (view)
                    view->update();
            });
            // Read again in case load() filled the cache before returning; the photo then shows in
            // this same pass.
            image = NetworkImage::instance().cached(url, kPhotoDecodeWidth);
        }
    }
    if (image.isNull()) {
        p.fillRect(box, AppColors::page.color());
        AppIcons::deviceMobile.paint(p, box, 48, AppColors::faint.color(), Qt::LeftToRight);
        return;
    }
    // The photo covers the box and is centred: 400 x 300 in a 200 x 180 box becomes 240 x 180,
    // with 20 px over on each side. The caller's clip cuts that off.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    p.drawImage(target, image);
}

void TradeCardDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int) const
{
    const TradeCardLook l = prepared.value<TradeCardLook>();
    const Qt::LayoutDirection dir = option.direction;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel inwards, so that the 1 px border drawn along this shape falls within the cell.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, option.state.testFlag(QStyle::State_Sunken) ? AppColors::tint.color() : AppColors::card.color());

    const bool withProfit = !l.profit.isEmpty();
    const qreal textH = textHeight(withProfit);
    // A card with a profit line has a shorter photo, and a cell lower than its text has none
    // rather than a negative height.
    const QRectF photo(card.left(), card.top(), card.width(), std::max<qreal>(0, card.height() - textH));
    p.save();
    // The two clips together round the photo's top corners and leave its lower edge straight.
    // restore() lifts them before the badges and text are painted.
    p.setClipPath(shape);
    p.setClipRect(photo, Qt::IntersectClip);
    paintPhoto_(p, photo, l);
    p.restore();

    // The badges wrap from the start corner, 4 px apart.
    qreal x = dir == Qt::RightToLeft ? photo.right() - 8 : photo.left() + 8;
    qreal y = photo.top() + 8;
    const qreal rowH = QFontMetricsF(AppTextStyles::font(TextRole::badge)).height() + 6;
    for (const TradeBadge& b : l.badges) {
        const QFontMetricsF fm(AppTextStyles::font(TextRole::badge));
        const qreal w = 16 + (b.icon ? 14 : 0) + fm.horizontalAdvance(b.label);
        const bool fits = dir == Qt::RightToLeft ? x - w >= photo.left() + 8 : x + w <= photo.right() - 8;
        // The first badge of a row is never moved down, even when too wide, as a new row would
        // give it no more room. In a 200 px photo, badges of 70, 60 and 80 px start at 8 and 82;
        // the third would run from 146 to 226, past 192, and wraps.
        if (!fits && x != (dir == Qt::RightToLeft ? photo.right() - 8 : photo.left() + 8)) {
            x = dir == Qt::RightToLeft ? photo.right() - 8 : photo.left() + 8;
            y += rowH + 4;
        }
        const qreal painted = paintBadge(p, QPointF(x, y), b, dir);
        x += dir == Qt::RightToLeft ? -(painted + 4) : painted + 4;
    }

    const QRectF text = QRectF(card.left() + kSide, photo.bottom() + kTop, card.width() - 2 * kSide,
                               card.bottom() - kBottom - photo.bottom() - kTop);
    const QFont nf = nameFont();
    const qreal lineH = QFontMetricsF(nf).lineSpacing();
    p.setFont(nf);
    p.setPen(AppColors::ink.color());
    const QStringList nameLines = twoLines(l.name, nf, text.width());
    for (int i = 0; i < nameLines.size(); ++i)
        paintDataText(p, QRectF(text.left(), text.top() + i * lineH, text.width(), lineH), nameLines.at(i), dir);

    const QFont pf = priceFont();
    const qreal priceH = QFontMetricsF(pf).height();
    const qreal priceTop = text.top() + 2 * lineH + 6;
    const QFont sf = struckFont();
    const qreal struckW = l.struck.isEmpty() ? 0 : QFontMetricsF(sf).horizontalAdvance(l.struck) + 1;
    // The struck price keeps its full width and the price gives way. With 216 px of text width, a
    // price of 151 and a struck price of 81, the price is cut to 216 - 87 = 129, which leaves
    // exactly 81 after the gap.
    const qreal priceW = std::min(QFontMetricsF(pf).horizontalAdvance(l.price) + 1,
                                  std::max<qreal>(0, text.width() - (struckW > 0 ? struckW + 6 : 0)));
    const QRectF priceBox = dir == Qt::RightToLeft ? QRectF(text.right() - priceW, priceTop, priceW, priceH)
                                                   : QRectF(text.left(), priceTop, priceW, priceH);
    p.setFont(pf);
    p.setPen(AppColors::primary.color());
    // Amounts are passed as left-to-right even on a right-to-left card; the profit line, which has
    // a worded label, takes the card's direction.
    paintDataText(p, priceBox, l.price, dir, Qt::AlignLeading, Qt::LeftToRight);
    if (struckW > 0) {
        const qreal sh = QFontMetricsF(sf).height();
        const qreal room = std::max<qreal>(0, text.width() - priceW - 6);
        const QRectF struckBox = dir == Qt::RightToLeft
                                     ? QRectF(priceBox.left() - 6 - room, priceBox.bottom() - sh, room, sh)
                                     : QRectF(priceBox.right() + 6, priceBox.bottom() - sh, room, sh);
        p.setFont(sf);
        p.setPen(AppColors::faint.color());
        paintDataText(p, struckBox, l.struck, dir, Qt::AlignLeading, Qt::LeftToRight);
    }
    if (withProfit) {
        const QFont ff = profitFont();
        p.setFont(ff);
        p.setPen((l.profitNegative ? AppColors::danger : AppColors::success).color());
        paintDataText(p, QRectF(text.left(), priceTop + priceH + 2, text.width(), QFontMetricsF(ff).height()), l.profit,
                      dir, Qt::AlignLeading, dir);
    }

    // Drawn last, so the photo does not cover the outline.
    QColor border = AppColors::border.color();
    if (option.state.testFlag(QStyle::State_MouseOver))
        border = AppColors::primary.color();
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
