#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "core/state/locator.h"
#include "ui/nav/route.h"
#include "ui/nav/route_observer.h"
#include "ui/nav/route_result.h"

class OverlayLayer;
class QVariantAnimation;

// A stack of named routes shown in this widget, built by a route factory. Each push gives a
// task that completes when the route leaves the stack: with the value it was popped with when
// that value has the type asked for, else with none. After a change has finished moving, the
// top page is the only page shown; sheets and dialogs (overlays) are routes drawn above it.
//
// The root navigator also takes the back request (Esc, Alt+Left, the mouse back button); nested
// navigators are found by id. Reparenting a navigator keeps its stack. Transitions run only
// while the navigator is on screen and animations are enabled; otherwise changes are immediate.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(RouteFactory factory, QWidget* parent = nullptr);
    ~Navigator() override;

    static Navigator* root();
    static Navigator* byId(int id);
    // The navigator whose route holds `widget`, or null.
    static Navigator* of(const QWidget* widget);

    void makeRoot();
    void registerId(int id);
    int id() const { return id_; }

    // Observers are told in the order added; they are not owned.
    void addObserver(RouteObserver* observer);
    void removeObserver(RouteObserver* observer);

    // Makes `name` the only route, without a transition.
    void start(const QString& name, const Json& arguments = {});

    template <class T = std::any>
    QCoro::Task<std::optional<T>> push(const QString& name, const Json& arguments = {})
    {
        return awaitRouteResult<T>(pushRoute_({name, arguments}, Change::Push));
    }
    // Pushes `name` in place of the top route, which completes with none.
    template <class T = std::any>
    QCoro::Task<std::optional<T>> pushReplacement(const QString& name, const Json& arguments = {})
    {
        return awaitRouteResult<T>(pushRoute_({name, arguments}, Change::Replace));
    }
    // Pushes `name` and removes every other route; the removed ones complete with none.
    template <class T = std::any>
    QCoro::Task<std::optional<T>> offAll(const QString& name, const Json& arguments = {})
    {
        return awaitRouteResult<T>(pushRoute_({name, arguments}, Change::OffAll));
    }
    // Pushes a page its caller built (taken over) as a route without a name, moving as `route`
    // says; it pops with its result as a named route does.
    template <class T = std::any>
    QCoro::Task<std::optional<T>> pushPage(PageRoute route)
    {
        return awaitRouteResult<T>(pushPage_(route));
    }
    // Shows `content` (taken over) as a sheet or dialog route over a barrier.
    template <class T = std::any>
    QCoro::Task<std::optional<T>> showOverlay(QWidget* content, const OverlayOptions& options)
    {
        return awaitRouteResult<T>(pushOverlay_(content, options));
    }

    bool canPop() const;
    // Pops the top route with `result`, unasked. False when only one route is left.
    bool pop(std::any result = {});
    // A text literal pops as a QString (a bare pointer would not match a QString request).
    template <std::size_t N>
    bool pop(const char (&text)[N])
    {
        return pop(std::any(QString::fromUtf8(text, N - 1)));
    }
    // Like pop, but the top route's back interceptor may take the request.
    bool maybePop(std::any result = {});
    // The back request: the top overlay goes first, then the top route. True when dealt with.
    bool handleBack();

    QStringList routeNames() const;
    const RouteSettings* currentRoute() const;
    // The top route's page (for an overlay, its content).
    QWidget* currentPage() const;
    bool isAnimating() const;
    // Jumps a running transition to its end.
    void finishTransition();

Q_SIGNALS:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Change {
        Push,
        Replace,
        OffAll,
        Start
    };
    struct Entry {
        RouteSettings settings;
        QPointer<QWidget> widget;
        OverlayLayer* overlay = nullptr;
        RouteTransition transition = RouteTransition::Fade;
        std::chrono::milliseconds forward{0};
        std::chrono::milliseconds reverse{0};
        std::shared_ptr<RouteCompletion> completion = std::make_shared<RouteCompletion>();
        QList<LocatorKey> bindings;
    };
    using Completions = std::vector<std::pair<std::shared_ptr<RouteCompletion>, std::any>>;

    std::shared_ptr<RouteCompletion> pushRoute_(RouteSettings settings, Change change);
    std::shared_ptr<RouteCompletion> pushPage_(const PageRoute& route);
    std::shared_ptr<RouteCompletion> pushEntry_(std::unique_ptr<Entry> entry, Change change);
    std::shared_ptr<RouteCompletion> pushOverlay_(QWidget* content, const OverlayOptions& options);
    // The route's page, made but not yet in the navigator: see adopt_.
    std::unique_ptr<Entry> makeEntry_(const RouteSettings& settings);
    static std::unique_ptr<Entry> entryOf_(const RouteSettings& settings, const PageRoute& made,
                                           QList<LocatorKey> bindings);
    void adopt_(Entry& entry);
    Entry* top_() const;
    bool pop_(std::any result);

    void showPages_(const std::function<void()>& change, RouteTransition kind, bool reverse,
                    std::chrono::milliseconds duration);
    void animateOverlay_(OverlayLayer* layer, bool in, std::chrono::milliseconds duration);
    void run_(std::chrono::milliseconds duration, std::function<void(double)> apply, std::function<void()> done);
    bool shouldAnimate_(RouteTransition kind, std::chrono::milliseconds duration) const;
    void syncVisibility_();
    void dispose_(std::unique_ptr<Entry> entry, Completions& completions, std::any result = {});
    static void complete_(Completions& completions);

    RouteFactory factory_;
    std::vector<std::unique_ptr<Entry>> stack_;
    QList<RouteObserver*> observers_;
    QPointer<QVariantAnimation> animation_;
    std::function<void(double)> apply_;
    std::function<void()> done_;
    QPointer<OverlayLayer> leavingOverlay_;
    int id_ = 0;
    bool root_ = false;
};
