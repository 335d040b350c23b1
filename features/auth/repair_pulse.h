// The brand panel's drawing: a repair ticket with a code, a scan line going down and back up
// and three dots orbiting it, one period every 2.6 s. It moves only while decorative motion is
// on and it is seen (shown, its window not minimised); stopped, it keeps its last picture.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QSizeF>
#include <QWidget>

#include "core/state/obs_notifier.h"

class QPainter;
class QVariantAnimation;

class RepairPulse : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 2600;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void paintStill_(QPainter& p, const QSizeF& area);
    static void paintMoving_(QPainter& p, const QSizeF& area, qreal progress);
    bool seen_() const;
    QPointF offset_() const;
    QRegion movingRegion_(qreal progress) const;
    void syncMotion_();

    qreal size_;
    qreal progress_ = 0;
    QPointer<QVariantAnimation> controller_;
    QPointer<QWidget> watched_; // the window whose minimising stops the drawing
    QPixmap still_;
    QRgb stillReady_ = 0;
    Subscription motionSub_;
};
