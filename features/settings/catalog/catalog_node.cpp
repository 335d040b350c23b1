/*
 * Paints the rows of the catalogue tree and tells which part of a row lies under a point.
 * NodeLook::of turns an answer and a tree row into display values, and paint and sizeHint read
 * such a value from the model under Qt::UserRole. Painting and hit testing share the same box
 * helpers, so a button reacts where it is drawn. Boxes are worked out from the start side as if
 * the page read left to right, and place() mirrors them as the last step. Hover and chevron turn
 * come from optional callbacks asked during painting, and pictures load in the background and then
 * update the view.
 */
#include "features/settings/catalog/catalog_node.h"

#include "core/state/translation.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTextOption>
#include <QWidget>

namespace {

using Kind = CatalogTree::Row::Kind;

constexpr int kEndPad = 8;
constexpr int kGap = 10;
constexpr int kActionGap = 6;
constexpr int kActionIcon = 16;
constexpr int kActionPad = 10;
constexpr int kActionHeight = 34;
constexpr qreal kPillHeight = 20;

// Where each depth's row starts: a brand under its device, a model under its brand.
int startOf(const NodeLook& look)
{
    switch (look.kind) {
    case Kind::device:
        return 12;
    case Kind::brand:
        return 30;
    case Kind::model:
        return 52;
    // The add-brand row starts level with the brands it adds to.
    case Kind::deviceActions:
        return 30;
    case Kind::brandActions:
        return 56;
    }
    return 12;
}

// `r`, given from the start side of `row`, where it falls in `dir`.
QRectF place(const QRectF& row, const QRectF& r, Qt::LayoutDirection dir)
{
    if (dir == Qt::LeftToRight)
        return r;
    // Mirrors within the row: in a row from 0 to 300, a box from 12 to 42 moves to 258 to 288,
    // again 12 from its start edge. Applying it twice would undo it, so the callers pass boxes not
    // yet mirrored.
    return QRectF(row.left() + row.right() - r.right(), r.top(), r.width(), r.height());
}

QColor alpha(QColor c, qreal a)
{
    // Multiplies the alpha instead of replacing it, so a colour that is already translucent keeps
    // its share.
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}

QFont nameFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::Bold);
}

QFont smallFont()
{
    return AppTextStyles::font(TextRole::note);
}

QFont actionFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::DemiBold);
}

// A data text in its own direction, at the start edge of `box` as the page reads.
void dataText(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color,
              Qt::LayoutDirection page)
{
    p.setFont(font);
    p.setPen(color);
    const Qt::LayoutDirection own = s.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // The side follows the page and the reading order follows the text: a Latin name on a
    // right-to-left page sits at the right edge but reads from the left. Without AlignAbsolute, Qt
    // would swap the side by the text's direction.
    QTextOption o((page == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    o.setTextDirection(own);
    o.setWrapMode(QTextOption::NoWrap);
    p.drawText(box, QFontMetricsF(font).elidedText(s, Qt::ElideRight, box.width()), o);
}

// A translated text in the page's direction, at its start edge.
void pageText(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color,
              Qt::LayoutDirection page, Qt::Alignment align = Qt::AlignLeading)
{
    p.setFont(font);
    p.setPen(color);
    // Qt mirrors leading alignment by the painter's layout direction, so this has to be set before
    // drawing.
    p.setLayoutDirection(page);
    p.drawText(box, align | Qt::AlignVCenter, QFontMetricsF(font).elidedText(s, Qt::ElideRight, box.width()));
}

qreal actionWidth(const QString& label)
{
    // The fixed part is 10 * 2 + 16 + 6 = 42, so a label 80 wide makes a button of 122.
    return kActionPad * 2 + kActionIcon + kActionGap + QFontMetricsF(actionFont()).horizontalAdvance(label);
}

// The action buttons of an action row, from the start side.
QList<QRectF> actionBoxes(const QRectF& row, const NodeLook& look)
{
    QList<QRectF> out;
    const qreal top = row.top() + (row.height() - kActionHeight) / 2;
    qreal x = row.left() + startOf(look);
    const qreal end = row.right() - kEndPad;
    // Stops at the first empty label, so a brand's action row gives one box, and a box's place in
    // the list matches its label's.
    for (const QString& label : {look.firstAction, look.secondAction}) {
        if (label.isEmpty())
            break;
        // A button gets at most the room left. In a row from 0 to 200 that starts at 30, the end
        // is 192: a first button of 122 leaves x at 156 and 36 for the second. The lower bound
        // keeps the width from going negative.
        const qreal w = std::min(actionWidth(label), std::max<qreal>(0, end - x));
        out.append(QRectF(x, top, w, kActionHeight));
        x += w + 4;
    }
    return out;
}

QRectF menuBox(const QRectF& row)
{
    // Measured from the row's end and not yet mirrored, like the action boxes.
    return QRectF(row.right() - kEndPad - CatalogNode::kMenuBox, row.center().y() - CatalogNode::kMenuBox / 2.0,
                  CatalogNode::kMenuBox, CatalogNode::kMenuBox);
}

} // namespace

NodeLook NodeLook::of(const CatalogAnswer& answer, const CatalogTree::Row& row)
{
    NodeLook l;
    l.kind = row.kind;
    l.depth = row.depth();
    // The row's indexes are used unchecked, so the row must come from a tree built on this same
    // answer.
    const CatalogDevice& device = answer.devices[row.device];
    switch (row.kind) {
    case Kind::device:
        // The key is filled for devices and brands, the rows that open; models and action rows
        // leave it at its default.
        l.key = device.key;
        l.name = device.name;
        l.subtitle = tx(QStringLiteral("cat.n_brands"), {{QStringLiteral("n"), QString::number(device.brands.size())}});
        l.hidden = !device.isPublic();
        l.opens = true;
        l.icon = AppIcons::deviceMobile;
        l.iconColor = AppColors::primary;
        l.iconSize = 20;
        // Without an address the picture stays empty and paintRow draws the icon.
        if (!device.iconUrl.isEmpty())
            l.picture = QUrl(device.iconUrl);
        break;
    case Kind::brand: {
        const CatalogBrand& brand = device.brands[row.brand];
        l.key = brand.key;
        l.name = brand.name;
        l.subtitle = tx(QStringLiteral("cat.n_models"), {{QStringLiteral("n"), QString::number(brand.models.size())}});
        l.hidden = !brand.isPublic();
        l.opens = true;
        l.icon = AppIcons::tag;
        l.iconColor = AppColors::info;
        l.iconSize = 20;
        break;
    }
    case Kind::model: {
        const CatalogModel& model = device.brands[row.brand].models[row.model];
        // With no subtitle and `opens` left alone, a model is painted as a single line without a
        // chevron.
        l.name = model.name;
        l.hidden = !model.isPublic();
        l.icon = AppIcons::cpu;
        l.iconColor = AppColors::muted;
        l.iconSize = 18;
        break;
    }
    case Kind::deviceActions:
        l.firstAction = tx(QStringLiteral("cat.add_brand"));
        l.secondAction = tx(QStringLiteral("cat.import"));
        break;
    case Kind::brandActions:
        l.firstAction = tx(QStringLiteral("cat.add_model"));
        break;
    }
    return l;
}

CatalogNode::CatalogNode(QObject* parent) : QAbstractItemDelegate(parent) {}

int CatalogNode::heightOf(Kind kind)
{
    switch (kind) {
    case Kind::device:
        return kDeviceHeight;
    case Kind::brand:
        return kBrandHeight;
    case Kind::model:
        return kModelHeight;
    case Kind::deviceActions:
    case Kind::brandActions:
        return kActionsHeight;
    }
    return kModelHeight;
}

QImage CatalogNode::pictureOf(const QUrl& url, QWidget* view) const
{
    // A failed address is not asked for again while it stays in failed_; the row keeps its icon.
    if (url.isEmpty() || failed_.contains(url))
        return {};
    const QImage cached = NetworkImage::instance().cached(url);
    // An address already asked for gives whatever the cache holds, perhaps nothing yet, so
    // repaints during a load do not start another.
    if (!cached.isNull() || asked_.contains(url))
        return cached;
    asked_.insert(url);
    // The view may be gone when the image arrives, so the callback reaches it through a QPointer.
    QPointer<QWidget> target = view;
    NetworkImage::instance().load(url, view, [this, url, target](const QImage& image) {
        if (image.isNull())
            failed_.insert(url);
        if (target)
            target->update();
    });
    // Looked up once more, so that an image which load() delivered before returning is painted
    // now.
    return NetworkImage::instance().cached(url);
}

void CatalogNode::paintRow(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, const NodeLook& look, int row,
                           QWidget* view) const
{
    // The painter is shared with the view's other rows, so both ways out of this method restore
    // it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect);
    // Without a hover callback the strength is 0 and the highlights are skipped.
    const auto hoverOf = [&](int part) { return hover ? hover(row, part) : 0.0; };

    if (look.kind == Kind::deviceActions || look.kind == Kind::brandActions) {
        const QList<QRectF> boxes = actionBoxes(r, look);
        // Icons, labels and boxes share the index i, and firstAction + i names the part, so their
        // orders must stay in step and secondAction must directly follow firstAction.
        const QList<TvIcon> icons{AppIcons::plus, AppIcons::arrowUpRight};
        const QStringList labels{look.firstAction, look.secondAction};
        for (int i = 0; i < boxes.size(); ++i) {
            const QRectF box = place(r, boxes[i], dir);
            if (const qreal h = hoverOf(firstAction + i); h > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(alpha(AppColors::primary.color(), 0.08 * h));
                p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
            }
            // Built from the unmirrored boxes[i] and placed on its own; starting from `box` would
            // mirror it twice.
            const QRectF iconBox(boxes[i].left() + kActionPad, boxes[i].top(), kActionIcon, boxes[i].height());
            icons[i].paint(p, place(r, iconBox, dir), kActionIcon, AppColors::primary.color(), dir);
            // What remains is the button's width less 42: 80 for a button of 122, and nothing for
            // one squeezed below 42.
            const QRectF textBox(iconBox.right() + kActionGap, boxes[i].top(),
                                 std::max<qreal>(0, boxes[i].right() - kActionPad - iconBox.right() - kActionGap),
                                 boxes[i].height());
            pageText(p, place(r, textBox, dir), labels[i], actionFont(), AppColors::primary.color(), dir);
        }
        p.restore();
        return;
    }

    // Only rows that open light up as a whole. The part is written as CatalogNode::row because the
    // parameter `row` hides it.
    if (const qreal h = hoverOf(CatalogNode::row); h > 0 && look.opens) {
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(AppColors::tint.color(), h));
        const QRectF band = r.adjusted(4, 3, -4, -3);
        p.drawRoundedRect(band, 12, 12);
    }

    qreal x = r.left() + startOf(look);
    const QRectF chevron(x, r.center().y() - kChevron / 2.0, kChevron, kChevron);
    if (look.opens) {
        // The rounded right chevron, a quarter turn down while open; it follows the reading direction.
        const qreal t = turn ? turn(look) : 0.0;
        const QRectF placed = place(r, chevron, dir);
        p.save();
        // Moving to the chevron's centre and back makes it turn about itself and not about the
        // painter's origin.
        p.translate(placed.center());
        // t runs from 0 closed to 1 open, so 0.5 is an eighth of a turn. A chevron pointing left
        // has to turn the other way to end up pointing down.
        p.rotate((dir == Qt::RightToLeft ? -90.0 : 90.0) * t);
        p.translate(-placed.center());
        AppIcons::caretRight.paint(p, placed, kChevron, AppColors::muted.color(), dir);
        p.restore();
    }
    // Advanced for rows without a chevron too, so that the picture keeps the same distance from
    // the row's start.
    x += kChevron + 6;

    const QRectF lead(x, r.center().y() - kLeading / 2.0, kLeading, kLeading);
    const QRectF leadPlaced = place(r, lead, dir);
    if (look.kind == Kind::device) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::tint.color());
        p.drawRoundedRect(leadPlaced, 10, 10);
    }
    // Null while the picture is loading or after it failed; the icon is drawn instead.
    const QImage picture = look.picture.isEmpty() ? QImage() : pictureOf(look.picture, view);
    if (!picture.isNull()) {
        const QRectF inner = leadPlaced.adjusted(4, 4, -4, -4);
        // Fitted whole, not cropped: a picture twice as wide as it is tall takes the full width
        // and half the height, centred.
        const QSizeF fitted = QSizeF(picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture);
    } else {
        look.icon.paint(p, leadPlaced, look.iconSize, look.iconColor.color(), dir);
    }
    x += kLeading + kGap;

    const QRectF menu = menuBox(r);
    const qreal textEnd = menu.left() - 4;
    const QFont name = nameFont();
    const QColor nameColor = look.hidden ? AppColors::faint.color() : AppColors::ink.color();
    const bool twoLines = !look.subtitle.isEmpty();
    // A name of 22 and a subtitle of 18 make 40, so the block starts 20 above the middle; a name
    // alone starts 11 above.
    const qreal nameTop = twoLines ? r.center().y() - 20 : r.center().y() - 11;
    qreal nameRoom = std::max<qreal>(0, textEnd - x);
    QString pill;
    qreal pillW = 0;
    if (look.hidden) {
        pill = tx(QStringLiteral("cat.hidden"));
        pillW = QFontMetricsF(AppTextStyles::font(TextRole::tag, QFont::Bold)).horizontalAdvance(pill) + 16;
        // The pill's room is set aside first, so a long name is shortened and not the pill: of
        // 200, a pill of 50 and the gap of 8 leave 142.
        nameRoom = std::max<qreal>(0, nameRoom - pillW - 8);
    }
    // The 2 extra pixels keep a name that just fits from being elided through rounding.
    const qreal nameW = std::min(nameRoom, QFontMetricsF(name).horizontalAdvance(look.name) + 2);
    dataText(p, place(r, QRectF(x, nameTop, nameW, 22), dir), look.name, name, nameColor, dir);
    if (look.hidden) {
        // The pill follows the end of the name, not the edge of the text column.
        const QRectF pillBox =
            place(r, QRectF(x + nameW + 8, nameTop + (22 - kPillHeight) / 2, pillW, kPillHeight), dir);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(AppColors::faint.color(), 0.15));
        p.drawRoundedRect(pillBox, kPillHeight / 2, kPillHeight / 2);
        pageText(p, pillBox, pill, AppTextStyles::font(TextRole::tag, QFont::Bold), AppColors::faint.color(), dir,
                 Qt::AlignHCenter);
    }
    if (twoLines)
        pageText(p, place(r, QRectF(x, nameTop + 22, std::max<qreal>(0, textEnd - x), 18), dir), look.subtitle,
                 smallFont(), AppColors::muted.color(), dir);

    const QRectF menuPlaced = place(r, menu, dir);
    if (const qreal h = hoverOf(CatalogNode::menu); h > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(AppColors::border.color(), h));
        p.drawEllipse(menuPlaced.adjusted(3, 3, -3, -3));
    }
    AppIcons::dotsThreeVertical.paint(p, menuPlaced, 20, AppColors::muted.color(), dir);
    p.restore();
}

QRect CatalogNode::partRect(const QRect& rect, Qt::LayoutDirection dir, const NodeLook& look, int part) const
{
    const QRectF r(rect);
    if (look.kind == Kind::deviceActions || look.kind == Kind::brandActions) {
        const QList<QRectF> boxes = actionBoxes(r, look);
        const int i = part - firstAction;
        // A part the row lacks, such as the second action of a brand's row, gives an empty
        // rectangle, which contains no point. toAlignedRect rounds outwards, so the whole drawn
        // button is covered.
        return i >= 0 && i < boxes.size() ? place(r, boxes[i], dir).toAlignedRect() : QRect();
    }
    if (part == menu)
        return place(r, menuBox(r), dir).toAlignedRect();
    // The row part is the full rectangle and includes the menu's box.
    return part == row ? rect : QRect();
}

int CatalogNode::partAt(const QRect& rect, Qt::LayoutDirection dir, const NodeLook& look, const QPoint& point) const
{
    if (look.kind == Kind::deviceActions || look.kind == Kind::brandActions) {
        for (int part : {int(firstAction), int(secondAction)}) {
            if (partRect(rect, dir, look, part).contains(point))
                return part;
        }
        // Points beside or between the buttons belong to no part.
        return -1;
    }
    // Tested before falling back to the row, whose rectangle covers the menu as well.
    if (partRect(rect, dir, look, menu).contains(point))
        return menu;
    // The point is not tested against `rect`, so the caller has to pass one that lies in this row.
    return row;
}

void CatalogNode::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const NodeLook look = index.data(Qt::UserRole).value<NodeLook>();
    // The option holds a const widget, while a picture that arrives later has to call update() on
    // it.
    paintRow(*painter, option.rect, option.direction, look, index.row(), const_cast<QWidget*>(option.widget));
}

QSize CatalogNode::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const NodeLook look = index.data(Qt::UserRole).value<NodeLook>();
    // The kind alone decides the height, so neither text length nor a late picture changes the
    // layout.
    return QSize(option.rect.width(), heightOf(look.kind));
}
