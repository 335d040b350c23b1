/*
 * Checks what listeners of Obs and ObsList hear when the value changes. The slots build their own
 * observable, listen, change it and compare what was heard, so they share no state and can run in
 * any order. Listening lasts as long as the Subscription is held: destroying or cancelling it ends
 * the calls, which is why the tests keep it in a local. The list test runs from a table whose rows
 * name an operation, the resulting items, the number of calls and the edit the listener read.
 */
#include <QtTest>

#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"

class ObservableTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valueNotifiesOnlyOnChange()
    {
        Obs<QString> section{"/dashboard"};
        QStringList seen;
        Subscription sub = section.listen([&](const QString& v) { seen.append(v); });
        // Setting the value already held is silent, so this call and the second "/repairs" add
        // nothing. The assignment notifies because the value differs, and refresh() notifies
        // although nothing changed, which makes the two entries in seen.
        section.set("/dashboard");
        section = "/repairs";
        section.set("/repairs");
        section.refresh();
        QCOMPARE(seen, (QStringList{"/repairs", "/repairs"}));
        QCOMPARE(section(), QString("/repairs"));
    }

    void inPlaceUpdateNotifies()
    {
        Obs<Json> profile{Json::object()};
        int calls = 0;
        Subscription sub = profile.listen([&](const Json& v) {
            ++calls;
            // The listener has to find the name already there, so update() must run the edit
            // before it notifies. A failed QCOMPARE returns from the lambda alone; the slot then
            // carries on to the check of calls.
            QCOMPARE(v.value("name", ""), std::string("Ayla"));
        });
        profile.update([](Json& p) { p["name"] = "Ayla"; });
        QCOMPARE(calls, 1);
    }

    void endedSubscriptionHearsNothing()
    {
        Obs<int> tick{0};
        int calls = 0;
        {
            Subscription sub = tick.listen([&](int) { ++calls; });
            tick = 1;
            // Moving hands the listener over without ending it: tick = 1 is heard through sub and
            // tick = 2 through moved. The closing brace destroys moved, so tick = 3 goes unheard
            // and calls stays at 2.
            Subscription moved = std::move(sub);
            QVERIFY(!sub.isActive());
            tick = 2;
        }
        tick = 3;
        QCOMPARE(calls, 2);

        Subscription sub = tick.listen([&](int) { ++calls; });
        sub.cancel();
        tick = 4;
        QCOMPARE(calls, 2);
    }

    void subscriptionMayOutliveTheValue()
    {
        // Declared outside the block so that the Obs is destroyed first; cancel() must then cope
        // with a value that no longer exists.
        Subscription sub;
        {
            Obs<int> v{0};
            sub = v.listen([](int) {});
        }
        sub.cancel();
        QVERIFY(!sub.isActive());
    }

    void listNotifiesOncePerChange_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<int>("notifications");
        // What the listener reads as the change: kind, first index, count ("" for a reset).
        QTest::addColumn<QString>("edit");
        QTest::newRow("append") << "append" << QList<int>{1, 2, 3, 4} << 1 << "append 3 1";
        QTest::newRow("appendAll") << "appendAll" << QList<int>{1, 2, 3, 7, 8} << 1 << "append 3 2";
        QTest::newRow("appendAll nothing") << "appendNone" << QList<int>{1, 2, 3} << 0 << "";
        // An empty edit has two meanings. With one notification the listener read a Reset, as
        // here; with none it never ran, and seen kept its initial empty string.
        QTest::newRow("insert") << "insert" << QList<int>{0, 1, 2, 3} << 1 << "";
        QTest::newRow("replace") << "replace" << QList<int>{1, 9, 3} << 1 << "replace 1 1";
        QTest::newRow("removeAt") << "removeAt" << QList<int>{1, 3} << 1 << "remove 1 1";
        QTest::newRow("removeIf hit") << "removeIf" << QList<int>{1, 3} << 1 << "";
        QTest::newRow("removeIf miss") << "removeIfMiss" << QList<int>{1, 2, 3} << 0 << "";
        QTest::newRow("assign") << "assign" << QList<int>{5} << 1 << "";
        QTest::newRow("clear") << "clear" << QList<int>{} << 1 << "";
        QTest::newRow("update") << "update" << QList<int>{3, 2, 1} << 1 << "";
    }
    void listNotifiesOncePerChange()
    {
        QFETCH(QString, op);
        QFETCH(QList<int>, expected);
        QFETCH(int, notifications);
        QFETCH(QString, edit);
        ObsList<int> list{QList<int>{1, 2, 3}};
        int calls = 0;
        QString seen;
        Subscription sub = list.listen([&] {
            ++calls;
            const ListEdit& e = list.lastEdit();
            // Indexed by the integer value of the kind, so the order here must follow the
            // enumerators. Appending 4 to three items gives kind append, first 3 and count 1,
            // hence "append 3 1".
            const char* kinds[] = {"", "append", "replace", "remove"};
            seen = e.kind == ListEdit::Kind::Reset
                       ? QString()
                       : QStringLiteral("%1 %2 %3").arg(QLatin1String(kinds[int(e.kind)])).arg(e.first).arg(e.count);
        });
        // The strings must match the op column: a name without a branch leaves the list at 1, 2, 3
        // and notifies nobody.
        if (op == "append")
            list.append(4);
        else if (op == "appendAll")
            list.appendAll({7, 8});
        else if (op == "appendNone")
            list.appendAll({});
        else if (op == "insert")
            list.insert(0, 0);
        else if (op == "replace")
            list.replace(1, 9);
        else if (op == "removeAt")
            list.removeAt(1);
        else if (op == "removeIf")
            list.removeIf([](int v) { return v == 2; });
        else if (op == "removeIfMiss")
            list.removeIf([](int v) { return v == 42; });
        else if (op == "assign")
            list.assign({5});
        else if (op == "clear")
            list.clear();
        else if (op == "update")
            list.update([](QList<int>& l) { std::reverse(l.begin(), l.end()); });
        QCOMPARE(list.items(), expected);
        QCOMPARE(calls, notifications);
        QCOMPARE(seen, edit);
    }

    void contextConnectionEndsWithItsReceiver()
    {
        Obs<int> v{0};
        int calls = 0;
        auto* receiver = new QObject;
        // Here the receiver is the connection's context, and no Subscription is involved. Qt drops
        // the connection when the receiver is deleted, so v = 2 is not counted.
        QObject::connect(v.notifier(), &ObsNotifier::changed, receiver, [&] { ++calls; });
        v = 1;
        delete receiver;
        v = 2;
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(ObservableTest)
#include "tst_observable.moc"
