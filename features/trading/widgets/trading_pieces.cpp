/*
 * Lays out and paints small display widgets, most of which take their content once, in the
 * constructor. Texts go to TextLine children and icons to Glyph, which leaves the backgrounds to
 * the widgets' own paintEvent. The photo differs: it starts empty, load() fetches a picture and
 * setImage() stores it and repaints. Painting code resolves colour tokens with color() at the time
 * of the paint instead of keeping a finished colour.
 */
#include "features/trading/widgets/trading_pieces.h"

#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One glyph of the icon font in a token colour.
class Glyph : public QWidget {
public:
    Glyph(TvIcon icon, int size, TvColor color, QWidget* parent = nullptr)
        : QWidget(parent), icon_(icon), size_(size), color_(color)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        icon_.paint(p, rect(), size_, color_.color(), layoutDirection());
    }

private:
    TvIcon icon_;
    int size_;
    TvColor color_;
};

} // namespace

TradingChip::TradingChip(const UiText& label, TvColor color, std::optional<TvIcon> icon, QWidget* parent)
    : QWidget(parent), color_(color)
{
    setObjectName(QStringLiteral("tradingChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(5);
    // Without an icon no widget is added at all, so the row's spacing leaves no gap before the
    // label.
    if (icon) {
        row->addWidget(new Glyph(*icon, 14, color), 0, Qt::AlignVCenter);
    }
    label_ = new TextLine(label, AppTextStyles::font(TextRole::tag, QFont::Bold), color);
    row->addWidget(label_);
    // Keeps the pill at the size its content asks for; a layout would otherwise be free to stretch
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString TradingChip::text() const
{
    return label_->text();
}

void TradingChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_.color();
    fill.setAlphaF(0.10f);
    QColor line = color_.color();
    line.setAlphaF(0.25f);
    // A 1 pixel pen is centred on its path, so the box moves in by half a pixel to keep the whole
    // outline inside the widget. A chip 24 high gives a box 23 high and a radius of 11.5, which
    // makes the ends half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

TradingLine::TradingLine(const UiText& label, const QString& value, Look look, QWidget* parent)
    : QWidget(parent), look_(look)
{
    setObjectName(QStringLiteral("tradingLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    label_ = new TextLine(label, AppTextStyles::font(TextRole::bodyMedium), AppColors::muted);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    // Large values take the heaviest weight even when bold is not set.
    const int weight = look.big || look.bold ? QFont::ExtraBold : QFont::DemiBold;
    QFont font = AppTextStyles::font(look.big ? TextRole::headlineSmall : TextRole::bodyLarge, weight);
    font.setStrikeOut(look.strike);
    // A colour of its own wins over the faint tone of a struck value, and ink is left for the
    // rest.
    const TvColor color = look.color ? *look.color : look.strike ? AppColors::faint : AppColors::ink;
    value_ = new TextLine(value, font, color);
    // Keeps the value's characters in left-to-right order in a right-to-left layout too.
    value_->setForceLtr(true);
    row->addWidget(value_, 0, Qt::AlignVCenter);
}

QString TradingLine::labelText() const
{
    return label_->text();
}

QString TradingLine::valueText() const
{
    return value_->text();
}

// Repeats the constructor's order of choice, so the two must change together or this reports a
// colour that is not shown.
QColor TradingLine::valueColor() const
{
    return (look_.color ? *look_.color : look_.strike ? AppColors::faint : AppColors::ink).color();
}

SpecBox::SpecBox(TvIcon icon, const QString& label, const QString& value, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tradingSpec"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new Glyph(icon, 18, AppColors::primary), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new TextLine(label, AppTextStyles::font(TextRole::note), AppColors::muted));
    auto* v = new TextLine(value, AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::ink);
    v->setMaxLines(3);
    texts->addWidget(v);
    row->addLayout(texts, 1);
}

void SpecBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::surface.color());
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

DevicePhoto::DevicePhoto(qreal radius, qreal aspect, QWidget* parent)
    : QWidget(parent), radius_(radius), aspect_(aspect)
{
    // The widget takes the width it is offered, and its height follows from heightForWidth().
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DevicePhoto::load(const QString& url)
{
    // An empty address starts no request and leaves the present picture, or the icon, in place.
    if (url.isEmpty())
        return;
    // The picture may arrive after this widget is gone; the guarded pointer is then null and the
    // answer is dropped. A null image is dropped too, so a failed load does not wipe a picture
    // already shown.
    QPointer<DevicePhoto> self(this);
    NetworkImage::instance().load(QUrl(url), this, [self](const QImage& image) {
        if (self && !image.isNull())
            self->setImage(image);
    });
}

void DevicePhoto::setImage(const QImage& image)
{
    image_ = image;
    update();
}

int DevicePhoto::heightForWidth(int width) const
{
    // The aspect is width over height and must be above 0: a width of 360 at 1.5 gives a height of
    // 240.
    return qRound(width / aspect_);
}

QSize DevicePhoto::sizeHint() const
{
    return QSize(360, heightForWidth(360));
}

void DevicePhoto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    // Filled before the picture is drawn, so the card colour also shows through its transparent
    // parts.
    p.fillPath(shape, AppColors::card.color());
    if (image_.isNull()) {
        // The direction is fixed here, so unlike Glyph this icon does not follow the layout's
        // direction.
        AppIcons::deviceMobile.paint(p, rect(), 80, AppColors::faint.color(), Qt::LeftToRight);
        return;
    }
    // The scaled picture can reach past the box, so the clip has to be set before it is drawn.
    p.setClipPath(shape);
    // Scales until both sides cover the box, then centres the excess. An 800 by 600 picture in a
    // 300 by 300 box becomes 400 by 300 and is drawn from x = -50, which cuts 50 off each side.
    const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    p.drawImage(
        QRectF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height()),
        image_);
}
