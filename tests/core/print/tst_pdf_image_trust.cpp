// A logo fetched for a document can be the process's first TLS request: the system's roots, read
// only at the first such request, are read for it too, and a server nobody vouches for is refused.
#include "core/net/trusted_roots.h"
#include "core/print/pdf_image_loader.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/self_signed_tls.h"
#include "tests/support/task_runner.h"

#include <QTemporaryDir>
#include <QTest>

class TstPdfImageTrust : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFirstTlsRequestReadsTheSystemsRoots()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QSslConfiguration tls = selfSignedServerTls(dir.path());
        QVERIFY(!tls.localCertificate().isNull());

        TrustedRoots::installSoon();
        const QList<QSslCertificate> early = QSslConfiguration::defaultConfiguration().caCertificates();
        QCOMPARE(early.size(), TrustedRoots::embedded().size());

        BackofficeServer server;
        QVERIFY(server.listen(0, tls));
        const QUrl logo = server.baseUrl().resolved(QUrl(QStringLiteral("logo.png")));
        QCOMPARE(logo.scheme(), QStringLiteral("https"));
        const auto out = runTask(PdfImageLoader::fetch(logo, {3000, 1 << 20}));
        QVERIFY(out.value);
        QVERIFY(!out.value->has_value()); // refused: the server's certificate chains to no root

        const QString gap = trustGap(tls.localCertificate());
        QVERIFY2(gap.isEmpty(), qPrintable(gap));
    }
};

QTEST_MAIN(TstPdfImageTrust)
#include "tst_pdf_image_trust.moc"
