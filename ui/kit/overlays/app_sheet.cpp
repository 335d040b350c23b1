/*
 * Gives a bottom sheet its surface, its height and its drag handling. The height comes from the
 * content or from a share of the parent's height, depending on the options. A press records the
 * geometry, extent and pointer position, and each move is computed from that record rather than
 * from the previous move. The release leaves the sheet where it is, puts it back, or closes it
 * through AppOverlay.
 */
#include "ui/kit/overlays/app_sheet.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
constexpr QSizeF kHandle(36, 4);
constexpr int kHandleTop = 10;

// Runs `react` when the watched widget's layout asks to be done again.
class OnLayoutRequest : public QObject {
public:
    OnLayoutRequest(QObject* parent, std::function<void()> react) : QObject(parent), react_(std::move(react)) {}

protected:
    // The reaction runs before the widget handles the event itself, and the event is then passed
    // on rather than consumed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            react_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> react_;
};
} // namespace

OverlayOptions appSheetOverlay()
{
    OverlayOptions o;
    o.name = QStringLiteral("sheet");
    o.placement = OverlayPlacement::Bottom;
    o.barrierColor = AppOverlay::barrier();
    o.barrierDismissible = true;
    return o;
}

SheetFrame::SheetFrame(QWidget* content, SheetOptions options, QWidget* parent)
    : QWidget(parent), content_(content), options_(options), extent_(options.initial)
{
    setMaximumWidth(options_.maxWidth);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on the width because wrapped content gets taller as the sheet narrows, so
    // layouts must ask heightForWidth().
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kHandleZone, 0, 0);
    layout->setSpacing(0);
    if (content_)
        layout->addWidget(content_);
    // A sheet as tall as its content follows it when it grows or shrinks (a question shown, a
    // line added), keeping its bottom edge; the overlay places it only when it opens.
    installEventFilter(new OnLayoutRequest(this, [this] {
        if (dragging_ || !parentWidget() || options_.height != SheetOptions::Height::Fit)
            return;
        const int area = parentWidget()->height();
        // The lower bound is capped at the area because std::clamp needs its low limit not to
        // exceed the high one.
        const int h = std::clamp(heightForWidth(width()), std::min(minimumHeight(), area), area);
        if (h == height())
            return;
        QRect g = geometry();
        // QRect::bottom() is the last row inside, hence the + 1: with bottom 799 and a height of
        // 300 the top becomes 500, and the bottom edge stays.
        g.setTop(g.bottom() + 1 - h);
        setGeometry(g);
    }));
}

int SheetFrame::areaHeight_() const
{
    return parentWidget() ? parentWidget()->height() : (window() ? window()->height() : 0);
}

int SheetFrame::heightForWidth(int width) const
{
    // Fraction and Draggable ignore the content and the width; only Fit goes on to measure the
    // content.
    const int area = areaHeight_();
    switch (options_.height) {
    case SheetOptions::Height::Fraction:
        return int(std::round(area * options_.fraction));
    case SheetOptions::Height::Draggable:
        return int(std::round(area * extent_));
    case SheetOptions::Height::Fit:
        break;
    }
    int content = 0;
    if (content_)
        content = content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
    // With an area of 800, content of 500 and a maxFraction of 0.5, the natural height of 524 is
    // cut to 400.
    int h = kHandleZone + content;
    if (options_.maxFraction)
        h = std::min(h, int(std::round(area * *options_.maxFraction)));
    return std::min(h, area > 0 ? area : h);
}

QSize SheetFrame::sizeHint() const
{
    const int w = std::min(options_.maxWidth, parentWidget() ? parentWidget()->width() : options_.maxWidth);
    return QSize(w, heightForWidth(w));
}

void SheetFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = AppTheme::kSheetTopRadius;
    QPainterPath shape;
    const QRectF box = rect();
    shape.moveTo(box.left(), box.bottom() + 1);
    shape.lineTo(box.left(), box.top() + r);
    shape.quadTo(box.left(), box.top(), box.left() + r, box.top());
    shape.lineTo(box.right() + 1 - r, box.top());
    shape.quadTo(box.right() + 1, box.top(), box.right() + 1, box.top() + r);
    shape.lineTo(box.right() + 1, box.bottom() + 1);
    shape.closeSubpath();
    p.fillPath(shape, AppColors::card.color());
    const QRectF handle(box.center().x() - kHandle.width() / 2, kHandleTop, kHandle.width(), kHandle.height());
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::faint.withOpacity(0.5));
    p.drawRoundedRect(handle, 2, 2);
}

void SheetFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    // Global coordinates are needed because the frame moves under the pointer, which would shift
    // local positions during the drag.
    dragStartY_ = event->globalPosition().y();
    restGeometry_ = geometry();
    startExtent_ = extent_;
    event->accept();
}

void SheetFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const qreal dy = event->globalPosition().y() - dragStartY_;
    if (options_.height == SheetOptions::Height::Draggable) {
        // At least 1, since the drag distance is divided by it.
        const int area = std::max(1, areaHeight_());
        // Free between the two heights, no snapping; below the lower one it follows the pointer down.
        const qreal wanted = std::min(options_.max, startExtent_ - dy / area);
        // The extent stops at the minimum while wanted keeps falling; the difference becomes a
        // downward shift instead of a smaller sheet.
        extent_ = std::max(options_.min, wanted);
        const int h = int(std::round(area * std::max<qreal>(wanted, 0.0)));
        QRect g = restGeometry_;
        g.setTop(restGeometry_.bottom() + 1 - int(std::round(area * extent_)));
        // In an area of 800 with a minimum of 0.5, a drag of 400 from extent 0.9 wants 0.4, or 320
        // px. The sheet stays 400 px tall and moves down by 80.
        if (wanted < options_.min)
            g.translate(0, int(std::round(area * options_.min)) - h);
        setGeometry(g);
    } else {
        // Other sheets keep their size and only follow the pointer downwards; an upward drag
        // leaves them at rest.
        setGeometry(restGeometry_.translated(0, int(std::max<qreal>(0, dy))));
    }
    event->accept();
}

void SheetFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    dragging_ = false;
    const qreal dy = event->globalPosition().y() - dragStartY_;
    event->accept();
    if (options_.height == SheetOptions::Height::Draggable) {
        const int area = std::max(1, areaHeight_());
        // The unclamped share is computed again, because extent_ never drops below the minimum and
        // could not show that the sheet was pulled past it.
        if (startExtent_ - dy / area < options_.min) {
            dismiss_();
            return;
        }
        return; // stays where it was let go
    }
    // A sheet 400 px tall closes once it has been dragged more than 120 px; a shorter drag puts it
    // back at its resting place.
    if (dy > height() * kDismissShare) {
        dismiss_();
        return;
    }
    setGeometry(restGeometry_);
}

void SheetFrame::dismiss_()
{
    AppOverlay::close(this);
}
