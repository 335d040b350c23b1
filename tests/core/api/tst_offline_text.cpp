// The offline copy keeps an answer's text as it came when it parsed as it stands, and the copy
// read back is the answer that was shown, whatever form the text had.
#include "core/api/api_cache.h"
#include "core/api/api_client.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QTest>

class TstOfflineText : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        bo_.connectClient();
    }
    void cleanup() { store_.reset(); }

    void theCopyIsTheAnswerShown_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("compact") << QByteArray(R"({"data":[{"c_id":1,"name":"Ali"}],"pagination":{"page":1}})");
        QTest::newRow("spread over lines") << QByteArray("{\n  \"data\" : [ 1 ,\t2 ],\r\n  \"z\": null\n}\n");
        QTest::newRow("a byte-order mark first") << QByteArray("\xEF\xBB\xBF {\"a\":1}");
        QTest::newRow("numbers in other forms")
            << QByteArray(R"({"f":12.0,"e":1.5e2,"n":-0,"big":18446744073709551615})");
        QTest::newRow("escapes") << QByteArray("{\"t\":\"\\u00e9\\n\\\"q\\\"\\/\",\"k\\u0639\":\"x\"}");
        QTest::newRow("a key twice") << QByteArray(R"({"a":1,"b":2,"a":3})");
        // Read through the text: the bytes as they came are not what was parsed.
        QTest::newRow("a no-break space after") << QByteArray("{\"a\":[1,2]}\xC2\xA0");
        QTest::newRow("not UTF-8 inside a text") << QByteArray("{\"a\":\"x\xFFy\"}");
    }
    void theCopyIsTheAnswerShown()
    {
        QFETCH(QByteArray, body);
        const QString endpoint = QStringLiteral("customers_list");
        bo_.server().answer(endpoint, 200, body, "application/json; charset=utf-8", 1);
        const auto fresh = runTask(ApiClient::I().get(endpoint));
        QVERIFY(fresh.value);
        QVERIFY(*fresh.value == ApiClient::decodeJson(body));

        TempStore::restart(); // as the next start would read it
        bo_.server().closeWithoutAnswer(QString());
        const auto offline = runTask(ApiClient::I().get(endpoint));
        QVERIFY(offline.value);
        Json copy = *offline.value;
        QCOMPARE(copy.value("_offline", false), true);
        copy.erase("_offline");
        QCOMPARE(QString::fromStdString(copy.dump()), QString::fromStdString(fresh.value->dump()));
    }
};

QTEST_GUILESS_MAIN(TstOfflineText)
#include "tst_offline_text.moc"
