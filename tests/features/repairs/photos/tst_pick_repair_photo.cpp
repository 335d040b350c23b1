// The photo picker with a test file selector in place of the platform dialog: how a picked
// image is reduced and written, and what a cancel or a failure gives.
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/state/translation.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/feedback/toast.h"
#include "ui/nav/navigator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest/QtTest>

namespace {

// Left half red, right half blue: shows whether a result was scaled, cut or turned.
QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

bool near(QColor a, QColor b)
{
    // JPEG does not keep colours exactly, so each channel may be off by up to 39. Red and blue
    // differ by 255 in two channels and cannot be confused.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // With -1 the format's default quality is used. The tests that compare bytes pass a number.
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A JPEG whose EXIF block says the picture is to be turned 90° clockwise (orientation 6).
QByteArray jpegTurnedClockwise(const QImage& stored)
{
    // The length is given because the text holds zero bytes; without it the array would end at the
    // first one. The same goes for the pieces below.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8);                  // big-endian TIFF header, first directory at 8
    exif += QByteArray("\0\x01", 2);                              // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12); // Orientation, SHORT, 1, value 6
    exif += QByteArray(4, '\0');                                  // no next directory
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker before it. The block is 6 + 8 + 2 +
    // 12 + 4 = 32 bytes, so 34 is written, high byte first.
    const quint16 length = qToBigEndian<quint16>(quint16(exif.size() + 2));
    segment += QByteArray(reinterpret_cast<const char*>(&length), 2) + exif;
    QByteArray jpeg = encode(stored, "jpeg", 95);
    jpeg.insert(2, segment); // right after the start-of-image marker
    return jpeg;
}

QStringList photoFiles()
{
    // Also empty when the folder does not exist or a plain file stands in its place, which the
    // failure rows rely on.
    return QDir(RepairPhoto::folder()).entryList(QDir::Files);
}

} // namespace

// Each test sets picker_.answer to a file made by source(), or leaves it empty for a cancel, and
// runs the real picking code through pick(). The input lives in a temporary folder of its own,
// apart from the photos folder, so photoFiles() counts results alone. init() puts back whatever a
// row may have changed: the photos folder, the answer, the call count and the registered picker.
class TstPickRepairPhoto : public QObject {
    Q_OBJECT

    PluginRegistry registry_;
    ScriptedPicker picker_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Navigator> root_;

    QString source(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_->filePath(name);
        QFile file(path);
        // Stops the whole run if the input cannot be written, since a missing source would
        // otherwise look like a failed pick.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The picker's answer, or none when it gave none. `clean_` tells whether it finished without
    // throwing, so that a hanging or throwing task never passes for "none".
    std::optional<QString> pick(PhotoSize size = {})
    {
        auto outcome = runTask(pickRepairPhoto(size));
        // The value is an optional inside an optional: the outer one is empty when the task gave
        // no result, the inner one when nothing was picked.
        clean_ = outcome.finished && !outcome.error && outcome.value;
        if (!clean_)
            return std::nullopt;
        return *outcome.value;
    }
    bool clean_ = false;

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }
    // The registry is a member of this object, so the global pointer to it is cleared before the
    // object goes away.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QDir(RepairPhoto::folder()).removeRecursively();
        // The "cache not writable" row leaves a plain file under the folder's name, which the
        // recursive removal of a directory does not take away.
        QFile::remove(RepairPhoto::folder());
        picker_.answer.reset();
        picker_.calls = 0;
        // Registered again for each test because the "no picker" row replaces the entry with null.
        registry_.add<FileSelectorPlugin>(&picker_);
        root_ = page_test::makeRoot(QStringLiteral("/home"));
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
    }

    void cleanup()
    {
        // Hidden before the window goes, so that no toast is left for the next test, which may
        // check that there is none.
        Toast::hide();
        root_.reset();
        dir_.reset();
    }

    void aPickedImageIsReducedToFitTheBound_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<int>("maxSide");
        // The longer side sets the scale: 1280 / 4000 = 0.32, and 3000 * 0.32 = 960. An image
        // already within the bound keeps its size and is not enlarged.
        QTest::newRow("camera photo") << "jpg" << QSize(4000, 3000) << QSize(1280, 960) << RepairPhoto::kMaxSide;
        QTest::newRow("portrait") << "png" << QSize(3000, 4000) << QSize(960, 1280) << RepairPhoto::kMaxSide;
        QTest::newRow("small") << "png" << QSize(640, 480) << QSize(640, 480) << RepairPhoto::kMaxSide;
        QTest::newRow("at the bound") << "bmp" << QSize(1280, 1280) << QSize(1280, 1280) << RepairPhoto::kMaxSide;
        QTest::newRow("a caller's own bound") << "png" << QSize(2000, 1000) << QSize(800, 400) << 800;
        // The shorter side to the nearest pixel, not cut.
        QTest::newRow("a product photo") << "png" << QSize(3000, 2000) << QSize(1000, 667) << 1000;
    }
    void aPickedImageIsReducedToFitTheBound()
    {
        QFETCH(QString, format);
        QFETCH(QSize, stored);
        QFETCH(QSize, expected);
        QFETCH(int, maxSide);
        const QByteArray bytes = encode(halves(stored.width(), stored.height()), format.toLatin1().constData());
        picker_.answer = source(QStringLiteral("picked.") + format, bytes);

        const std::optional<QString> path = pick({maxSide, RepairPhoto::kQuality});
        QVERIFY(path);
        QCOMPARE(picker_.calls, 1);
        QCOMPARE(picker_.asked.initialDirectory, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        QCOMPARE(picker_.asked.acceptedTypes.size(), 1);
        for (const char* ext : {"png", "jpg", "jpeg", "bmp", "gif"})
            QVERIFY2(picker_.asked.acceptedTypes.first().extensions.contains(QLatin1String(ext)), ext);

        QCOMPARE(QFileInfo(*path).absolutePath(), QDir(RepairPhoto::folder()).absolutePath());
        QImageReader reader(*path);
        // The result is a JPEG whatever format was picked.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage result = reader.read();
        QCOMPARE(result.size(), expected);
        // Scaled whole, not cut: both halves are still there.
        QVERIFY(near(result.pixelColor(expected.width() / 4, expected.height() / 2), Qt::red));
        // The samples lie in the middle of each half, at x = 320 and 960 for a width of 1280, well
        // away from the seam where scaling blends the colours.
        QVERIFY(near(result.pixelColor(expected.width() * 3 / 4, expected.height() / 2), Qt::blue));
        // The picked file itself is left as it was; the reduction goes into a copy.
        QCOMPARE(QFile(*picker_.answer).size(), bytes.size());
        QVERIFY(!Toast::current());
    }

    void aSmallPhotoKeepsItsPixelsAtTheQualityAskedAndEachPickIsANewFile()
    {
        const QImage picture = halves(640, 480);
        picker_.answer = source(QStringLiteral("small.png"), encode(picture, "png"));
        const std::optional<QString> first = pick();
        const std::optional<QString> second = pick();
        QVERIFY(first && second);
        // Picking the same source twice must not overwrite the first result, which may still be in
        // use.
        QVERIFY(*first != *second);
        QCOMPARE(photoFiles().size(), 2);
        QFile written(*first);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Equal byte for byte: PNG loses nothing, so the pixels reach the encoder unchanged, and
        // 75 is the quality used when the caller names none. Any scaling or other quality would
        // show here.
        QCOMPARE(written.readAll(), encode(picture, "jpeg", 75));

        // The same bound with a quality of its own, to show that the number reaches the encoder.
        const std::optional<QString> finer = pick({RepairPhoto::kMaxSide, 88});
        QVERIFY(finer);
        QFile finerFile(*finer);
        QVERIFY(finerFile.open(QIODevice::ReadOnly));
        QCOMPARE(finerFile.readAll(), encode(picture, "jpeg", 88));
    }

    void theExifOrientationIsHonoured()
    {
        // Stored wide with red on the left; shown turned clockwise, so red ends up on top.
        picker_.answer = source(QStringLiteral("turned.jpg"), jpegTurnedClockwise(halves(2560, 1280)));
        QImageReader check(*picker_.answer);
        check.setAutoTransform(true);
        // Reads the input the way the test expects it to be shown. Where the orientation is not
        // applied even here, the test is skipped, as the picker could not honour it either.
        if (check.read().size() != QSize(1280, 2560))
            QSKIP("this Qt build reads no EXIF orientation");

        const std::optional<QString> path = pick();
        QVERIFY(path);
        const QImage result(*path);
        // Turned first, 2560 x 1280 becomes 1280 x 2560, and halving that to fit 1280 gives 640 x
        // 1280. Without the turn it would be 1280 x 640.
        QCOMPARE(result.size(), QSize(640, 1280));
        QVERIFY(near(result.pixelColor(320, 320), Qt::red));
        QVERIFY(near(result.pixelColor(320, 960), Qt::blue));
    }

    void cancelOrFailureGivesNone_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("toastKey"); // empty: no toast
        // This row has no branch in the test: init() has emptied the picker's answer, and that is
        // the cancel.
        QTest::newRow("cancelled") << "cancel"
                                   << "";
        QTest::newRow("not an image") << "text"
                                      << "repair_photo.errors_invalid";
        QTest::newRow("file gone") << "missing"
                                   << "repair_photo.errors_invalid";
        QTest::newRow("no picker") << "no picker"
                                   << "err.generic";
        QTest::newRow("cache not writable") << "blocked"
                                            << "err.generic";
    }
    void cancelOrFailureGivesNone()
    {
        QFETCH(QString, situation);
        QFETCH(QString, toastKey);
        const QString good = source(QStringLiteral("good.png"), encode(halves(100, 80), "png"));
        if (situation == QLatin1String("text")) {
            // The name says JPEG but the content is text, so the extension alone must not be
            // enough.
            picker_.answer = source(QStringLiteral("notes.jpg"), "these are notes, not a picture\n");
        } else if (situation == QLatin1String("missing")) {
            picker_.answer = dir_->filePath(QStringLiteral("gone.png"));
        } else if (situation == QLatin1String("no picker")) {
            picker_.answer = good;
            // Puts null in place of the picker, though a good file is ready, so the missing picker
            // is the one cause of failure.
            registry_.add<FileSelectorPlugin>(static_cast<FileSelectorPlugin*>(nullptr));
        } else if (situation == QLatin1String("blocked")) {
            picker_.answer = good;
            // A plain file where the photos folder belongs.
            QVERIFY(QDir().mkpath(QFileInfo(RepairPhoto::folder()).absolutePath()));
            QFile blocker(RepairPhoto::folder());
            // Opening it creates the file, and with that name taken the folder cannot be made. Its
            // parent is created above, as init() removes just the folder itself.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        QVERIFY(!pick());
        // Checked after pick(), which sets it. Without this, a task that hung or threw would pass
        // as "none".
        QVERIFY(clean_);
        if (toastKey.isEmpty()) {
            QVERIFY(!Toast::current());
        } else {
            QVERIFY(Toast::current());
            QCOMPARE(Toast::current()->text(), tx(toastKey));
            QCOMPARE(Toast::current()->color(), AppColors::danger);
        }
        // A failure leaves no partly written photo behind.
        QCOMPARE(photoFiles().size(), 0);
    }
};

QTEST_MAIN(TstPickRepairPhoto)
#include "tst_pick_repair_photo.moc"
