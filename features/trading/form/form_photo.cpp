/*
 * Draws the photo box and holds two images for it, one fetched by address and one picked locally;
 * shown() prefers the picked one. The setters store their state and ask for a repaint, and
 * paintEvent draws from shown() and busy_. resizeEvent ties the height to the width and keeps the
 * spinner, a child widget, in the middle.
 */
#include "features/trading/form/form_photo.h"

#include "core/state/translation.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr qreal kRadius = 26;

} // namespace

FormPhoto::FormPhoto(QWidget* parent) : Pressable(parent), spinner_(new BusySpinner(32, 3, AppColors::white, this))
{
    setObjectName(QStringLiteral("tradingFormPhoto"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    spinner_->hide();
    setMinimumHeight(120);
    // The prompt texts are looked up while painting, so a repaint is enough to change their
    // language.
    onLanguageChange(this, [this] { update(); });
}

// An empty address or a failed image leaves the stored photo as it was. The callback goes through
// a QPointer, which turns null once the widget is destroyed.
void FormPhoto::load(const QString& url)
{
    if (url.isEmpty())
        return;
    QPointer<FormPhoto> self(this);
    NetworkImage::instance().load(QUrl(url), this, [self](const QImage& image) {
        if (self && !image.isNull()) {
            self->stored_ = image;
            self->update();
        }
    });
}

void FormPhoto::showPicked(const QImage& image)
{
    picked_ = image;
    update();
}

void FormPhoto::dropPicked()
{
    picked_ = QImage();
    update();
}

void FormPhoto::setBusy(bool busy)
{
    busy_ = busy;
    spinner_->setVisible(busy);
    spinner_->setSpinning(busy);
    update();
}

void FormPhoto::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    // A scrolling column does not ask for the height of a width: the box keeps its 16:9 itself.
    if (const int h = heightForWidth(width()); h != height())
        setFixedHeight(h);
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void FormPhoto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half of the 1.5 px outline falls outside its path, so the inset of 0.75 keeps it within the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, AppColors::card.color());
    const QImage& image = shown();
    if (!image.isNull()) {
        p.save();
        p.setClipPath(shape);
        // Fills the box and lets the excess be clipped: in a 638.5 x 358.5 box a square image
        // becomes 638.5 x 638.5 and loses 140 px at the top and at the bottom.
        const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                           scaled.width(), scaled.height()),
                    image);
        // Ends the clip, so the badge and the outline are drawn whole.
        p.restore();
        // The badge that says a tap changes the photo, 10 px from the bottom and end edges.
        const qreal side = 34;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF badge(rtl ? box.left() + 10 : box.right() - 10 - side, box.bottom() - 10 - side, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(badge);
        AppIcons::pencilSimple.paint(p, badge, 16, AppColors::primary.color(), layoutDirection());
    } else {
        QColor iconColor = AppColors::primary.color();
        iconColor.setAlphaF(0.7f);
        const QRectF icon(box.left(), box.center().y() - 44, box.width(), 44);
        AppIcons::imageSquare.paint(p, icon, 40, iconColor, layoutDirection());
        p.setPen(AppColors::primary.color());
        p.setFont(AppTextStyles::font(TextRole::detail, QFont::Bold));
        p.drawText(QRectF(box.left(), box.center().y() + 8, box.width(), 22), Qt::AlignCenter,
                   tx(QStringLiteral("trading.photo")));
        p.setPen(AppColors::muted.color());
        p.setFont(AppTextStyles::font(TextRole::note));
        p.drawText(QRectF(box.left(), box.center().y() + 30, box.width(), 20), Qt::AlignCenter,
                   tx(QStringLiteral("trading.photo_hint")));
    }
    // Painted after the photo and badge to dim both, and before the outline, which keeps its
    // colour.
    if (busy_)
        p.fillPath(shape, QColor(0, 0, 0, 97));
    p.setPen(QPen(AppColors::border.color(), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
