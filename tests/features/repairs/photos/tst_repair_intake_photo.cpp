// The intake form's photo after an add, without a window, over real HTTP against the test back
// office: the form's own upload sends the picked photo to the new repair as multipart, and the
// reduced copy is gone afterwards.
#include "core/state/owned_controller.h"
#include "core/utils/json_read.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "testing/backoffice/demo_repairs.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QtTest/QtTest>

class TstRepairIntakePhoto : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

    // A reduced copy as the picker leaves it in its folder.
    static QString reducedCopy()
    {
        QDir().mkpath(RepairPhoto::folder());
        const QString path = QDir(RepairPhoto::folder()).filePath(QStringLiteral("photo_test.jpg"));
        QImage image(1280, 853, QImage::Format_RGB32);
        image.fill(QColor(20, 140, 90));
        if (!image.save(path, "jpeg", RepairPhoto::kQuality))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
    }
    void cleanup()
    {
        QVERIFY(QTest::qWaitFor([this] { return bo_.server().pendingCount() == 0; }, 3000));
        QDir(RepairPhoto::folder()).removeRecursively();
        f_.tearDown();
    }

    void anAddedRepairGetsItsPhoto()
    {
        RecordingNavigation nav;
        nav.start(QStringLiteral("/app"));
        nav.push(QStringLiteral("/repairs/add"));
        RecordingNotices notices;
        OwnedController<RepairFormController> form{RepairFormController::Args{}};
        RepairFormController* c = form.get();
        QVERIFY(QTest::qWaitFor([c] { return c->loaded.get(); }, 5000));
        c->pickClient(Json{{"c_id", 1003}, {"c_name", "Ahmet Yılmaz"}, {"c_phone", "0536 766 16 19"}});
        runTask(c->pickDevice(Json{{"d_id", 1}, {"d_name", "Phone"}}));
        runTask(c->pickBrand(Json{{"b_id", 11}, {"b_name", "Apple"}}));
        c->problem = QStringLiteral("Cracked screen");
        const QString file = reducedCopy();
        c->photo = file;
        c->step = 3;
        c->next();
        QVERIFY(QTest::qWaitFor([this] { return bo_.log().count(QStringLiteral("repairs_photo")) == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([this] { return bo_.server().pendingCount() == 0; }, 3000));

        const HttpRequest sent = bo_.log().last(QStringLiteral("repairs_photo"));
        const int repairId = int(JsonRead::intv(sent.body, "repair_id"));
        QVERIFY(repairId > 0);
        QCOMPARE(sent.files.size(), 1);
        QCOMPARE(sent.files.first().field, QStringLiteral("photo"));
        QCOMPARE(sent.files.first().fileName, QStringLiteral("photo_test.jpg"));
        QBuffer bytes(const_cast<QByteArray*>(&sent.files.first().data));
        QImageReader reader(&bytes);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.read().size(), QSize(1280, 853));
        // The copy made for it is gone once the answer is in, and the new ticket holds the photo.
        QVERIFY(QTest::qWaitFor([&file] { return !QFile::exists(file); }, 3000));
        QVERIFY(JsonRead::str(DemoRepairs::stored(bo_.shop(), 1001, repairId), "photo_url")
                    .startsWith(QLatin1String("data:image/jpeg;base64,")));
    }
};

QTEST_GUILESS_MAIN(TstRepairIntakePhoto)
#include "tst_repair_intake_photo.moc"
