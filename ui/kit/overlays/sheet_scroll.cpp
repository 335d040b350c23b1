#include "ui/kit/overlays/sheet_scroll.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Asks for the whole height of its body and gives way to any smaller one.
class SheetBodyScroll : public QScrollArea {
public:
    explicit SheetBodyScroll(QWidget* body)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(body);
        // The sheet's own surface shows through (a scroll area fills what it is given).
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        body->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        body->installEventFilter(this);
    }

    // The whole body at the width it has, never a height for the width: a layout would take that
    // as the least the area may have, and the action row would be pushed out of the sheet instead.
    QSize sizeHint() const override
    {
        const QWidget* body = widget();
        if (!body)
            return {};
        const int w = isVisible() ? viewport()->width() : body->sizeHint().width();
        const int h = body->hasHeightForWidth() ? body->heightForWidth(w) : body->sizeHint().height();
        return QSize(body->sizeHint().width(), h);
    }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // Text that wraps takes another height at another width.
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The body's new height reaches the sheet, which is placed again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

QScrollArea* scrollAboveActions(QVBoxLayout* column, int actionsFrom)
{
    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(column->spacing());
    for (int i = 0; i < actionsFrom && column->count() > 0; ++i) {
        const int stretch = column->stretch(0);
        QLayoutItem* item = column->takeAt(0);
        if (QWidget* w = item->widget()) {
            inner->addWidget(w, stretch, item->alignment());
            delete item;
        } else if (QLayout* l = item->layout()) {
            inner->addLayout(l, stretch);
        } else {
            inner->addItem(item);
        }
    }
    auto* scroll = new SheetBodyScroll(body);
    column->insertWidget(0, scroll, 1);
    return scroll;
}
