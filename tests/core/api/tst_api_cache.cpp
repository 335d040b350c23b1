// The offline copy: what is kept, under which key, for whom, how much, and what a failed GET
// gives back instead of an error.
#include "core/api/api_cache.h"
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/json_read.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QTest>

// Runs real GETs through the shared ApiClient against a local test server, then makes that server
// drop its connections to see whether the stored copy comes back in place of an error. Each test
// starts from a new store, a reset server and a signed-in session, because the key of an entry
// depends on the current token. The eviction, unreadable-entry and clearing tests skip HTTP: they
// call ApiCache directly and look at its container to check what is really kept.
class TstApiCache : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    // Emptied in cleanup() so that the old store is destroyed before init() builds the next one;
    // assigning over a live store would construct the new one first.
    std::unique_ptr<TempStore> store_;
    // One client serves the whole process, so its address and timeouts outlive a test and init()
    // has to set them again.
    ApiClient& api_ = ApiClient::I();

    static KvContainer& container() { return KvContainer::open(QStringLiteral("tolvaren_cache")); }

    // Lists the kept keys in the order the cache stores them, oldest write first. A container
    // without an index entry gives an empty list.
    QStringList index() const
    {
        QStringList out;
        if (const auto i = container().get(QStringLiteral("_index")))
            for (const Json& k : *i)
                out << QString::fromStdString(k.get<std::string>());
        return out;
    }

    // The address stays right and only the answer is missing, which the client reports as
    // no_connection. Call it after the requests that are meant to succeed.
    void goOffline() { bo_.server().closeWithoutAnswer(QString()); }

private Q_SLOTS:
    void init()
    {
        // The new store has to be in place before the cache is set up and the token is saved
        // further down.
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        api_.setApiBase(bo_.baseUrl().toString());
        api_.setTimeouts({2000, 2000, 2000, 2000});
        ApiCache::init();
        AppStorage::setToken(bo_.tokenFor());
    }

    void cleanup() { store_.reset(); }

    // The query column is JSON text, so "null" becomes a null Json, which stands for a request
    // without a query.
    void cacheable_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no query") << "customers_list"
                                  << "null" << true;
        QTest::newRow("no page") << "customers_list"
                                 << R"({"search":"a"})" << true;
        QTest::newRow("page 1") << "repairs_list"
                                << R"({"page":1})" << true;
        // A page sent as text counts like the number: "1" is still the first page.
        QTest::newRow("page \"1\"") << "repairs_list"
                                    << R"({"page":"1"})" << true;
        QTest::newRow("page 2") << "repairs_list"
                                << R"({"page":2})" << false;
        QTest::newRow("auth_me") << "auth_me"
                                 << "null" << false;
        QTest::newRow("referral") << "referral"
                                  << "{}" << true;
    }

    void cacheable()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, query);
        QFETCH(bool, expected);
        QCOMPARE(ApiCache::cacheable(endpoint, Json::parse(query.toStdString())), expected);
    }

    // The successful GET stores the copy by itself; nothing here calls ApiCache::write().
    void offlineFirstPageGivesTheStoredCopy()
    {
        const Json query{{"page", 1}, {"limit", 25}};
        const auto fresh = runTask(api_.get(QStringLiteral("customers_list"), query));
        QVERIFY(fresh.value);
        QVERIFY(!fresh.value->contains("_offline"));

        goOffline();
        const auto offline = runTask(api_.get(QStringLiteral("customers_list"), query));
        QVERIFY(offline.value);
        QCOMPARE(offline.value->value("_offline", false), true);
        // The flag is the one permitted difference, so it is taken off a copy before the two
        // answers are compared whole.
        Json withoutFlag = *offline.value;
        withoutFlag.erase("_offline");
        QVERIFY(withoutFlag == *fresh.value);
        // The failure is still recorded although the caller received a value, so lastError() can
        // be set after a call that did not throw.
        QCOMPARE(api_.lastError()->code(), QStringLiteral("no_connection"));
    }

    void offlineWithoutACopyThrows_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("query");
        QTest::newRow("page 2") << "customers_list"
                                << R"({"page":2,"limit":1})";
        QTest::newRow("not cacheable") << "auth_me"
                                       << "null";
    }

    void offlineWithoutACopyThrows()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, query);
        const Json q = Json::parse(query.toStdString());
        // A good answer beforehand shows that the later failure comes from the cache rules and not
        // from an endpoint that never worked.
        QVERIFY(runTask(api_.get(endpoint, q)).value); // answered once while online
        goOffline();
        const auto out = runTask(api_.get(endpoint, q));
        QVERIFY(!out.value);
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("no_connection"));
    }

    // A copy exists when the 403 arrives, yet the caller must see the refusal: the copy replaces a
    // lost connection, not an answer from the service.
    void aServiceErrorIsNotReplacedByTheCopy()
    {
        QVERIFY(runTask(api_.get(QStringLiteral("customers_list"))).value);
        bo_.server().answerJson(QStringLiteral("customers_list"), 403,
                                Json{{"success", false}, {"message", "forbidden"}});
        QCOMPARE(runTask(api_.get(QStringLiteral("customers_list"))).errorAs<ApiException>()->code(),
                 QStringLiteral("forbidden"));
    }

    void keyOrderDoesNotMatter()
    {
        // Json keeps insertion order, so these two objects list their members differently; the key
        // must come out the same or one request would be stored twice.
        QCOMPARE(ApiCache::key(QStringLiteral("customers_list"), Json{{"b", 1}, {"a", 2}}),
                 ApiCache::key(QStringLiteral("customers_list"), Json{{"a", 2}, {"b", 1}}));
        QVERIFY(runTask(api_.get(QStringLiteral("customers_list"), Json{{"sort", "name"}, {"limit", 5}})).value);
        goOffline();
        const auto out = runTask(api_.get(QStringLiteral("customers_list"), Json{{"limit", 5}, {"sort", "name"}}));
        QVERIFY(out.value);
        QCOMPARE(out.value->value("_offline", false), true);
    }

    void keyHoldsNoPartOfTheToken()
    {
        AppStorage::setToken(QStringLiteral("tok123:device-secret"));
        const QString key = ApiCache::key(QStringLiteral("dashboard"), Json{{"z", "\u00e9"}, {"a", 1}});
        QVERIFY(!key.contains(QStringLiteral("tok123")));
        QVERIFY(!key.contains(QStringLiteral("secret")));
        // The parameters are sorted by name, z and a becoming a=1&z=é, and the accented letter
        // stays readable instead of being percent-encoded.
        QVERIFY(key.endsWith(QString::fromUtf8("|dashboard|a=1&z=\u00e9")));
        // Only the part before the first colon names the account.
        const QString same = key;
        AppStorage::setToken(QStringLiteral("tok123:another-device"));
        QCOMPARE(ApiCache::key(QStringLiteral("dashboard"), Json{{"a", 1}, {"z", "\u00e9"}}), same);
    }

    void accountsNeverShareAnEntry()
    {
        const QString owner = bo_.tokenFor(QStringLiteral("admin"));
        AppStorage::setToken(owner);
        QVERIFY(runTask(api_.get(QStringLiteral("customers_list"))).value);
        // Taken while the owner's token is set, since key() reads the current session; nullptr
        // means no query.
        const QString ownerKey = ApiCache::key(QStringLiteral("customers_list"), nullptr);

        AppStorage::setToken(bo_.tokenFor(QStringLiteral("cashier")));
        QVERIFY(ApiCache::key(QStringLiteral("customers_list"), nullptr) != ownerKey);
        goOffline();
        // The owner's copy of this very request is in the store, but the cashier has never fetched
        // it, so the failure must come through.
        const auto out = runTask(api_.get(QStringLiteral("customers_list")));
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("no_connection"));
    }

    // Fills the cache to its limit with k0 to k119, then checks which key has to go when one more
    // arrives.
    void the121stKeyEvictsTheOldest()
    {
        for (int i = 0; i < ApiCache::kMaxKeys; ++i)
            ApiCache::write(QStringLiteral("k%1").arg(i), Json{{"i", i}});
        QCOMPARE(index().size(), 120);
        // Reading does not count as use: k0 is read here and is still the one evicted below.
        QVERIFY(ApiCache::read(QStringLiteral("k0")));

        ApiCache::write(QStringLiteral("k5"), Json{{"i", 55}}); // written again: moves to the end
        QCOMPARE(index().size(), 120);
        QCOMPARE(index().last(), QStringLiteral("k5"));

        // This would be key 121. The oldest, k0, leaves both the index and the container, and k1
        // becomes the first.
        ApiCache::write(QStringLiteral("k120"), Json{{"i", 120}});
        QCOMPARE(index().size(), 120);
        QVERIFY(!ApiCache::read(QStringLiteral("k0")));
        QVERIFY(!container().contains(QStringLiteral("k0")));
        QVERIFY(ApiCache::read(QStringLiteral("k1")));
        // The rewritten k5 survives with its newer value, 55 instead of 5.
        QCOMPARE(ApiCache::read(QStringLiteral("k5"))->value("i", 0), 55);
        QCOMPARE(index().first(), QStringLiteral("k1"));
    }

    void unreadableEntriesReadAsNone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "{broken";
        QTest::newRow("a list") << "[1,2]";
    }

    void unreadableEntriesReadAsNone()
    {
        QFETCH(QString, stored);
        // Stored straight into the container, because write() takes a Json and could not produce
        // broken text.
        container().set(QStringLiteral("bad"), stored.toStdString());
        QVERIFY(!ApiCache::read(QStringLiteral("bad")));
    }

    void clearEmptiesEntriesAndIndex()
    {
        ApiCache::write(QStringLiteral("a"), Json{{"x", 1}});
        ApiCache::clear();
        // The index is an entry of the same container, so an empty key list proves that it was
        // removed as well.
        QVERIFY(container().keys().isEmpty());
    }
};

QTEST_MAIN(TstApiCache)
#include "tst_api_cache.moc"
