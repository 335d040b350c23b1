/*
 * Frames a dialog's content with a rounded surface and the shadow around it. The frame is larger
 * than the visible dialog by the shadow's extent, and layout, size, painting and hit tests all use
 * that same margin. A left click that starts and ends in the margin closes the dialog through
 * AppOverlay.
 */
#include "ui/kit/overlays/app_dialog.h"

#include "ui/kit/paint/shadow_painter.h"
#include "ui/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Elevation 8.
QList<BoxShadow> elevation8()
{
    return {BoxShadow{QColor(0, 0, 0, 51), QPointF(0, 5), 5, -3}, BoxShadow{QColor(0, 0, 0, 36), QPointF(0, 8), 10, 1},
            BoxShadow{QColor(0, 0, 0, 31), QPointF(0, 3), 14, 2}};
}

} // namespace

OverlayOptions appDialogOverlay()
{
    OverlayOptions o;
    o.name = QStringLiteral("dialog");
    o.placement = OverlayPlacement::Center;
    o.barrierColor = AppOverlay::barrier();
    o.barrierDismissible = true;
    o.forward = std::chrono::milliseconds(150);
    o.reverse = std::chrono::milliseconds(150);
    return o;
}

DialogFrame::DialogFrame(QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    auto* layout = new QVBoxLayout(this);
    // The margins equal the shadow's extent, so the content fills exactly the rect that surface()
    // returns.
    layout->setContentsMargins(ShadowPainter::extent(elevation8()));
    layout->setSpacing(0);
    if (content_)
        layout->addWidget(content_);
}

QRect DialogFrame::surface() const
{
    return rect().marginsRemoved(ShadowPainter::extent(elevation8()));
}

QSize DialogFrame::sizeHint() const
{
    const QMargins m = ShadowPainter::extent(elevation8());
    // Without a parent the fallback is 640 wide, enough for the widest dialog and its insets, and
    // tall enough not to limit ordinary content.
    const QSize area = parentWidget() ? parentWidget()->size() : QSize(kMaxWidth + 2 * kInsetH, 10000);
    const int room = std::max(0, area.width() - 2 * kInsetH);
    const int hint = content_ ? content_->sizeHint().width() : 0;
    // The available room wins over the minimum width: in an area 300 wide the room is 220, so a
    // content hint of 400 gives 220, not 280.
    const int w = std::min({std::max(hint, kMinWidth), kMaxWidth, std::max(room, 0)});
    int h = 0;
    if (content_)
        h = content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
    h = std::min(h, std::max(0, area.height() - 2 * kInsetV));
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void DialogFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF s = surface();
    ShadowPainter::paint(p, s, kRadius, elevation8());
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::card.color());
    p.drawRoundedRect(s, kRadius, kRadius);
}

void DialogFrame::mousePressEvent(QMouseEvent* event)
{
    pressedOutside_ = event->button() == Qt::LeftButton && !surface().contains(event->position().toPoint());
    event->accept();
}

void DialogFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Both press and release must land in the margin, so a drag from the surface outwards, or back
    // in, does not dismiss the dialog.
    const bool tap =
        pressedOutside_ && event->button() == Qt::LeftButton && !surface().contains(event->position().toPoint());
    pressedOutside_ = false;
    event->accept();
    if (tap)
        AppOverlay::close(this);
}
