// A 0-to-1 value that eases towards its target, for the look changes of the kit's widgets
// (focus glows, selected pills). With decorative motion off it jumps to the target.
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <functional>

class KitTween : public QObject {
    Q_OBJECT
public:
    KitTween(int durationMs, QEasingCurve curve, QObject* parent);

    qreal value() const { return value_; }
    qreal target() const { return target_; }
    // Moves to `target` from where it stands now.
    void animateTo(qreal target);
    // Sets the value at once, without motion.
    void jumpTo(qreal target);

    // The standard curve of the kit's look changes.
    static QEasingCurve emphasized();

Q_SIGNALS:
    void changed(qreal value);

private:
    QVariantAnimation anim_;
    qreal value_ = 0;
    qreal target_ = 0;
};
