// The error value: its translated text with the generic fallback, its kinds, field errors and text form.
#include "core/api/api_exception.h"
#include "core/state/translation.h"

#include <QTest>

// Qt Test fills a table in each slot ending in _data, then runs the slot without that ending once
// per row. The translation tables are set once in initTestCase and shared by all rows, so a change
// to a text there also changes what the message rows expect.
class TstApiException : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Translation::Tables t;
        t[QStringLiteral("en")] = {
            {QStringLiteral("err.generic"), QStringLiteral("Something went wrong, please try again")},
            {QStringLiteral("err.not_found"), QStringLiteral("Not found")},
            {QStringLiteral("err.timeout"), QStringLiteral("The server is taking too long, try again")},
        };
        // French gets the generic text alone. That gap lets one row show a known code falling back
        // to English ("timeout") and another show an unknown code staying in French.
        t[QStringLiteral("fr")] = {{QStringLiteral("err.generic"), QStringLiteral("Une erreur est survenue")}};
        Translation::instance().setTables(t);
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void message_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("known code") << "en"
                                    << "not_found"
                                    << "Not found";
        QTest::newRow("unknown code") << "en"
                                      << "no_such_code"
                                      << "Something went wrong, please try again";
        QTest::newRow("English fallback of a known code") << "fr"
                                                          << "timeout"
                                                          << "The server is taking too long, try again";
        // The code is in neither table, so the generic text is used, and it comes from the current
        // language: French has its own err.generic, which wins over the English one.
        QTest::newRow("unknown code in French") << "fr"
                                                << "no_such_code"
                                                << "Une erreur est survenue";
    }

    void message()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, text);
        Translation::instance().setLanguage(language);
        // The member and the static function have to give the same text, so each row checks both
        // against one expected value.
        QCOMPARE(ApiException(code).message(), text);
        QCOMPARE(ApiException::errorText(code), text);
        // The translation object is shared by the whole process, so the language goes back to the
        // one initTestCase chose.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    // The rows fall into three groups: network and transport, transport without network, and
    // neither. No row is network without also being transport.
    void kinds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("transport");
        QTest::newRow("ssl_error") << "ssl_error" << true << true;
        QTest::newRow("timeout") << "timeout" << true << true;
        QTest::newRow("no_connection") << "no_connection" << true << true;
        QTest::newRow("server_error") << "server_error" << false << true;
        QTest::newRow("endpoint_missing") << "endpoint_missing" << false << true;
        QTest::newRow("server_blocked") << "server_blocked" << false << true;
        QTest::newRow("invalid_response") << "invalid_response" << false << true;
        QTest::newRow("generic") << "generic" << false << true;
        QTest::newRow("not_found") << "not_found" << false << false;
        QTest::newRow("maintenance") << "maintenance" << false << false;
    }

    void kinds()
    {
        QFETCH(QString, code);
        QFETCH(bool, network);
        QFETCH(bool, transport);
        const ApiException e(code);
        QCOMPARE(e.isNetwork(), network);
        QCOMPARE(e.isTransport(), transport);
        // The expected value comes from the code itself instead of a third column; of the rows
        // above, only "maintenance" gives true.
        QCOMPARE(e.isMaintenance(), code == QLatin1String("maintenance"));
    }

    void fieldErrors_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The number 3 comes out as the text "3", and "n" stands before "u_email" although the
        // body has them the other way round.
        QTest::newRow("object") << R"({"errors":{"u_email":"email_exists","n":3}})"
                                << "n=3;u_email=email_exists";
        // A list names no fields, so there is nothing to map and the result is empty rather than
        // an error.
        QTest::newRow("list") << R"({"errors":["email_exists"]})"
                              << "";
        QTest::newRow("no errors") << R"({"message":"x"})"
                                   << "";
        QTest::newRow("no body") << ""
                                 << "";
    }

    void fieldErrors()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // An empty text in the row means no body at all: it becomes nullopt and is never given to
        // the parser.
        const std::optional<Json> b =
            body.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(body.toStdString()));
        QStringList got;
        const QMap<QString, QString> errors = ApiException(QStringLiteral("validation_failed"), 422, b).fieldErrors();
        // QMap iterates in ascending key order, which makes the joined text the same on every run.
        for (auto it = errors.begin(); it != errors.end(); ++it)
            got << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(got.join(QLatin1Char(';')), expected);
    }

    void toString_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("text");
        // An int or QString column has no missing value, so -1 and the empty text stand for one;
        // toString() turns them into nullopt before building the error.
        QTest::newRow("no status, no detail") << -1 << ""
                                              << "ApiException(null, timeout)";
        // The arrow is outside ASCII, so this row also shows whether the text keeps its encoding
        // through what().
        QTest::newRow("status and detail") << 504 << "GET x → 504"
                                           << "ApiException(504, timeout, GET x → 504)";
    }

    void toString()
    {
        QFETCH(int, status);
        QFETCH(QString, detail);
        QFETCH(QString, text);
        const ApiException e(QStringLiteral("timeout"), status < 0 ? std::nullopt : std::optional<int>(status),
                             std::nullopt, detail.isEmpty() ? std::nullopt : std::optional<QString>(detail));
        QCOMPARE(e.toString(), text);
        // what() returns plain bytes, so they are read as UTF-8 before being compared with the
        // same expected text.
        QCOMPARE(QString::fromUtf8(e.what()), text);
    }
};

QTEST_MAIN(TstApiException)
#include "tst_api_exception.moc"
