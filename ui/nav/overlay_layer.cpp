/*
 * Lays one content widget over a painted barrier and moves both by a single progress value.
 * setProgress fades centred content with an opacity effect, or lets place_ shift a bottom sheet,
 * and repaints the barrier. place_ works from restingGeometry_ afresh each time, so a resize or a
 * new size hint during a transition keeps the current progress.
 */
#include "ui/nav/overlay_layer.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

OverlayLayer::OverlayLayer(QWidget* content, const OverlayOptions& options, QWidget* parent)
    : QWidget(parent), content_(content), options_(options)
{
    content_->setParent(this);
    content_->show();
}

void OverlayLayer::setProgress(double p)
{
    progress_ = std::clamp(p, 0.0, 1.0);
    if (options_.placement == OverlayPlacement::Center) {
        if (progress_ < 1.0) {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect());
            // Made once per fade and owned by the content; clearing it at progress 1 deletes it.
            if (!effect) {
                effect = new QGraphicsOpacityEffect(content_);
                content_->setGraphicsEffect(effect);
            }
            effect->setOpacity(progress_);
        } else {
            // An effect left in place would render the dialog through a pixmap for good.
            content_->setGraphicsEffect(nullptr);
        }
    }
    place_();
    update();
}

QRect OverlayLayer::restingGeometry_() const
{
    const QSize area = size();
    if (options_.placement == OverlayPlacement::Bottom) {
        const int w = std::min(area.width(), content_->maximumWidth());
        int h = content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
        // The minimum is capped by the area first, as std::clamp needs ordered bounds: a minimum
        // of 700 in a height of 600 gives 600.
        h = std::clamp(h, std::min(content_->minimumHeight(), area.height()), area.height());
        return QRect((area.width() - w) / 2, area.height() - h, w, h);
    }
    // The area is applied last, so it wins even over the content's minimum size.
    QSize s = content_->sizeHint().expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize());
    s = s.boundedTo(area);
    return QRect((area.width() - s.width()) / 2, (area.height() - s.height()) / 2, s.width(), s.height());
}

void OverlayLayer::place_()
{
    QRect r = restingGeometry_();
    // At progress 0.25 a sheet 400 high sits 300 below its resting place.
    if (options_.placement == OverlayPlacement::Bottom)
        r.translate(0, int((1.0 - progress_) * r.height()));
    content_->setGeometry(r);
}

bool OverlayLayer::event(QEvent* event)
{
    // The content asks for another size (a field's message appeared): it is placed again, so
    // that it grows rather than squeezing what it holds.
    if (event->type() == QEvent::LayoutRequest)
        place_();
    return QWidget::event(event);
}

void OverlayLayer::paintEvent(QPaintEvent*)
{
    QColor c = options_.barrierColor;
    c.setAlphaF(c.alphaF() * progress_);
    QPainter(this).fillRect(rect(), c);
}

void OverlayLayer::resizeEvent(QResizeEvent*)
{
    place_();
}

// Presses the content lets through reach here too: only those outside it are barrier taps.
void OverlayLayer::mousePressEvent(QMouseEvent* event)
{
    pressedOnBarrier_ =
        event->button() == Qt::LeftButton && !content_->geometry().contains(event->position().toPoint());
    event->accept();
}

void OverlayLayer::mouseReleaseEvent(QMouseEvent* event)
{
    // Both press and release must fall outside, so a drag out of the content is no tap.
    const bool tap = pressedOnBarrier_ && event->button() == Qt::LeftButton
                     && !content_->geometry().contains(event->position().toPoint());
    pressedOnBarrier_ = false;
    event->accept();
    // Last, because the receiver may pop this very layer.
    if (tap)
        Q_EMIT barrierTapped();
}
