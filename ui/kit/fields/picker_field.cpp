/*
 * Paints a tappable field that shows a picked value: label above, outlined box with leading
 * content, text and caret, error below. Only the leading widget is a real child; the rest is drawn
 * in `paintEvent`. `boxRect()` is the shared base for the hit test, the painting and the leading
 * widget's place, and the label and error heights around it make up the size hint. `Activation`
 * reports presses to the ripple and taps to `activate_`, while one tween drives both width and
 * colour of the outline.
 */
#include "ui/kit/fields/picker_field.h"

#include "core/utils/shown_text.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/ink_ripple.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_mix.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kCaretSize = 18;
constexpr int kIconSize = 20;
constexpr int kLeadGap = 10;
constexpr int kLabelGap = 8;
constexpr int kErrorGap = 6;
constexpr qreal kErrorOutline = 1.4;

QFont labelFont()
{
    return AppTextStyles::font(TextRole::labelLarge, QFont::DemiBold);
}

QFont valueFont()
{
    return AppTextStyles::font(TextRole::bodyLarge, QFont::Medium);
}

QFont errorFont()
{
    return AppTextStyles::font(TextRole::bodySmall);
}

} // namespace

PickerField::PickerField(const UiText& label, QWidget* parent)
    : QWidget(parent),
      labelSource_(label),
      label_(label.text()),
      outline_(new KitTween(kOutlineMs, QEasingCurve::Linear, this)),
      ripple_(new InkRipple(this)),
      activation_(new Activation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The height is held to the size hint, so whatever changes the label or error height must call
    // `updateGeometry()`.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label_);
    connect(outline_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    // Only the box takes the tap, not the label over it.
    activation_->setHitTest([this](const QPoint& at) { return boxRect().contains(at) ? 0 : -1; });
    activation_->setOnTap([this] { activate_(); });
    connect(activation_, &Activation::pressStarted, ripple_, &InkRipple::press);
    connect(activation_, &Activation::pressEnded, ripple_, &InkRipple::release);
}

void PickerField::setLabel(const UiText& label)
{
    // The source is kept beside its text so that `changeEvent` can resolve it again in a new
    // language.
    labelSource_ = label;
    label_ = label.text();
    setAccessibleName(label_);
    // A label that becomes empty, or stops being so, changes the height and moves the box.
    updateGeometry();
    update();
}

void PickerField::setValue(std::optional<QString> value)
{
    value_ = std::move(value);
    update();
}

void PickerField::setPlaceholder(const UiText& placeholder)
{
    placeholder_ = placeholder;
    update();
}

void PickerField::setIcon(std::optional<TvIcon> icon)
{
    icon_ = icon;
    update();
}

void PickerField::setLeading(QWidget* leading)
{
    // The field owns its leading widget: a replaced one is deleted here, and null just removes it.
    // Setting the same widget again must not delete it.
    if (leading_ && leading_ != leading)
        delete leading_.data();
    leading_ = leading;
    if (leading_) {
        leading_->setParent(this);
        // Lets a tap on the leading widget reach the field beneath.
        leading_->setAttribute(Qt::WA_TransparentForMouseEvents);
        leading_->show();
    }
    placeLeading_();
    update();
}

void PickerField::setErrorText(std::optional<UiText> error)
{
    // Read before the move, to tell an error that comes or goes from one that only changes its
    // words.
    const bool had = error_.has_value();
    error_ = std::move(error);
    outline_->animateTo(error_ ? 1.0 : 0.0);
    // Only the presence of an error changes the height; a new message needs just the repaint.
    if (had != error_.has_value()) {
        updateGeometry();
        placeLeading_();
    }
    update();
}

void PickerField::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
}

QString PickerField::shownText() const
{
    // A set value wins over the placeholder even when it is an empty string.
    if (value_)
        return ShownText::line(*value_);
    return placeholder_.text();
}

int PickerField::labelHeight_() const
{
    // An empty label takes no gap either, so the box starts at the top. A font height of 19.2
    // gives 20 + 8 = 28.
    return label_.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(labelFont()).height())) + kLabelGap;
}

int PickerField::errorHeight_() const
{
    return error_ ? kErrorGap + int(std::ceil(QFontMetricsF(errorFont()).height())) : 0;
}

QRect PickerField::boxRect() const
{
    return QRect(0, labelHeight_(), width(), kBoxHeight);
}

qreal PickerField::outlineWidth() const
{
    // Runs from the normal border at 0 to the error outline at 1; at 0.5 it is halfway between the
    // two.
    return AppTheme::kFieldBorder + (kErrorOutline - AppTheme::kFieldBorder) * outline_->value();
}

QSize PickerField::sizeHint() const
{
    return QSize(280, labelHeight_() + kBoxHeight + errorHeight_());
}

QSize PickerField::minimumSizeHint() const
{
    return QSize(120, sizeHint().height());
}

void PickerField::placeLeading_()
{
    if (!leading_)
        return;
    const QRect box = boxRect();
    // At most the box height less 8, which leaves at least 4 px above and below once centred.
    const QSize s = leading_->sizeHint().boundedTo(QSize(box.height() - 8, box.height() - 8));
    int x = box.left() + AppTheme::kFieldPaddingH;
    // `right()` of a QRect is its last pixel, hence the + 1: a box 300 wide from 0 has `right()`
    // 299 and its edge at 300.
    if (layoutDirection() == Qt::RightToLeft)
        x = box.right() + 1 - AppTheme::kFieldPaddingH - s.width();
    leading_->setGeometry(x, box.top() + (box.height() - s.height()) / 2, s.width(), s.height());
}

void PickerField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLeading_();
}

void PickerField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection dir = layoutDirection();
    p.setLayoutDirection(dir);
    const bool rtl = dir == Qt::RightToLeft;
    // Positions below are worked out for left to right and mirrored here: in a field 300 wide, 10
    // to 30 becomes 270 to 290.
    auto visual = [&](QRectF r) {
        if (rtl)
            r.moveLeft(width() - r.right());
        return r;
    };

    if (!label_.isEmpty()) {
        const QFont f = labelFont();
        p.setFont(f);
        p.setPen(AppColors::ink.color());
        p.drawText(QRectF(0, 0, width(), QFontMetricsF(f).height()), Qt::AlignVCenter | Qt::AlignLeading,
                   QFontMetricsF(f).elidedText(label_, Qt::ElideRight, width()));
    }

    const qreal ow = outlineWidth();
    // Inset by half the stroke, so the outline grows inwards and stays inside the box: 0.7 px at
    // the full 1.4.
    const QRectF box = QRectF(boxRect()).adjusted(ow / 2, ow / 2, -ow / 2, -ow / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, AppTheme::kFieldRadius, AppTheme::kFieldRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::card.color());
    p.drawPath(shape);
    // Keyboard focus shows as the ink's faint focus tint; the outline keeps its two looks.
    if (hasFocus())
        p.fillPath(shape, AppColors::ink.withOpacity(0.04));
    // Drawn over the fill but before the border, which therefore stays on top of it.
    ripple_->paint(p, shape, AppColors::ink.withOpacity(0.07));
    p.setPen(QPen(mixColor(AppColors::border.color(), AppColors::danger.color(), outline_->value()), ow));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const QRect b = boxRect();
    qreal x = b.left() + AppTheme::kFieldPaddingH;
    // A leading widget takes the icon's place: with both set, the icon is not painted.
    if (leading_) {
        x += leading_->width() + kLeadGap;
    } else if (icon_) {
        icon_->paint(p, visual(QRectF(x, b.top(), kIconSize, b.height())), kIconSize, AppColors::faint.color(), dir);
        x += kIconSize + kLeadGap;
    }
    const qreal caretLeft = b.right() + 1 - AppTheme::kFieldPaddingH - kCaretSize;
    AppIcons::caretDown.paint(p, visual(QRectF(caretLeft, b.top(), kCaretSize, b.height())), kCaretSize,
                              AppColors::muted.color(), dir);
    // The text ends 8 px before the caret; the floor of 0 keeps the width from going negative in a
    // very narrow field.
    const QRectF textBox(x, b.top(), std::max<qreal>(0, caretLeft - 8 - x), b.height());
    const QString text = shownText();
    if (!text.isEmpty()) {
        const QFont f = valueFont();
        p.setFont(f);
        p.setPen(value_ ? AppColors::ink.color() : AppColors::faint.color());
        // A picked value is data (a client, a device, a city): it keeps its own direction.
        paintDataText(p, visual(textBox), text, dir);
    }

    if (error_) {
        const QFont f = errorFont();
        p.setFont(f);
        p.setPen(AppColors::danger.color());
        // Starts at the same gap below the box that `errorHeight_` reserves.
        p.drawText(QRectF(0, b.bottom() + 1 + kErrorGap, width(), QFontMetricsF(f).height()),
                   Qt::AlignVCenter | Qt::AlignLeading, error_->text());
    }
}

void PickerField::activate_()
{
    // The signal goes out before the callback; the callback is optional, so a field may rely on
    // the signal alone.
    Q_EMIT tapped();
    if (onTap_)
        onTap_();
}

void PickerField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // The leading widget has to be moved by hand; the painted parts mirror themselves on the
        // repaint.
        placeLeading_();
        update();
    }
    if (event->type() == QEvent::LanguageChange) {
        // The placeholder and the error are read when painted.
        if (labelSource_.isKeyed())
            setLabel(labelSource_);
        update();
    }
}
