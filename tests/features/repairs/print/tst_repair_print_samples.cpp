// The three layouts of the demo shop's repairs, fetched from the test back office in English and Arabic,
// built and read back with the poppler and zbar tools: both symbols decode from a rendering, Arabic
// text comes out of the PDF as it went in, the fonts travel inside the file. The PDFs stay under
// <build>/print-samples/ for people to look at.
#include "core/api/api_client.h"
#include "core/print/pdf_text.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/repairs/print/repair_pdf.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TstRepairPrintSamples : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

    Json fetch(int id, const QString& lang)
    {
        Translation::instance().setLanguage(lang);
        auto out = runTask(ApiClient::I().get(QStringLiteral("repairs_print"), {{"id", id}}));
        if (!out.value)
            qFatal("repairs_print failed");
        return *out.value;
    }

    static QByteArray build(const Json& payload, const QString& profile)
    {
        auto out = runTask(RepairPdf::build(payload, profile));
        if (!out.value)
            qFatal("the build failed");
        return *out.value;
    }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        AppStorage::setToken(bo_.tokenFor(QStringLiteral("technician")));
    }

    void cleanup() { store_.reset(); }

    void layoutsDecode_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("profile");
        for (const QString& profile : {QStringLiteral("regular"), QStringLiteral("thermal"), QStringLiteral("label")}) {
            QTest::addRow("en %s", qPrintable(profile)) << QStringLiteral("en") << 0 << profile;
            QTest::addRow("ar %s", qPrintable(profile)) << QStringLiteral("ar") << 1 << profile;
        }
    }

    void layoutsDecode()
    {
        QFETCH(QString, lang);
        QFETCH(int, index);
        QFETCH(QString, profile);
        // The branch's tickets as the demo shop holds them.
        QList<int> ids;
        for (const Json& r : bo_.shop().data()["repairs"]) {
            if (DemoShop::intOf(r, "s_code") == 1001)
                ids << DemoShop::intOf(r, "r_id");
        }
        QVERIFY(ids.size() > index);
        const int id = ids[index];
        const Json answer = fetch(id, lang);
        const QByteArray pdf = build(answer, profile);
        QVERIFY(PdfTools::keepSample(pdf, QStringLiteral("%1_%2.pdf").arg(lang, profile)));

        const QStringList symbols = PdfTools::symbols(pdf);
        QCOMPARE(symbols, QStringList({QStringLiteral("CODE-128:") + JsonRead::str(answer, "barcode"),
                                       QStringLiteral("QR-Code:") + JsonRead::str(answer, "qr")}));

        // What went in comes out: the tracking number as it is, Arabic texts with their letters.
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        const Json repair = JsonRead::mapv(answer, "repair");
        const QString track = QLatin1Char('#') + JsonRead::str(repair, "track");
        QVERIFY2(text.contains(track), qPrintable(text));
        const Json labels = JsonRead::mapv(answer, "labels");
        QStringList expected{JsonRead::str(repair, "client_name")};
        if (profile == QLatin1String("regular"))
            expected << JsonRead::str(repair, "status_label") << JsonRead::str(labels, "doc_title")
                     << JsonRead::str(repair, "problem") << JsonRead::str(labels, "footer_default");
        if (profile == QLatin1String("thermal"))
            expected << JsonRead::str(repair, "status_label") << JsonRead::str(labels, "ticket_title");
        for (const QString& piece : expected)
            QVERIFY2(PdfTools::letters(text).contains(PdfTools::letters(piece)),
                     qPrintable(piece + QStringLiteral(" not in:\n") + text));
        if (lang == QLatin1String("ar") && profile != QLatin1String("label")) {
            // Arabic texts without punctuation come out exactly.
            QVERIFY(PdfText::hasArabic(expected[1]) && PdfText::hasArabic(expected[2]));
            QVERIFY2(text.contains(expected[1]) && text.contains(expected[2]), qPrintable(text));
        }

        const QStringList fonts = PdfTools::fonts(pdf);
        QVERIFY(!fonts.isEmpty());
        for (const QString& line : fonts)
            QVERIFY2(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(4) == QLatin1String("yes"),
                     qPrintable(line));
    }
};

QTEST_MAIN(TstRepairPrintSamples)
#include "tst_repair_print_samples.moc"
