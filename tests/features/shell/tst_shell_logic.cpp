// The shell's records and the More page's controllers without a window: what the profile card
// reads, the site card's one request for admins, and the photo change against the test back
// office over real HTTP, with the notices it gives.
#include "core/api/api_exception.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/state/owned_controller.h"
#include "core/state/translation.h"
#include "features/repairs/repairs.h"
#include "features/shell/my_photo_controller.h"
#include "features/shell/profile_card.h"
#include "features/shell/site_card_controller.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// Each controller test signs a user in, builds its controller and then reads what it left behind:
// its observable values, the notices recorded and the requests the back office logged by endpoint
// name. The log is cleared after the sign in and before the controller exists, so a count covers
// only what the controller caused. A file pick is answered by a scripted picker, and a slowed
// upload keeps a photo change open long enough for a second one to meet it. The profile card needs
// none of this and is read straight from JSON text.
Q_DECLARE_METATYPE(Notices::Kind)

class TstShellLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, so it has to stay declared after it: members are initialised in the order
    // they are declared.
    BackofficeFixture& bo_ = f_.bo();
    PluginRegistry registry_;
    ScriptedPicker picker_;
    QTemporaryDir files_;

private Q_SLOTS:
    void initTestCase()
    {
        // The registry is given the picker's address, so both are members that last for the whole
        // run, and one registration serves each test.
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }

    void init()
    {
        f_.setUp();
        // Runs before each data row too, so the path picked in "saved" can't turn a later
        // "cancelled" into a pick.
        picker_.answer.reset();
        picker_.calls = 0;
    }

    void cleanup() { f_.tearDown(); }

    void profileCardReadsTheProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("texts"); // name, photo, role, store
        QTest::addColumn<bool>("branches");
        QTest::newRow("complete")
            << R"({"user":{"name":"Ayla","photo_url":"http://x/a.jpg","role":"admin"},"store":{"name":"Fix Corner"},)"
               R"("branches":[{"s_code":1,"name":"Harbour"}]})"
            << QStringList{"Ayla", "http://x/a.jpg", "admin", "Fix Corner"} << true;
        // Absent photo, role and store read as empty text, and an empty branch list counts as
        // having no branches.
        QTest::newRow("no branches") << R"({"user":{"name":"Ayla"},"branches":[]})" << QStringList{"Ayla", "", "", ""}
                                     << false;
        QTest::newRow("branches not a list") << R"({"branches":{"s_code":1}})" << QStringList{"", "", "", ""} << false;
        // Values of the wrong JSON type are treated like absent ones: the text "Ayla" is not taken
        // as the name, nor "Fix" as the store.
        QTest::newRow("user not an object")
            << R"({"user":"Ayla","store":["Fix"]})" << QStringList{"", "", "", ""} << false;
        QTest::newRow("no profile") << "null" << QStringList{"", "", "", ""} << false;
    }
    void profileCardReadsTheProfile()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, texts);
        QFETCH(bool, branches);
        const ProfileCard card = ProfileCard::from(Json::parse(profile.toStdString()));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{card.name, card.photoUrl, card.role, card.storeName}), texts);
        QCOMPARE(card.hasBranches, branches);
    }

    void siteCardAsksOnceForAdminsOnly_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("asks");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("technician") << "technician" << false;
    }
    void siteCardAsksOnceForAdminsOnly()
    {
        QFETCH(QString, role);
        QFETCH(bool, asks);
        QVERIFY(f_.signIn(role));
        bo_.log().clear();
        RecordingNotices notices;
        OwnedController<SiteCardController> card;
        // An admin's card asks by itself once built, so its answer can be awaited. A technician's
        // has nothing to await, and a count taken at once could be 0 merely for being early.
        if (asks)
            QTRY_VERIFY(card->info.get().has_value());
        else
            QVERIFY(bo_.settle());
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), asks ? 1 : 0);
        QCOMPARE(card->info.get().has_value(), asks);
        QCOMPARE(card->editUrl().isEmpty(), !asks);

        // The address goes whole onto the clipboard, with a note; without an answer nothing moves.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // "before" on the clipboard tells a copy that did nothing from one that wrote empty text.
        card->copyAddress();
        QCOMPARE(QGuiApplication::clipboard()->text(), asks ? card->info.get()->url : QStringLiteral("before"));
        QCOMPARE(notices.shown.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
            QCOMPARE(notices.shown.first().text, tx(QStringLiteral("common.copied")));
        }
    }

    void siteCardKeepsNoUnusableAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"error":"server"})");
        QTest::newRow("array") << 200 << QByteArray("[1,2]");
    }
    void siteCardKeepsNoUnusableAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.server().answer(QStringLiteral("site_info"), status, body);
        // A refused answer leaves info as empty as no answer at all, so the test counts what the
        // server sent to know that one went out.
        int answered = 0;
        connect(&bo_.server(), &BackofficeServer::answered, this, [&answered] { ++answered; });
        OwnedController<SiteCardController> card;
        QTRY_VERIFY_WITH_TIMEOUT(answered > 0, 3000);
        disconnect(&bo_.server(), &BackofficeServer::answered, this, nullptr);
        // The signal comes from the server's side; the controller still needs time to receive the
        // answer and turn it down.
        QVERIFY(bo_.settle());
        QVERIFY(!card->info.get().has_value());
    }

    void photoChange_data()
    {
        // A status of 0 leaves the endpoint to its normal handling; any other status is scripted
        // as a failure.
        QTest::addColumn<bool>("pick");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("notice"); // -1: none, else a Notices::Kind
        QTest::newRow("cancelled") << false << 0 << -1;
        QTest::newRow("saved") << true << 0 << int(Notices::Kind::Success);
        QTest::newRow("service fails") << true << 500 << int(Notices::Kind::Error);
    }
    void photoChange()
    {
        QFETCH(bool, pick);
        QFETCH(int, status);
        QFETCH(int, notice);
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        const QString before = f_.session()->photoUrl();
        if (pick) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            const QString path = files_.filePath(QStringLiteral("me.png"));
            QVERIFY(image.save(path, "PNG"));
            picker_.answer = path;
        }
        if (status)
            bo_.server().answerJson(QStringLiteral("users_photo"), status, {{"success", false}, {"error", "server"}});
        // Holds the first upload open for 200 ms, so that the second change() below finds it still
        // running.
        bo_.server().delay(QStringLiteral("users_photo"), 200);
        bo_.log().clear();
        RecordingNotices notices;
        OwnedController<MyPhotoController> photo;
        QList<bool> busy;
        const Subscription watch = photo->busy.listen([&busy](bool b) { busy << b; });

        auto first = photo->change();
        // Read before any waiting: with a scripted pick, change() has already raised busy by the
        // time it returns, while a cancelled pick leaves it down.
        QCOMPARE(photo->busy.get(), pick);
        // A second change while the first uploads picks and sends nothing.
        if (pick)
            QVERIFY(runTask(photo->change()).finished);
        QVERIFY(runTask(std::move(first)).finished);

        // One call in each row: the second change() turned back before it reached the picker.
        QCOMPARE(picker_.calls, 1);
        // One rise and one fall for the two calls, so the second neither raised busy again nor
        // lowered it early. A cancelled pick never touches it.
        QCOMPARE(busy, pick ? (QList<bool>{true, false}) : QList<bool>{});
        QCOMPARE(int(bo_.log().count(QStringLiteral("users_photo"))), pick ? 1 : 0);
        // After a successful upload the account is read again, which is how the session gets its
        // new photo address; a failed or cancelled change skips that read.
        QCOMPARE(int(bo_.log().count(QStringLiteral("auth_me"))), notice == int(Notices::Kind::Success) ? 1 : 0);
        QCOMPARE(notices.shown.size(), notice < 0 ? 0 : 1);
        if (notice >= 0)
            QCOMPARE(int(notices.shown.first().kind), notice);
        if (notice == int(Notices::Kind::Success)) {
            QCOMPARE(notices.shown.first().text, tx(QStringLiteral("staff_photo.saved")));
            QVERIFY(f_.session()->photoUrl() != before);
        } else if (notice == int(Notices::Kind::Error)) {
            QCOMPARE(notices.shown.first().text, ApiException::errorText(QStringLiteral("server")));
            QCOMPARE(f_.session()->photoUrl(), before);
        }
        // The reduced copy made for the upload is gone.
        if (pick)
            QVERIFY(QDir(RepairPhoto::folder()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TstShellLogic)
#include "tst_shell_logic.moc"
