// The staggered entrance of a column of views: each item fades in (and optionally rises into
// place and grows) after the one before. One effect on the container draws every item's band
// of it with that item's frame, so the shadows that the kit paints beside a widget (buttons,
// cards) enter together with their widget. Played once; it removes itself at the end, and with
// decorative motion off nothing is played at all.
#pragma once

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

struct StaggerItem {
    QPointer<QWidget> widget;
    int delayMs = 0;
    int durationMs = 400;
    // How far below its place the item starts, in logical pixels.
    qreal risePx = 0;
    // The scale the item grows from (1: no growth).
    qreal scaleFrom = 1.0;
    QEasingCurve curve = QEasingCurve(QEasingCurve::OutCubic);
    // How far towards the end side the item starts, as a share of its width, and how long its
    // slide takes (0: as long as the fade).
    qreal slideShare = 0;
    int slideMs = 0;
};

class StaggerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    struct Frame {
        qreal opacity = 1.0;
        qreal offset = 0.0;
        qreal scale = 1.0;
        // The share of the item's width it still stands towards the end side.
        qreal slide = 0.0;
    };
    static Frame frameAt(const StaggerItem& item, qint64 elapsedMs);

    // Starts the entrance of `items` (descendants of `container`); null when motion is off or
    // there is nothing to play. A running entrance on `container` is replaced.
    static StaggerEffect* play(QWidget* container, QList<StaggerItem> items);

    bool isRunning() const;
    // The total length: the latest item's delay plus its duration.
    int totalMs() const;

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    StaggerEffect(QWidget* container, QList<StaggerItem> items);

    QPointer<QWidget> container_;
    QList<StaggerItem> items_;
    qint64 elapsed_ = 0;
    QPointer<QVariantAnimation> anim_;
};
