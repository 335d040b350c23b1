/*
 * Paints inbox rows in two steps: prepare() reads the JSON once into a NotificationLook, and
 * paintTile() draws from that look alone, so painting parses nothing. Boxes are worked out as if
 * the screen ran left to right, and place() mirrors them for the other direction. A row finds its
 * day heading by comparing its day with that of the row before, so rows of one day must be
 * neighbours to share a heading. The heading's band is kept free even when no heading is drawn,
 * which gives rows one fixed height.
 */
#include "features/notifications/list/notification_tile.h"

#include "core/format/fmt.h"
#include "features/notifications/model/notif_icon.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTextLayout>

namespace {

constexpr int kPad = 14;
constexpr int kLead = 42;
constexpr int kGap = 12;
constexpr int kIconSize = 21;
constexpr int kEnd = 18;
constexpr int kDot = 9;
constexpr int kBodyLines = 2;
constexpr qreal kRadius = 22;

// An unknown or empty level takes the info colour.
TvColor levelColor(const QString& level)
{
    if (level == QLatin1String("success"))
        return AppColors::success;
    if (level == QLatin1String("warning"))
        return AppColors::warning;
    if (level == QLatin1String("danger"))
        return AppColors::danger;
    return AppColors::info;
}

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// `r` measured from the start side of `area`, placed where it falls in `dir`.
QRectF place(const QRectF& area, const QRectF& r, Qt::LayoutDirection dir)
{
    if (dir == Qt::LeftToRight)
        return r;
    // Mirrors within `area`: in one from 0 to 300, a box from 0 to 42 moves to 258 to 300.
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

// A data text wrapped onto at most `maxLines` lines of `box`, in its own direction, the last
// line cut with an ellipsis when more is left.
void paintWrapped(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                  Qt::LayoutDirection screen, int maxLines)
{
    const QFontMetricsF fm(font);
    const qreal lineHeight = fm.height() * 1.1;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    // The layout only finds where lines break, as start and length; the drawing is left to
    // paintDataText.
    QList<std::pair<int, int>> lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    p.setFont(font);
    p.setPen(color);
    for (int i = 0; i < lines.size(); ++i) {
        // The last kept line takes all the remaining text (length -1), so an overlong body reaches
        // paintDataText too wide and gets its ellipsis there. Trimming drops the space left at a
        // break.
        QString part = text.mid(lines[i].first, i + 1 == lines.size() ? -1 : lines[i].second).trimmed();
        const QRectF lineBox(box.left(), box.top() + i * lineHeight, box.width(), lineHeight);
        paintDataText(p, lineBox, part, screen);
    }
}

} // namespace

NotificationLook NotificationLook::from(const Json& row)
{
    NotificationLook l;
    l.item = NotificationItem::from(row);
    // Day and time are worded relative to now and stay as they are until the row is prepared
    // again.
    l.day = notificationDay(l.item.created, QDateTime::currentDateTime());
    // A row without a creation time keeps `when` empty, and paintTile then draws no time.
    if (l.item.created)
        l.when = Fmt::relative(*l.item.created);
    return l;
}

QVariant NotificationTile::prepare(const Json& row) const
{
    return QVariant::fromValue(NotificationLook::from(row));
}

// Without a PagedItemsView and its model there is no row to compare with, so the row's own day is
// returned. Two neighbours with the same day give the heading to the first only.
QString NotificationTile::headingOf(const QStyleOptionViewItem& option, const QVariant& prepared, int row)
{
    const QString day = prepared.value<NotificationLook>().day;
    if (row == 0)
        return day;
    const auto* view = qobject_cast<const PagedItemsView*>(option.widget);
    if (!view || !view->model())
        return day;
    const QVariant before = view->model()->index(row - 1, 0).data(PagedListModel::PreparedRole);
    return before.value<NotificationLook>().day == day ? QString() : day;
}

void NotificationTile::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                 int row) const
{
    const NotificationLook l = prepared.value<NotificationLook>();
    const NotificationItem& n = l.item;
    const Qt::LayoutDirection dir = option.direction;
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(option.rect);
    if (const QString heading = headingOf(option, prepared, row); !heading.isEmpty()) {
        p.setFont(AppTextStyles::font(TextRole::note, QFont::Bold));
        p.setPen(AppColors::muted.color());
        // With a band of 30 the heading's box is 14 high, with 8 free above and below.
        paintDataText(p, QRectF(tile.left() + 4, tile.top() + 8, tile.width() - 8, kHeadingBand - 16), heading, dir,
                      Qt::AlignLeading, dir);
    }

    qreal hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
    // The view's hover amount replaces the plain on/off state, so the tint can take values
    // between.
    if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
        hover = view->hoverAmount(row);
    // A tile of 118 leaves 88 below the band; the half-pixel inset keeps the outline inside it.
    const QRectF card = tile.adjusted(0.5, kHeadingBand + 0.5, -0.5, -0.5);
    const QColor success = AppColors::success.color();
    QColor fill = n.read ? AppColors::card.color() : mixColor(AppColors::card.color(), success, 0.06);
    // A pressed card takes the full tint whatever the hover; hovering alone reaches at most 60 %
    // of it.
    fill = mixColor(fill, AppColors::tint.color(), option.state.testFlag(QStyle::State_Sunken) ? 1.0 : hover * 0.6);
    p.setPen(QPen(n.read ? AppColors::border.color() : withAlpha(success, 0.25), 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, kRadius, kRadius);

    const QRectF inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    const QColor level = levelColor(n.level).color();
    const QRectF lead = place(inner, QRectF(inner.left(), inner.top(), kLead, kLead), dir);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(level, 0.12));
    p.drawRoundedRect(lead, 13, 13);
    notifIcon(n.type).paint(p, lead, kIconSize, level, dir);

    // Centred on the icon's height: 42 / 2 - 18 / 2 puts the box 12 below the inner top.
    const QRectF endBox =
        place(inner, QRectF(inner.right() - kEnd, inner.top() + kLead / 2.0 - kEnd / 2.0, kEnd, kEnd), dir);
    // The dot and the chevron share this box, so an unread row shows no chevron even if it opens
    // something.
    if (!n.read) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(success, dotOpacity_ ? dotOpacity_() : 1.0));
        p.drawEllipse(QRectF(endBox.center().x() - kDot / 2.0, endBox.center().y() - kDot / 2.0, kDot, kDot));
    } else if (n.opensSomething()) {
        AppIcons::caretRight.paint(p, endBox, kEnd, AppColors::faint.color(), dir);
    }

    const qreal textLeft = inner.left() + kLead + kGap;
    // What is left between icon and end box: an inner width of 300 gives 300 - 42 - 18 - 24 = 216.
    // The floor of 0 keeps a very narrow row from getting a negative width.
    const qreal textWidth = std::max<qreal>(0, inner.width() - kLead - kEnd - 2 * kGap);
    const QFont timeFont = AppTextStyles::font(TextRole::tag);
    // The extra pixel leaves room for rounding, so that the time is not cut in a box of its exact
    // width.
    const qreal timeWidth = l.when.isEmpty() ? 0 : QFontMetricsF(timeFont).horizontalAdvance(l.when) + 1;
    const QFont titleFont = AppTextStyles::font(TextRole::tileTitle, n.read ? QFont::DemiBold : QFont::ExtraBold);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    // The title gives way to the time, with 8 pixels between them.
    const QRectF titleBox(textLeft, inner.top(), std::max<qreal>(0, textWidth - timeWidth - 8), titleHeight);
    p.setFont(titleFont);
    p.setPen(AppColors::ink.color());
    paintDataText(p, place(inner, titleBox, dir), n.title, dir);
    if (!l.when.isEmpty()) {
        p.setFont(timeFont);
        p.setPen(AppColors::faint.color());
        const QRectF timeBox(textLeft + textWidth - timeWidth, inner.top(), timeWidth, titleHeight);
        paintDataText(p, place(inner, timeBox, dir), l.when, dir, Qt::AlignLeading, dir);
    }
    if (!n.body.isEmpty()) {
        // paintWrapped uses only the left, top and width of this box; the number of lines limits
        // the height.
        const QRectF bodyBox(textLeft, inner.top() + titleHeight + 4, textWidth, inner.bottom() - inner.top());
        paintWrapped(p, place(inner, bodyBox, dir), n.body, AppTextStyles::font(TextRole::note),
                     AppColors::muted.color(), dir, kBodyLines);
    }
}
