// A layout's `fields` entry shows its block only when it is the boolean true: a 1, a "1" or a
// "true" from the service leaves the block out like false does.
#include "features/repairs/print/repair_pdf.h"
#include "features/repairs/print/repair_print_settings.h"
#include "tests/features/repairs/print/print_payloads.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/task_runner.h"

#include <QTest>

// One block, the device, is switched by each row's entry while the tracking number stays on, and
// the result is checked twice: in the settings as read and in the text of the finished PDF.
class TstRepairPrintFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyTrueShowsTheBlock_data()
    {
        QTest::addColumn<QString>("entry"); // JSON text
        QTest::addColumn<bool>("shown");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("the number 1") << "1" << false;
        QTest::newRow("the text \"1\"") << "\"1\"" << false;
        QTest::newRow("the text \"true\"") << "\"true\"" << false;
        QTest::newRow("null") << "null" << false;
        // Empty text is a mark for the case itself: the key is then not added, as it could not be
        // parsed as JSON.
        QTest::newRow("missing") << "" << false;
    }

    void onlyTrueShowsTheBlock()
    {
        QFETCH(QString, entry);
        QFETCH(bool, shown);
        // The tracking number keeps the document from being empty, and finding it shows the text
        // was read, so a missing "L_device" means the block is really left out.
        Json fields = {{"track", true}};
        if (!entry.isEmpty())
            fields["device"] = Json::parse(entry.toStdString());
        const Json payload = PrintPayloads::ticket({{"fields", fields}});

        // Asks the settings first, so a failure tells whether the reading or the drawing went
        // wrong.
        QCOMPARE(RepairPrintSettings::read(payload, QStringLiteral("regular")).shows(QStringLiteral("device")), shown);
        auto out = runTask(RepairPdf::build(payload, QStringLiteral("regular")));
        QVERIFY(out.value);
        const QString text = PdfTools::text(*out.value);
        QVERIFY2(text.contains(QStringLiteral("#R77")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("L_device")), shown);
    }
};

QTEST_MAIN(TstRepairPrintFields)
#include "tst_repair_print_fields.moc"
