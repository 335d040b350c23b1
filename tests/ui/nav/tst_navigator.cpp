/*
 * Drives a stack of pages and overlays through pushes, pops, replacements and back requests, and
 * checks the names on the stack, the results handed to whoever pushed and which pages can be seen.
 * Pages come from a small factory that names each page after its route, and a coroutine helper
 * turns a pending result into a plain record that can be read at any moment. Most checks follow a
 * call directly, with no event loop between, so the stack and its results have to change within
 * the call; animations and the deletion of pages are waited for. Tests share the animation switch
 * and the Locator, which are set or cleared around each of them. The navigator has to be started
 * with a first route before anything is pushed, and calls through AppNav need one that was made
 * the root.
 */
#include <QtTest>

#include <QVBoxLayout>

#include "core/state/locator.h"
#include "ui/nav/animations.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/back_interceptor.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"

namespace {

// Short, so the tests stay quick, yet long enough for a move to be still running when it is
// checked right after the push.
constexpr std::chrono::milliseconds kMove{120};

// Remembers what it was built from, so a test can tell which route a widget on the screen belongs
// to and what arguments reached it.
class Page : public QWidget {
    Q_OBJECT
public:
    Page(QString name, Json arguments) : name_(std::move(name)), arguments_(std::move(arguments))
    {
        // Without its own background a plain widget would let whatever lies behind it show
        // through.
        setAutoFillBackground(true);
    }
    QString name_;
    Json arguments_;
};

// Reports its closing through a flag of the test, which therefore has to outlive it.
class Bound : public Controller {
public:
    explicit Bound(bool* closed) : closed_(closed) {}

protected:
    void onClose() override { *closed_ = true; }

private:
    bool* closed_;
};

// Every route of the test table: a page named after the route, moving as the test chooses.
RouteFactory pages(RouteTransition transition = RouteTransition::Fade)
{
    // The transition is copied into the lambda, since the factory is used long after this function
    // has returned. Each call makes a new page, so two routes of the same name never share a
    // widget.
    return [transition](const RouteSettings& s) {
        // An empty PageRoute means there is no page for the name; failedRouteLeavesTheStackAlone()
        // uses it.
        if (s.name == "/missing")
            return PageRoute{};
        return PageRoute{new Page(s.name, s.arguments), transition, kMove, kMove};
    };
}

// Keeps "still waiting" apart from "finished without a value": `done` is false in the first case,
// and true with an empty `value` in the second.
template <class T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
};

// Awaits the route's result as a pusher would.
template <class T>
std::shared_ptr<Outcome<T>> awaitOutcome(QCoro::Task<std::optional<T>> task)
{
    // Shared by the test and the coroutine, because either of them may be the last to use it.
    auto out = std::make_shared<Outcome<T>>();
    // The task and the outcome are passed as parameters and not captured. Parameters are moved
    // into the coroutine's frame, while captures would live in this temporary lambda, which is
    // gone at the end of the statement though the coroutine may still be waiting.
    [](QCoro::Task<std::optional<T>> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<> {
        o->value = co_await t;
        // Set after the value, so code that sees `done` can read the value at once.
        o->done = true;
    }(std::move(task), out);
    return out;
}

// Writes each change as one line of text: the kind, the route and the other route involved.
// Pushing /b over /a gives "push /b /a", and a missing neighbour is written as "-".
struct Recorder : RouteObserver {
    QStringList calls;
    static QString name(const RouteSettings* r) { return r ? r->name : QStringLiteral("-"); }
    void didPush(const RouteSettings& r, const RouteSettings* p) override { calls << "push " + r.name + " " + name(p); }
    void didPop(const RouteSettings& r, const RouteSettings* p) override { calls << "pop " + r.name + " " + name(p); }
    void didReplace(const RouteSettings& n, const RouteSettings& o) override
    {
        // The new route comes first and the one it replaced second.
        calls << "replace " + n.name + " " + o.name;
    }
    void didRemove(const RouteSettings& r, const RouteSettings* p) override
    {
        calls << "remove " + r.name + " " + name(p);
    }
};

// Looks at direct children only, so pages of a navigator nested in a page are not counted.
// isVisible() also needs the window to be shown, so before that the list is empty.
QList<Page*> visiblePages(const Navigator& nav)
{
    QList<Page*> shown;
    for (Page* p : nav.findChildren<Page*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (p->isVisible())
            shown.append(p);
    }
    return shown;
}

QWidget* dialogContent()
{
    auto* w = new QWidget;
    // The fixed size lets the tests tell which points of the window lie inside the dialog and
    // which on the barrier around it.
    w->setFixedSize(200, 120);
    w->setAutoFillBackground(true);
    return w;
}

} // namespace

// Lets the enum be a column of test data. The macro has to stand outside any namespace, which is
// why it comes after the unnamed one has closed.
Q_DECLARE_METATYPE(RouteTransition)

class NavigatorTest : public QObject {
    Q_OBJECT
    bool animate_ = true;

private Q_SLOTS:
    void init()
    {
        animate_ = true;
        // The hook reads the member at each call, so a test can switch motion off in its body,
        // after init() has run.
        Animations::setEnabledHook([this] { return animate_; });
    }
    void cleanup()
    {
        // The hook holds a pointer to this object and must not stay behind; clearing the Locator
        // likewise keeps one test's registrations from the next.
        Animations::setEnabledHook({});
        Locator::reset();
    }

    void typedResults_data()
    {
        QTest::addColumn<std::any>("result");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("int as int") << std::any(5) << "int"
                                    << "5";
        // A result of another type is not converted: a pusher who asked for text gets none when
        // the page returns 5.
        QTest::newRow("int as text") << std::any(5) << "text"
                                     << "none";
        QTest::newRow("text as text") << std::any(QString("ok")) << "text"
                                      << "ok";
        QTest::newRow("json as json") << std::any(Json{{"id", 7}}) << "json"
                                      << "{\"id\":7}";
        QTest::newRow("nothing as int") << std::any() << "int"
                                        << "none";
        QTest::newRow("nothing as any") << std::any() << "any"
                                        << "none";
        // Asking for no type at all accepts a value of any type, while an empty result still
        // counts as none in the row above.
        QTest::newRow("bool as any") << std::any(true) << "any"
                                     << "value";
    }
    void typedResults()
    {
        QFETCH(std::any, result);
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        Navigator nav(pages());
        nav.start("/a");
        QString got = "pending";
        // Wraps an outcome of any type in a plain function, so that the four typed pushes below
        // can share one set of checks. It copies the shared pointer but writes to `got` by
        // reference. Dereferencing the optional gives an lvalue, so the types are compared as
        // `int&` and not `int`.
        auto report = [&](auto out) {
            return [out, &got] {
                if (!out->done)
                    return;
                if (!out->value) {
                    got = "none";
                } else if constexpr (std::is_same_v<decltype(*out->value), int&>) {
                    got = QString::number(*out->value);
                } else if constexpr (std::is_same_v<decltype(*out->value), QString&>) {
                    got = *out->value;
                } else if constexpr (std::is_same_v<decltype(*out->value), Json&>) {
                    got = QString::fromStdString(out->value->dump());
                } else {
                    got = "value";
                }
            };
        };
        std::function<void()> check;
        // The type asked for is a template argument, fixed when the code is compiled, so each name
        // in the data needs a branch of its own.
        if (asked == "int")
            check = report(awaitOutcome(nav.push<int>("/b")));
        else if (asked == "text")
            check = report(awaitOutcome(nav.push<QString>("/b")));
        else if (asked == "json")
            check = report(awaitOutcome(nav.push<Json>("/b")));
        else
            check = report(awaitOutcome(nav.push("/b")));
        check();
        // Shows that pushing alone doesn't finish the wait; otherwise a "none" after the pop could
        // have been there from the start.
        QCOMPARE(got, QString("pending"));
        QVERIFY(nav.pop(result));
        // Nothing runs between the pop and this check, so the pusher must have been resumed inside
        // pop() itself.
        check();
        QCOMPARE(got, expected);
        QCOMPARE(nav.routeNames(), QStringList{"/a"});
    }

    void popTextLiteralIsText()
    {
        Navigator nav(pages());
        nav.start("/a");
        auto out = awaitOutcome(nav.push<QString>("/b"));
        // A literal is a `const char*`; stored as such it would not match the QString that was
        // asked for, so pop() has to turn it into text.
        nav.pop("saved");
        QVERIFY(out->done);
        QCOMPARE(out->value, std::optional<QString>("saved"));
        auto zero = awaitOutcome(nav.push<int>("/b"));
        // A literal 0 can also be read as a null pointer, so it could end up as text. It must
        // arrive as the number 0, which is a value and not the same as none.
        nav.pop(0);
        QCOMPARE(zero->value, std::optional<int>(0));
    }

    void argumentsReachThePage()
    {
        Navigator nav(pages());
        nav.start("/a");
        nav.push("/repairs/detail", Json{{"id", 12}});
        auto* page = qobject_cast<Page*>(nav.currentPage());
        QVERIFY(page);
        QCOMPARE(page->name_, QString("/repairs/detail"));
        QCOMPARE(page->arguments_["id"].get<int>(), 12);
        // The arguments are kept with the route as well as handed to the page.
        QCOMPARE(nav.currentRoute()->arguments["id"].get<int>(), 12);
    }

    void rootRouteCannotBePopped()
    {
        Navigator nav(pages());
        nav.start("/a");
        QVERIFY(!nav.canPop());
        // Refusing returns false and drops the result, even though one was given; the first page
        // is there to stay.
        QVERIFY(!nav.pop(1));
        nav.push("/b");
        QVERIFY(nav.canPop());
        QCOMPARE(nav.routeNames(), (QStringList{"/a", "/b"}));
    }

    void replaceAllLeavesOnlyTheNewRoute()
    {
        Navigator nav(pages());
        Recorder rec;
        nav.start("/a");
        // Added after start(), so the push of /a is missing from the expected list.
        nav.addObserver(&rec);
        auto b = awaitOutcome(nav.push<int>("/b"));
        auto c = awaitOutcome(nav.push<int>("/c"));
        // Index 1 is the page of /b, between those of /a and /c. The QPointer becomes null when
        // the page is deleted, which is how its end is noticed below.
        QPointer<QWidget> pageB = nav.findChildren<Page*>().at(1);
        nav.offAll("/splash");
        QCOMPARE(nav.routeNames(), QStringList{"/splash"});
        QVERIFY(!nav.canPop());
        // Both pushers are released with none, so neither is left waiting for a page that is gone.
        QVERIFY(b->done && !b->value);
        QVERIFY(c->done && !c->value);
        // The new route is announced first, while the old ones are still beneath it. These are
        // then removed from the top down, each with the one below it, and /a has nothing below.
        QCOMPARE(rec.calls, (QStringList{"push /b /a", "push /c /b", "push /splash /c", "remove /c /b", "remove /b /a",
                                         "remove /a -"}));
        // The page may be deleted later than its route leaves the stack, so this is waited for.
        QTRY_VERIFY(pageB.isNull());
        QCOMPARE(nav.findChildren<Page*>().size(), 1);
    }

    void pushReplacementCompletesTheOldRoute()
    {
        Navigator nav(pages());
        Recorder rec;
        nav.start("/a");
        auto login = awaitOutcome(nav.push<int>("/register"));
        nav.addObserver(&rec);
        nav.pushReplacement("/login");
        QCOMPARE(nav.routeNames(), (QStringList{"/a", "/login"}));
        // The old route's pusher gets none, since no result can come from a page that has been
        // replaced.
        QVERIFY(login->done && !login->value);
        // A replacement is told as one change; a pop and a push would make observers see /a on top
        // for a moment.
        QCOMPARE(rec.calls, QStringList{"replace /login /register"});
    }

    void observersHearChangesInOrder()
    {
        Navigator nav(pages());
        Recorder first, second;
        QStringList order;
        // A local class can't use the variables of the function around it, so the shared list is
        // handed over as a pointer.
        struct Tagger : RouteObserver {
            QStringList* order;
            QString tag;
            void didPush(const RouteSettings&, const RouteSettings*) override { order->append(tag); }
        } t1, t2;
        t1.order = t2.order = &order;
        t1.tag = "first";
        t2.tag = "second";
        nav.addObserver(&first);
        nav.addObserver(&t1);
        nav.addObserver(&t2);
        // The observers are in place before the start, so the first route is heard as well, with
        // "-" for the missing one beneath.
        nav.start("/dashboard");
        nav.push("/repairs");
        nav.push("/repairs/detail");
        nav.pop();
        nav.pushReplacement("/customers");
        // An overlay is a route like the others: it is pushed and popped under the name given in
        // its options.
        nav.showOverlay(dialogContent(), OverlayOptions{"sheet", OverlayPlacement::Bottom});
        nav.pop();
        nav.pop();
        QCOMPARE(first.calls,
                 (QStringList{"push /dashboard -", "push /repairs /dashboard", "push /repairs/detail /repairs",
                              "pop /repairs/detail /repairs", "replace /customers /repairs", "push sheet /customers",
                              "pop sheet /customers", "pop /customers /dashboard"}));
        // The taggers hear pushes only. The first two pushes give four entries, and each of them
        // reaches the observers in the order they were added.
        QCOMPARE(order.mid(0, 4), (QStringList{"first", "second", "first", "second"}));
    }

    void failedRouteLeavesTheStackAlone()
    {
        Navigator nav(pages());
        nav.start("/a");
        // Announced before the push, because the message is written during it. The test also fails
        // if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, "Route /missing has no page");
        auto out = awaitOutcome(nav.push<int>("/missing"));
        // A push that can't be carried out finishes at once with none, so the pusher doesn't wait
        // for ever.
        QVERIFY(out->done && !out->value);
        QCOMPARE(nav.routeNames(), QStringList{"/a"});

        Navigator throwing([](const RouteSettings& s) -> PageRoute {
            // Reading a JSON text as a number throws, which stands for a page that fails while it
            // is being built. The navigator has to catch this and treat it like a missing page.
            if (s.name == "/bad")
                (void)Json("text").get<int>();
            return PageRoute{new Page(s.name, s.arguments)};
        });
        throwing.start("/a");
        // Only the start of the message is fixed; what follows is the wording of the exception.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Route /bad could not be made: "));
        auto bad = awaitOutcome(throwing.push<int>("/bad"));
        QVERIFY(bad->done && !bad->value);
        QCOMPARE(throwing.routeNames(), QStringList{"/a"});
    }

    void transitionEndsWithOnePageVisible_data()
    {
        QTest::addColumn<RouteTransition>("transition");
        QTest::addColumn<bool>("popAfter");
        const std::pair<const char*, RouteTransition> kinds[] = {
            {"fade", RouteTransition::Fade},
            {"fade-through", RouteTransition::FadeThrough},
            {"shared axis", RouteTransition::SharedAxisX},
            {"slide up", RouteTransition::SlideUp},
        };
        // Four transitions, each tried forwards and backwards, give eight rows.
        for (const auto& [label, kind] : kinds) {
            QTest::addRow("%s push", label) << kind << false;
            QTest::addRow("%s pop", label) << kind << true;
        }
    }
    void transitionEndsWithOnePageVisible()
    {
        QFETCH(RouteTransition, transition);
        QFETCH(bool, popAfter);
        QWidget window;
        window.resize(400, 300);
        auto* nav = new Navigator(pages(transition), &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(nav);
        nav->start("/a");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(visiblePages(*nav).size(), 1);

        nav->push("/b");
        if (popAfter) {
            // The push is brought to its end first, so the animation seen below belongs to the
            // pop.
            nav->finishTransition();
            nav->pop();
        }
        QVERIFY(nav->isAnimating());
        // While moving, the live pages stay hidden under the drawing of both looks.
        QVERIFY(visiblePages(*nav).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!nav->isAnimating(), 2000);
        const auto shown = visiblePages(*nav);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->name_, QString(popAfter ? "/a" : "/b"));
        // A move that shifts the page must leave it filling the navigator again, with no offset
        // left over.
        QCOMPARE(shown.first()->geometry(), nav->rect());
    }

    void motionOffJumpsToTheEnd()
    {
        animate_ = false;
        QWidget window;
        window.resize(400, 300);
        auto* nav = new Navigator(pages(RouteTransition::FadeThrough), &window);
        nav->resize(window.size());
        nav->start("/a");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        nav->push("/b");
        // With motion off there is nothing to wait for: the new page is the only one visible as
        // soon as push() returns.
        QVERIFY(!nav->isAnimating());
        QCOMPARE(visiblePages(*nav).size(), 1);
        QCOMPARE(visiblePages(*nav).first()->name_, QString("/b"));
    }

    void navigatingMidTransitionFinishesItFirst()
    {
        QWidget window;
        window.resize(400, 300);
        auto* nav = new Navigator(pages(RouteTransition::SharedAxisX), &window);
        nav->resize(window.size());
        nav->start("/a");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        nav->push("/b");
        // No event loop runs between these three calls, so each one finds the move before it still
        // under way and has to complete it before starting its own.
        nav->push("/c");
        nav->pop();
        QTRY_VERIFY_WITH_TIMEOUT(!nav->isAnimating(), 2000);
        QCOMPARE(nav->routeNames(), (QStringList{"/a", "/b"}));
        // One visible page shows that no page of the interrupted moves was left on the screen.
        const auto shown = visiblePages(*nav);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->name_, QString("/b"));
    }

    void nestedStackSurvivesReparenting()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* wideFrame = new QWidget;
        auto* phoneFrame = new QWidget;
        layout->addWidget(wideFrame);
        layout->addWidget(phoneFrame);
        new QVBoxLayout(wideFrame);
        new QVBoxLayout(phoneFrame);
        auto* content = new Navigator(pages());
        content->registerId(1);
        wideFrame->layout()->addWidget(content);
        content->start("/dashboard");
        content->push("/repairs");
        auto detail = awaitOutcome(content->push<int>("/repairs/detail", Json{{"id", 4}}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!content->isAnimating());
        // Kept for comparison: after the move to the other frame it must be this same widget, not
        // a page built anew.
        QWidget* top = content->currentPage();

        // The order matters: the navigator first gets its new parent, and only then is the old
        // frame deleted. The other way round it would be deleted along with the frame.
        phoneFrame->layout()->addWidget(content);
        delete wideFrame;
        // Qt hides a widget when its parent changes, so it has to be shown again.
        content->show();

        QCOMPARE(Navigator::byId(1), content);
        QCOMPARE(content->parentWidget(), phoneFrame);
        QCOMPARE(content->routeNames(), (QStringList{"/dashboard", "/repairs", "/repairs/detail"}));
        QCOMPARE(content->currentPage(), top);
        QTRY_VERIFY(top->isVisible());
        // The pusher from before the move is still waiting, and the pop below reaches it with 9.
        QVERIFY(!detail->done);
        QVERIFY(content->pop(9));
        QCOMPARE(detail->value, std::optional<int>(9));

        delete content;
        // The id is given up when the navigator goes, so a lookup gives null and not a dangling
        // pointer.
        QVERIFY(!Navigator::byId(1));
    }

    void destroyedNavigatorCompletesItsRoutes()
    {
        auto* nav = new Navigator(pages());
        nav->start("/a");
        auto out = awaitOutcome(nav->push<int>("/b"));
        delete nav;
        // Deleting the navigator counts as an end without a result, so the coroutine waiting for
        // /b is resumed and can finish.
        QVERIFY(out->done && !out->value);
    }

    void boundRegistrationsLeaveWithTheirRoute()
    {
        bool boundClosed = false;
        bool permanentClosed = false;
        RouteTable table({RouteDef{"/a", [](const Json& a) { return new Page("/a", a); }},
                          RouteDef{"/login", [](const Json& a) { return new Page("/login", a); },
                                   RouteTransition::FadeThrough, kMove, kMove,
                                   [&](const Json&) {
                                       // Only registers a way to build the controller; find()
                                       // below is what creates it. Without that call there would
                                       // be no object whose closing could be seen.
                                       Locator::lazyPut<Bound>([&] { return std::make_unique<Bound>(&boundClosed); });
                                       // The tag keeps this entry apart from the one above, which
                                       // has the same type. The last argument makes it permanent,
                                       // so it must outlast the route.
                                       Locator::put(std::make_unique<Bound>(&permanentClosed), "scoped", true);
                                   }}},
                         RouteDef{"/404", [](const Json& a) { return new Page("/404", a); }});
        Navigator nav(table.factory());
        nav.start("/a");
        nav.push("/login");
        // The route's bindings have run by the time push() returns.
        QVERIFY(Locator::isRegistered<Bound>());
        QVERIFY(Locator::find<Bound>());
        nav.pop();
        // The registrations may go only once the page itself is torn down, so their end is waited
        // for.
        QTRY_VERIFY(boundClosed);
        QVERIFY(!Locator::isRegistered<Bound>());
        QVERIFY(Locator::isRegistered<Bound>("scoped"));
        QVERIFY(!permanentClosed);

        nav.push("/nowhere");
        QCOMPARE(qobject_cast<Page*>(nav.currentPage())->name_, QString("/404"));
        // An unknown name shows the page of /404, but the route keeps the name that was asked for.
        QCOMPARE(nav.currentRoute()->name, QString("/nowhere"));

        // The permanent entry points at this test's stack: close it while that still exists.
        QVERIFY(Locator::remove<Bound>("scoped", true));
        QVERIFY(permanentClosed);
    }

    void barrierTapGivesNone_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("motion");
        QTest::newRow("dismissible") << true << false;
        QTest::newRow("dismissible, moving") << true << true;
        QTest::newRow("not dismissible") << false << false;
    }
    void barrierTapGivesNone()
    {
        QFETCH(bool, dismissible);
        QFETCH(bool, motion);
        animate_ = motion;
        QWidget window;
        window.resize(500, 400);
        auto* nav = new Navigator(pages(), &window);
        nav->resize(window.size());
        nav->makeRoot();
        nav->start("/app");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        OverlayOptions options;
        options.barrierDismissible = dismissible;
        QWidget* content = dialogContent();
        auto out = awaitOutcome(nav->showOverlay<int>(content, options));
        // The dialog's place is checked only once it has come to rest.
        QTRY_VERIFY(!nav->isAnimating());
        QCOMPARE(content->geometry().center(), nav->rect().center());
        QVERIFY(nav->canPop());

        // A click inside the dialog is not a barrier tap.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, content->geometry().center());
        // The click goes to the window and not to a widget, so Qt itself finds what lies under the
        // point, barrier or dialog.
        QVERIFY(!out->done);
        // A 200 by 120 dialog centred in 500 by 400 starts at about (150, 140), so (10, 10) falls
        // on the barrier.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        if (!dismissible) {
            QVERIFY(!out->done);
            // An overlay without a name of its own takes its place on the stack as an empty name.
            QCOMPARE(nav->routeNames(), (QStringList{"/app", ""}));
            return;
        }
        QVERIFY(out->done);
        QVERIFY(!out->value);
        QCOMPARE(nav->routeNames(), QStringList{"/app"});
        QTRY_VERIFY(!nav->isAnimating());
        // The page below is in view again once the dialog and its barrier have gone.
        QCOMPARE(visiblePages(*nav).size(), 1);
    }

    void sheetSitsAtTheBottomAboveEveryPage()
    {
        animate_ = false;
        QWidget window;
        window.resize(500, 400);
        auto* nav = new Navigator(pages(), &window);
        nav->resize(window.size());
        nav->makeRoot();
        nav->start("/app");
        nav->push("/repairs/add");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* sheet = dialogContent();
        // Lifts the fixed size of the shared dialog content. With only an upper limit of 300 left,
        // the sheet is free to take the window's width up to that limit: 300 of 500 pixels.
        sheet->setMinimumSize(0, 0);
        sheet->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sheet->setMaximumWidth(300);
        auto out = awaitOutcome(nav->showOverlay<QString>(sheet, {"sheet", OverlayPlacement::Bottom}));
        QCOMPARE(sheet->geometry().bottom(), nav->rect().bottom());
        QCOMPARE(sheet->width(), 300);
        // The page below stays in view under the barrier.
        QCOMPARE(visiblePages(*nav).size(), 1);
        QCOMPARE(visiblePages(*nav).first()->name_, QString("/repairs/add"));
        // The point far from the sheet hits the sheet's parent, so the barrier covers the page and
        // keeps clicks away from it.
        QCOMPARE(window.childAt(10, 10), sheet->parentWidget());
        QVERIFY(nav->pop(QString("picked")));
        QCOMPARE(out->value, std::optional<QString>("picked"));
        QCOMPARE(nav->routeNames(), (QStringList{"/app", "/repairs/add"}));
    }

    void backRequestClosesOverlayThenRoute_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("call") << "call";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Alt+Left") << "alt-left";
        QTest::newRow("mouse back button") << "mouse";
    }
    void backRequestClosesOverlayThenRoute()
    {
        QFETCH(QString, source);
        animate_ = false;
        QWidget window;
        window.resize(500, 400);
        auto* nav = new Navigator(pages(), &window);
        nav->resize(window.size());
        nav->makeRoot();
        nav->start("/app");
        window.show();
        // Key presses are handled by the active window, so the test asks for that and waits until
        // it is so.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // One action with four ways in; each has to lead to the same steps, so the checks below
        // are shared by all rows.
        auto back = [&] {
            if (source == "call")
                nav->handleBack();
            else if (source == "esc")
                QTest::keyClick(&window, Qt::Key_Escape);
            else if (source == "alt-left")
                QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
            else
                QTest::mouseClick(window.windowHandle(), Qt::BackButton, {}, QPoint(20, 20));
        };
        auto page = awaitOutcome(nav->push<int>("/repairs/print"));
        auto dialog = awaitOutcome(nav->showOverlay<int>(dialogContent(), {}));
        // The dialog lies on top of the page and takes the first request alone; the page is
        // reached only by the second.
        back();
        QVERIFY(dialog->done && !dialog->value);
        QVERIFY(!page->done);
        back();
        QVERIFY(page->done && !page->value);
        QCOMPARE(nav->routeNames(), QStringList{"/app"});
        back();
        // A third request finds only the first page, and that one stays.
        QCOMPARE(nav->routeNames(), QStringList{"/app"});
    }

    void routeMayInterceptBack()
    {
        animate_ = false;
        Navigator nav(pages());
        nav.makeRoot();
        nav.start("/app");
        int asked = 0;
        bool handle = true;
        // Installed on /app, which is about to be covered by another page. Both variables are
        // captured by reference, so the answer can be changed later.
        BackInterceptor::install(nav.currentPage(), [&] {
            ++asked;
            return handle;
        });
        nav.push("/update");
        QVERIFY(nav.handleBack());
        // Only the page on top is asked, so /update closes without the interceptor of /app being
        // called.
        QCOMPARE(asked, 0);
        QCOMPARE(nav.routeNames(), QStringList{"/app"});

        // Now /app is on top. Its interceptor answers true, so the request counts as handled
        // although nothing was popped.
        QVERIFY(nav.handleBack());
        QCOMPARE(asked, 1);
        handle = false;
        // The page declines and there is no route left to pop, so the caller is told that nobody
        // handled the request.
        QVERIFY(!nav.handleBack());
        QCOMPARE(asked, 2);

        nav.push("/scan");
        BackInterceptor::install(nav.currentPage(), [] { return true; });
        QVERIFY(nav.handleBack());
        // Here a pop would have been possible, but the page's answer comes first and keeps it
        // open.
        QCOMPARE(nav.routeNames(), (QStringList{"/app", "/scan"}));
        // A plain pop does not ask.
        QVERIFY(nav.pop());
        QCOMPARE(nav.routeNames(), QStringList{"/app"});
    }

    // The sign-in link of a page above the sign-in page goes back to it rather than stacking a
    // second one; from anywhere else it takes the top page's place.
    void backToFindsTheRouteBeneath_data()
    {
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("samePageBelow");
        // The sign-in page is already on top, so the names stay as they are. The last column is
        // false because the first page of this stack is /a, not /login.
        QTest::newRow("on top") << QStringList{"/a", "/login"} << QStringList{"/a", "/login"} << false;
        QTest::newRow("right beneath") << QStringList{"/login", "/register"} << QStringList{"/login"} << true;
        // Only the route directly beneath counts. This /login has /a above it, so /register is
        // replaced and the name appears twice.
        QTest::newRow("further down") << QStringList{"/login", "/a", "/register"}
                                      << QStringList{"/login", "/a", "/login"} << false;
        QTest::newRow("nowhere") << QStringList{"/a", "/register"} << QStringList{"/a", "/login"} << false;
    }
    void backToFindsTheRouteBeneath()
    {
        QFETCH(QStringList, stack);
        QFETCH(QStringList, after);
        QFETCH(bool, samePageBelow);
        animate_ = false;
        Navigator nav(pages());
        nav.makeRoot();
        nav.start(stack.first());
        // The names alone couldn't tell a return to the old page from a new page of the same name;
        // this pointer can.
        QWidget* first = nav.currentPage();
        for (const QString& name : stack.mid(1))
            nav.push(name);
        // AppNav is given no navigator, so it depends on makeRoot() having been called above.
        AppNav::backTo(QStringLiteral("/login"));
        QCOMPARE(nav.routeNames(), after);
        if (samePageBelow)
            QCOMPARE(nav.currentPage(), first);
    }

    void requestCloseLetsTheTopPageDecide()
    {
        animate_ = false;
        Navigator nav(pages());
        nav.makeRoot();
        nav.start("/login");
        nav.push("/register");
        int asked = 0;
        bool take = true;
        BackInterceptor::install(nav.currentPage(), [&] {
            ++asked;
            return take;
        });
        AppNav::requestClose();
        QCOMPARE(asked, 1);
        // The page took the request, so it stays open even though there is a page beneath to go
        // back to.
        QCOMPARE(nav.routeNames(), (QStringList{"/login", "/register"}));
        take = false;
        // When the page declines, closing goes on as usual and removes the route.
        AppNav::requestClose();
        QCOMPARE(asked, 2);
        QCOMPARE(nav.routeNames(), QStringList{"/login"});
        // The last page stays.
        AppNav::requestClose();
        QCOMPARE(nav.routeNames(), QStringList{"/login"});
    }

    void navigatorOfAPage()
    {
        Navigator root(pages());
        root.makeRoot();
        root.start("/app");
        QCOMPARE(Navigator::root(), &root);
        QCOMPARE(Navigator::of(root.currentPage()), &root);
        // The inner navigator is a child of the outer one's page and is deleted with it.
        auto* inner = new Navigator(pages(), root.currentPage());
        inner->start("/dashboard");
        QCOMPARE(Navigator::of(inner->currentPage()), inner);
        // For a navigator the search begins above it, so it finds the one it is nested in and not
        // itself.
        QCOMPARE(Navigator::of(inner), &root);
        QWidget loose;
        // A widget with no navigator among its parents gives null; the root is not used in its
        // place.
        QVERIFY(!Navigator::of(&loose));
    }
};

// The moc include that follows is needed because Page and the test class declare Q_OBJECT in this
// source file.
QTEST_MAIN(NavigatorTest)
#include "tst_navigator.moc"
