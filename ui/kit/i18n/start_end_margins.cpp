#include "ui/kit/i18n/start_end_margins.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Kept by the layout (its child): the margins in start and end terms, applied for the direction
// of the widget the layout lays out.
class StartEndKeeper : public QObject {
public:
    explicit StartEndKeeper(QLayout* layout) : QObject(layout), layout_(layout) {}

    static StartEndKeeper* of(QLayout* layout)
    {
        if (auto* kept = layout->findChild<StartEndKeeper*>(QString(), Qt::FindDirectChildrenOnly))
            return kept;
        return new StartEndKeeper(layout);
    }

    void set(int start, int top, int end, int bottom)
    {
        start_ = start;
        top_ = top;
        end_ = end;
        bottom_ = bottom;
        watch_();
        apply_();
        // A layout made before it is put into its widget has none yet: look again once it is.
        if (!watched_)
            QTimer::singleShot(0, this, [this] {
                watch_();
                apply_();
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == watched_ && event->type() == QEvent::LayoutDirectionChange)
            apply_();
        return false;
    }

private:
    void watch_()
    {
        QWidget* widget = layout_->parentWidget();
        if (widget == watched_)
            return;
        if (watched_)
            watched_->removeEventFilter(this);
        watched_ = widget;
        if (widget)
            widget->installEventFilter(this);
    }

    void apply_()
    {
        const Qt::LayoutDirection dir = watched_ ? watched_->layoutDirection() : QGuiApplication::layoutDirection();
        layout_->setContentsMargins(startEndMargins(dir == Qt::RightToLeft, start_, top_, end_, bottom_));
    }

    QLayout* layout_;
    QPointer<QWidget> watched_;
    int start_ = 0, top_ = 0, end_ = 0, bottom_ = 0;
};

} // namespace

void setStartEndMargins(QLayout* layout, int start, int top, int end, int bottom)
{
    if (layout)
        StartEndKeeper::of(layout)->set(start, top, end, bottom);
}
