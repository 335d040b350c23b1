// The started application against a hostile setting, over real HTTP against the test back
// office: a back office address that would carry the token in the clear stops the start with
// its reason.
#include "tests/app/startup/started_app.h"

#include "app/root_view.h"
#include "app/views/build_error_view.h"
#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/storage/app_storage.h"
#include "core/utils/error_log.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstStartHardening : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }

    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
    }

    void cleanup() { store_.reset(); }

    void aPlainHttpAddressStopsTheStart_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("starts");
        QTest::newRow("http to a remote name") << "http://backoffice.example.com" << false;
        QTest::newRow("http to a remote address") << "http://203.0.113.9:8765" << false;
        QTest::newRow("the test back office on this computer") << QString() << true;
    }

    void aPlainHttpAddressStopsTheStart()
    {
        QFETCH(QString, base);
        QFETCH(bool, starts);
        if (!base.isEmpty())
            ApiClient::I().setApiBase(base);
        AppStorage::setToken(bo_.tokenFor());
        StartedApp app;
        QCOMPARE(app.started(), starts);
        if (starts) {
            QVERIFY(app.view()->findChild<RootView*>());
            return;
        }
        auto* shown = app.view()->findChild<BuildErrorView*>();
        QVERIFY(shown);
        QVERIFY2(shown->text().contains(QStringLiteral("TOLVAREN_API_BASE")), qPrintable(shown->text()));
        QVERIFY(shown->text().contains(base));
        // Stopped before anything that could send the token was there.
        QVERIFY(!SessionService::I());
        QVERIFY(!StartedApp::root());
        QFile::remove(ErrorLog::path());
    }
};

QTEST_MAIN(TstStartHardening)
#include "tst_start_hardening.moc"
