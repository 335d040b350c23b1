/*
 * Paints one picture so that it fills a rounded box, cutting off what sticks out. An image arrives
 * through setImage, directly or from the loader's callback, and only triggers a repaint, since the
 * size comes from the aspect and never from the picture. With an aspect above 0, the height
 * follows the width.
 */
#include "features/repairs/photos/cover_image.h"

#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

CoverImage::CoverImage(qreal radius, qreal aspect, QWidget* parent)
    : Pressable(nullptr, parent), radius_(radius), aspect_(aspect)
{
    setScale(Pressable::kCardScale);
    // The picture is painted, not a child: without the wrapper's layout, the layout around asks
    // this widget for its height at a width.
    delete layout();
    if (aspect_ > 0) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

void CoverImage::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void CoverImage::load(const QString& url)
{
    // The answer can come after the widget is gone, so the callback goes through a guarded
    // pointer.
    QPointer<CoverImage> self(this);
    NetworkImage::instance().load(QUrl(url), this, [self](const QImage& image) {
        if (self)
            self->setImage(image);
    });
}

int CoverImage::heightForWidth(int width) const
{
    return aspect_ > 0 ? qRound(width / aspect_) : -1;
}

QSize CoverImage::sizeHint() const
{
    return aspect_ > 0 ? QSize(320, heightForWidth(320)) : QSize(56, 56);
}

void CoverImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, radius_, radius_);
    p.setClipPath(clip);
    p.fillRect(box, AppColors::surface.color());
    if (image_.isNull())
        return;
    // The picture grows until both sides reach the box: 400 x 200 in a 100 x 100 box becomes 200 x
    // 100, drawn from x = -50, and the clip drops 50 pixels on each side.
    const QSizeF covered = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
    p.drawImage(target, image_);
}
