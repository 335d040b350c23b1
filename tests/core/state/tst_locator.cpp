/*
 * Checks the locator as the owner of controllers and plain values, which it keeps under a key made
 * of type and tag. Probes write their hook calls into the log of the running test, so one list
 * shows both order and count. Since the locator deletes the objects itself, tests that outlive an
 * entry watch it through a QPointer. The ready hook needs a turn of the event loop, so a test has
 * to wait before it can say that the hook ran or stayed away.
 */
#include <QtTest>

#include "core/state/locator.h"
#include "core/state/owned_controller.h"

#include <optional>

namespace {

// Writes every hook it runs into a log shared by the test, so order and count can be checked.
class Probe : public Controller {
public:
    // The log is borrowed and must outlive the probe, whose close hook still writes to it.
    Probe(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
    QString name_;

protected:
    void onInit() override { log_->append(name_ + ":init"); }
    void onReady() override { log_->append(name_ + ":ready"); }
    void onClose() override { log_->append(name_ + ":close"); }

private:
    QStringList* log_;
};

// Behaves like Probe but is a type of its own, so the locator keeps it under a different key.
struct OtherProbe : Probe {
    using Probe::Probe;
};

// Not a Controller, so it has no hooks; its destructor counts deletions through a pointer that
// must outlive it.
struct PlainValue {
    explicit PlainValue(int* deletions) : deletions_(deletions) {}
    ~PlainValue() { ++*deletions_; }
    int* deletions_;
};

} // namespace

class LocatorTest : public QObject {
    Q_OBJECT
    QStringList log_;

private Q_SLOTS:
    void cleanup()
    {
        // Reset comes first because closing probes still append to the log, and those lines must
        // not reach the next test.
        Locator::reset();
        log_.clear();
    }

    void putRunsInitThenReadyOnTheNextTurn()
    {
        Probe* p = Locator::put(std::make_unique<Probe>("a", &log_));
        QCOMPARE(Locator::find<Probe>(), p);
        // The init hook has run inside put(), while ready waits for the event loop, which
        // QTRY_COMPARE turns.
        QCOMPARE(log_, QStringList{"a:init"});
        QTRY_COMPARE(log_, (QStringList{"a:init", "a:ready"}));
    }

    void removalRunsCloseHook_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("remove") << "remove";
        QTest::newRow("removeAll") << "removeAll";
        QTest::newRow("reset") << "reset";
        QTest::newRow("replaced by put") << "put";
    }
    void removalRunsCloseHook()
    {
        QFETCH(QString, how);
        QPointer<Probe> p = Locator::put(std::make_unique<Probe>("a", &log_), "t");
        if (how == "remove")
            QVERIFY(Locator::remove<Probe>("t"));
        else if (how == "removeAll")
            Locator::removeAll({Locator::key<Probe>("t")});
        else if (how == "reset")
            Locator::reset();
        else
            Locator::put(std::make_unique<Probe>("b", &log_), "t");
        QVERIFY(p.isNull());
        QVERIFY(log_.contains("a:close"));
        // Whichever way the entry goes, the close hook runs once and not again from the
        // destructor.
        QCOMPARE(log_.count("a:close"), 1);
        // Closed before its first turn: the ready hook never runs on a deleted controller.
        QTest::qWait(10);
        QVERIFY(!log_.contains("a:ready"));
        // Only the put row leaves the key in use, now held by b.
        QCOMPARE(Locator::isRegistered<Probe>("t"), how == "put");
    }

    void closeHookMayUseTheLocator()
    {
        // Removes another entry from inside its own close hook, so the locator must cope with its
        // entries changing in the middle of a removal.
        struct Chained : Controller {
            void onClose() override { Locator::remove<OtherProbe>(); }
        };
        QPointer<OtherProbe> other = Locator::put(std::make_unique<OtherProbe>("o", &log_));
        Locator::put(std::make_unique<Chained>());
        QVERIFY(Locator::remove<Chained>());
        QVERIFY(other.isNull());
        QVERIFY(log_.contains("o:close"));
    }

    void lazyPutIsMadeOnFirstFind()
    {
        int made = 0;
        Locator::lazyPut<Probe>([&] {
            ++made;
            return std::make_unique<Probe>("lazy", &log_);
        });
        // A lazy entry counts as registered before its object exists.
        QVERIFY(Locator::isRegistered<Probe>());
        QCOMPARE(made, 0);
        QVERIFY(log_.isEmpty());
        Probe* first = Locator::find<Probe>();
        QVERIFY(first);
        QCOMPARE(made, 1);
        QCOMPARE(log_, QStringList{"lazy:init"});
        QCOMPARE(Locator::find<Probe>(), first);
        QCOMPARE(made, 1);
    }

    void lazyPutKeepsAnExistingEntry()
    {
        Probe* existing = Locator::put(std::make_unique<Probe>("kept", &log_));
        bool called = false;
        // Unlike put(), which replaces, lazyPut() gives way to an entry already under the key and
        // drops its factory.
        Locator::lazyPut<Probe>([&] {
            called = true;
            return std::make_unique<Probe>("new", &log_);
        });
        QCOMPARE(Locator::find<Probe>(), existing);
        QVERIFY(!called);
    }

    void lazyEntryRemovedUnmadeNeverRunsItsFactory()
    {
        bool called = false;
        Locator::lazyPut<Probe>([&] {
            called = true;
            return std::make_unique<Probe>("x", &log_);
        });
        // Returns true because the entry existed, although no object was ever made for it.
        QVERIFY(Locator::remove<Probe>());
        QVERIFY(!called);
        QVERIFY(!Locator::find<Probe>());
    }

    void tagsAndTypesSeparateEntries()
    {
        Probe* untagged = Locator::put(std::make_unique<Probe>("u", &log_));
        Probe* a = Locator::put(std::make_unique<Probe>("a", &log_), "repair-1");
        Probe* b = Locator::put(std::make_unique<Probe>("b", &log_), "repair-2");
        OtherProbe* other = Locator::put(std::make_unique<OtherProbe>("o", &log_), "repair-1");
        QCOMPARE(Locator::find<Probe>(), untagged);
        QCOMPARE(Locator::find<Probe>("repair-1"), a);
        QCOMPARE(Locator::find<Probe>("repair-2"), b);
        QCOMPARE(Locator::find<OtherProbe>("repair-1"), other);
        // A lookup without a tag doesn't fall back to a tagged entry of the same type.
        QVERIFY(!Locator::find<OtherProbe>());

        QVERIFY(Locator::remove<Probe>("repair-1"));
        QVERIFY(!Locator::isRegistered<Probe>("repair-1"));
        QCOMPARE(Locator::find<Probe>(), untagged);
        QCOMPARE(Locator::find<Probe>("repair-2"), b);
        QCOMPARE(Locator::find<OtherProbe>("repair-1"), other);
        // The key is already free, so a second removal reports false.
        QVERIFY(!Locator::remove<Probe>("repair-1"));
    }

    void permanentEntriesSurviveBulkRemoval()
    {
        // The empty braces mean no tag, and true marks the entry as permanent.
        QPointer<Probe> kept = Locator::put(std::make_unique<Probe>("perm", &log_), {}, true);
        QPointer<Probe> gone = Locator::put(std::make_unique<Probe>("temp", &log_), "t");
        Locator::lazyPut<OtherProbe>([this] { return std::make_unique<OtherProbe>("lazy", &log_); }, {}, true);
        // Permanent entries, made or still lazy, are passed over, and a key that was never
        // registered does no harm.
        Locator::removeAll({Locator::key<Probe>(), Locator::key<Probe>("t"), Locator::key<OtherProbe>(),
                            Locator::key<OtherProbe>("never-registered")});
        QVERIFY(gone.isNull());
        QVERIFY(!kept.isNull());
        QVERIFY(Locator::isRegistered<OtherProbe>());
        QVERIFY(!log_.contains("perm:close"));

        // A plain remove refuses a permanent entry and returns false; the second argument, true,
        // forces it.
        QVERIFY(!Locator::remove<Probe>());
        QVERIFY(!kept.isNull());
        QVERIFY(Locator::remove<Probe>({}, true));
        QVERIFY(kept.isNull());
        QVERIFY(log_.contains("perm:close"));
    }

    void plainTypesAreDeletedWithoutHooks()
    {
        int deletions = 0;
        Locator::put(std::make_unique<PlainValue>(&deletions));
        QVERIFY(Locator::find<PlainValue>());
        QVERIFY(Locator::remove<PlainValue>());
        QCOMPARE(deletions, 1);
    }

    void recordGivesTheNewKeysOnly()
    {
        Locator::put(std::make_unique<Probe>("before", &log_));
        const auto keys = Locator::record([this] {
            Locator::put(std::make_unique<Probe>("again", &log_)); // replaces, not new
            Locator::put(std::make_unique<Probe>("tagged", &log_), "x");
            Locator::lazyPut<OtherProbe>([this] { return std::make_unique<OtherProbe>("l", &log_); });
        });
        // The key of "again" was taken by "before" and is left out. The lazy entry is listed
        // though nothing has been made yet, and the keys come in the order they were registered.
        QCOMPARE(keys, (QList<LocatorKey>{Locator::key<Probe>("x"), Locator::key<OtherProbe>()}));
    }

    // A screen's own controller runs the same hooks as a registered one, for exactly as long as
    // its holder lives, and never enters the locator.
    void ownedControllerLivesAsLongAsItsHolder_data()
    {
        QTest::addColumn<bool>("afterReady");
        QTest::newRow("holder gone after the first turn") << true;
        QTest::newRow("holder gone before the first turn") << false;
    }
    void ownedControllerLivesAsLongAsItsHolder()
    {
        QFETCH(bool, afterReady);
        // The optional lets the test end the holder's life at a chosen moment with reset().
        std::optional<OwnedController<Probe>> holder;
        holder.emplace(QStringLiteral("own"), &log_);
        QPointer<Probe> p = holder->get();
        QCOMPARE(log_, QStringList{"own:init"});
        QVERIFY(!Locator::isRegistered<Probe>());
        if (afterReady)
            QTRY_COMPARE(log_, (QStringList{"own:init", "own:ready"}));
        holder.reset();
        QVERIFY(p.isNull());
        QCOMPARE(log_.count("own:close"), 1);
        // Gives a ready call still in the queue the chance to show up; with the holder gone early
        // it must not.
        QTest::qWait(10);
        QCOMPARE(log_.count("own:ready"), afterReady ? 1 : 0);
        QCOMPARE(log_.last(), QStringLiteral("own:close"));
    }

    void resetRemovesNewestFirst()
    {
        // Being permanent doesn't protect an entry from reset().
        Locator::put(std::make_unique<Probe>("first", &log_), {}, true);
        Locator::put(std::make_unique<OtherProbe>("second", &log_));
        log_.clear();
        Locator::reset();
        // Closing in reverse order means a later entry can still use an earlier one in its close
        // hook.
        QCOMPARE(log_, (QStringList{"second:close", "first:close"}));
    }
};

QTEST_MAIN(LocatorTest)
#include "tst_locator.moc"
