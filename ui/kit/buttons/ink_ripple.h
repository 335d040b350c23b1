// The ink ripple of the kit's tappable boxes: a circle that spreads from the press point and
// fades after the release, painted by the box inside its own shape. Without decorative
// motion it is a flat press tint.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QTimer>

class QPainter;
class QPainterPath;
class QWidget;

class InkRipple : public QObject {
    Q_OBJECT
public:
    static constexpr int kSpreadMs = 300;
    static constexpr int kFadeMs = 220;

    // Repaints `host` while it moves.
    explicit InkRipple(QWidget* host);

    void press(const QPointF& at);
    void release();
    void cancel();
    bool active() const;
    // Between press and release.
    bool isDown() const { return down_; }

    // Paints the ripple clipped to `shape` in `color` (its alpha is the strongest ink).
    void paint(QPainter& painter, const QPainterPath& shape, const QColor& color) const;

private:
    QWidget* host_;
    QTimer frame_;
    QElapsedTimer pressClock_;
    QElapsedTimer releaseClock_;
    QPointF at_;
    bool down_ = false;
    bool fading_ = false;
};
