// Answers are parsed from their bytes where they lie: for every body the result is the one the
// text reading gives (blanks, a byte-order mark, stray text, bytes that are not UTF-8, depth).
#include "core/api/api_client.h"

#include <QTest>

class TstAnswerBytes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsTheTextWould_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // dump of the object, or empty for none
        const QByteArray deep = QByteArray(300, '[') + QByteArray(300, ']');
        QTest::newRow("object") << QByteArray(R"({"b":12.0,"a":12})") << R"({"b":12.0,"a":12})";
        QTest::newRow("blanks and a byte-order mark") << QByteArray("\r\n \xEF\xBB\xBF\t{\"a\":1}\n") << R"({"a":1})";
        QTest::newRow("a no-break space before") << QByteArray("\xC2\xA0{\"a\":1}") << R"({"a":1})";
        QTest::newRow("not UTF-8 inside a text")
            << QByteArray("{\"a\":\"x\xFFy\"}") << QString::fromUtf8("{\"a\":\"x\xEF\xBF\xBDy\"}");
        QTest::newRow("a warning before") << QByteArray("Warning: x in y\n{\"a\":1}") << R"({"a":1})";
        QTest::newRow("a list") << QByteArray("[1]") << QString();
        QTest::newRow("blank") << QByteArray(" \n") << QString();
        QTest::newRow("nested too deeply") << QByteArray("{\"a\":" + deep + "}") << QString();
        QTest::newRow("a nul byte after") << QByteArray("{\"a\":1}\0", 8) << R"({"a":1})";
    }

    void readsAsTheTextWould()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const std::optional<Json> fromBytes = ApiClient::decodeJson(body);
        QCOMPARE(fromBytes ? QString::fromStdString(fromBytes->dump()) : QString(), expected);
        const std::optional<Json> fromText = ApiClient::decodeJson(QString::fromUtf8(body));
        QCOMPARE(fromText ? QString::fromStdString(fromText->dump()) : QString(), expected);
    }
};

QTEST_MAIN(TstAnswerBytes)
#include "tst_answer_bytes.moc"
