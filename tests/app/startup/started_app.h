// The application started for real into an engine view of its own, as the host would start it,
// with helpers to follow where the root navigator goes.
#pragma once

#include "app/app_start.h"
#include "core/data/scoped.h"
#include "core/state/locator.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_observer.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// Every route the root navigator was given, in order, whatever the kind of change.
class RouteLog : public RouteObserver {
public:
    explicit RouteLog(const QElapsedTimer& clock) : clock_(clock) {}
    QStringList names;
    QList<qint64> at; // milliseconds since the start began
    void didPush(const RouteSettings& route, const RouteSettings*) override { add(route.name); }
    void didReplace(const RouteSettings& route, const RouteSettings&) override { add(route.name); }

private:
    void add(const QString& name)
    {
        names << name;
        at << clock_.elapsed();
    }
    const QElapsedTimer& clock_;
};

class StartedApp {
public:
    explicit StartedApp(bool start = true)
    {
        view_ = std::make_unique<QWidget>();
        view_->resize(1280, 720);
        clock_.start();
        if (start)
            started_ = AppStart::run(view_.get());
        if (Navigator* nav = root())
            nav->addObserver(&log_);
    }
    ~StartedApp()
    {
        if (Navigator* nav = root())
            nav->removeObserver(&log_);
        view_.reset();
        Scoped::clear();
        Locator::reset();
    }

    QWidget* view() const { return view_.get(); }
    bool started() const { return started_; }
    const QStringList& routes() const { return log_.names; }
    // When `name` was first reached, in milliseconds since the start began; -1 when never.
    qint64 reachedAt(const QString& name) const
    {
        const qsizetype i = log_.names.indexOf(name);
        return i < 0 ? -1 : log_.at[i];
    }
    qint64 elapsed() const { return clock_.elapsed(); }

    static Navigator* root() { return Navigator::root(); }
    static QString current()
    {
        const RouteSettings* r = root() ? root()->currentRoute() : nullptr;
        return r ? r->name : QString();
    }
    static Json currentArguments()
    {
        const RouteSettings* r = root() ? root()->currentRoute() : nullptr;
        return r ? r->arguments : Json();
    }
    // Waits until the root navigator shows `name`; false on time-out.
    static bool waitFor(const QString& name, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return current() == name; }, timeoutMs);
    }

private:
    std::unique_ptr<QWidget> view_;
    bool started_ = false;
    QElapsedTimer clock_;
    RouteLog log_{clock_};
};
