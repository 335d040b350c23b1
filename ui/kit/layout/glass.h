// The frosted dark panel that sits on the aurora background: what lies behind it blurred,
// under a dark green tint, a hairline border and rounded corners.
#pragma once

#include "ui/kit/layout/single_child_host.h"
#include <QImage>
#include <QMargins>

class QWidget;

// What the ancestors of `widget` paint under `area` (in its coordinates), each without its
// children, from the window's background down: the backgrounds it sits on. Siblings are not part
// of it. The picture has the widget's device pixel ratio.
QImage paintedBehind(const QWidget* widget, const QRect& area, QImage::Format format);

class Glass : public SingleChildHost {
    Q_OBJECT
public:
    static constexpr qreal kBlur = 16;

    explicit Glass(QWidget* child = nullptr, qreal radius = 30, QMargins padding = {}, qreal blur = kBlur,
                   QWidget* parent = nullptr);

    qreal radius() const { return radius_; }
    qreal blur() const { return blur_; }

    // The blurred backdrop as last taken (for checks; empty before the first paint).
    const QImage& backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage takeBackdrop_() const;

    qreal radius_;
    qreal blur_;
    QImage backdrop_;
    QString backdropKey_;
};
