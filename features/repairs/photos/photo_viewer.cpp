/*
 * Shows one photo on black, with a view for zoom and pan inside a page that holds the spinner and
 * the close button. Wheel, pinch and double click go through zoomBy, and a drag goes through
 * panBy. Both change the zoom or the offset, clamp the offset and repaint. imageRect derives the
 * drawn rectangle from those two values and the current widget size, so no rectangle is stored.
 * The page places its children by hand, as it has no layout.
 */
#include "features/repairs/photos/photo_viewer.h"

#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCloseInset = 16;
constexpr int kCloseSize = 44;

} // namespace

PanZoomView::PanZoomView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(false);
}

void PanZoomView::setImage(const QImage& image)
{
    image_ = image;
    resetView();
}

void PanZoomView::resetView()
{
    zoom_ = 1.0;
    offset_ = {};
    update();
}

// The smaller ratio wins, so the whole image shows: 2000 x 1000 in a 400 x 400 view gives 0.2. An
// image smaller than the view is enlarged. The early 1.0 avoids a division by zero.
qreal PanZoomView::fitScale_() const
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return 1.0;
    return std::min(qreal(width()) / image_.width(), qreal(height()) / image_.height());
}

QRectF PanZoomView::imageRect() const
{
    const qreal s = fitScale_() * zoom_;
    const QSizeF size(image_.width() * s, image_.height() * s);
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + offset_;
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// Never pans the image away: a side smaller than the view stays centred, a larger one keeps
// covering it.
void PanZoomView::clamp_()
{
    const QRectF r = imageRect();
    // Half of what overhangs the view: 800 shown in 400 allows 200 either way, while 300 in 400
    // allows 0 and forces that side back to the centre.
    const auto limit = [](qreal shown, qreal view) { return std::max(0.0, (shown - view) / 2.0); };
    const qreal lx = limit(r.width(), width());
    const qreal ly = limit(r.height(), height());
    offset_.setX(std::clamp(offset_.x(), -lx, lx));
    offset_.setY(std::clamp(offset_.y(), -ly, ly));
}

void PanZoomView::zoomBy(qreal factor, QPointF at)
{
    const qreal next = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
    if (next == zoom_)
        return;
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + offset_;
    // The factor really applied after the limits: at zoom 6 a factor of 2 stops at 8, so it is
    // 1.33. Using the raw factor would make the point under the pointer drift.
    const qreal applied = next / zoom_;
    // With the centre at x = 200 and the pointer at 300, doubling moves the offset by 100 * (1 -
    // 2) = -100. The centre is then at 100, and the point that was 100 to its right is 200 to its
    // right, still at 300.
    offset_ += (at - centre) * (1.0 - applied);
    zoom_ = next;
    // Comes after zoom_ is set, because the limits depend on the new size. Where a limit bites,
    // the image moves a little under the pointer.
    clamp_();
    update();
}

void PanZoomView::panBy(QPointF delta)
{
    offset_ += delta;
    clamp_();
    update();
}

void PanZoomView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(imageRect(), image_);
}

void PanZoomView::wheelEvent(QWheelEvent* event)
{
    // One notch of a common wheel is 120 units. Two notches up give 1.25 squared, about 1.56, and
    // one down gives 0.8, which exactly undoes one up; finer devices yield fractions of a step.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void PanZoomView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position();
    event->accept();
}

void PanZoomView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    panBy(event->position() - dragFrom_);
    // Each move pans by the distance since the previous one, so the start point has to advance
    // with it.
    dragFrom_ = event->position();
    event->accept();
}

void PanZoomView::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    event->accept();
}

// The base handler is not called, since it would pass the event on as a press and start a drag.
void PanZoomView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (zoom_ > 1.0)
        resetView();
    else
        zoomBy(2.0, event->position());
    event->accept();
}

bool PanZoomView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports the change in scale, so 0.1 means a factor of 1.1. Its position
            // is global, while zoomBy expects view coordinates.
            zoomBy(1.0 + gesture->value(), mapFromGlobal(gesture->globalPosition()));
            return true;
        }
    }
    return QWidget::event(event);
}

PhotoViewer::PhotoViewer(const QString& url, QWidget* parent)
    : QWidget(parent),
      view_(new PanZoomView(this)),
      close_(new CircleBtn(
          AppIcons::x, [this] { AppOverlay::close(this); }, this)),
      spinner_(new BusySpinner(36, 3, AppColors::white, this))
{
    setObjectName(QStringLiteral("photoViewer"));
    setFocusPolicy(Qt::StrongFocus);
    close_->setObjectName(QStringLiteral("photoViewerClose"));
    close_->setGlass(true);
    close_->setSize(kCloseSize);
    close_->setTooltip(TextKey("common.close"));
    QPointer<PhotoViewer> self(this);
    NetworkImage::instance().load(QUrl(url), this, [self](const QImage& image) {
        if (!self)
            return;
        self->spinner_->hide();
        self->view_->setImage(image);
    });
}

void PhotoViewer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void PhotoViewer::place_()
{
    view_->setGeometry(rect());
    spinner_->setGeometry(QRect(QPoint(0, 0), spinner_->sizeHint()).translated(rect().center() - QPoint(18, 18)));
    // The button's left edge: in a page 1000 wide it is 1000 - 16 - 44 = 940, or 16 when the
    // layout runs right to left.
    const int x = layoutDirection() == Qt::RightToLeft ? kCloseInset : width() - kCloseInset - kCloseSize;
    close_->setGeometry(x, kCloseInset, kCloseSize, kCloseSize);
    close_->raise();
}

void PhotoViewer::resizeEvent(QResizeEvent*)
{
    place_();
}

// A change of direction brings no resize, so the close button must be moved to the other corner
// here.
void PhotoViewer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        place_();
    QWidget::changeEvent(event);
}

void PhotoViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        AppOverlay::close(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> openPhotoViewer(QString url)
{
    Navigator* nav = AppOverlay::navigator();
    // Checked before the viewer is created, so nothing is left without an owner when there is no
    // navigator.
    if (!nav)
        co_return;
    OverlayOptions options = appDialogOverlay();
    options.name = QStringLiteral("photo");
    options.barrierColor = Qt::black;
    co_await nav->showOverlay<std::any>(new PhotoViewer(url), options);
}
