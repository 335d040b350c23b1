/*
 * Lays chips out in one horizontal strip that scrolls by wheel or drag and has no visible scroll
 * bar. Drags are recognised by filtering the mouse events of the chips and the viewport: the press
 * stores the start, a move past the slop takes over, and the release ends it. A widget laid over
 * the viewport paints a fade at the edges that moreAtStart and moreAtEnd report, again after each
 * change of the scroll value.
 */
#include "features/settings/catalog/chip_line.h"

#include "ui/theme/app_colors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The distance in pixels that still counts as a tap: a move of 8 leaves the press to the chip, 9
// starts a drag.
constexpr int kDragSlop = 8;

// The fades over the edges beyond which more chips lie, in the colour of the card below.
class EdgeFades : public QWidget {
public:
    // Lets the mouse through, so chips under a fade can still be clicked and dragged.
    explicit EdgeFades(ChipLine* line) : QWidget(line), line_(line) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor solid = AppColors::card.color();
        QColor clear = solid;
        clear.setAlpha(0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const auto fade = [&](bool left) {
            QLinearGradient g(left ? QPointF(0, 0) : QPointF(width(), 0),
                              left ? QPointF(ChipLine::kFade, 0) : QPointF(width() - ChipLine::kFade, 0));
            g.setColorAt(0, solid);
            g.setColorAt(1, clear);
            p.fillRect(left ? QRect(0, 0, ChipLine::kFade, height())
                            : QRect(width() - ChipLine::kFade, 0, ChipLine::kFade, height()),
                       g);
        };
        if (line_->moreAtStart())
            fade(!rtl);
        if (line_->moreAtEnd())
            fade(rtl);
    }

private:
    ChipLine* line_;
};

} // namespace

ChipLine::ChipLine(int height, int gap, QWidget* parent) : QScrollArea(parent), strip_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFixedHeight(height);
    viewport()->setAutoFillBackground(false);
    strip_->setAutoFillBackground(false);
    row_ = new QHBoxLayout(strip_);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(gap);
    // The strip takes the size its layout asks for and so grows with each chip. The scroll area
    // does not resize it, and the difference to the viewport becomes the scroll range.
    row_->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(strip_);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    auto* fades = new EdgeFades(this);
    const auto place = [this, fades] {
        fades->setGeometry(viewport()->geometry());
        fades->raise();
        fades->update();
    };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fades, qOverload<>(&QWidget::update));
    // The range changes when chips come or go or the width does; the fades are then fitted again
    // and raised above the viewport.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, place);
    // Lets a drag also begin beside the chips.
    viewport()->installEventFilter(this);
    place();
}

// The filter shows the line each mouse event of the chip before the chip itself gets it, which is
// how a drag can start on a chip.
void ChipLine::add(QWidget* chip)
{
    row_->addWidget(chip, 0, Qt::AlignVCenter);
    chip->installEventFilter(this);
    chips_.append(chip);
}

// Deletion waits for the event loop, so a chip may cause this from its own handler. The list is
// empty at once, though the old chips still exist for a moment.
void ChipLine::clear()
{
    for (QWidget* chip : std::as_const(chips_))
        chip->deleteLater();
    chips_.clear();
}

QList<QWidget*> ChipLine::chips() const
{
    return chips_;
}

bool ChipLine::moreAtStart() const
{
    const QScrollBar* bar = horizontalScrollBar();
    return layoutDirection() == Qt::RightToLeft ? bar->value() < bar->maximum() : bar->value() > bar->minimum();
}

bool ChipLine::moreAtEnd() const
{
    const QScrollBar* bar = horizontalScrollBar();
    return layoutDirection() == Qt::RightToLeft ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
}

void ChipLine::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    const QPoint delta = event->angleDelta();
    // A plain wheel turns along the line; a line that does not overflow leaves it to the page.
    const int along = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (bar->maximum() <= 0 || along == 0) {
        event->ignore();
        return;
    }
    const int before = bar->value();
    // Half the wheel angle becomes the distance: left to right, one notch down gives -120 and
    // moves the line forward by 60.
    bar->setValue(before - along * (layoutDirection() == Qt::RightToLeft ? -1 : 1) / 2);
    // At the end of the line the value stays as it was; the event is then ignored, so the page
    // around it can scroll.
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}

bool ChipLine::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The base class handles the resize first, then the fades are fitted to the new viewport.
        const bool handled = QScrollArea::viewportEvent(event);
        for (QObject* child : children()) {
            // EdgeFades has no Q_OBJECT, so qobject_cast could not tell it from other widgets.
            if (auto* fades = dynamic_cast<EdgeFades*>(child)) {
                fades->setGeometry(viewport()->geometry());
                fades->raise();
            }
        }
        return handled;
    }
    return QScrollArea::viewportEvent(event);
}

bool ChipLine::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            dragging_ = false;
            // Global coordinates, because the chip moves under the pointer while the line scrolls
            // and its local ones would shift with it. The press is not consumed, so a plain tap
            // still works.
            dragStartX_ = int(e->globalPosition().x());
            dragStartValue_ = horizontalScrollBar()->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A line that fits has nowhere to scroll, so its moves stay with the chip.
        if (!(e->buttons() & Qt::LeftButton) || horizontalScrollBar()->maximum() <= 0)
            break;
        const int moved = int(e->globalPosition().x()) - dragStartX_;
        if (!dragging_ && std::abs(moved) > kDragSlop) {
            dragging_ = true;
            // The chip under the press lets go of it: a drag is no tap.
            if (widget && widget != viewport()) {
                QMouseEvent away(QEvent::MouseMove, QPointF(-10000, -10000), QPointF(-10000, -10000), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(widget, &away);
            }
        }
        if (dragging_) {
            // Measured from the press, not from the last move, so rounding does not add up. Left
            // to right, 30 pixels to the left raise the value by 30 and the content follows the
            // pointer.
            horizontalScrollBar()->setValue(dragStartValue_ - moved * (layoutDirection() == Qt::RightToLeft ? -1 : 1));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The release of a drag is kept from the chip; without a drag it passes on and can
        // complete a tap.
        if (dragging_) {
            dragging_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
