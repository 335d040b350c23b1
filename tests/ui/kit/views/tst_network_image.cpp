/*
 * Loads pictures through the shared NetworkImage and checks what reaches the callback and what
 * stays in its cache. A local test server offers good, broken and oversized bodies, and a real
 * file on disk stands behind the file: address. The routes and the file are set up once in
 * initTestCase, before the data functions build addresses from them. Refused and failed loads must
 * still call back, with a null image, and leave nothing cached.
 */
#include "tests/support/backoffice_fixture.h"

#include "ui/kit/views/network_image.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// With no height, or 0, the picture is a square of `side`.
QByteArray png(int side, int height = 0)
{
    QImage image(side, height > 0 ? height : side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class NetworkImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard locations to test folders, so it comes before any load that might use
        // them.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        QFile local(dir_.filePath(QStringLiteral("local.png")));
        QVERIFY(local.open(QIODevice::WriteOnly));
        // The file is a valid picture, so a refusal in load() can be due only to its file:
        // address, not to its content.
        local.write(png(4));
        local.close();
        // The handler keeps its own copy of the body, because it answers requests long after this
        // function has returned.
        auto serve = [this](const QString& path, QByteArray body) {
            bo_.server().servePath(path,
                                   [body](const HttpRequest&) { return HttpResponse::text(200, body, "image/png"); });
        };
        serve(QStringLiteral("/uploads/small.png"), png(4));
        serve(QStringLiteral("/uploads/wide.png"), png(400, 200));
        serve(QStringLiteral("/uploads/broken.png"), QByteArray("not a picture"));
        // A real picture padded past the cap: only the size may refuse it.
        serve(QStringLiteral("/uploads/huge.png"), png(4) + QByteArray(NetworkImage::kMaxBytes, '\0'));
    }

    void load_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shows");
        const QString base = bo_.baseUrl().toString();
        QTest::newRow("http picture") << base + QStringLiteral("/uploads/small.png") << true;
        QTest::newRow("data: picture") << QStringLiteral("data:image/png;base64,")
                                              + QString::fromLatin1(png(3).toBase64())
                                       << true;
        QTest::newRow("file: address of a real picture")
            << QUrl::fromLocalFile(dir_.filePath(QStringLiteral("local.png"))).toString() << false;
        QTest::newRow("ftp: address") << QStringLiteral("ftp://127.0.0.1/small.png") << false;
        QTest::newRow("body past the cap") << base + QStringLiteral("/uploads/huge.png") << false;
        QTest::newRow("broken picture") << base + QStringLiteral("/uploads/broken.png") << false;
    }

    void load()
    {
        QFETCH(QString, address);
        QFETCH(bool, shows);
        // A flag of its own is needed, since a null image is also the expected answer for a
        // refused address; `got` alone could not tell that from no answer yet.
        bool called = false;
        QImage got;
        // Declared after the variables the callback writes to, so it is destroyed before them when
        // the test ends.
        QObject context;
        NetworkImage::instance().load(QUrl(address), &context, [&](const QImage& image) {
            called = true;
            got = image;
        });
        QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
        QCOMPARE(!got.isNull(), shows);
        // The cache must agree with the callback: a picture that was shown is kept, and a failure
        // leaves no entry.
        QCOMPARE(!NetworkImage::instance().cached(QUrl(address)).isNull(), shows);
    }

    void aDecodeWidthIsKeptOnItsOwn_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("size");
        // The height follows the width in proportion: 200 * 100 / 400 = 50. A width of 800 would
        // enlarge the picture, so it stays at 400 by 200.
        QTest::newRow("narrower") << 100 << QSize(100, 50);
        QTest::newRow("wider than the picture keeps its size") << 800 << QSize(400, 200);
    }
    void aDecodeWidthIsKeptOnItsOwn()
    {
        QFETCH(int, width);
        QFETCH(QSize, size);
        // Both rows use the same address, so if the cache ignored the width, the second row would
        // get the 100 by 50 picture of the first.
        const QUrl address(bo_.baseUrl().toString() + QStringLiteral("/uploads/wide.png"));
        QImage got;
        QObject context;
        NetworkImage::instance().load(address, width, &context, [&](const QImage& image) { got = image; });
        QTRY_VERIFY_WITH_TIMEOUT(!got.isNull(), 10000);
        QCOMPARE(got.size(), size);
        QCOMPARE(NetworkImage::instance().cached(address, width).size(), size);
        // Kept by address and width: asked again, it is handed over before the call returns.
        QImage again;
        // No event loop runs between this call and the check, so `again` is filled only if the
        // callback is called directly from the cache.
        NetworkImage::instance().load(address, width, &context, [&](const QImage& image) { again = image; });
        QCOMPARE(again.size(), size);
    }

private:
    // Server and folder belong to the test object, so the addresses made in the data functions
    // stay valid through every row.
    BackofficeFixture bo_;
    QTemporaryDir dir_;
};

QTEST_MAIN(NetworkImageTest)
#include "tst_network_image.moc"
