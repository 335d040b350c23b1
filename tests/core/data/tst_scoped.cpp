/*
 * Checks that a scoped controller is made once per type, outlives route removal and is closed
 * once, in the order of making. Probe controllers write their making and closing to one shared
 * list, and the tests compare that list with the expected sequence. Each test starts with an empty
 * list and ends with both registries emptied.
 */
#include "core/data/scoped.h"
#include "core/state/controller.h"

#include <QStringList>
#include <QTest>

namespace {

QStringList events;

// The number makes each probe a type of its own, which matters because entries are kept per type.
template <int N>
class Probe : public Controller {
public:
    Probe() { events << QStringLiteral("make%1").arg(N); }

protected:
    void onClose() override { events << QStringLiteral("close%1").arg(N); }
};

using First = Probe<1>;
using Second = Probe<2>;
using Third = Probe<3>;

template <class T>
T* scoped()
{
    return Scoped::put<T>([] { return std::make_unique<T>(); });
}

} // namespace

class ScopedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { events.clear(); }
    // Closing leftover probes here still writes to events, which is why init() empties the list
    // before the next test.
    void cleanup()
    {
        Scoped::clear();
        Locator::reset();
    }

    void putMakesOncePerType()
    {
        First* a = scoped<First>();
        First* b = scoped<First>();
        QCOMPARE(a, b);
        QCOMPARE(events, QStringList{QStringLiteral("make1")});
        QVERIFY(a->isInitialized());
    }

    void survivesRouteRemoval()
    {
        First* a = scoped<First>();
        // What leaving a route does: only non-permanent entries go.
        Locator::removeAll({Locator::key<First>()});
        QCOMPARE(Locator::find<First>(), a);
        QVERIFY(!a->isClosed());
    }

    void clearClosesEachOnceInOrder()
    {
        scoped<First>();
        scoped<Second>();
        scoped<Third>();
        Scoped::clear();
        QCOMPARE(events, (QStringList{"make1", "make2", "make3", "close1", "close2", "close3"}));
        QVERIFY(!Locator::isRegistered<First>());
        QVERIFY(Scoped::registered().isEmpty());

        // A second clear finds nothing to close, so the six events stay six; a later put makes a
        // fresh object.
        Scoped::clear();
        QCOMPARE(events.size(), 6);
        scoped<Second>();
        QCOMPARE(events.last(), QStringLiteral("make2"));
    }

    void clearSkipsOneDeletedElsewhere()
    {
        scoped<First>();
        scoped<Second>();
        // First is closed once in all, although clear() runs after its removal.
        QVERIFY(Locator::remove<First>({}, true));
        Scoped::clear();
        QCOMPARE(events, (QStringList{"make1", "make2", "close1", "close2"}));
    }

    void removeDeletesOneType()
    {
        scoped<First>();
        Second* before = scoped<Second>();
        scoped<Third>();
        QVERIFY(Scoped::remove<Second>());
        QCOMPARE(events.last(), QStringLiteral("close2"));
        QVERIFY(Locator::find<First>());
        QVERIFY(Locator::find<Third>());

        Second* after = scoped<Second>();
        QCOMPARE(events.last(), QStringLiteral("make2"));
        QVERIFY(!after->isClosed());
        // The two pointers are not compared, since a new object may get a deleted one's address;
        // the new make2 event is the proof.
        Q_UNUSED(before);

        events.clear();
        Scoped::clear();
        // Second was made again after Third, so it now closes last.
        QCOMPARE(events, (QStringList{"close1", "close3", "close2"}));
    }
};

QTEST_GUILESS_MAIN(ScopedTest)
#include "tst_scoped.moc"
