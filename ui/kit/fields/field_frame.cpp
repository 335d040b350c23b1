/*
 * Paints the field's box, focus ring and prefix icon behind a row of real child widgets: icon
 * space, leading, editor, trailing. An event filter on the editor turns its focus changes into two
 * tweens, one for the ring and one for the icon colour, and each of their steps repaints the
 * frame. Since the icon is painted and not a widget, `updateMargins_` and `paintEvent` must agree
 * on where it sits.
 */
#include "ui/kit/fields/field_frame.h"

#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_mix.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

constexpr int kIconGap = 10;
constexpr int kIconStart = 14;

} // namespace

FieldFrame::FieldFrame(bool glow, QWidget* parent)
    : QWidget(parent),
      row_(new QHBoxLayout(this)),
      iconSpace_(new QWidget(this)),
      ring_(new KitTween(280, QEasingCurve::OutCubic, this)),
      iconFade_(new KitTween(160, QEasingCurve::Linear, this)),
      glow_(glow)
{
    row_->setSpacing(8);
    // The icon space stays at index 0 of the row; the inserts at index 1 in the setters count on
    // it.
    row_->addWidget(iconSpace_);
    iconSpace_->setFixedSize(0, 0);
    iconSpace_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(ring_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    connect(iconFade_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateMargins_();
}

void FieldFrame::setEditor(QWidget* editor)
{
    if (editor_)
        editor_->removeEventFilter(this);
    editor_ = editor;
    // Goes after the leading widget if there is one, else right after the icon space, so the two
    // setters may be called in either order.
    row_->insertWidget(leading_ ? row_->indexOf(leading_) + 1 : 1, editor, 1);
    editor->installEventFilter(this);
    setFocusProxy(editor);
    // An editor that already has the focus sent its FocusIn before the filter was there, so the
    // state is read once here.
    setFocused_(editor->hasFocus());
}

void FieldFrame::setLeading(QWidget* widget)
{
    if (leading_ == widget)
        return;
    if (leading_)
        row_->removeWidget(leading_);
    leading_ = widget;
    if (widget)
        row_->insertWidget(1, widget, 0, Qt::AlignVCenter);
}

void FieldFrame::setTrailing(QWidget* widget)
{
    if (trailing_ == widget)
        return;
    if (trailing_) {
        // The replaced widget is hidden, not deleted, which is why `show()` is called on the one
        // put in: it may have been hidden here before.
        row_->removeWidget(trailing_);
        trailing_->hide();
    }
    trailing_ = widget;
    if (widget) {
        row_->addWidget(widget, 0, Qt::AlignVCenter);
        widget->show();
    }
}

void FieldFrame::setPrefixIcon(TvIcon icon, int size)
{
    icon_ = icon;
    iconSize_ = size;
    updateMargins_();
    update();
}

void FieldFrame::setError(bool error)
{
    if (error_ == error)
        return;
    error_ = error;
    update();
}

void FieldFrame::setIconFollowsFocus(bool follow)
{
    iconFollowsFocus_ = follow;
    update();
}

qreal FieldFrame::glowProgress() const
{
    return ring_->value();
}

QRect FieldFrame::boxRect() const
{
    // With the ring, a frame of 100 by 58 has a box of 92 by 50 at (4, 4).
    const int m = glow_ ? kGlow : 0;
    return rect().adjusted(m, m, -m, -m);
}

void FieldFrame::updateMargins_()
{
    const int m = glow_ ? kGlow : 0;
    const int start = icon_.isNull() ? AppTheme::kFieldPaddingH : kIconStart;
    // The editor's own line box gives about 20 px of the 50 px field; the rest is padding.
    setStartEndMargins(row_, m + start, m + 3, m + 10, m + 3);
    // The row adds its own spacing after this widget, so that is taken off: 20 + 10 - 8 = 22, and
    // with the spacing of 8 the next widget starts 10 px after the icon.
    iconSpace_->setFixedSize(qMax(0, iconSize_ + kIconGap - row_->spacing()), 1);
    // Hidden, it takes no spacing in the row either.
    iconSpace_->setHidden(icon_.isNull());
}

void FieldFrame::setFocused_(bool focused)
{
    if (focused_ == focused)
        return;
    focused_ = focused;
    ring_->animateTo(focused ? 1 : 0);
    iconFade_->animateTo(focused ? 1 : 0);
    update();
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::FocusIn)
            setFocused_(true);
        else if (event->type() == QEvent::FocusOut)
            setFocused_(false);
    }
    // The event is only watched and goes on to the editor.
    return QWidget::eventFilter(watched, event);
}

void FieldFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(event);
}

void FieldFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that a 1 px line covers whole pixels and is not smeared over two.
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = AppTheme::kFieldRadius;
    if (!isEnabled())
        p.setOpacity(0.6);

    // The focus ring: a solid 4 px band around the box, no blur.
    if (glow_ && ring_->value() > 0) {
        // The inner shape is cut out, so the ring lies only in the margin that `boxRect()` leaves
        // free.
        QPainterPath outer;
        outer.addRoundedRect(box.adjusted(-kGlow, -kGlow, kGlow, kGlow), r + kGlow, r + kGlow);
        QPainterPath inner;
        inner.addRoundedRect(box, r, r);
        QColor c = AppColors::primary.withOpacity(0.12 * ring_->value());
        p.fillPath(outer.subtracted(inner), c);
    }

    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    p.fillPath(shape, AppColors::card.color());
    // A disabled field shows no focus border. An error decides the colour before focus does, while
    // the width still follows the focus.
    const bool focus = focused_ && isEnabled();
    const QColor border = error_  ? AppColors::danger.color()
                          : focus ? AppColors::primary.color()
                                  : AppColors::border.color();
    const qreal width = focus ? AppTheme::kFieldFocusBorder : AppTheme::kFieldBorder;
    p.setPen(QPen(border, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    if (!icon_.isNull()) {
        const QColor rest = iconFollowsFocus_ ? AppColors::faint.color() : AppColors::muted.color();
        const QColor c = iconFollowsFocus_ ? mixColor(rest, AppColors::primary.color(), iconFade_->value()) : rest;
        // Laid out as for left to right, then mirrored: in a frame 300 wide with the ring, a 20 px
        // icon at x 18 moves to 262.
        const QRect logical(boxRect().left() + kIconStart, boxRect().top(), iconSize_, boxRect().height());
        const QRect target = QStyle::visualRect(layoutDirection(), rect(), logical);
        icon_.paint(p, target, iconSize_, c, layoutDirection());
    }
}
