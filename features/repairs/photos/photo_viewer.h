// A photo full screen on black: it opens fitted and centred, the wheel (or a pinch) zooms around
// the pointer, a drag pans, a double click toggles between fitted and twice that; the close
// button sits in the top end corner.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class CircleBtn;

// The image with pan and zoom.
class PanZoomView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMaxZoom = 8.0;

    explicit PanZoomView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // 1 = fitted to the view.
    qreal zoom() const { return zoom_; }
    QPointF offset() const { return offset_; }
    // Zooms by `factor` keeping the image point under `at` in place.
    void zoomBy(qreal factor, QPointF at);
    void panBy(QPointF delta);
    void resetView();
    // Where the image is drawn now.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal fitScale_() const;
    void clamp_();

    QImage image_;
    qreal zoom_ = 1.0;
    QPointF offset_; // of the image's centre from the view's centre
    QPointF dragFrom_;
    bool dragging_ = false;
};

// The viewer's content: black, the image, a spinner until it arrived, the close button.
class PhotoViewer : public QWidget {
    Q_OBJECT
public:
    explicit PhotoViewer(const QString& url, QWidget* parent = nullptr);

    PanZoomView* view() const { return view_; }
    CircleBtn* closeButton() const { return close_; }
    QSize sizeHint() const override { return {100000, 100000}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place_();

    PanZoomView* view_;
    CircleBtn* close_;
    QWidget* spinner_;
};

QCoro::Task<> openPhotoViewer(QString url);
