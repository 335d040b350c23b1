/*
 * Shows a statistic as a card with an icon box, a label and an animated number. The label and the
 * number are child widgets in a column, while the card, the ripple and the icon are painted here,
 * in space the column leaves free. Changes of value and size both go through fit_, which picks a
 * font size the number fits in. Presses set the ripple state that paintEvent reads.
 */
#include "ui/kit/views/stat_tile.h"

#include "ui/kit/buttons/activation.h"

#include "ui/kit/motion/animated_count.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kRippleMs = 450;

TextStyle valueStyle(qreal scale = 1.0)
{
    TextStyle s = AppTextStyles::style(TextRole::titleLarge, QFont::ExtraBold);
    // Rounded down, so scaling does not overshoot the room, and held at 1 because a pixel size
    // must be above 0.
    s.font.setPixelSize(qMax(1, int(std::floor(s.font.pixelSize() * scale))));
    return s;
}

} // namespace

StatTile::StatTile(TvIcon icon, const UiText& label, double value, TvColor color, std::optional<QString> currency,
                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      icon_(icon),
      color_(color),
      currency_(std::move(currency)),
      onTap_(std::move(onTap)),
      ripple_(new QVariantAnimation(this))
{
    label_ = new TextLine(label, AppTextStyles::font(TextRole::bodySmall, QFont::DemiBold), AppColors::muted, this);
    count_ = new AnimatedCount(value, valueStyle(), currency_.has_value(), currency_, this);
    // The tile may be narrower than the number: the number is scaled to fit, never the tile widened.
    count_->setMinimumWidth(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    // Room for the icon box, which paintEvent draws and the layout knows nothing of.
    column->addSpacing(kIconBox + 10);
    column->addWidget(label_);
    column->addSpacing(2);
    column->addWidget(count_, 0, Qt::AlignLeading);
    column->addStretch(1);

    // Without a tap handler the tile takes no focus and no presses, so the ripple never starts.
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* activation = new Activation(this);
        activation->setOnTap(onTap_);
        connect(activation, &Activation::pressStarted, this, [this](QPointF at) {
            pressed_ = true;
            rippleAt_ = at;
            // With motion off only the pressed flag changes, and paintEvent shows the plain wash.
            if (Motion::on()) {
                ripple_->stop();
                ripple_->start();
            }
            update();
        });
        connect(activation, &Activation::pressEnded, this, [this] {
            pressed_ = false;
            update();
        });
    }
    ripple_->setStartValue(0.0);
    ripple_->setEndValue(1.0);
    ripple_->setDuration(kRippleMs);
    connect(ripple_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        rippleT_ = v.toReal();
        update();
    });
    // Back at 0 the ripple is no longer drawn; a tile still held down falls back to the wash.
    connect(ripple_, &QVariantAnimation::finished, this, [this] {
        rippleT_ = 0;
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatTile::setValue(double value)
{
    // The value goes in first, since fit_ measures the text of the value the count now holds.
    count_->setValue(value);
    fit_();
}

qreal StatTile::valuePixelSize() const
{
    return fittedPx_;
}

QSize StatTile::sizeHint() const
{
    // Adds up the same spacings as the column in the constructor; a change to one needs the same
    // change here.
    const int h = kPadding * 2 + kIconBox + 10 + label_->sizeHint().height() + 2 + count_->sizeHint().height();
    return QSize(160, h);
}

void StatTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit_();
}

void StatTile::fit_()
{
    // Fit the final text: the count never grows past the value it is heading for.
    const int room = width() - 2 * kPadding;
    const QString text = AnimatedCount::textFor(count_->value(), currency_.has_value(), currency_);
    // The 2 px are slack, so the number does not sit flush against its limit.
    const auto widthAt = [&text](const TextStyle& s) { return QFontMetricsF(s.font).horizontalAdvance(text) + 2; };
    TextStyle style = valueStyle();
    // With no room yet, as before the first layout, the full size stays.
    if (room > 0 && widthAt(style) > room) {
        // For example, 100 px of room for a 125 px text scale a 30 px font by 0.8 to 24. The loop
        // after it does not step below 6 px, even if the text is still too wide.
        style = valueStyle(room / widthAt(style));
        // Glyph widths do not scale exactly with the size: step down until it fits.
        while (style.font.pixelSize() > 6 && widthAt(style) > room) {
            style.font.setPixelSize(style.font.pixelSize() - 1);
        }
    }
    fittedPx_ = style.font.pixelSize();
    count_->setStyle(style);
    // A scaled-down number keeps the line's height, so tiles in a row stay alike.
    count_->setMinimumHeight(QFontMetrics(valueStyle().font).height());
}

void StatTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1 px border falls on whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, AppColors::card.color());

    // The ink ripple spreads from the press point and fades; held down, a light wash stays.
    if (rippleT_ > 0 || pressed_) {
        p.save();
        // Keeps the ripple within the rounded corners; the restore below lifts the clip before the
        // border is drawn.
        p.setClipPath(shape);
        if (rippleT_ > 0) {
            // The diagonal is the longest distance inside the tile, so the full circle covers it
            // from any press point: 160 by 120 gives 200.
            const qreal reach = std::hypot(qreal(width()), qreal(height()));
            const qreal r = reach * rippleT_;
            p.setPen(Qt::NoPen);
            // Held down, the ink stays at 0.08; once released it fades with the spread, to 0.04
            // halfway.
            p.setBrush(AppColors::ink.withOpacity(0.08 * (pressed_ ? 1.0 : 1.0 - rippleT_)));
            p.drawEllipse(rippleAt_, r, r);
        } else {
            p.fillRect(rect(), AppColors::ink.withOpacity(0.06));
        }
        p.restore();
    }
    // The border comes after the ripple, so the ink does not tint it.
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const QRect logical(kPadding, kPadding, kIconBox, kIconBox);
    // Mirrors the box within the tile, so right to left the icon stands at the right edge.
    const QRect iconBox = QStyle::visualRect(layoutDirection(), rect(), logical);
    p.setPen(Qt::NoPen);
    p.setBrush(color_.withOpacity(0.10));
    p.drawRoundedRect(QRectF(iconBox), 12, 12);
    icon_.paint(p, iconBox, 19, color_.color(), layoutDirection());
}
