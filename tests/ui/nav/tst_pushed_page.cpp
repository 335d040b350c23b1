// A page its caller built, pushed without a name: it shows on top, moves as asked, and pops with
// its result the way a named route does, also when the back request pops it.
#include <QtTest>

#include "core/state/locator.h"
#include "ui/nav/animations.h"
#include "ui/nav/back_interceptor.h"
#include "ui/nav/navigator.h"

#include <memory>
#include <optional>

namespace {

constexpr std::chrono::milliseconds kMove{120};

RouteFactory named()
{
    return [](const RouteSettings& s) {
        auto* page = new QWidget;
        page->setObjectName(s.name);
        return PageRoute{page, RouteTransition::Fade, kMove, kMove};
    };
}

template <class T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
};

template <class T>
std::shared_ptr<Outcome<T>> awaitOutcome(QCoro::Task<std::optional<T>> task)
{
    auto out = std::make_shared<Outcome<T>>();
    [](QCoro::Task<std::optional<T>> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<> {
        o->value = co_await t;
        o->done = true;
    }(std::move(task), out);
    return out;
}

} // namespace

class TstPushedPage : public QObject {
    Q_OBJECT
    bool animate_ = false;

private Q_SLOTS:
    void init()
    {
        Animations::setEnabledHook([this] { return animate_; });
    }
    void cleanup()
    {
        Animations::setEnabledHook({});
        Locator::reset();
    }

    void popsWithItsResultLikeANamedPage_data()
    {
        QTest::addColumn<bool>("animate");
        QTest::addColumn<bool>("byBack");
        QTest::newRow("still, popped") << false << false;
        QTest::newRow("moving, popped") << true << false;
        QTest::newRow("still, back request") << false << true;
    }
    void popsWithItsResultLikeANamedPage()
    {
        QFETCH(bool, animate);
        QFETCH(bool, byBack);
        animate_ = animate;
        Navigator nav(named());
        nav.resize(400, 300);
        nav.start(QStringLiteral("/a"));
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));

        // The named page first, as the baseline of what a pop gives.
        auto namedOut = awaitOutcome(nav.push<bool>(QStringLiteral("/b")));
        nav.finishTransition();
        QVERIFY(nav.pop(true));
        nav.finishTransition();
        QVERIFY(namedOut->done);

        QPointer<QWidget> built = new QWidget;
        // The page answers the back request by popping itself with what it has to say.
        if (byBack)
            BackInterceptor::install(built, [&nav] { return nav.pop(true); });
        auto out = awaitOutcome(nav.pushPage<bool>(PageRoute{built, RouteTransition::SharedAxisX, kMove, kMove}));
        nav.finishTransition();
        QCOMPARE(nav.currentPage(), built.data());
        QCOMPARE(nav.routeNames(), (QStringList{QStringLiteral("/a"), QString()}));
        QVERIFY(built->isVisible());
        QVERIFY(nav.canPop());
        QVERIFY(!out->done);

        QVERIFY(byBack ? nav.handleBack() : nav.pop(true));
        nav.finishTransition();
        QVERIFY(out->done);
        QCOMPARE(out->value, namedOut->value);
        QCOMPARE(out->value, std::optional<bool>(true));
        QCOMPARE(nav.routeNames(), QStringList{QStringLiteral("/a")});
        QVERIFY(nav.currentPage()->isVisible());
        QTRY_VERIFY(!built);
    }

    void withoutAValueOrOfAnotherTypeItGivesNone()
    {
        Navigator nav(named());
        nav.start(QStringLiteral("/a"));
        auto plain = awaitOutcome(nav.pushPage<bool>(PageRoute{new QWidget, RouteTransition::None, kMove, kMove}));
        QVERIFY(nav.handleBack());
        QVERIFY(plain->done);
        QVERIFY(!plain->value);
        auto other = awaitOutcome(nav.pushPage<bool>(PageRoute{new QWidget, RouteTransition::None, kMove, kMove}));
        QVERIFY(nav.pop(QStringLiteral("yes")));
        QVERIFY(other->done);
        QVERIFY(!other->value);
        // Nothing to push completes at once with none and leaves the stack alone.
        auto missing = awaitOutcome(nav.pushPage<bool>(PageRoute{}));
        QVERIFY(missing->done);
        QCOMPARE(nav.routeNames(), QStringList{QStringLiteral("/a")});
    }
};

QTEST_MAIN(TstPushedPage)
#include "tst_pushed_page.moc"
