#include "app/startup_settle.h"

#include "app/routes/app_pages.h"
#include "ui/nav/navigator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget* view, std::function<void()> then) : QObject(view), view_(view), then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~FirstFrameWatch() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        // Gone unpainted, or quitting right after the first frame: on the next turn of the event
        // loop, which a process that is ending never takes.
        if (then_)
            QTimer::singleShot(0, QCoreApplication::instance(), std::exchange(then_, nullptr));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any widget of the window: the view may be covered whole by its content.
        if (then_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == view_->window()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // A timer, not a posted call: it fires only after the events already waiting, the
            // paint's flush among them.
            auto* timer = new QTimer(this);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this] { std::exchange(then_, nullptr)(); });
            timer->start(0);
        }
        return false;
    }

private:
    QWidget* view_;
    std::function<void()> then_;
};

// A child of the navigator it watches: it goes with it, or removes itself once landed.
class LandingWatch : public QObject, public RouteObserver {
public:
    explicit LandingWatch(Navigator* root) : QObject(root), root_(root) { root->addObserver(this); }

    void didPush(const RouteSettings&, const RouteSettings*) override { check_(); }
    void didPop(const RouteSettings&, const RouteSettings*) override { check_(); }
    void didReplace(const RouteSettings&, const RouteSettings&) override { check_(); }
    void didRemove(const RouteSettings&, const RouteSettings*) override { check_(); }

private:
    void check_()
    {
        const RouteSettings* top = root_ ? root_->currentRoute() : nullptr;
        if (!top || top->name == QLatin1String(AppPages::kInitialRoute))
            return;
        root_->removeObserver(this);
        root_ = nullptr;
        QTimer::singleShot(StartupSettle::kTrimDelayMs, this, [this] {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            deleteLater();
        });
    }

    Navigator* root_;
};

} // namespace

void StartupSettle::afterFirstFrame(QWidget* view, std::function<void()> then)
{
    if (!view || !QCoreApplication::instance()) {
        then();
        return;
    }
    new FirstFrameWatch(view, std::move(then));
}

void StartupSettle::trimOnceLanded(Navigator* root)
{
    if (root)
        new LandingWatch(root);
}
