/*
 * Shows a pill at the top of the parent while the connection is down or has just come back. bind_
 * subscribes to two values of NetStatus, and sync_ turns their changes into two separate
 * animations: look_ blends the offline colours into the online ones, and slide_ moves top_.
 * follow_ keeps the widget as a strip across the parent, and the pill slides inside it. NetStatus
 * may not exist yet at construction, so each show tries bind_ again.
 */
#include "ui/kit/feedback/offline_banner.h"

#include "core/net/net_status.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/shadow_painter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"
#include "ui/theme/tv_icon.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr TvIcon kOfflineIcon = AppIcons::wifiSlash;
constexpr TvIcon kBackIcon = AppIcons::checkCircle;
constexpr int kIconSize = 17;
constexpr int kIconGap = 8;
constexpr qreal kPadH = 14;
constexpr qreal kPadV = 9;

QFont textFont()
{
    return AppTextStyles::font(TextRole::note, QFont::Bold);
}

QList<BoxShadow> pillShadow()
{
    const QColor c = ThemeService::isDark() ? QColor::fromRgba(0x73000000) : QColor::fromRgba(0x1F102820);
    return {BoxShadow{c, QPointF(0, 10), 28, 0}};
}

} // namespace

OfflineBanner::OfflineBanner(QWidget* parent) : QWidget(parent)
{
    // The strip spans the parent's width, so without this it would take clicks meant for the
    // content below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        top_ = v.toReal();
        update();
    });
    look_ = new KitTween(kLookMs, QEasingCurve::Linear, this);
    connect(look_, &KitTween::changed, this, qOverload<>(&QWidget::update));

    // Lets eventFilter see the parent's resizes and new children, which this widget is not told of
    // otherwise.
    if (parent)
        parent->installEventFilter(this);
    // Comes before follow_, which does nothing while net_ is null.
    bind_();
    follow_();
    // The pill is as wide as its text.
    onLanguageChange(this, [this] {
        follow_();
        update();
    });
}

OfflineBanner::~OfflineBanner() = default;

void OfflineBanner::bind_()
{
    // Once bound, later shows must not subscribe again.
    if (net_)
        return;
    net_ = NetStatus::I();
    if (!net_) {
        setFixedSize(0, 0);
        return;
    }
    // Undoes the fixed size of 0 that an earlier failed attempt set; with those limits setGeometry
    // could not enlarge the widget.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    onlineSub_ = std::make_unique<Subscription>(net_->online.listen([this](const bool&) { sync_(); }));
    restoredSub_ = std::make_unique<Subscription>(net_->justRestored.listen([this](const bool&) { sync_(); }));
    offline_ = !net_->online.get();
    showing_ = offline_ || net_->justRestored.get();
    // The state found at binding is taken over without animation; only later changes move.
    top_ = showing_ ? kShownTop : kHiddenTop;
    look_->jumpTo(offline_ ? 0.0 : 1.0);
    follow_();
}

void OfflineBanner::sync_()
{
    if (!net_)
        return;
    // Both subscriptions end here and the state is compared with the stored one, so a repeated
    // notice starts no animation. If online returns while justRestored is set, only the colours
    // change, and the pill slides away once justRestored is false.
    const bool offline = !net_->online.get();
    const bool showing = offline || net_->justRestored.get();
    if (offline != offline_) {
        offline_ = offline;
        look_->animateTo(offline_ ? 0.0 : 1.0);
    }
    if (showing != showing_) {
        showing_ = showing;
        const qreal target = showing_ ? kShownTop : kHiddenTop;
        slide_->stop();
        if (Motion::on()) {
            slide_->setEasingCurve(showing_ ? QEasingCurve::OutBack : QEasingCurve::InCubic);
            // Starts from where the pill is now, so a change of direction halfway causes no jump.
            slide_->setStartValue(top_);
            slide_->setEndValue(target);
            slide_->start();
        } else {
            // The slide was stopped above, so no later step of it can overwrite this position.
            top_ = target;
        }
    }
    raise();
    update();
}

void OfflineBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    bind_();
    follow_();
}

bool OfflineBanner::eventFilter(QObject* watched, QEvent* event)
{
    // A child added later is stacked above this one, so follow_ also raises the banner again. The
    // event itself goes on to the base class.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        follow_();
    return QWidget::eventFilter(watched, event);
}

void OfflineBanner::follow_()
{
    if (!net_ || !parentWidget())
        return;
    const QSize s = sizeHint();
    // Only the height of the hint is used; the width is the parent's.
    setGeometry(0, 0, parentWidget()->width(), s.height());
    raise();
}

QSizeF OfflineBanner::pillSize_() const
{
    const QFontMetricsF fm(textFont());
    // paintEvent picks the same key and font, so the pill fits its text. A text of 100 by 18 gives
    // 28 + 17 + 8 + 100 = 153 wide and 18 + 18 = 36 high.
    const QString text = tx(QLatin1String(offline_ ? "net.offline" : "net.back"));
    return QSizeF(2 * kPadH + kIconSize + kIconGap + fm.horizontalAdvance(text),
                  2 * kPadV + std::max<qreal>(kIconSize, fm.height()));
}

QSize OfflineBanner::sizeHint() const
{
    if (!net_)
        return QSize(0, 0);
    // Room below the pill for its shadow.
    return QSize(int(std::ceil(pillSize_().width())), int(std::ceil(kShownTop + pillSize_().height() + 40)));
}

QRectF OfflineBanner::pillRect() const
{
    const QSizeF s = pillSize_();
    // Leaves at least 8 pixels on either side: in a width of 300 the pill is at most 284 and its
    // text is elided.
    const qreal w = std::min(s.width(), qreal(std::max(0, width() - 16)));
    return QRectF((width() - w) / 2, top_, w, s.height());
}

void OfflineBanner::paintEvent(QPaintEvent*)
{
    if (!net_ || top_ <= kHiddenTop)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    if (pill.bottom() <= 0)
        return;
    const qreal r = pill.height() / 2;
    const qreal back = look_->value();
    ShadowPainter::paint(p, pill, r, pillShadow());
    const QColor fill = mixColor(AppColors::darker.color(), AppColors::success.color(), back);
    QColor border = AppColors::white12.color();
    // The border fades out as the fill turns to the online colour, and at zero alpha no pen is
    // used.
    border.setAlphaF(float(border.alphaF() * (1.0 - back)));
    p.setBrush(fill);
    p.setPen(border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
    // The inset of half a pixel keeps the 1 pixel stroke inside the pill.
    p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), r, r);

    const Qt::LayoutDirection dir = layoutDirection();
    const QRectF inner = pill.adjusted(kPadH, kPadV, -kPadH, -kPadV);
    QRectF iconBox(inner.left(), inner.top(), kIconSize, inner.height());
    QRectF textBox(inner.left() + kIconSize + kIconGap, inner.top(), inner.width() - kIconSize - kIconGap,
                   inner.height());
    // For right to left the boxes swap ends and keep their widths.
    if (dir == Qt::RightToLeft) {
        iconBox.moveRight(inner.right());
        textBox.moveLeft(inner.left());
    }
    (offline_ ? kOfflineIcon : kBackIcon)
        .paint(p, iconBox, kIconSize, offline_ ? AppColors::lime.color() : AppColors::white.color(), dir);
    const QFont font = textFont();
    p.setFont(font);
    p.setPen(AppColors::white.color());
    p.setLayoutDirection(dir);
    const QString text = tx(QLatin1String(offline_ ? "net.offline" : "net.back"));
    // AlignLeading follows the painter's direction set above, so the text starts next to the icon
    // in both directions.
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading,
               QFontMetricsF(font).elidedText(text, Qt::ElideRight, textBox.width()));
}
