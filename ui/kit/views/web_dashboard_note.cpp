/*
 * Draws a card with an icon tile, a title, a text naming the site's host and an arrow, and opens
 * the sign-in address when activated. Measuring and painting share one path: layout_ has build_
 * fill and wrap the two text documents, then works out the rectangles for a given width. The
 * height reported to the parent layout therefore matches what is drawn. The documents are mutable
 * members refilled on each pass, so they hold the wrapping of the latest width asked for.
 */
#include "ui/kit/views/web_dashboard_note.h"
#include "ui/kit/i18n/language_follow.h"

#include "core/utils/bidi.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/ink_ripple.h"
#include "ui/kit/paint/kit_paragraph.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/tv_icon.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kTile = 40;
constexpr qreal kTileRadius = 12;
constexpr int kTileIcon = 21;
constexpr qreal kTileGap = 12;
constexpr qreal kArrowGap = 8;
constexpr int kArrowSize = 18;
constexpr qreal kTitleGap = 2;

QFont titleFont()
{
    return AppTextStyles::font(TextRole::bodyMedium, QFont::Bold);
}

} // namespace

QString webDashboardText(const QString& host)
{
    return tx(QStringLiteral("web.text"), {{QStringLiteral("site"), ltrRun(host)}});
}

QUrl webDashboardLoginUrl()
{
    return QUrl(SessionService::siteBase() + QStringLiteral("/app/auth/login"));
}

WebDashboardNote::WebDashboardNote(QWidget* parent)
    : QWidget(parent), ripple_(new InkRipple(this)), activation_(new Activation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the card when the pointer enters or leaves, which the underMouse()
    // highlight in paintEvent relies on.
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(tx(QStringLiteral("web.title")));
    activation_->setOnTap([this] { activate_(); });
    connect(activation_, &Activation::pressStarted, ripple_, &InkRipple::press);
    connect(activation_, &Activation::pressEnded, ripple_, &InkRipple::release);
    onLanguageChange(this, [this] {
        // The accessible name is a stored string and has to be set again, while the painted texts
        // are translated afresh each time build_ runs. A new language can also wrap to another
        // height, hence updateGeometry.
        setAccessibleName(tx(QStringLiteral("web.title")));
        updateGeometry();
        update();
    });
}

// Refills both documents from the current translation, theme colours and direction, so no text has
// to be invalidated elsewhere. The wrap width must be set before their heights are read.
void WebDashboardNote::build_(qreal textWidth) const
{
    const Qt::LayoutDirection dir = layoutDirection();
    fillParagraph(title_, {{tx(QStringLiteral("web.title")), AppColors::ink.color(), true}}, titleFont(), 1.2,
                  Qt::AlignLeading, dir);
    title_.setTextWidth(textWidth);
    const QString host = QUrl(SessionService::siteBase()).host();
    fillParagraph(body_, {{webDashboardText(host), AppColors::muted.color()}}, AppTextStyles::font(TextRole::bodySmall),
                  1.4, Qt::AlignLeading, dir);
    body_.setTextWidth(textWidth);
}

WebDashboardNote::Parts WebDashboardNote::layout_(int width) const
{
    Parts parts;
    // Padding, tile, gaps and arrow take 28 + 40 + 12 + 8 + 18 = 106 pixels, so a 420-pixel card
    // leaves 314 for the text. The floor of 40 keeps the wrap width positive on very narrow cards.
    const qreal textW = std::max<qreal>(40, width - 2 * kPadding - kTile - kTileGap - kArrowGap - kArrowSize);
    build_(textW);
    parts.titleHeight = title_.size().height();
    const qreal textH = parts.titleHeight + kTitleGap + body_.size().height();
    // The content is at least as tall as the tile, which gives a minimum height of 40 + 28 = 68.
    // The shorter of tile and text block is centred against the taller: beside 60 pixels of text
    // the tile starts at 14 + 10 = 24.
    const qreal inner = std::max(kTile, textH);
    parts.height = inner + 2 * kPadding;
    // Laid out left to right, then mirrored for a right-to-left direction.
    parts.tile = QRectF(kPadding, kPadding + (inner - kTile) / 2, kTile, kTile);
    parts.text = QRectF(kPadding + kTile + kTileGap, kPadding + (inner - textH) / 2, textW, textH);
    parts.arrow = QRectF(width - kPadding - kArrowSize, kPadding, kArrowSize, inner);
    if (layoutDirection() == Qt::RightToLeft) {
        // The old right edge becomes the distance from the left, and the width stays. At 420
        // pixels the tile from 14 to 54 moves to 366, and the arrow from 388 to 406 moves to 14.
        auto mirror = [width](QRectF& r) { r.moveLeft(width - r.right()); };
        mirror(parts.tile);
        mirror(parts.text);
        mirror(parts.arrow);
    }
    return parts;
}

int WebDashboardNote::heightForWidth(int width) const
{
    // Rounds up, since a height cut to whole pixels could clip the last line.
    return int(std::ceil(layout_(width).height));
}

QSize WebDashboardNote::sizeHint() const
{
    return QSize(420, heightForWidth(420));
}

QSize WebDashboardNote::minimumSizeHint() const
{
    return QSize(200, heightForWidth(200));
}

void WebDashboardNote::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(AppColors::card.color());
    p.drawPath(shape);
    // Keyboard focus gets the same highlight as the pointer, so the card can be found with the Tab
    // key.
    if (underMouse() || hasFocus())
        p.fillPath(shape, AppColors::ink.withOpacity(0.04));
    ripple_->paint(p, shape, AppColors::ink.withOpacity(0.08));

    // Has to run before the documents are drawn, because a size hint may have last wrapped them
    // for 420 or 200 pixels instead of the real width.
    const Parts parts = layout_(width());
    const Qt::LayoutDirection dir = layoutDirection();
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::tint.color());
    p.drawRoundedRect(parts.tile, kTileRadius, kTileRadius);
    AppIcons::desktop.paint(p, parts.tile, kTileIcon, AppColors::primary.color(), dir);
    AppIcons::arrowSquareOut.paint(p, parts.arrow, kArrowSize, AppColors::primary.color(), dir);

    p.save();
    p.translate(parts.text.topLeft());
    title_.drawContents(&p);
    // Adds to the translation above, so the body starts below the title, however many lines the
    // title wrapped to.
    p.translate(0, parts.titleHeight + kTitleGap);
    body_.drawContents(&p);
    p.restore();
}

void WebDashboardNote::activate_()
{
    // Directly connected listeners run before the address is opened.
    Q_EMIT tapped();
    Launch::url(webDashboardLoginUrl().toString());
}

void WebDashboardNote::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}
