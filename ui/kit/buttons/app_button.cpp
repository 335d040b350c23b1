/*
 * Paints a pill-shaped push button and eases its changes of look, opacity and size. The setters
 * for action, loading and kind meet in lookChanged_(), which rebinds the tap handler, picks the
 * opacity and shadow targets, and either jumps to them or starts the animations. The animations
 * move opacity_, lookT_ or the box size, and paintEvent() draws from those values. sync_() carries
 * the current height, radius and shadow strength to the widget and its ShadowCaster. Measuring and
 * drawing share one font, padding and gap, so a settled button at its hinted width shows its label
 * and icon whole.
 */
#include "ui/kit/buttons/app_button.h"

#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/spinner_painter.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kIconGap = 8;
constexpr int kSpinnerSide = 20;
constexpr qreal kSpinnerStroke = 2.4;
constexpr qreal kBorderWidth = 1.4;

} // namespace

QString btnKindName(BtnKind kind)
{
    switch (kind) {
    case BtnKind::primary:
        return QStringLiteral("BtnKind.primary");
    case BtnKind::lime:
        return QStringLiteral("BtnKind.lime");
    case BtnKind::ghost:
        return QStringLiteral("BtnKind.ghost");
    case BtnKind::outline:
        return QStringLiteral("BtnKind.outline");
    case BtnKind::danger:
        return QStringLiteral("BtnKind.danger");
    case BtnKind::glass:
        return QStringLiteral("BtnKind.glass");
    }
    // Reached only by a value outside the six enumerators; the result is then a null string.
    return {};
}

// Builds the style from scratch on each call, so callers hold no copy that could go stale after a
// change of kind. A field left unset has a meaning: resolve_() falls back to ink for the text and
// to transparent for fill and border, and without a glow the shadow list is empty.
BtnStyle btnStyle(BtnKind kind)
{
    BtnStyle s;
    switch (kind) {
    case BtnKind::primary:
        s.fg = AppColors::lime;
        s.bg = AppColors::primary;
        s.glow = AppColors::primary;
        break;
    case BtnKind::lime:
        s.fg = AppColors::darkFixed;
        // The lime look sets no bg: paintEvent() takes the gradient branch whenever a gradient is
        // present.
        s.gradient =
            QList<QColor>{QColor::fromRgba(0xFFE3FB95), QColor::fromRgba(0xFFD4F479), QColor::fromRgba(0xFFB9E35A)};
        s.glow = AppColors::lime;
        break;
    case BtnKind::ghost:
        s.fg = AppColors::primary;
        s.bg = AppColors::tint;
        break;
    case BtnKind::outline:
        s.fg = AppColors::primary;
        s.bg = AppColors::card;
        s.border = AppColors::primary;
        break;
    case BtnKind::danger:
        s.fg = AppColors::danger;
        s.bg = TvColor(0xFFFDECEC, 0x24EE6F68);
        break;
    case BtnKind::glass:
        s.fg = AppColors::white;
        s.bg = TvColor(0x0FFFFFFF);
        s.border = AppColors::white12;
        break;
    }
    return s;
}

AppButton::AppButton(const UiText& label, std::function<void()> onPressed, QWidget* parent)
    : Pressable(nullptr, parent), labelSource_(label), label_(label.text())
{
    setScale(kButtonScale);
    setHaptic(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    opacityAnim_ = new QVariantAnimation(this);
    opacityAnim_->setDuration(kOpacityMs);
    opacityAnim_->setEasingCurve(QEasingCurve::Linear);
    connect(opacityAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toReal();
        update();
    });
    // One progress value from 0 to 1 drives both the colour blend and the shadow fade, so the two
    // stay in step. Its start and end never change; what it blends between is held in from_,
    // shadowFrom_ and shadowTo_.
    lookAnim_ = new QVariantAnimation(this);
    lookAnim_->setDuration(kLookMs);
    lookAnim_->setStartValue(0.0);
    lookAnim_->setEndValue(1.0);
    connect(lookAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        lookT_ = v.toReal();
        // There is no shadow until the button has had a parent, see sync_().
        if (shadow_)
            shadow_->setStrength(shadowStrength());
        update();
    });
    sizeAnim_ = new QVariantAnimation(this);
    sizeAnim_->setDuration(kLookMs);
    connect(sizeAnim_, &QVariantAnimation::valueChanged, this, [this] { sync_(); });
    // Must come after the three animations are created: it runs lookChanged_(), which stops two of
    // them, and sync_(), which asks sizeAnim_ for its state.
    setOnPressed(std::move(onPressed));
    shadowFrom_ = shadowTo_ = isInteractive() ? 1.0 : 0.0;
    opacity_ = (!onPressed_ && !loading_) ? kDisabledOpacity : 1.0;
    sync_();
}

AppButton::~AppButton() = default;

void AppButton::setLabel(const UiText& label)
{
    labelSource_ = label;
    label_ = label.text();
    // Only the width depends on the label, so a new size hint is enough and the fixed height stays
    // as it is.
    updateGeometry();
    update();
}

void AppButton::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    lookChanged_();
}

void AppButton::setIcon(TvIcon icon)
{
    icon_ = icon;
    updateGeometry();
    update();
}

void AppButton::setKind(BtnKind kind)
{
    if (kind_ == kind)
        return;
    // Taken before kind_ changes, because resolve_() reads kind_. lookChanged_() drops it again
    // when nothing is to be animated.
    from_ = resolve_();
    kind_ = kind;
    lookChanged_();
}

void AppButton::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    if (loading_)
        spin_.start();
    else
        spin_.stop();
    lookChanged_();
}

void AppButton::setExpand(bool expand)
{
    expand_ = expand;
    sync_();
}

void AppButton::setSmall(bool small)
{
    if (small_ == small)
        return;
    // Read before small_ changes and before the animation stops. If the button is still easing,
    // this is its size of the moment, so a quick change back starts from there without a jump.
    const QSize from = boxSize_();
    small_ = small;
    sizeAnim_->stop();
    // The box eases to its new size; its label and icon take theirs at once.
    if (Motion::on() && isVisible()) {
        sizeAnim_->setStartValue(from);
        sizeAnim_->setEndValue(targetSize_());
        sizeAnim_->start();
    }
    sync_();
}

void AppButton::setIconAfter(bool after)
{
    iconAfter_ = after;
    // Swapping the order of icon and label leaves the width unchanged, so no new layout is asked
    // for.
    update();
}

// Linear blend of the two ends: fading from 1 to 0 with lookT_ at 0.25 gives 0.75.
qreal AppButton::shadowStrength() const
{
    return shadowFrom_ + (shadowTo_ - shadowFrom_) * lookT_;
}

void AppButton::lookChanged_()
{
    // The tap target follows the action: inactive buttons neither shrink nor react.
    if (isInteractive()) {
        setOnTap([this] {
            if (!isInteractive())
                return;
            // The action may call setOnPressed() and so replace onPressed_ while it runs. The
            // local copy keeps the running function and its captures alive until it returns.
            auto action = onPressed_;
            action();
        });
    } else {
        setOnTap({});
    }
    // A loading button without an action keeps full opacity; only an idle one is faded.
    const qreal opacityTarget = (!onPressed_ && !loading_) ? kDisabledOpacity : 1.0;
    const qreal shadowTarget = isInteractive() && !btnStyle(kind_).shadows().isEmpty() ? 1.0 : 0.0;
    // A hidden button has nothing to ease, so it takes its end state at once.
    const bool animate = Motion::on() && isVisible();
    if (!animate) {
        // Stopped first, as a running animation would write its next value over the end state set
        // below.
        opacityAnim_->stop();
        lookAnim_->stop();
        opacity_ = opacityTarget;
        from_.reset();
        lookT_ = 1.0;
        shadowFrom_ = shadowTo_ = shadowTarget;
    } else {
        if (!qFuzzyCompare(opacity_, opacityTarget)) {
            opacityAnim_->stop();
            opacityAnim_->setStartValue(opacity_);
            opacityAnim_->setEndValue(opacityTarget);
            opacityAnim_->start();
        }
        // A new kind restarts the blend even when the shadow stays the same, as from ghost to
        // outline, where both ends are 0.
        if (from_ || !qFuzzyCompare(shadowStrength(), shadowTarget)) {
            // The order matters: shadowStrength() reads shadowFrom_, shadowTo_ and lookT_, so the
            // present strength is saved before any of them changes. A fade from 0 to 1 reversed at
            // 0.4 runs on from 0.4 down to 0.
            shadowFrom_ = shadowStrength();
            shadowTo_ = shadowTarget;
            lookAnim_->stop();
            lookT_ = 0.0;
            lookAnim_->start();
        }
    }
    sync_();
}

QSize AppButton::targetSize_() const
{
    return QSize(contentWidth_() + 2 * padding_(), small_ ? kSmallHeight : kHeight);
}

// While sizeAnim_ runs, its value stands in for the target. Halfway from 50 to 40 the height is
// 45, and sync_() then gives the shadow a radius of 22.5.
QSize AppButton::boxSize_() const
{
    return sizeAnim_->state() == QAbstractAnimation::Running ? sizeAnim_->currentValue().toSize() : targetSize_();
}

// Brings the widget in line with the current fields and may be called repeatedly. It runs on each
// step of the size animation, so layouts follow the box as it eases.
void AppButton::sync_()
{
    const int h = boxSize_().height();
    setFixedHeight(h);
    // Maximum lets a layout make the button narrower than its hint but not wider; Expanding lets
    // it fill the row.
    setSizePolicy(expand_ ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The caster is created once, at the first call that finds a parent. A button built without
    // one gets it on the ParentChange event or when shown. The lambda reads kind_ when it is
    // called, so a change of kind needs no new caster.
    if (!shadow_ && parentWidget()) {
        shadow_ = new ShadowCaster(
            this, [this] { return btnStyle(kind_).shadows(); }, kHeight / 2.0);
    }
    if (shadow_) {
        shadow_->setRadius(h / 2.0);
        shadow_->setStrength(shadowStrength());
    }
    updateGeometry();
    update();
}

TextRole AppButton::labelRole_() const
{
    return small_ ? TextRole::buttonSmall : TextRole::button;
}

int AppButton::labelPixelSize10() const
{
    return qRound(AppTextStyles::size(labelRole_()) * 10);
}

QFont AppButton::labelFont_() const
{
    return AppTextStyles::font(labelRole_());
}

// Rounded up so that a fraction of a pixel does not cost the label its last letters. A label of
// 80.3 with a 19 pixel icon gives 81 + 19 + 8 = 108, and targetSize_() adds 44 of padding to make
// 152.
int AppButton::contentWidth_() const
{
    const QFontMetricsF fm(labelFont_());
    int w = int(std::ceil(fm.horizontalAdvance(label_)));
    if (!icon_.isNull())
        w += iconPixelSize() + (label_.isEmpty() ? 0 : kIconGap);
    return w;
}

QSize AppButton::sizeHint() const
{
    return boxSize_();
}

// The narrowest useful box: padding, icon and a lone ellipsis. The added 1 makes up for the
// fraction that int() cuts off.
QSize AppButton::minimumSizeHint() const
{
    const int icon = icon_.isNull() ? 0 : iconPixelSize() + kIconGap;
    const QFontMetricsF fm(labelFont_());
    return QSize(2 * padding_() + icon + int(fm.horizontalAdvance(QStringLiteral("…"))) + 1, boxSize_().height());
}

bool AppButton::showsIcon() const
{
    if (icon_.isNull())
        return false;
    if (label_.isEmpty())
        return true;
    // The label says what the button does; the icon only decorates it.
    const qreal room = width() - 2 * padding_() - iconPixelSize() - kIconGap;
    return QFontMetricsF(labelFont_()).horizontalAdvance(label_) <= room;
}

QString AppButton::shownLabel() const
{
    const int icon = showsIcon() ? iconPixelSize() + (label_.isEmpty() ? 0 : kIconGap) : 0;
    // Without the icon, its room and gap return to the label: at width 140 there are 96 pixels and
    // the label is whole, at 120 there are 76 and it is cut. The lower bound of 0 covers a box
    // narrower than its padding.
    const int room = std::max(0, width() - 2 * padding_() - icon);
    return QFontMetricsF(labelFont_()).elidedText(label_, Qt::ElideRight, room);
}

// Turns the style's tokens into plain colours that can be mixed. The gradient flag records that bg
// does not describe the fill.
AppButton::Look AppButton::resolve_() const
{
    const BtnStyle s = btnStyle(kind_);
    Look l;
    l.fg = s.fg ? s.fg->color() : AppColors::ink.color();
    l.bg = s.bg ? s.bg->color() : QColor(Qt::transparent);
    l.border = s.border ? s.border->color() : QColor(Qt::transparent);
    l.gradient = s.gradient.has_value();
    return l;
}

void AppButton::scaleChanged(qreal scale)
{
    drawScale_ = scale;
    update();
}

void AppButton::showEvent(QShowEvent* event)
{
    Pressable::showEvent(event);
    sync_();
}

void AppButton::changeEvent(QEvent* event)
{
    Pressable::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        sync_();
    // Only a keyed label has a translation to fetch. Going through setLabel() also renews the size
    // hint, as the new text may be wider or narrower.
    if (event->type() == QEvent::LanguageChange && labelSource_.isKeyed())
        setLabel(labelSource_);
}

void AppButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    const QRectF box = rect();
    const QPointF c = box.center();
    // Scales about the centre, so the pressed button shrinks evenly on both sides.
    p.translate(c);
    p.scale(drawScale_, drawScale_);
    p.translate(-c);

    const BtnStyle style = btnStyle(kind_);
    Look now = resolve_();
    const qreal t = from_ ? lookT_ : 1.0;
    if (from_ && t < 1.0) {
        now.fg = mixColor(from_->fg, now.fg, t);
        now.border = mixColor(from_->border, now.border, t);
        // A gradient has no single colour to mix, so when either look has one the fill switches at
        // once while the text colour still eases.
        if (!from_->gradient && !now.gradient)
            now.bg = mixColor(from_->bg, now.bg, t);
    }
    const qreal radius = box.height() / 2.0;
    if (style.gradient) {
        QLinearGradient g(box.topLeft(), box.topRight());
        const QList<QColor>& stops = *style.gradient;
        for (int i = 0; i < stops.size(); ++i)
            g.setColorAt(stops.size() == 1 ? 0.0 : qreal(i) / (stops.size() - 1), stops[i]);
        p.setBrush(g);
    } else {
        p.setBrush(now.bg);
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, radius, radius);
    if (style.border) {
        QPen pen(now.border, kBorderWidth);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the outline moves in by half its width, 0.7, to stay
        // inside the box.
        const qreal in = kBorderWidth / 2.0;
        p.drawRoundedRect(box.adjusted(in, in, -in, -in), radius - in, radius - in);
    }

    if (loading_) {
        // The spinner replaces label and icon, but the measured width ignores loading_, so the
        // button keeps its size while it works.
        const QRectF s(c.x() - kSpinnerSide / 2.0, c.y() - kSpinnerSide / 2.0, kSpinnerSide, kSpinnerSide);
        SpinnerPainter::paint(p, s, kSpinnerStroke, now.fg, spin_.elapsed());
        return;
    }

    // One row, as narrow as its content and centred; its order follows the reading direction.
    const QString text = shownLabel();
    const QFont font = labelFont_();
    const QFontMetricsF fm(font);
    const qreal textW = fm.horizontalAdvance(text);
    const bool hasIcon = showsIcon();
    const qreal iconW = hasIcon ? iconPixelSize() : 0;
    const qreal gap = hasIcon && !text.isEmpty() ? kIconGap : 0;
    const qreal rowW = textW + iconW + gap;
    // With width 152, text 80.3, icon 19 and gap 8, the row is 107.3 wide and starts at 76 - 53.65
    // = 22.35; the text follows at 49.35.
    qreal x = c.x() - rowW / 2.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Items in reading order: icon first unless it comes after the label.
    const bool iconFirst = !iconAfter_;
    // The icon is on the left when it comes first in a left-to-right layout or last in a
    // right-to-left one.
    const bool iconOnLeft = hasIcon && (iconFirst != rtl);
    QRectF iconRect, textRect;
    if (iconOnLeft) {
        iconRect = QRectF(x, c.y() - iconW / 2.0, iconW, iconW);
        textRect = QRectF(x + iconW + gap, box.top(), textW + 1, box.height());
    } else {
        textRect = QRectF(x, box.top(), textW + 1, box.height());
        iconRect = QRectF(x + textW + gap, c.y() - iconW / 2.0, iconW, iconW);
    }
    if (hasIcon)
        icon_.paint(p, iconRect, iconPixelSize(), now.fg, layoutDirection());
    p.setFont(font);
    p.setPen(now.fg);
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    p.drawText(textRect, text, option);
}
