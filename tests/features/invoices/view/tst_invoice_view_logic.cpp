// The invoice view's controller against the test back office over real HTTP: the query by type,
// overlapping loads answered in reverse order, the PDF shared and printed under the invoice's
// number, the WhatsApp chat, and voiding and deleting with what follows each (a toast, leaving the
// page or staying on the record the service gives now), refused without the right to manage.
#include "core/api/api_client.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/invoices/view/invoice_view_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/recording_share.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kRepair = 5001;     // delivered, paid in full
constexpr int kSale = 7001;       // a sold device of the branch
// Searched for in the text of the printed PDF, to prove that the document belongs to the repair
// kRepair.
const QString kTrack = QStringLiteral("KD-24001");

// Stands in for the print dialog until the shared one is in tests/support: the job's name, and
// the document painted on a PDF writer as the chosen printer.
class PrintRecorder : public PrintingPlugin {
public:
    QStringList jobs;
    QByteArray printed;

    // The writer is declared after the buffer and so is destroyed first, finishing the PDF while
    // the buffer is still open. `printed` is therefore complete only once this returns. A paint
    // callback that gives false is reported as Failed.
    Outcome print(const QString& jobName, const PaintDocument& paint) override
    {
        jobs << jobName;
        // Opening a QBuffer write-only does not truncate it; without this, a shorter second
        // document would keep the tail of the first.
        printed.clear();
        QBuffer buffer(&printed);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        return paint(writer) ? Outcome::Printed : Outcome::Failed;
    }
};

} // namespace

// Exercises the controller without its page. The share, print and launcher plugins are replaced by
// recorders for the whole run, while the back office is set up anew for each test. Where a test
// needs a finished result it wraps the call in runTask(); where it needs calls to overlap it
// starts them bare and polls afterwards. Notices and navigation are recorded by objects local to
// the tests that look at them.
class TstInvoiceViewLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    BackofficeFixture& bo_ = f_.bo();
    PluginRegistry registry_;
    RecordingShare share_;
    PrintRecorder printing_;
    RecordingLauncher launcher_;

    // A controller for `type` and `id` that has its first answer.
    std::unique_ptr<InvoiceViewController> opened(const QString& type, qint64 id)
    {
        auto c = std::make_unique<InvoiceViewController>(type, id);
        c->init();
        // Runs the load to its end, so the caller finds either a record in `data` or a failure in
        // `error`.
        runTask(c->load());
        return c;
    }
    // The demo shop's answer for a repair, changed by `edit`, served once in its place.
    void serveChanged(const std::function<void(Json&)>& edit)
    {
        // Starts from a real answer, so an edit has to touch only the field under test. The fetch
        // must come before the override is set, or it would use up the single changed reply
        // itself.
        const auto fetched = runTask(ApiClient::I().get(QStringLiteral("invoices_get"),
                                                        Json{{"type", "repair"}, {"repair_id", kRepair}}));
        QVERIFY(fetched.value);
        Json answer = *fetched.value;
        // Set explicitly because the object is sent as the complete body; the reply is then a
        // success whatever the client left in the value it handed back.
        answer["success"] = true;
        edit(answer);
        bo_.server().answerJson(QStringLiteral("invoices_get"), 200, answer, 1);
    }
    // Keeps the order in which the notices appeared. Comparing the result with a one-element list
    // thus also proves that no second notice of that kind was shown.
    static QStringList shownOf(Notices::Kind kind, const RecordingNotices& n)
    {
        QStringList out;
        for (const auto& notice : n.shown)
            if (notice.kind == kind)
                out << notice.text;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare translated texts such as "Cancelled" and "Deleted", so the tables are
        // loaded before any of them runs.
        Translation::instance().setTables(TextTables::bundled());
        // The registry is given the addresses of members of this object, which keeps ownership of
        // the recorders. They are registered once and only emptied between tests.
        registry_.add<SharePlugin>(&share_);
        registry_.add<PrintingPlugin>(&printing_);
        registry_.add<UrlLauncherPlugin>(&launcher_);
        PluginRegistry::setInstance(&registry_);
    }

    // The global pointer refers to a member, so it is taken back before this object goes away.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Comes after the sign-in, whose own requests would otherwise be in the log the tests
        // read.
        bo_.log().clear();
        share_.files.clear();
        printing_.jobs.clear();
        launcher_.calls.clear();
    }

    void cleanup()
    {
        // Requests may still be under way when a test ends, so they are let finish before the
        // fixture is taken down.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void asksByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sale") << "sale" << R"({"type":"sale","sale_id":9})" << "not_found";
        QTest::newRow("repair") << "repair" << R"({"type":"repair","repair_id":9})" << "not_found";
        // A type that is neither sale nor repair is still sent, with the id under repair_id, and
        // the refusal comes from the back office as invalid_type.
        QTest::newRow("another type") << "refund" << R"({"type":"refund","repair_id":9})" << "invalid_type";
    }

    void asksByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, query);
        QFETCH(QString, refusal);
        auto c = opened(type, 9);
        const HttpRequest sent = bo_.log().last(QStringLiteral("invoices_get"));
        // The query's keys in the order sent; the back office reads every value as text.
        QStringList keys;
        for (auto it = sent.query.begin(); it != sent.query.end(); ++it)
            keys << QString::fromStdString(it.key()) + QLatin1Char('=') + JsonRead::str(sent.query, it.key());
        // Built the same way as `keys`, so both are plain lists such as "type=sale", "sale_id=9".
        // Reading values as text makes the number 9 in the table equal to the "9" of a query
        // string.
        QStringList expected;
        const Json wanted = Json::parse(query.toStdString());
        for (auto it = wanted.begin(); it != wanted.end(); ++it)
            expected << QString::fromStdString(it.key()) + QLatin1Char('=') + JsonRead::str(wanted, it.key());
        QCOMPARE(keys, expected);
        // Nothing of that id: the failure is held, no record.
        QVERIFY(!c->data.get());
        QCOMPARE(c->error.get()->code(), refusal);
    }

    void theNewerOfTwoLoadsWins()
    {
        auto c = opened(QStringLiteral("repair"), kRepair);
        QVERIFY(c->data.get());
        ReplyOverride older;
        // The reply is held back so that it arrives after the newer one. With `times` at 1 it
        // catches the first load only and leaves the second to the next reply.
        older.holdForLater = true;
        older.times = 1;
        Json stale = {{"success", true}, {"invoice_no", "OLD"}, {"voided", false}};
        older.response = HttpResponse::json(200, stale);
        bo_.server().addOverride(QStringLiteral("invoices_get"), older);
        // Not awaited: the second load has to start while this one is still open.
        c->load();
        bo_.server().answerJson(QStringLiteral("invoices_get"), 200,
                                {{"success", true}, {"invoice_no", "NEW"}, {"voided", true}}, 1);
        c->load();
        QTRY_COMPARE(c->data.get()->invoiceNo, QStringLiteral("NEW"));
        QTRY_COMPARE(bo_.server().heldCount(), 0);
        // The stale reply has left the server by now but may not have reached the controller. Only
        // after settling does the repeated comparison prove that "OLD" was ignored on arrival.
        QVERIFY(bo_.settle());
        QCOMPARE(c->data.get()->invoiceNo, QStringLiteral("NEW"));
        QVERIFY(c->data.get()->voided);

        // A failure overtaken by a good answer is not shown either.
        older.response = Envelope::fail(500, QStringLiteral("server_error"));
        bo_.server().addOverride(QStringLiteral("invoices_get"), older);
        c->load();
        c->load();
        QTRY_COMPARE(bo_.server().heldCount(), 0);
        QVERIFY(bo_.settle());
        QVERIFY(!c->error.get());
    }

    void sharesAndPrintsUnderTheNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        // The column holds JSON text: "\"INV-7\"" parses to a string and "null" to a JSON null,
        // while an empty cell means that the key is left out. Both of the latter fall back to
        // invoice.pdf.
        QTest::newRow("numbered") << "\"INV-7\"" << "INV-7.pdf";
        QTest::newRow("no number") << "" << "invoice.pdf";
        QTest::newRow("null") << "null" << "invoice.pdf";
    }

    void sharesAndPrintsUnderTheNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        serveChanged([&](Json& a) {
            // Removed first, so that the row without a number really serves an answer lacking the
            // key.
            a.erase("invoice_no");
            if (!number.isEmpty())
                a["invoice_no"] = Json::parse(number.toStdString());
        });
        auto c = opened(QStringLiteral("repair"), kRepair);
        runTask(c->share());
        QCOMPARE(share_.files.size(), 1);
        QCOMPARE(share_.files.first().name, file);
        QCOMPARE(share_.files.first().mimeType, QStringLiteral("application/pdf"));
        QCOMPARE(PdfTools::pageSizes(share_.files.first().bytes).size(), 1);
        QVERIFY(!c->busy.get());

        runTask(c->print());
        // The print job carries the same name as the shared file, extension included.
        QCOMPARE(printing_.jobs, QStringList{file});
        QCOMPARE(PdfTools::pageSizes(printing_.printed).size(), 1);
        QVERIFY(PdfTools::normalised(PdfTools::text(printing_.printed)).contains(kTrack));
        // One build for the share and one for the print: the second output makes its document
        // again and does not reuse the first.
        QCOMPARE(c->builds(), 2);
    }

    void busyHoldsTheOtherOutputBack()
    {
        // The logo comes slowly: the share is still making its document.
        bo_.server().servePath(QStringLiteral("/uploads/slow.png"),
                               [](const HttpRequest&) { return HttpResponse::text(404, "missing"); });
        ReplyOverride slow;
        slow.delayMs = 400;
        // Matches on the path, so only the logo is slowed by 400 ms and the invoice itself loads
        // at normal speed.
        slow.when = [](const HttpRequest& r) { return r.path == QLatin1String("/uploads/slow.png"); };
        bo_.server().addOverride(QString(), slow);
        serveChanged([](Json& a) { a["store"]["logo"] = "/uploads/slow.png"; });
        auto c = opened(QStringLiteral("repair"), kRepair);
        // Started without waiting; `busy` must be set by the time the call returns, as the next
        // line checks without polling.
        c->share();
        QVERIFY(c->busy.get());
        // Returns while the share is still at work and is dropped, not queued: once `busy` falls
        // there is one shared file and still no print job.
        runTask(c->print());
        QTRY_VERIFY(!c->busy.get());
        QCOMPARE(share_.files.size(), 1);
        QVERIFY(printing_.jobs.isEmpty());
    }

    void whatsappOpensTheChat_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("opened");
        // The number is reduced to its digits, so "+90 (555) 111-22 33" becomes 905551112233, and
        // the space in the text is encoded as %20.
        QTest::newRow("phone") << "+90 (555) 111-22 33" << "https://web.whatsapp.com/send?phone=905551112233&text=Hello%20Ada";
        QTest::newRow("no phone") << "" << "";
    }

    void whatsappOpensTheChat()
    {
        QFETCH(QString, phone);
        QFETCH(QString, opened);
        RecordingNotices notices;
        // Fixes the kind of link, since the expected address is the one for WhatsApp in the
        // browser.
        AppStorage::setWaMode(QStringLiteral("web"));
        serveChanged([&](Json& a) { a["wa"] = {{"phone", phone.toStdString()}, {"text", "Hello Ada"}}; });
        // The `this->` is needed because the fetched column `opened` hides the method of the same
        // name.
        auto c = this->opened(QStringLiteral("repair"), kRepair);
        runTask(c->whatsapp());
        if (opened.isEmpty()) {
            QCOMPARE(shownOf(Notices::Kind::Error, notices), QStringList{QStringLiteral("The customer has no valid phone number")});
            QVERIFY(launcher_.calls.isEmpty());
        } else {
            QCOMPARE(launcher_.urls(), QStringList{opened});
            QVERIFY(notices.shown.isEmpty());
        }
    }

    void aVoidAndWhatFollows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("leaves");
        // Voiding a sale leaves the page just as a deletion does; voiding a repair is the one case
        // that stays on the record.
        QTest::newRow("void a sale") << "sale" << kSale << "void" << "Cancelled" << true;
        QTest::newRow("void a repair") << "repair" << kRepair << "void" << "Cancelled" << false;
        QTest::newRow("delete a repair") << "repair" << kRepair << "delete" << "Deleted" << true;
        QTest::newRow("delete a sale") << "sale" << kSale << "delete" << "Deleted" << true;
    }

    void aVoidAndWhatFollows()
    {
        QFETCH(QString, type);
        QFETCH(int, id);
        QFETCH(QString, act);
        QFETCH(QString, toast);
        QFETCH(bool, leaves);
        // Neither recorder is handed to the controller, so both must exist before the action runs.
        RecordingNotices notices;
        RecordingNavigation nav;
        // Two routes are stacked so that leaving the page shows as a return to /invoices.
        nav.start(QStringLiteral("/invoices"));
        nav.push(QStringLiteral("/invoices/view"));
        auto c = opened(type, id);
        QVERIFY(c->data.get());
        // Preconditions of the test: without the right, or on an invoice already voided, the
        // action would not take the path checked here.
        QVERIFY(c->data.get()->canManage);
        QVERIFY(!c->data.get()->voided);
        const qsizetype loads = bo_.log().count(QStringLiteral("invoices_get"));
        runTask(c->act(act));
        const HttpRequest sent = bo_.log().last(QStringLiteral("invoices_action"));
        // Comparing the complete dumps also catches a field too many in the body.
        QCOMPARE(QString::fromStdString(sent.body.dump()),
                 QString::fromStdString(Json{{"type", type.toStdString()}, {"id", id}, {"act", act.toStdString()}}.dump()));
        QCOMPARE(shownOf(Notices::Kind::Success, notices), QStringList{toast});
        QVERIFY(!c->busy.get());
        QCOMPARE(currentName(&nav), leaves ? QStringLiteral("/invoices") : QStringLiteral("/invoices/view"));
        // Staying must reload the record exactly once, hence the count taken before the action
        // plus one.
        if (!leaves) {
            // The record as the service gives it now: the same invoice, voided.
            QCOMPARE(bo_.log().count(QStringLiteral("invoices_get")), loads + 1);
            QVERIFY(c->data.get()->voided);
        }
        // What the service did behind the invoice.
        auto again = opened(type, id);
        // A fresh controller asks the service again, independent of what the first one holds. A
        // voided sale can no longer be found, like anything deleted; a voided repair is still
        // there and marked as voided.
        if (act == QLatin1String("delete") || type == QLatin1String("sale"))
            QCOMPARE(again->error.get()->code(), QStringLiteral("not_found"));
        else
            QVERIFY(again->data.get()->voided);
    }

    void withoutTheRightNothingChanges()
    {
        // Replaces the admin session from init(), so the record now comes back with canManage
        // false.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        RecordingNotices notices;
        RecordingNavigation nav;
        nav.start(QStringLiteral("/invoices"));
        nav.push(QStringLiteral("/invoices/view"));
        auto c = opened(QStringLiteral("repair"), kRepair);
        QVERIFY(c->data.get());
        QVERIFY(!c->data.get()->canManage);
        // Called in spite of the missing right, because the refusal itself is under test: one
        // error notice, no success, the same page and `busy` released.
        runTask(c->act(InvoiceViewController::kVoid));
        QCOMPARE(shownOf(Notices::Kind::Error, notices).size(), 1);
        QVERIFY(shownOf(Notices::Kind::Success, notices).isEmpty());
        QCOMPARE(currentName(&nav), QStringLiteral("/invoices/view"));
        QVERIFY(!c->busy.get());
        // Asked anew from the service, as the first controller's record alone would not prove that
        // nothing changed there.
        QVERIFY(!opened(QStringLiteral("repair"), kRepair)->data.get()->voided);
    }

    void editOpensWhatIsBehind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("route");
        QTest::newRow("repair") << "repair" << "/repairs/detail";
        QTest::newRow("sale") << "sale" << "/trading/detail";
    }

    void editOpensWhatIsBehind()
    {
        QFETCH(QString, type);
        QFETCH(QString, route);
        RecordingNavigation nav;
        nav.start(QStringLiteral("/invoices/view"));
        // Neither init() nor load() is called: edit() needs only the type and the id given here.
        // The id travels as the bare number 42, not wrapped in an object.
        InvoiceViewController c(type, 42);
        c.edit();
        QCOMPARE(currentName(&nav), route);
        QCOMPARE(currentArguments(&nav), Json(42));
    }
};

QTEST_MAIN(TstInvoiceViewLogic)
#include "tst_invoice_view_logic.moc"
