/*
 * Keeps a stack of routes and shows it with at most one transition running. A push or pop first
 * ends a running transition, then edits the stack, tells the observers, emits stackChanged and
 * last completes the routes that left, because completing resumes their waiters at once. Page
 * changes go through showPages_, which moves between two snapshots on a canvas; overlays move as
 * live widgets through animateOverlay_. Both hand run_ a step to apply and a step for the end, and
 * finishTransition carries these out, whether the animation ran out or was cut short.
 */
#include "ui/nav/navigator.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QShortcut>
#include <QVariantAnimation>
#include <QtDebug>

#include <exception>

#include "ui/nav/animations.h"
#include "ui/nav/back_interceptor.h"
#include "ui/nav/overlay_layer.h"
#include "ui/nav/transition_canvas.h"

namespace {

QPointer<Navigator>& rootNavigator()
{
    static QPointer<Navigator> root;
    return root;
}

// Weak values: an unknown id and a navigator that has been destroyed both read as null.
QHash<int, QPointer<Navigator>>& nestedNavigators()
{
    static QHash<int, QPointer<Navigator>> byId;
    return byId;
}

// The standard decelerating curve of page motion.
QEasingCurve motionCurve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    // One segment from the implied (0, 0) to (1, 1), so eased progress still begins at 0 and ends
    // at 1.
    c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return c;
}

} // namespace

Navigator::Navigator(RouteFactory factory, QWidget* parent) : QWidget(parent), factory_(std::move(factory)) {}

// Settles a running transition while the members its end step uses still exist, then takes the
// routes off from the top down. Their waiters resume only when the stack is empty; observers and
// stackChanged are not involved.
Navigator::~Navigator()
{
    finishTransition();
    // Another navigator may have become root, or taken the id, since; only a registration that
    // still points here is cleared.
    if (rootNavigator() == this)
        rootNavigator() = nullptr;
    if (id_ != 0 && nestedNavigators().value(id_) == this)
        nestedNavigators().remove(id_);
    Completions completions;
    while (!stack_.empty()) {
        auto e = std::move(stack_.back());
        stack_.pop_back();
        dispose_(std::move(e), completions);
    }
    complete_(completions);
}

Navigator* Navigator::root()
{
    return rootNavigator();
}

Navigator* Navigator::byId(int id)
{
    return nestedNavigators().value(id);
}

Navigator* Navigator::of(const QWidget* widget)
{
    // Starts at the parent, so a navigator passed in gets the one around it, not itself. With
    // nested navigators the nearest wins.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* n = qobject_cast<Navigator*>(w))
            return n;
    }
    return nullptr;
}

void Navigator::makeRoot()
{
    // A second set of shortcuts on the same keys would be ambiguous, and QShortcut does not emit
    // activated then.
    if (root_)
        return;
    root_ = true;
    rootNavigator() = this;
    for (const QKeySequence& seq :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
        auto* shortcut = new QShortcut(seq, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { handleBack(); });
    }
    // The mouse's back button goes to the widget under the pointer, which would ignore it.
    qApp->installEventFilter(this);
}

// Moves this navigator to a new id, dropping the old registration if it is still its own. A
// navigator already held under the new id is displaced from the table.
void Navigator::registerId(int id)
{
    if (id_ != 0 && nestedNavigators().value(id_) == this)
        nestedNavigators().remove(id_);
    id_ = id;
    nestedNavigators().insert(id, this);
}

void Navigator::addObserver(RouteObserver* observer)
{
    if (observer && !observers_.contains(observer))
        observers_.append(observer);
}

void Navigator::removeObserver(RouteObserver* observer)
{
    observers_.removeAll(observer);
}

void Navigator::start(const QString& name, const Json& arguments)
{
    pushRoute_({name, arguments}, Change::Start);
}

bool Navigator::canPop() const
{
    // The last page has to stay, but an overlay shown on an empty stack may still be popped.
    return stack_.size() > 1 || (!stack_.empty() && stack_.back()->overlay);
}

bool Navigator::pop(std::any result)
{
    return pop_(std::move(result));
}

bool Navigator::maybePop(std::any result)
{
    Entry* top = top_();
    if (!top)
        return false;
    // An intercepted request counts as dealt with although nothing was popped. For an overlay the
    // content is asked about, not the layer around it.
    if (BackInterceptor::intercept(top->overlay ? top->overlay->content() : top->widget.data()))
        return true;
    return pop_(std::move(result));
}

// False when the stack is empty, or when its only route is a page that did not intercept the
// request.
bool Navigator::handleBack()
{
    return maybePop();
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const auto& e : stack_)
        names.append(e->settings.name);
    return names;
}

// Points into the stack's own entry, so it is good only until that route leaves the stack.
const RouteSettings* Navigator::currentRoute() const
{
    Entry* top = top_();
    return top ? &top->settings : nullptr;
}

QWidget* Navigator::currentPage() const
{
    Entry* top = top_();
    if (!top)
        return nullptr;
    return top->overlay ? top->overlay->content() : top->widget.data();
}

bool Navigator::isAnimating() const
{
    return bool(animation_);
}

void Navigator::finishTransition()
{
    if (!animation_)
        return;
    // The members are emptied before the steps run, so a call that comes back in here returns at
    // the check above.
    QVariantAnimation* anim = animation_;
    animation_ = nullptr;
    // Disconnected before stopping, so that no signal from the animation can re-enter.
    anim->disconnect(this);
    anim->stop();
    // This may be running inside the animation's own finished signal, so it cannot be deleted on
    // the spot.
    anim->deleteLater();
    auto apply = std::move(apply_);
    auto done = std::move(done_);
    apply_ = nullptr;
    done_ = nullptr;
    // Lands on the exact end look, wherever the animation was stopped.
    if (apply)
        apply(1.0);
    if (done)
        done();
}

// Every child widget fills the navigator: pages, hidden ones too, overlay layers and the canvas of
// a running transition.
void Navigator::resizeEvent(QResizeEvent*)
{
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            w->setGeometry(rect());
    }
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    if (root_ && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
        // The application-wide filter also sees the press on its way to the QWindow; the cast
        // drops that one, so one press goes back once. Presses in other windows pass through.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window()) {
            handleBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

Navigator::Entry* Navigator::top_() const
{
    return stack_.empty() ? nullptr : stack_.back().get();
}

// Runs the factory and keeps the locator keys recorded during it with the entry, for dispose_ to
// remove. Gives null when the factory throws a std::exception or makes no page; pushEntry_ turns
// that into a push that changes nothing.
std::unique_ptr<Navigator::Entry> Navigator::makeEntry_(const RouteSettings& settings)
{
    PageRoute made;
    QList<LocatorKey> bindings;
    try {
        bindings = Locator::record([&] { made = factory_(settings); });
    } catch (const std::exception& e) {
        qCritical("Route %s could not be made: %s", qPrintable(settings.name), e.what());
        return nullptr;
    }
    if (!made.page) {
        qCritical("Route %s has no page", qPrintable(settings.name));
        // No entry will own these keys, so they have to be removed here.
        Locator::removeAll(bindings);
        return nullptr;
    }
    return entryOf_(settings, made, std::move(bindings));
}

std::unique_ptr<Navigator::Entry> Navigator::entryOf_(const RouteSettings& settings, const PageRoute& made,
                                                      QList<LocatorKey> bindings)
{
    auto entry = std::make_unique<Entry>();
    entry->settings = settings;
    entry->widget = made.page;
    entry->transition = made.transition;
    entry->forward = made.forward;
    entry->reverse = made.reverse;
    entry->bindings = std::move(bindings);
    // An explicitly hidden child does not appear when its parent is shown; syncVisibility_ decides
    // when this page does.
    made.page->hide();
    return entry;
}

void Navigator::adopt_(Entry& entry)
{
    // Only once the look before the change has been taken: a snapshot renders hidden children
    // too, and Qt hands a page its first size inside that render with updates switched off, so
    // what the page builds for its size then would never paint.
    entry.widget->setParent(this);
    entry.widget->setGeometry(rect());
}

std::shared_ptr<RouteCompletion> Navigator::pushRoute_(RouteSettings settings, Change change)
{
    // Ended before the new page is made and any snapshot taken: the old canvas would be in the
    // picture, and run_ would overwrite its end step.
    finishTransition();
    return pushEntry_(makeEntry_(settings), change);
}

std::shared_ptr<RouteCompletion> Navigator::pushPage_(const PageRoute& route)
{
    finishTransition();
    if (!route.page) {
        qCritical("A pushed page route has no page");
        return pushEntry_(nullptr, Change::Push);
    }
    return pushEntry_(entryOf_(RouteSettings{}, route, {}), Change::Push);
}

std::shared_ptr<RouteCompletion> Navigator::pushEntry_(std::unique_ptr<Entry> entry, Change change)
{
    // A failed push leaves the stack as it was, even for Start and OffAll. Its completion is
    // already done, so the awaiting caller gets none without suspending.
    if (!entry) {
        auto failed = std::make_shared<RouteCompletion>();
        failed->complete({});
        return failed;
    }
    auto completion = entry->completion;
    const RouteTransition kind = change == Change::Start ? RouteTransition::None : entry->transition;
    const auto duration = entry->forward;
    // A copy, since the change may take this entry off the stack before the observers hear of it.
    const std::optional<RouteSettings> oldTop = stack_.empty() ? std::nullopt : std::optional(stack_.back()->settings);

    std::vector<std::unique_ptr<Entry>> removed; // top first
    // The change runs between the two snapshots when there is a transition, and directly
    // otherwise. Removed entries are only set aside in it, because the observers still need their
    // settings.
    showPages_(
        [&] {
            if (change == Change::Replace && !stack_.empty()) {
                removed.push_back(std::move(stack_.back()));
                stack_.pop_back();
            } else if (change == Change::OffAll || change == Change::Start) {
                while (!stack_.empty()) {
                    removed.push_back(std::move(stack_.back()));
                    stack_.pop_back();
                }
            }
            // syncVisibility_ sees only what is in the stack, so pages taken off it must be hidden
            // here to stay out of the second snapshot.
            for (auto& r : removed) {
                if (r->widget)
                    r->widget->hide();
            }
            adopt_(*entry);
            stack_.push_back(std::move(entry));
        },
        kind, false, duration);

    const RouteSettings added = stack_.back()->settings;
    // Observers may add or remove observers while being told, so the loops run over a copy. One
    // removed meanwhile is still called for this change and must live that long.
    const auto observers = observers_;
    for (RouteObserver* o : observers) {
        // Replace on an empty stack had nothing to replace and is told as a push. Start names no
        // previous route, while OffAll names the old top, which is reported as removed right
        // after.
        if (change == Change::Replace && oldTop)
            o->didReplace(added, *oldTop);
        else
            o->didPush(added, change == Change::Start || !oldTop ? nullptr : &*oldTop);
    }
    if (change == Change::OffAll || change == Change::Start) {
        // From the top down: with A, B, C stacked, C is removed above B, B above A, and A above
        // null.
        for (size_t i = 0; i < removed.size(); ++i) {
            const RouteSettings* below = i + 1 < removed.size() ? &removed[i + 1]->settings : nullptr;
            for (RouteObserver* o : observers)
                o->didRemove(removed[i]->settings, below);
        }
    }
    Completions completions;
    for (auto& r : removed)
        dispose_(std::move(r), completions);
    Q_EMIT stackChanged();
    // Waiters may push or pop straight away, so they resume only after the stack, the observers
    // and the signal's listeners are through.
    complete_(completions);
    return completion;
}

std::shared_ptr<RouteCompletion> Navigator::pushOverlay_(QWidget* content, const OverlayOptions& options)
{
    finishTransition();
    auto entry = std::make_unique<Entry>();
    auto* layer = new OverlayLayer(content, options, this);
    layer->setGeometry(rect());
    entry->settings = {options.name, Json()};
    entry->widget = layer;
    entry->overlay = layer;
    // For an overlay, pop_ only checks that this is not None; how it moves follows from its
    // placement in OverlayLayer.
    entry->transition =
        options.placement == OverlayPlacement::Bottom ? RouteTransition::SlideUp : RouteTransition::Fade;
    entry->forward = options.forward;
    entry->reverse = options.reverse;
    auto completion = entry->completion;
    const std::optional<RouteSettings> oldTop = stack_.empty() ? std::nullopt : std::optional(stack_.back()->settings);
    stack_.push_back(std::move(entry));

    connect(layer, &OverlayLayer::barrierTapped, this, [this, layer] {
        // A layer that is moving away or lies under another overlay is not the top one, so its
        // taps pop nothing.
        Entry* top = top_();
        if (top && top->overlay == layer && layer->options().barrierDismissible)
            pop_({});
    });
    // The layer is shown at its initial progress of 1; when it animates, run_ sets 0 before the
    // next paint.
    syncVisibility_();
    animateOverlay_(layer, true, options.forward);

    const RouteSettings added = stack_.back()->settings;
    const auto observers = observers_;
    for (RouteObserver* o : observers)
        o->didPush(added, oldTop ? &*oldTop : nullptr);
    Q_EMIT stackChanged();
    return completion;
}

bool Navigator::pop_(std::any result)
{
    // Asked first, so that a refused pop leaves a running transition alone.
    if (!canPop())
        return false;
    finishTransition();
    Completions completions;
    std::unique_ptr<Entry> popped;
    Entry* top = stack_.back().get();
    if (top->overlay) {
        popped = std::move(stack_.back());
        stack_.pop_back();
        syncVisibility_();
        OverlayLayer* layer = popped->overlay;
        // When the layer animates, the entry lets go of it and the end step in animateOverlay_
        // deletes it. Otherwise the entry keeps it and dispose_ does.
        if (layer && shouldAnimate_(popped->transition, popped->reverse)) {
            // The layer outlives its route until it has moved away.
            popped->widget = nullptr;
            leavingOverlay_ = layer;
            layer->raise();
            animateOverlay_(layer, false, popped->reverse);
        }
    } else {
        showPages_(
            [&] {
                popped = std::move(stack_.back());
                stack_.pop_back();
                if (popped->widget)
                    popped->widget->hide();
            },
            top->transition, true, top->reverse);
    }
    const RouteSettings poppedSettings = popped->settings;
    dispose_(std::move(popped), completions, std::move(result));
    const RouteSettings* below = currentRoute();
    const auto observers = observers_;
    for (RouteObserver* o : observers)
        o->didPop(poppedSettings, below);
    Q_EMIT stackChanged();
    complete_(completions);
    return true;
}

bool Navigator::shouldAnimate_(RouteTransition kind, std::chrono::milliseconds duration) const
{
    return kind != RouteTransition::None && duration.count() > 0 && isVisible() && Animations::enabled();
}

void Navigator::showPages_(const std::function<void()>& change, RouteTransition kind, bool reverse,
                           std::chrono::milliseconds duration)
{
    if (!shouldAnimate_(kind, duration)) {
        change();
        syncVisibility_();
        return;
    }
    // The order matters: the old look must be taken before the change, the new one after
    // syncVisibility_ has shown and sized the new top.
    QPixmap before = grab();
    change();
    syncVisibility_();
    QPixmap after = grab();
    // The canvas draws both looks; what shows through it is what lies behind the navigator.
    for (const auto& e : stack_) {
        if (e->widget)
            e->widget->hide();
    }
    auto* canvas = new TransitionCanvas(this, kind, reverse, std::move(before), std::move(after));
    canvas->setGeometry(rect());
    canvas->setLayoutDirection(layoutDirection());
    canvas->show();
    canvas->raise();
    QPointer<TransitionCanvas> c = canvas;
    run_(
        duration,
        [c](double t) {
            if (c)
                c->setProgress(t);
        },
        [this, c] {
            // Deleted at once, not later: a push that cuts this transition short takes its
            // snapshot right away. The pages hidden above come back with syncVisibility_.
            delete c.data();
            syncVisibility_();
        });
}

void Navigator::animateOverlay_(OverlayLayer* layer, bool in, std::chrono::milliseconds duration)
{
    QPointer<OverlayLayer> l = layer;
    // Fade only stands for a kind other than None here. On the way out pop_ has already made the
    // same check, so a leaving layer does not get stuck at this return.
    if (!shouldAnimate_(RouteTransition::Fade, duration)) {
        if (in)
            layer->setProgress(1.0);
        return;
    }
    if (in) {
        run_(
            duration,
            [l](double t) {
                if (l)
                    l->setProgress(t);
            },
            [] {});
    } else {
        run_(
            duration,
            [l](double t) {
                // Runs the progress backwards: at t = 0.25 the layer is still at 0.75.
                if (l)
                    l->setProgress(1.0 - t);
            },
            [l] {
                if (l) {
                    l->hide();
                    l->deleteLater();
                }
            });
    }
}

// Needs finishTransition to have run before: there is one animation and one pair of steps, and a
// pending end step would be overwritten.
void Navigator::run_(std::chrono::milliseconds duration, std::function<void(double)> apply, std::function<void()> done)
{
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(int(duration.count()));
    anim->setEasingCurve(motionCurve());
    animation_ = anim;
    apply_ = std::move(apply);
    done_ = std::move(done);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (apply_)
            apply_(v.toDouble());
    });
    connect(anim, &QAbstractAnimation::finished, this, &Navigator::finishTransition);
    // Sets the starting look now instead of at the first tick.
    apply_(0.0);
    anim->start();
}

// Walks from the top down to the first page, which covers everything below it. With pages A and B
// under overlay O, O and B are shown and A is hidden. An entry whose widget is gone is skipped and
// covers nothing.
void Navigator::syncVisibility_()
{
    std::vector<QWidget*> shown;
    bool covered = false;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        QWidget* w = (*it)->widget;
        if (!w)
            continue;
        if (covered) {
            w->hide();
            continue;
        }
        w->setGeometry(rect());
        shown.push_back(w);
        if (!(*it)->overlay)
            covered = true;
    }
    // Raised from the bottom up, so the top route ends in front.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        (*it)->show();
        (*it)->raise();
    }
    // A popped overlay is no longer in the stack, and the raises above would bury it while it
    // moves away.
    if (leavingOverlay_)
        leavingOverlay_->raise();
}

// Hides the route's widget, schedules its deletion and queues the result, empty unless given. The
// caller must pass the list to complete_ once everything has settled.
void Navigator::dispose_(std::unique_ptr<Entry> entry, Completions& completions, std::any result)
{
    if (QWidget* w = entry->widget) {
        w->hide();
        // Bound registrations go with the page, once nothing of it can still run.
        if (!entry->bindings.isEmpty())
            connect(w, &QObject::destroyed, [keys = entry->bindings] { Locator::removeAll(keys); });
        // The pop may come from a handler of this very page, which still has to return.
        w->deleteLater();
    } else {
        // The page is already gone, so no destroyed signal is left to wait for.
        Locator::removeAll(entry->bindings);
    }
    completions.emplace_back(entry->completion, std::move(result));
}

void Navigator::complete_(Completions& completions)
{
    for (auto& [completion, value] : completions)
        completion->complete(std::move(value));
    completions.clear();
}
