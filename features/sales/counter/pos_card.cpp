/*
 * Turns a catalogue row into finished texts once, then paints and hit-tests the card from them as
 * often as needed. `prepare()` stores a `PosCardLook` in a `QVariant`; `paintTile()` and
 * `partAt()` take it out again and add what changes without a new row: the cart quantity, the
 * hover and the photo. Painting and hit-testing share `bottomBar()` and `place()`, so a change to
 * the bar's geometry has to suit both. Everything is laid out left to right first and mirrored by
 * `place()` for right-to-left screens.
 */
#include "features/sales/counter/pos_card.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/sales/model/pos_controller.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/paint/data_text.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QUrl>

namespace {

// Heights in the fixed stack that `PosCardLook::paint` builds upwards from the bar. The picture
// gets what is left of the tile, so raising one of these shrinks the picture unless
// `PosCardDelegate::kHeight` grows too.
constexpr int kPad = 8;
constexpr qreal kRadius = 16;
constexpr int kPartBar = 36;
constexpr int kDeviceBar = 34;
constexpr int kPriceLine = 18;
constexpr int kNameLines = 40;
constexpr int kSubLine = 16;
constexpr int kDot = 7;
constexpr int kPlaceholderIcon = 30;

// `r` laid out from the left of `area`, placed where it falls in `dir`.
QRectF place(const QRectF& area, const QRectF& r, Qt::LayoutDirection dir)
{
    // Mirrors about the middle of `area`: with an area from 0 to 100, a box from 10 to 30 lands at
    // 70 to 90. Width and vertical position stay as they are.
    if (dir == Qt::LeftToRight)
        return r;
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

// Up to two lines of `text` in `box`, the second cut with an ellipsis.
void paintTwoLines(QPainter& p, const QRectF& box, const QString& text, Qt::LayoutDirection screen)
{
    const QFontMetricsF fm(p.font());
    QTextLayout layout(text, p.font());
    QTextOption option;
    // Breaks between words where it can and inside a word where it must, so a long unbroken code
    // still fills the first line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    // Just one line is laid out, to learn where the text breaks. What follows the break goes to
    // `paintDataText` as a single line. `createLine()` works only between `beginLayout()` and
    // `endLayout()`, which is why the early return closes the layout as well.
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return;
    }
    // The width has to be set before the length is read, since setting it is what breaks the line.
    first.setLineWidth(box.width());
    const int firstEnd = first.textStart() + first.textLength();
    layout.endLayout();
    const qreal lineH = fm.height();
    paintDataText(p, QRectF(box.left(), box.top(), box.width(), lineH), text.left(firstEnd).trimmed(), screen,
                  Qt::AlignLeading | Qt::AlignTop);
    // Trimming removes the space at the break, which would otherwise indent the second line.
    const QString rest = text.mid(firstEnd).trimmed();
    if (!rest.isEmpty())
        paintDataText(p, QRectF(box.left(), box.top() + lineH, box.width(), lineH), rest, screen,
                      Qt::AlignLeading | Qt::AlignTop);
}

void paintPlaceholder(QPainter& p, const QRectF& area, const QString& initials)
{
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setColorAt(0, mixColor(AppColors::tint.color(), AppColors::card.color(), 0.3));
    g.setColorAt(1, AppColors::tint.color());
    p.fillRect(area, g);
    QColor ink = AppColors::primary.color();
    ink.setAlphaF(0.45f);
    // With initials, the icon and the 26 high text below it are centred as a pair: the icon runs
    // from 28 above the centre to 2 below it, the text from there to 28 below. Alone, the icon is
    // centred by itself.
    const qreal iconTop =
        initials.isEmpty() ? area.center().y() - kPlaceholderIcon / 2.0 : area.center().y() - kPlaceholderIcon + 2;
    AppIcons::package.paint(
        p, QRectF(area.center().x() - kPlaceholderIcon / 2.0, iconTop, kPlaceholderIcon, kPlaceholderIcon),
        kPlaceholderIcon, ink, Qt::LeftToRight);
    if (initials.isEmpty())
        return;
    p.setFont(AppTextStyles::font(TextRole::titleLarge, QFont::Bold));
    p.setPen(ink);
    p.drawText(QRectF(area.left(), iconTop + kPlaceholderIcon, area.width(), 26), Qt::AlignCenter, initials);
}

// A rounded button across `r`: filled, or outlined in the primary colour.
void paintBarButton(QPainter& p, const QRectF& r, const TvIcon& icon, const QString& label, bool filled,
                    Qt::LayoutDirection dir)
{
    const QColor primary = AppColors::primary.color();
    p.setPen(filled ? Qt::NoPen : QPen(primary, 1.2));
    p.setBrush(filled ? QBrush(primary) : QBrush(Qt::NoBrush));
    // The inset of 0.6 is half the 1.2 pen, which keeps the outline inside `r`.
    p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), r.height() / 2, r.height() / 2);
    const QFont font = AppTextStyles::font(TextRole::buttonSmall, QFont::Bold);
    const qreal textW = QFontMetricsF(font).horizontalAdvance(label);
    // Icon, gap and label are centred as one block. A label 40 wide makes a block of 62, so it
    // starts 31 left of the centre and the text starts 22 further on. Mirroring within `r` keeps
    // the block centred and swaps icon and label.
    const qreal w = 16 + 6 + textW;
    const qreal x = r.center().x() - w / 2;
    const QRectF iconBox = place(r, QRectF(x, r.center().y() - 8, 16, 16), dir);
    icon.paint(p, iconBox, 16, filled ? AppColors::lime.color() : primary, dir);
    p.setFont(font);
    p.setPen(filled ? AppColors::white.color() : primary);
    p.drawText(place(r, QRectF(x + 22, r.top(), textW + 1, r.height()), dir), Qt::AlignVCenter | Qt::AlignLeft, label);
}

// The quantity pill: minus (a bin at 1), the quantity, plus.
void paintStepper(QPainter& p, const QRectF& r, int qty, Qt::LayoutDirection dir)
{
    const QColor primary = AppColors::primary.color();
    p.setPen(Qt::NoPen);
    p.setBrush(primary);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Each button is a square as wide as the pill is high, and the quantity gets the width between
    // them. `PosCardLook::partAt` repeats these squares for taps, so a change here is needed there
    // too.
    const qreal b = r.height();
    const QRectF minus = place(r, QRectF(r.left(), r.top(), b, b), dir);
    const QRectF plus = place(r, QRectF(r.right() - b, r.top(), b, b), dir);
    const int icon = 17;
    const auto centred = [icon](const QRectF& box) {
        return QRectF(box.center().x() - icon / 2.0, box.center().y() - icon / 2.0, icon, icon);
    };
    (qty > 1 ? AppIcons::minusBold : AppIcons::trash).paint(p, centred(minus), icon, AppColors::white.color(), dir);
    AppIcons::plusBold.paint(p, centred(plus), icon, AppColors::lime.color(), dir);
    p.setFont(AppTextStyles::font(TextRole::titleSmall, QFont::Bold));
    p.setPen(AppColors::white.color());
    p.drawText(QRectF(r.left() + b, r.top(), r.width() - 2 * b, b), Qt::AlignCenter, QString::number(qty));
}

// Draws nothing: it measures a badge 20 high with 7 of padding on either side of the text and
// returns its mirrored place in `area`. The font passed in must be the one the text is later drawn
// with, or the width will not fit.
QRectF badgeText(QPainter& p, const QRectF& area, qreal top, const QString& text, const QFont& font, bool atEnd,
                 Qt::LayoutDirection dir)
{
    const qreal w = QFontMetricsF(font).horizontalAdvance(text) + 14;
    const QRectF box(atEnd ? area.right() - w : area.left(), top, w, 20);
    const QRectF at = place(area, box, dir);
    Q_UNUSED(p);
    return at;
}

} // namespace

QString PosCardLook::initialsOf(const QString& name)
{
    // Splitting on runs of whitespace keeps double spaces from producing empty words. "usb  cable
    // long" gives "UC", and a blank name gives an empty string, for which the placeholder shows
    // the icon alone.
    const QStringList words = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString out;
    for (int i = 0; i < words.size() && i < 2; ++i) {
        const QString& w = words.at(i);
        // Cutting at a grapheme boundary keeps a letter together with its combining marks, where
        // taking one `QChar` could split them or halve a surrogate pair.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, w);
        const qsizetype end = finder.toNextBoundary();
        out += w.left(end > 0 ? end : w.size());
    }
    return out.toUpper();
}

PosCardLook PosCardLook::from(const Json& row)
{
    PosCardLook l;
    // A null `device_id` counts as a part. `PosPage::onCard_` makes the same test on the raw row,
    // and the two have to agree, or a card drawn as a device would be handled as a part.
    l.device = row.is_object() && row.contains("device_id") && !row["device_id"].is_null();
    if (l.device) {
        l.id = JsonRead::intv(row, "device_id");
        l.name = JsonRead::str(row, "name");
        l.price = Fmt::money(JsonRead::dbl(row, "price"));
        l.used = JsonRead::str(row, "condition") == QLatin1String("used");
        // The wording is fixed in the current language here, as is the formatted price, so
        // prepared cards must be invalidated when the language changes. `PosPage` does that.
        l.tag = tx(l.used ? QStringLiteral("prod.cond_used") : QStringLiteral("prod.cond_new"));
        const QString grade = JsonRead::str(row, "grade");
        if (l.used && !grade.isEmpty())
            l.tag += QStringLiteral(" · ") + tx(QStringLiteral("prod.grade_") + grade);
        // At most two specs are kept, and blank values do not use up a place. The serial is added
        // whatever their number: values "8 GB", "", "Blue" and "256 GB" with serial "X1" give "8
        // GB · Blue · X1".
        QStringList bits;
        for (const Json& spec : JsonRead::listv(row, "specs")) {
            const QString v = JsonRead::str(spec, "value").trimmed();
            if (!v.isEmpty() && bits.size() < 2)
                bits << v;
        }
        const QString serial = JsonRead::str(row, "serial");
        if (!serial.isEmpty())
            bits << serial;
        l.sub = bits.join(QStringLiteral(" · "));
    } else {
        l.id = JsonRead::intv(row, "part_id");
        l.name = JsonRead::str(row, "part_name");
        l.price = Fmt::money(JsonRead::dbl(row, "unit_price"));
        l.quantity = int(JsonRead::intv(row, "quantity"));
        l.threshold = int(JsonRead::intv(row, "low_stock_threshold"));
    }
    // Has to follow both branches, since each fills `name` from a different key.
    l.initials = initialsOf(l.name);
    l.imageUrl = JsonRead::str(row, "image_url").trimmed();
    return l;
}

QRect PosCardLook::bottomBar(const QRect& rect, bool device)
{
    // `QRect::bottom()` is the last row inside the rectangle, hence the + 1. For a part in a 210
    // by 268 tile at the origin, the bar starts at 267 - 8 - 36 + 1 = 224 and ends at row 259,
    // leaving 8 rows below it.
    const int h = device ? kDeviceBar : kPartBar;
    return QRect(rect.left() + kPad, rect.bottom() - kPad - h + 1, rect.width() - 2 * kPad, h);
}

void PosCardLook::paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, int inCart, int left, qreal hover,
                        const QImage& photo) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half of the widest border, 1.6, so the stroke of a card in the cart is not cut
    // at the tile's edge.
    const QRectF card = QRectF(rect).adjusted(0.8, 0.8, -0.8, -0.8);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, AppColors::card.color());

    const QRect bar = bottomBar(rect, device);
    // Positions are worked out upwards from the bar. In a 268 high tile at the origin a part has
    // its bar at 224, price at 200 and name at 160, and its picture ends at 154. A device has a
    // lower bar and an extra line: 226, 202, specs at 186, name at 146, picture down to 140.
    const qreal priceTop = bar.top() - 6 - kPriceLine;
    const qreal subTop = priceTop - (device ? kSubLine : 0);
    const qreal nameTop = subTop - kNameLines;
    const QRectF text(rect.left() + kPad + 2, nameTop, rect.width() - 2 * kPad - 4, kNameLines);
    const QRectF picture(card.left(), card.top(), card.width(), nameTop - 6 - card.top());

    // The inner save confines the clip to the picture. Without the matching restore, the badges,
    // texts and border would be clipped by it as well.
    p.save();
    p.setClipPath(shape);
    if (photo.isNull()) {
        paintPlaceholder(p, picture, initials);
    } else {
        // Cropped to fill the picture area.
        const QSizeF scaled = QSizeF(photo.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(picture.center().x() - scaled.width() / 2, picture.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        // Intersecting keeps the card's rounded corners in force while stopping an overflowing
        // photo from running down behind the name.
        p.setClipRect(picture, Qt::IntersectClip);
        p.drawImage(target, photo);
    }
    p.restore();

    // Badges over the picture.
    const QRectF badges = picture.adjusted(8, 8, -8, -8);
    const QFont badgeFont = AppTextStyles::font(TextRole::badge, QFont::Bold);
    p.setFont(badgeFont);
    if (device) {
        const QRectF tagBox = badgeText(p, badges, badges.top(), tag, badgeFont, false, dir);
        const QColor c = used ? AppColors::warning.color() : AppColors::success.color();
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::card.color());
        p.drawRoundedRect(tagBox, 10, 10);
        p.setPen(c);
        p.drawText(tagBox, Qt::AlignCenter, tag);
        if (inCart > 0) {
            const QRectF check = place(badges, QRectF(badges.right() - 22, badges.top(), 22, 22), dir);
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primary.color());
            p.drawEllipse(check);
            AppIcons::checkBold.paint(p, check.adjusted(4, 4, -4, -4), 14, AppColors::lime.color(), dir);
        }
    } else {
        // The colour follows the stock the cart leaves, not the stock on hand. With 7 in stock, 3
        // in the cart and a threshold of 5, `left` is 4 and the dot is the warning colour; at 0 or
        // below it turns to danger and the count gives way to words.
        const QColor dot = left > threshold ? AppColors::success.color()
                           : left > 0       ? AppColors::warning.color()
                                            : AppColors::danger.color();
        const QString stock = left > 0 ? QString::number(left) : tx(QStringLiteral("pos.out_of_stock"));
        const qreal w = kDot + 6 + QFontMetricsF(badgeFont).horizontalAdvance(stock) + 16;
        const QRectF box = place(badges, QRectF(badges.left(), badges.top(), w, 20), dir);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::card.color());
        p.drawRoundedRect(box, 10, 10);
        // Mirrored within the badge's own box, which has already been placed in the picture. Using
        // `badges` here would put the dot outside its badge on a right-to-left screen.
        const QRectF dotBox = place(box, QRectF(box.left() + 8, box.center().y() - kDot / 2.0, kDot, kDot), dir);
        p.setBrush(dot);
        p.drawEllipse(dotBox);
        p.setPen(left > 0 ? AppColors::ink.color() : AppColors::danger.color());
        p.drawText(place(box, QRectF(box.left() + 8 + kDot + 5, box.top(), w - kDot - 13, 20), dir),
                   Qt::AlignVCenter | Qt::AlignHCenter, stock);
        if (inCart > 0) {
            const QString n = QString::number(inCart);
            // The minimum of 22 equals the height, so a single digit sits in a circle; a number 20
            // wide stretches the badge to 32.
            const qreal bw = std::max<qreal>(22, QFontMetricsF(badgeFont).horizontalAdvance(n) + 12);
            const QRectF qty = place(badges, QRectF(badges.right() - bw, badges.top(), bw, 22), dir);
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primary.color());
            p.drawRoundedRect(qty, 11, 11);
            p.setPen(AppColors::white.color());
            p.drawText(qty, Qt::AlignCenter, n);
        }
    }

    p.setFont(AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold));
    p.setPen(AppColors::ink.color());
    paintTwoLines(p, text, name, dir);
    if (device && !sub.isEmpty()) {
        p.setFont(AppTextStyles::font(TextRole::note));
        p.setPen(AppColors::muted.color());
        paintDataText(p, QRectF(text.left(), subTop, text.width(), kSubLine), sub, dir);
    }
    p.setFont(AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold));
    p.setPen(AppColors::primary.color());
    paintDataText(p, QRectF(text.left(), priceTop, text.width(), kPriceLine), price, dir, Qt::AlignLeading,
                  Qt::LeftToRight);

    // A device is either in the cart or not, so its button only changes look. A part swaps its add
    // button for the stepper, and `partAt` makes the same distinction when it reads a tap.
    if (device)
        paintBarButton(p, bar, inCart > 0 ? AppIcons::checkBold : AppIcons::plus,
                       tx(inCart > 0 ? QStringLiteral("pos.device_in_cart") : QStringLiteral("pos.add")), inCart > 0,
                       dir);
    else if (inCart > 0)
        paintStepper(p, bar, inCart, dir);
    else
        paintBarButton(p, bar, AppIcons::plus, tx(QStringLiteral("pos.add")), false, dir);

    // The border last, over the picture's edge.
    QColor neutral = mixColor(AppColors::border.color(), AppColors::primary.color(), 0.25 * hover);
    p.setBrush(Qt::NoBrush);
    // Being in the cart outranks hovering: the primary border replaces the neutral one, which
    // shifts by at most a quarter towards primary.
    p.setPen(inCart > 0 ? QPen(AppColors::primary.color(), 1.6) : QPen(neutral, 1));
    p.drawPath(shape);
    p.restore();
}

// Finds the part from the same geometry as `paint()`, so `rect`, `dir` and `inCart` must be those
// the card was painted with. A stale `inCart` of 0 would read the whole bar as the add button
// while a stepper is on screen.
PosCardLook::Part PosCardLook::partAt(const QRect& rect, Qt::LayoutDirection dir, int inCart, const QPoint& point) const
{
    const QRect bar = bottomBar(rect, device);
    if (!bar.contains(point))
        return card;
    // With no stepper the whole bar is one button. A device reports `plus` even when it is in the
    // cart, and the page then toggles it.
    if (device || inCart <= 0)
        return plus;
    const QRectF minus = place(bar, QRectF(bar.left(), bar.top(), bar.height(), bar.height()), dir);
    // `bar` is an integer `QRect`, whose `right()` is one less than left plus width, hence the + 1
    // that `paintStepper` does not need with its `QRectF`.
    const QRectF plusBox =
        place(bar, QRectF(bar.right() - bar.height() + 1, bar.top(), bar.height(), bar.height()), dir);
    // The local `minus` hides the enumerator of the same name, so the enumerator has to be written
    // with its scope.
    if (minus.contains(point))
        return Part::minus;
    if (plusBox.contains(point))
        return plus;
    // The quantity between the two buttons does nothing.
    return Part(-1);
}

PosCardDelegate::PosCardDelegate(PosController& controller, QObject* parent)
    : PagedItemDelegate(parent), controller_(controller)
{}

QVariant PosCardDelegate::prepare(const Json& row) const
{
    // Cart quantities are left out on purpose of the prepared value: they change while the row
    // stays the same, and are read at paint time instead.
    return QVariant::fromValue(PosCardLook::from(row));
}

int PosCardDelegate::inCart_(const PosCardLook& look) const
{
    // Devices are looked up by a row holding nothing but `device_id`, and the yes or no becomes 1
    // or 0 so that both kinds share one `inCart` number.
    if (look.device)
        return controller_.inCart(Json{{"device_id", look.id}}) ? 1 : 0;
    return controller_.qtyOf(look.id);
}

void PosCardDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                int row) const
{
    const PosCardLook look = prepared.value<PosCardLook>();
    // The plain on or off hover is the fallback for a widget that is not a `PagedItemsView`, which
    // supplies its own amount for the row.
    qreal hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
    if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
        hover = view->hoverAmount(row);
    const int qty = inCart_(look);
    // The cart's share is taken off a part's stock here: 5 in stock with 2 in the cart paints as 3
    // left. For a device `paint()` does not look at this number.
    look.paint(p, option.rect, option.direction, qty, look.quantity - (look.device ? 0 : qty), hover,
               photo_(look.imageUrl, option));
}

QImage PosCardDelegate::photo_(const QString& url, const QStyleOptionViewItem& option) const
{
    if (url.isEmpty())
        return {};
    const QUrl address(url);
    NetworkImage& images = NetworkImage::instance();
    const QImage cached = images.cached(address, kPhotoWidth);
    // A cached picture is returned at once. Otherwise the result is null when the address was
    // asked for before, or when there is no widget to repaint later.
    if (!cached.isNull() || asked_.contains(url) || !option.widget)
        return cached;
    // Recorded before the load starts, because the card may be painted many times while the
    // picture is on its way. The entry stays for the life of the delegate, so a failed address is
    // not asked for again by it.
    asked_.insert(url);
    // The card is painted again when the picture has come; a failed one keeps the initials.
    QPointer<QWidget> view(const_cast<QWidget*>(option.widget));
    // The view may be destroyed before the picture comes, so the callback holds a `QPointer` and
    // does nothing once it is null. A scroll area shows its content on the viewport, so that is
    // the widget to repaint.
    images.load(address, kPhotoWidth, view, [view](const QImage&) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(view.data()))
            area->viewport()->update();
        else if (view)
            view->update();
    });
    return {};
}

int PosCardDelegate::partAt(const QStyleOptionViewItem& option, const QVariant& prepared, const QPoint& point) const
{
    const PosCardLook look = prepared.value<PosCardLook>();
    // Reads the cart quantity afresh, just as `paintTile()` does, so taps are matched against the
    // controls the current quantity calls for.
    return int(look.partAt(option.rect, option.direction, inCart_(look), point));
}
