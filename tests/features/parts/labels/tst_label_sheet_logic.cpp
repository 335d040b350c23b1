// The label sheet's controller without a window, against the test back office over real HTTP:
// the options it starts from, the copies and their bounds, "Match stock", nothing made at a total
// of 0, the print job and the shared file, who remembers the options for the shop (and that a
// refusal never stops the labels), and a build failure told as an error notice.
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/platform/plugin_registry.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/parts/labels/label_sheet_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/pdf_file_printing.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/recording_notices.h"
#include "tests/support/recording_share.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The default barcode suits the tests that build labels; the third argument lets one test pass a
// code that cannot be printed. The price of 950 is the one looked for in the printed text.
Json part(int id, int quantity, const char* barcode = "4006381333931")
{
    return {{"part_id", id},           {"part_name", "iPhone 11 battery"},
            {"part_barcode", barcode}, {"part_sku", "B-11"},
            {"unit_price", 950},       {"quantity", quantity}};
}

// A file that cannot be opened gives an empty array, just as an empty file does, so callers have
// to check what they read.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test builds a LabelSheetController from parts and settings, changes its choices and calls
// run(), with false to print and true to share. The outcome is read from the recording plugins,
// from the notices, and from the back office, both its request log and its stored settings.
// Requests may still be under way when run() returns, so tests that count them settle the back
// office first.
class TstLabelSheetLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    PluginRegistry registry_;
    PdfFilePrinting printing_;
    RecordingShare share_;
    std::unique_ptr<QTemporaryDir> dir_;

    // Counts since the log was last cleared, so a test that signs in again has to clear it again.
    qsizetype remembered() const { return bo_.log().count(QStringLiteral("parts_label_settings")); }

    // A reference into the shop's live data: it shows what the back office holds at the moment it
    // is read.
    const Json& storedSettings() const { return bo_.shop().data()["label_settings"][0]; }

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        registry_.add<PrintingPlugin>(&printing_);
        registry_.add<SharePlugin>(&share_);
        // The registry and both plugins are members, so the global pointer is good only as long as
        // this object; cleanupTestCase() takes it back.
        PluginRegistry::setInstance(&registry_);
    }
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        // The language belongs to the whole process and not to the controller, so it is set for
        // each test before any text is compared.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // A new folder for every test. A file printed by an earlier test would otherwise break the
        // check that nothing was printed.
        dir_ = std::make_unique<QTemporaryDir>();
        printing_.path = dir_->filePath(QStringLiteral("printed.pdf"));
        printing_.jobs.clear();
        share_.files.clear();
        share_.answer = SharePlugin::Status::Saved;
        bo_.log().clear();
    }
    void cleanup()
    {
        // Requests still under way must end before the fixture they talk to is taken down.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    // The defaults are label_50x30 with shop name and price on and the internal code off. A
    // missing key keeps its default, and so does an unknown paper. A key that is present decides
    // for itself, in any of several forms: 0, "0" and null are off, 1 and "true" are on.
    void optionsStartFromTheShopsSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("price");
        QTest::addColumn<bool>("sku");
        QTest::newRow("none") << "{}"
                              << "label_50x30" << true << true << false;
        QTest::newRow("unknown paper, price 0") << R"({"paper": "label_99", "show_price": 0})"
                                                << "label_50x30" << true << false << false;
        QTest::newRow("all given") << R"({"paper": "roll_80", "show_store": "0", "show_price": "true", "show_sku": 1})"
                                   << "roll_80" << false << true << true;
        QTest::newRow("a present null is off") << R"({"paper": "a4", "show_store": null})"
                                               << "a4" << false << true << false;
    }
    void optionsStartFromTheShopsSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QString, paper);
        QFETCH(bool, store);
        QFETCH(bool, price);
        QFETCH(bool, sku);
        // The options are settled in the constructor, so they can be compared without running
        // anything.
        LabelSheetController c({part(1, 3)}, Json::parse(settings.toStdString()));
        const LabelOptions& o = c.options.get();
        QCOMPARE(o.paper, paper);
        QCOMPARE(o.showStore, store);
        QCOMPARE(o.showPrice, price);
        QCOMPARE(o.showSku, sku);
    }

    void copiesStartAtOneAndStayInBounds()
    {
        LabelSheetController c({part(1, 3), part(2, 0), {{"part_id", "7x"}, {"part_name", "Screw set"}}}, {});
        QCOMPARE(c.total(), 3);
        // An id that is not a number ("7x") is read as 0. The part stays on the sheet and still
        // has its one copy, which makes the total 3.
        QCOMPARE(c.parts().at(2).id, 0);
        // The first step goes from 1 to 0 and the second must stop there, not go to -1.
        c.step(2, -1);
        c.step(2, -1);
        QCOMPARE(c.copiesOf(2), 0);
        // The limit is tried by both ways in: steps from 499 go to 500 and stay, and the 9000 set
        // directly below is cut to 500.
        c.setCopies(1, 499);
        c.step(1, 1);
        c.step(1, 1);
        QCOMPARE(c.copiesOf(1), 500);
        c.setCopies(1, 9000);
        QCOMPARE(c.copiesOf(1), 500);
        // A part the sheet does not list gets nothing.
        c.setCopies(99, 4);
        QCOMPARE(c.copiesOf(99), 0);
        // 500 for the first part, 0 for the second and 1 for the third; the 4 copies for an
        // unknown part add nothing.
        QCOMPARE(c.total(), 501);
        const QList<LabelItem> items = c.items();
        // A part with 0 copies is still listed, so the items keep the places of the parts.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].count, 500);
        QCOMPARE(items[1].count, 0);
        QCOMPARE(items[2].part.name, QStringLiteral("Screw set"));
    }

    // The result always lies between 1 and 500: an empty or negative stock still gives one label,
    // and 800 is cut to 500. A fraction loses its decimals, so 4.9 gives 4.
    void matchStockTakesTheQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("copies");
        QTest::newRow("none in stock") << "0" << 1;
        QTest::newRow("more than 500") << "800" << 500;
        QTest::newRow("as text") << R"("7")" << 7;
        QTest::newRow("negative") << "-3" << 1;
        QTest::newRow("a fraction") << "4.9" << 4;
    }
    void matchStockTakesTheQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(int, copies);
        Json p = part(5, 0);
        // The quantity is parsed from JSON text, so that one column can carry a number, a fraction
        // or a quoted string.
        p["quantity"] = Json::parse(quantity.toStdString());
        LabelSheetController c({p}, {});
        c.matchStock();
        QCOMPARE(c.copiesOf(5), copies);
    }

    void aTotalOfZeroMakesNothing()
    {
        RecordingNotices notices;
        LabelSheetController c({part(1, 3)}, {});
        c.step(1, -1);
        QCOMPARE(c.total(), 0);
        c.run(false);
        c.run(true);
        // Settling first gives a request sent by mistake time to arrive; without it the count of 0
        // below would prove little.
        QVERIFY(bo_.settle());
        QVERIFY(printing_.jobs.isEmpty());
        QVERIFY(share_.files.isEmpty());
        QVERIFY(!QFile::exists(printing_.path));
        QCOMPARE(remembered(), 0);
        QVERIFY(notices.shown.isEmpty());
        // busy has to be false after a run that did nothing as well, or the buttons would stay
        // blocked.
        QVERIFY(!c.busy.get());
    }

    void printsAndSharesUnderTheirNames()
    {
        RecordingNotices notices;
        LabelSheetController c({part(1, 3)}, {{"paper", "label_40x30"}});
        c.setCopies(1, 2);
        c.run(false);
        QCOMPARE(printing_.jobs, QStringList{QStringLiteral("tolvaren_labels")});
        const QByteArray printed = readFile(printing_.path);
        const QList<QSizeF> pages = PdfTools::pageSizes(printed);
        // On label paper every copy is a page of its own, so two copies make two pages.
        QCOMPARE(pages.size(), 2);
        // The paper's 40 × 30 mm in PDF points, at 72 to the inch: 40 / 25.4 × 72 = 113.39 and 30
        // / 25.4 × 72 = 85.04. Half a point is allowed for rounding.
        QVERIFY(qAbs(pages[0].width() - 113.39) <= 0.5 && qAbs(pages[0].height() - 85.04) <= 0.5);
        // The shop and its currency are the signed-in branch's.
        const QString text = PdfTools::normalised(PdfTools::text(printed));
        QVERIFY2(text.contains(QStringLiteral("Kestrel Phone Repair")) && text.contains(QStringLiteral("₺950")),
                 qPrintable(text));

        // The second run on the same controller shows that the first one left it ready, and that
        // sharing builds the same two labels again.
        c.run(true);
        QCOMPARE(share_.files.size(), 1);
        QCOMPARE(share_.files[0].name, QStringLiteral("tolvaren_labels.pdf"));
        QCOMPARE(share_.files[0].mimeType, QStringLiteral("application/pdf"));
        QCOMPARE(PdfTools::pageSizes(share_.files[0].bytes).size(), 2);
        QVERIFY(notices.shown.isEmpty());
        QVERIFY(!c.busy.get());
    }

    // Only an admin's choices are remembered for the shop. The rows cover both printing and
    // sharing, and the last one makes the back office refuse the settings.
    void remembering_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("share");
        QTest::newRow("cashier") << "cashier" << false << false;
        QTest::newRow("technician shares") << "technician" << false << true;
        QTest::newRow("admin") << "admin" << false << false;
        QTest::newRow("admin shares") << "admin" << false << true;
        QTest::newRow("admin refused") << "admin" << true << false;
    }
    void remembering()
    {
        QFETCH(QString, role);
        QFETCH(bool, refused);
        QFETCH(bool, share);
        // Replaces the admin session that init() opened. The log is cleared afterwards, so the new
        // sign-in is not in it either.
        QVERIFY(f_.signIn(role));
        bo_.log().clear();
        if (refused)
            bo_.server().answerJson(QStringLiteral("parts_label_settings"), 500,
                                    {{"success", false}, {"message", "server_error"}}, 1);
        RecordingNotices notices;
        // The starting paper differs from the one chosen next, so the body below can only match if
        // the choices are sent and not the settings the sheet began with.
        LabelSheetController c({part(1, 3)}, {{"paper", "label_50x25"}});
        c.choosePaper(QStringLiteral("roll_58"));
        c.setShows(LabelOptions::Line::store, false);
        c.setShows(LabelOptions::Line::sku, true);
        c.run(share);
        // The settings go out as a request of their own, so it has to be settled before it can be
        // counted or the stored value read.
        QVERIFY(bo_.settle());

        // The labels go out whoever asks and whatever the back office answers.
        QCOMPARE(printing_.jobs.size(), share ? 0 : 1);
        QCOMPARE(share_.files.size(), share ? 1 : 0);
        QVERIFY(notices.shown.isEmpty());
        QVERIFY(!c.busy.get());
        // For the other roles not a single request may go out: the controller does not ask and
        // then get refused.
        if (role != QLatin1String("admin")) {
            QCOMPARE(remembered(), 0);
            return;
        }
        QCOMPARE(remembered(), 1);
        const Json body = bo_.log().last(QStringLiteral("parts_label_settings")).body;
        // Compared as text, which fixes the order of the keys and the form of the flags: 0 and 1,
        // not false and true. The price was never touched and is still sent, as 1.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"paper":"roll_58","show_store":0,"show_price":1,"show_sku":1})"));
        // After a refusal the shop keeps the paper it had before, label_50x30.
        QCOMPARE(QString::fromStdString(storedSettings().value("paper", std::string())),
                 refused ? QStringLiteral("label_50x30") : QStringLiteral("roll_58"));
    }

    void theBackOfficeTakesSettingsFromAnAdminOnly()
    {
        // What a client that asked anyway would get: the real service's refusal.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        // Sent through ApiClient directly, because the controller would not make this request for
        // a cashier.
        auto out = runTask(ApiClient::I().post(QStringLiteral("parts_label_settings"), {{"paper", "a4"}}));
        const auto error = out.errorAs<ApiException>();
        // Checked before it is used: it is empty if the call succeeded or failed in another way.
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("forbidden"));
        QCOMPARE(QString::fromStdString(storedSettings().value("paper", std::string())), QStringLiteral("label_50x30"));
    }

    void aFailedBuildIsToldAndKeepsTheChoices()
    {
        RecordingNotices notices;
        // Code 128 has no symbols for Arabic letters and digits, so building the labels fails
        // before anything reaches the printer.
        LabelSheetController c({part(1, 3, "ب١٢")}, {{"paper", "a4"}});
        c.setCopies(1, 3);
        c.run(false);
        QVERIFY(bo_.settle());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown[0].kind, Notices::Kind::Error);
        // The notice names the barcode type, so the user can tell the cause from a general
        // failure.
        QVERIFY2(notices.shown[0].text.contains(QStringLiteral("Code 128")), qPrintable(notices.shown[0].text));
        QVERIFY(printing_.jobs.isEmpty());
        // Nothing remembered for labels that were never made.
        QCOMPARE(remembered(), 0);
        // After a failure the sheet must be usable again, with paper and copies as they were, so
        // that another try does not start from the beginning.
        QVERIFY(!c.busy.get());
        QCOMPARE(c.options.get().paper, QStringLiteral("a4"));
        QCOMPARE(c.copiesOf(1), 3);
    }

    void aPrinterThatFailsIsTold()
    {
        RecordingNotices notices;
        // No file can be written where the printer is pointed.
        printing_.path = dir_->filePath(QStringLiteral("missing/folder/printed.pdf"));
        LabelSheetController c({part(1, 3)}, {});
        c.run(false);
        // The job was recorded, so the labels were built and the failure comes from the printing
        // step. This is what sets the case apart from the test above, where no job is made.
        QCOMPARE(printing_.jobs.size(), 1);
        QCOMPARE(notices.shown.size(), 1);
        // A printing failure is told with the general text, unlike a build failure, which says
        // what was wrong.
        QCOMPARE(notices.shown[0].text, tx(QStringLiteral("err.generic")));
        QVERIFY(!c.busy.get());
    }
};

QTEST_MAIN(TstLabelSheetLogic)
#include "tst_label_sheet_logic.moc"
