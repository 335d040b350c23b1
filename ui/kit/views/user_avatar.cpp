/*
 * Shows a person as a circle of fixed size. The constructor asks the shared image loader for the
 * photo, the callback stores it and repaints, and paintEvent draws the photo once photo_ holds
 * one, else the initial. A null image therefore leaves the initial standing.
 */
#include "ui/kit/views/user_avatar.h"

#include "ui/kit/views/network_image.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

QString avatarInitial(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Cuts at a grapheme boundary, because the first QChar alone could split a surrogate pair or
    // drop a combining accent.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

UserAvatar::UserAvatar(const QString& name, const QString& url, int size, TvColor color,
                       std::optional<QLinearGradient> gradient, QWidget* parent)
    : QWidget(parent), name_(name), url_(url), size_(size), color_(color), gradient_(std::move(gradient))
{
    setFixedSize(size_, size_);
    if (gradient_)
        gradient_->setCoordinateMode(QGradient::ObjectMode);
    // With an empty address nothing is requested, so photoSettled is not emitted from here either.
    if (!url_.isEmpty()) {
        NetworkImage::instance().load(QUrl(url_), this, [this](const QImage& image) {
            photo_ = image;
            update();
            Q_EMIT photoSettled(!image.isNull());
        });
    }
}

void UserAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, size_, size_);
    QPainterPath clip;
    clip.addEllipse(circle);

    if (!photo_.isNull()) {
        // Cover the square: the shorter side fills it, the longer one is cut evenly.
        const QSizeF scaled = QSizeF(photo_.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        // Centres the scaled photo on the circle. In a 40-pixel avatar a 200 by 100 photo becomes
        // 80 by 40 and starts at x = -20, so the clip cuts 20 pixels from each side.
        const QRectF target(circle.center().x() - scaled.width() / 2, circle.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.setClipPath(clip);
        p.drawImage(target, photo_);
        return;
    }

    p.setPen(Qt::NoPen);
    if (gradient_)
        p.setBrush(*gradient_);
    else
        p.setBrush(color_.withOpacity(0.12 * color_.a() / 255.0));
    p.drawPath(clip);
    // The initial fills the same share of the circle at every avatar size.
    p.setFont(AppTextStyles::fitted(0.4 * size_, QFont::ExtraBold));
    p.setPen(gradient_ ? AppColors::darkFixed.color() : color_.color());
    p.drawText(circle, Qt::AlignCenter, avatarInitial(name_));
}
