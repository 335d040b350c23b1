// What a session leaves on disk, over real HTTP against the test back office: after signing in
// with a password, acting as a staff account and back, switching branch and leaving a repair
// intake unfinished, no file under the user's folders (Documents, data, cache, configuration,
// temporary) holds a bearer token, the owner token, the password, or the device password and
// screen-lock pattern of the intake's draft, in the clear or in Base64, and every file holding
// store, profile, token or draft data is its owner's alone.
#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/owned_controller.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "features/repairs/form/repair_form_controller.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QDirIterator>
#include <QTest>

#include <sys/stat.h>

namespace {

// The secret's Base64 forms at each of the three alignments it can take inside a longer text,
// without the edge characters that its neighbours change.
QList<QByteArray> base64Forms(const QByteArray& secret)
{
    QList<QByteArray> forms;
    for (int offset = 0; offset < 3; ++offset) {
        const QByteArray encoded = (QByteArray(offset, '\0') + secret).toBase64();
        const qsizetype skip = offset == 0 ? 0 : 4;
        forms << encoded.mid(skip, encoded.size() - skip - 4);
    }
    return forms;
}

} // namespace

class TstSecretsAtRest : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    SessionService* session_ = nullptr;
    QList<QByteArray> secrets_;

    void keep(const std::optional<QString>& secret)
    {
        if (secret && !secret->isEmpty() && !secrets_.contains(secret->toUtf8()))
            secrets_ << secret->toUtf8();
    }

    int staffId()
    {
        for (const Json& u : bo_.shop().data()["users"])
            if (DemoShop::textOf(u, "role") == QLatin1String("technician"))
                return u.value("id", 0);
        return 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The temporary folder is the test's own, so that it can be searched whole.
        const QString tmp = QDir::homePath() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(tmp));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        store_ = std::make_unique<TempStore>();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
        session_->setRestartHook([] {});
        session_->setSignedOutHook([] {});
    }

    void cleanupTestCase()
    {
        Locator::reset();
        store_.reset();
    }

    void aSessionLeavesNoSecretOnDisk()
    {
        const QString password = bo_.password();
        secrets_ << password.toUtf8();
        const auto signedIn =
            runTask(ApiClient::I().post(QStringLiteral("auth_login"), Json{{"email", bo_.email().toStdString()},
                                                                           {"password", password.toStdString()}}));
        QVERIFY(signedIn.value);
        session_->save(*signedIn.value);
        AppStorage::setLastEmail(bo_.email());
        keep(AppStorage::token());
        QVERIFY(runTask(ApiClient::I().get(QStringLiteral("customers_list"), Json{{"page", 1}})).value);

        QVERIFY(runTask(session_->enterStaff(staffId())).value);
        QVERIFY(session_->isActing());
        keep(AppStorage::token());
        keep(AppStorage::ownerToken());
        QVERIFY(runTask(session_->refreshMe()).value);
        QVERIFY(runTask(session_->backToOwner()).value);
        QVERIFY(!session_->isActing());

        QVERIFY(runTask(session_->switchBranch(1002)).value);
        keep(AppStorage::token());
        QVERIFY(runTask(session_->refreshMe()).value);
        {
            // An intake left unfinished: its draft holds what unlocks the customer's device.
            const QString devicePassword = QStringLiteral("kestrel-unlock-2468");
            const QString pattern = QStringLiteral("6,3,0,4,8,5,2,1");
            OwnedController<RepairFormController> form{RepairFormController::Args{}};
            QVERIFY(QTest::qWaitFor([&] { return form->loaded.get(); }, 5000));
            form->problem = QStringLiteral("Locked out after an update");
            form->pass = devicePassword;
            form->pattern = pattern;
            form->saveDraftNow();
            QVERIFY(AppStorage::draft(form->draftSlot().name()));
            secrets_ << devicePassword.toUtf8() << pattern.toUtf8();
        }
        // The password, the owner's, the staff's and the branch's tokens, the device's password and pattern.
        QCOMPARE(secrets_.size(), 6);

        const std::string email = bo_.email().toStdString();
        const Json profile = session_->profile.get();
        const QByteArray storeName = QByteArray::fromStdString(profile["store"].value("name", std::string()));
        QVERIFY(!storeName.isEmpty());
        // What makes a file one of the session's: the profile, the store's fields, the key.
        const QList<QByteArray> sessionMarks{QByteArray::fromStdString(email), storeName, "\"token\"", "owner_token",
                                             "draft_"};

        int searched = 0;
        int sessionFiles = 0;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QByteArray content = TempStore::read(path);
            ++searched;
            for (const QByteArray& secret : secrets_) {
                QVERIFY2(!content.contains(secret), qPrintable(path + QStringLiteral(" holds a secret in the clear")));
                for (const QByteArray& form : base64Forms(secret))
                    QVERIFY2(!content.contains(form), qPrintable(path + QStringLiteral(" holds a secret in Base64")));
            }
            const QFileInfo file(path);
            bool holdsSession = path == Protector::keyFilePath()
                                || (file.absolutePath() == QFileInfo(TempStore::mainFile()).absolutePath()
                                    && file.fileName().startsWith(QLatin1String("tolvaren")));
            for (const QByteArray& mark : sessionMarks)
                holdsSession = holdsSession || content.contains(mark);
            if (!holdsSession)
                continue;
            ++sessionFiles;
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
            QVERIFY2((info.st_mode & 077) == 0, qPrintable(path + QStringLiteral(" is readable by others: ")
                                                           + QString::number(info.st_mode & 0777, 8)));
        }
        // The store and its backup, the cache and its backup, the key.
        QVERIFY2(sessionFiles >= 5, qPrintable(QString::number(sessionFiles)));
        QVERIFY(searched >= sessionFiles);
    }
};

QTEST_GUILESS_MAIN(TstSecretsAtRest)
#include "tst_secrets_at_rest.moc"
