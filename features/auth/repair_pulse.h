// The brand panel's drawing: a repair ticket with a code, a scan line going down and back up
// and three dots orbiting it, one period every 2.6 s. It moves only while decorative motion is
// on and it is seen (shown, its window not minimised); stopped, it keeps its last picture.
// It paints opaquely: what lies under it and its still layers are kept in one picture, taken again
// whenever that could have changed, so a frame copies a few small rectangles of it and draws
// only the scan line and the dots, and nothing under the drawing is repainted.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include "core/state/obs_notifier.h"

class QPainter;

class RepairPulse : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 2600;
    // Time between two frames, 30 a second: smooth enough for this slow decorative motion. Each
    // frame costs a repaint and flush of the window whatever is drawn, and at 60 a second the
    // page idled at twice the CPU for no motion anyone would miss.
    static constexpr int kFrameMs = 33;

    explicit RepairPulse(qreal size = 210, QWidget* parent = nullptr);
    ~RepairPulse() override;

    qreal progress() const { return progress_; }
    bool isRunning() const;

    // Paints the picture at `progress` (0 to 1) into an area of `area` from the top left.
    static void paintPulse(QPainter& p, const QSizeF& area, qreal progress);
    // Where the scan line stands at `progress`, from the ticket's top, as a share of its height.
    static qreal scanShare(qreal progress);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The kept picture of what lies under the drawing with its still layers (for checks; null
    // before the first paint).
    const QImage& stillPicture() const { return still_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // All that the kept picture depends on; a different one means it is taken again.
    struct StillKey {
        QList<QRect> chain; // this widget and each ancestor, in the window's coordinates
        qreal ratio = 0;
        bool dark = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRgb ready = 0;
        bool operator==(const StillKey&) const = default;
    };

    static void paintStill_(QPainter& p, const QSizeF& area);
    static void paintMoving_(QPainter& p, const QSizeF& area, qreal progress);
    bool seen_() const;
    QPointF offset_() const;
    QRegion movingRegion_(qreal progress) const;
    void syncMotion_();
    void tick_();
    StillKey currentKey_() const;
    QImage takeStill_() const;

    qreal size_;
    qreal progress_ = 0;
    QTimer ticker_;
    QElapsedTimer clock_;       // since the motion last started or went on
    qreal fromProgress_ = 0;    // where it stood then
    QPointer<QWidget> watched_; // the window whose minimising stops the drawing
    QImage still_;
    StillKey stillKey_; // what the kept picture was taken for
    Subscription motionSub_;
};
