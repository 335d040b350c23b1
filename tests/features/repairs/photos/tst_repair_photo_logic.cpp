// A repair's photo without a window, over real HTTP against the test back office: what reaches
// the service when a photo is picked and sent, the removal, cancels and failures, which copies
// are deleted, and who may see or change the photo.
#include "core/api/api_exception.h"
#include "core/api/data_sync.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "features/repairs/photos/repair_photo_controller.h"
#include "testing/backoffice/demo_repairs.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// The literal request body in the removal test holds this number too, so both have to change
// together.
constexpr int kRepair = 5001;

QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

// A typical test runs the controller's coroutine to its end with run() and then compares what the
// server logged, the notices shown, the photo stored on the ticket and the copies left on disk.
// Nothing here draws, so the results are those of the controller and the upload alone.
class TstRepairPhotoLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    PluginRegistry registry_;
    ScriptedPicker picker_;
    std::unique_ptr<QTemporaryDir> dir_;

    QString source(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // A folder that doesn't exist lists as empty, so this also works before the first pick.
    QStringList reducedCopies() const { return QDir(RepairPhoto::folder()).entryList(QDir::Files); }
    QString storedPhoto() const { return JsonRead::str(DemoRepairs::stored(bo_.shop(), 1001, kRepair), "photo_url"); }
    // Runs `task` to its end and reports whether it finished without throwing.
    template <class T>
    bool run(QCoro::Task<T> task)
    {
        auto outcome = runTask(std::move(task));
        // The controller turns a refused or failed request into a notice, so a failed change still
        // counts as a normal end here. False means the coroutine threw or didn't finish.
        return outcome.finished && !outcome.error;
    }

private Q_SLOTS:
    void initTestCase()
    {
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        dir_ = std::make_unique<QTemporaryDir>();
        // This folder doesn't go away with dir_, so copies left in it by an earlier test would
        // break the checks that no copy stays.
        QDir(RepairPhoto::folder()).removeRecursively();
        picker_.answer.reset();
        picker_.calls = 0;
        bo_.log().clear();
    }
    void cleanup()
    {
        dir_.reset();
        f_.tearDown();
    }

    void aPickedPhotoArrivesReducedAsJpegWithTheRepairId()
    {
        RecordingNotices notices;
        picker_.answer = source(QStringLiteral("shot.png"), png(3000, 2000));
        RepairPhotoController card(kRepair);
        QSignalSpy changed(&card, &RepairPhotoController::changed);
        QList<bool> busy;
        const Subscription sub = card.busy.listen([&busy](bool b) { busy << b; });

        QVERIFY(run(card.change()));

        QCOMPARE(bo_.log().count(QStringLiteral("repairs_photo")), 1);
        const HttpRequest sent = bo_.log().last(QStringLiteral("repairs_photo"));
        QCOMPARE(JsonRead::str(sent.body, "repair_id"), QString::number(kRepair));
        QCOMPARE(sent.files.size(), 1);
        const UploadedFile& part = sent.files.first();
        QCOMPARE(part.field, QStringLiteral("photo"));
        QVERIFY(part.fileName.endsWith(QLatin1String(".jpg")));
        // The reader wants a device and QBuffer takes a non-const array, hence the cast; the bytes
        // are only read. The format comes from the content, so a PNG merely named .jpg would fail.
        QBuffer bytes(const_cast<QByteArray*>(&part.data));
        QImageReader reader(&bytes);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.read().size(), QSize(1280, 853));

        // Exactly one rise and one fall. Listening itself reports nothing, or the list would begin
        // with an extra false.
        QCOMPARE(busy, (QList<bool>{true, false}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("repair_photo.saved")));
        QVERIFY(storedPhoto().startsWith(QLatin1String("data:image/jpeg;base64,")));
        // The reduced copy was made for this upload alone; the user's own file stays.
        QVERIFY(reducedCopies().isEmpty());
        QVERIFY(QFile::exists(*picker_.answer));
    }

    // init() left the picker without an answer, so change() has no file to send. Busy is counted
    // by its changes, since a quick true and false would be missed by reading it at the end.
    void aCancelledPickSendsNothingAndNeverTurnsBusy()
    {
        RepairPhotoController card(kRepair);
        int busyChanges = 0;
        const Subscription sub = card.busy.listen([&busyChanges](bool) { ++busyChanges; });
        QVERIFY(run(card.change()));
        QCOMPARE(picker_.calls, 1);
        QCOMPARE(busyChanges, 0);
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_photo")), 0);
    }

    void aReplyWithoutAddressStillCountsAsSaved()
    {
        RecordingNotices notices;
        bo_.server().answerJson(QStringLiteral("repairs_photo"), 200, Json{{"success", true}});
        const QString mine = source(QStringLiteral("own.jpg"), png(200, 100));
        // Calls the upload directly, without picker or controller, so the file is one the picker
        // never made.
        auto outcome = runTask(uploadRepairPhoto(kRepair, mine));
        QVERIFY(outcome.finished && outcome.value);
        // Two layers: the outcome's value says the coroutine returned, and the value inside is the
        // address, here an empty string and not a missing one.
        QCOMPARE(outcome.value->value(), QString());
        // Notices are the controller's part; the upload itself shows none.
        QVERIFY(notices.shown.isEmpty());
        // A file that is not one of the picker's copies is never deleted.
        QVERIFY(QFile::exists(mine));
    }

    void aRefusedUploadToastsTheErrorAndKeepsTheOldPhoto()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        RecordingNotices notices;
        picker_.answer = source(QStringLiteral("shot.png"), png(800, 600));
        RepairPhotoController card(kRepair);
        QSignalSpy changed(&card, &RepairPhotoController::changed);
        QVERIFY(run(card.change()));
        // The request did go out, so the refusal is the server's and not a check made before
        // sending.
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_photo")), 1);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, ApiException::errorText(QStringLiteral("forbidden")));
        QVERIFY(!card.busy.get());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(storedPhoto(), QString());
        QVERIFY(reducedCopies().isEmpty());
    }

    void removalSendsTheRepairIdAndRemoveAsJson()
    {
        // Gives the ticket a photo by the normal route first. The notices and the spy are set up
        // after that, so they count the removal alone.
        picker_.answer = source(QStringLiteral("shot.png"), png(640, 480));
        RepairPhotoController card(kRepair);
        QVERIFY(run(card.change()));
        QVERIFY(!storedPhoto().isEmpty());

        RecordingNotices notices;
        QSignalSpy changed(&card, &RepairPhotoController::changed);
        QVERIFY(run(card.remove()));
        const HttpRequest sent = bo_.log().last(QStringLiteral("repairs_photo"));
        QVERIFY(sent.files.isEmpty());
        // Compared as raw text, which fixes the number types and the key order as well: a writer
        // that sorted its keys would put remove before repair_id and fail.
        QCOMPARE(QString::fromUtf8(sent.rawBody), QStringLiteral("{\"repair_id\":5001,\"remove\":1}"));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("repair_photo.removed")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(storedPhoto(), QString());
        QVERIFY(!card.busy.get());
    }

    void aFailedRemovalToastsAndClearsBusy()
    {
        RecordingNotices notices;
        bo_.server().answerJson(QStringLiteral("repairs_photo"), 500,
                                Json{{"success", false}, {"error", "server_error"}});
        RepairPhotoController card(kRepair);
        QSignalSpy changed(&card, &RepairPhotoController::changed);
        // run() is true although the server answers 500, because the controller handles the error
        // itself. changed stays silent, so a page listening to it isn't told to reload.
        QVERIFY(run(card.remove()));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QVERIFY(!card.busy.get());
        QCOMPARE(changed.size(), 0);
    }

    // Editing needs three gates open: the ticket's can_edit, the user's repairs_edit and the
    // setting of the photo field. A can_edit or repairs_edit that isn't given counts as allowed.
    // The photo is visible when the user may edit or a photo exists: with the field hidden, a
    // ticket without a photo shows nothing, and one with a photo shows it without letting it be
    // changed.
    void whoSeesAndWhoChangesThePhoto_data()
    {
        QTest::addColumn<Json>("repair");
        QTest::addColumn<Json>("permissions");
        QTest::addColumn<bool>("photoField");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("canEdit");
        const Json editor = {{"repairs_edit", true}};
        const Json barred = {{"repairs_edit", false}};
        const Json silent = Json::object();
        const Json none = {{"r_id", 7}, {"photo_url", ""}};
        const Json shot = {{"r_id", 7}, {"photo_url", "data:image/png;base64,AA=="}};
        Json readOnly = none;
        readOnly["can_edit"] = false;
        Json readOnlyShot = shot;
        readOnlyShot["can_edit"] = false;
        QTest::newRow("editable, no photo") << none << editor << true << true << true;
        QTest::newRow("read-only, no photo") << readOnly << editor << true << false << false;
        QTest::newRow("read-only, photo") << readOnlyShot << editor << true << true << false;
        QTest::newRow("field hidden, no photo") << none << editor << false << false << false;
        QTest::newRow("field hidden, photo") << shot << editor << false << true << false;
        QTest::newRow("no right, no photo") << none << barred << true << false << false;
        QTest::newRow("no right, photo") << shot << barred << true << true << false;
        QTest::newRow("right not listed") << none << silent << true << true << true;
    }
    void whoSeesAndWhoChangesThePhoto()
    {
        QFETCH(Json, repair);
        QFETCH(Json, permissions);
        QFETCH(bool, photoField);
        QFETCH(bool, visible);
        QFETCH(bool, canEdit);
        QVERIFY(f_.signIn(QStringLiteral("admin"), permissions));
        // The profile is read after signing in, so it belongs to the user with the row's
        // permissions. The copy is changed and set back as a whole, and field_show is replaced,
        // which leaves photo as its one entry.
        Json profile = f_.session()->profile.get();
        profile["field_show"] = Json{{"photo", photoField}};
        f_.session()->profile.set(profile);

        const RepairPhotoAccess access = RepairPhotoAccess::from(repair);
        QCOMPARE(access.repairId, 7);
        QCOMPARE(access.visible, visible);
        QCOMPARE(access.canEdit, canEdit);
    }
};

// No widget is used, so a core application is enough; QImage works without a window system.
QTEST_GUILESS_MAIN(TstRepairPhotoLogic)
#include "tst_repair_photo_logic.moc"
