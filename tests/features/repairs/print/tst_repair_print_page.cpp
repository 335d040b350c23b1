// The repair print page over real HTTP against the test back office's demo shop: the remembered
// layout, the paper line, a document built only when the layout changed, a build error in the
// preview and as a toast, printing onto a PDF printer, sharing through the Qt share plugin, the
// WhatsApp chat, and a failed fetch with its retry.
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/print/pdf_document.h"
#include "core/storage/app_storage.h"
#include "features/repairs/print/repair_print_controller.h"
#include "features/repairs/print/repair_print_page.h"
#include "host/plugins/qt_share_plugin.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/pdf_file_printing.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/paint/text_line.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

using page_test::click;

namespace {

// A repair of the demo shop, and below it the tracking number the page and the file names are
// expected to show for it.
constexpr int kRepair = 5001;
const QString kTrack = QStringLiteral("KD-24001");

// A file that cannot be opened gives empty bytes, so the check for "%PDF" fails the case instead
// of the read.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A case opens the page in a Navigator of its own, waits for the cards and the preview, clicks,
// and then looks at what left the program: the print job, the saved file, the launched URL or the
// toast. Printing and URL launching go to recorders registered once for the run; storage, download
// folder and share plugin are new for each case.
class TstRepairPrintPage : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    std::unique_ptr<Navigator> root_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QtSharePlugin> share_;
    // Paths the share plugin asked to reveal after saving. An entry is the sign that a share went
    // through to its end.
    QStringList revealed_;
    PdfFilePrinting printing_;
    RecordingLauncher launcher_;
    PluginRegistry registry_;

    // Transitions are off and their times zero, so the page is in place as soon as the navigator
    // starts. The fallback route has no builder, because these cases are not meant to reach it.
    static RouteTable routes()
    {
        const std::chrono::milliseconds none(0);
        return RouteTable(
            {RouteDef{QStringLiteral("/repairs/print"), [](const Json& a) { return new RepairPrintPage(a); },
                      RouteTransition::None, none, none}},
            RouteDef{QStringLiteral("/404"), {}, RouteTransition::None, none, none});
    }

    static std::unique_ptr<Navigator> navigator(const Json& argument)
    {
        const RouteTable table = routes();
        // The table is captured by value: the local one is gone when this function returns, but
        // the navigator keeps calling the lambda.
        auto nav = std::make_unique<Navigator>([table](const RouteSettings& s) { return table.make(s); });
        nav->makeRoot();
        nav->resize(1100, 760);
        nav->start(QStringLiteral("/repairs/print"), argument);
        nav->show();
        return nav;
    }

    // The new navigator is complete before the assignment destroys the old one along with its
    // page, so pointers from an earlier open() are no longer valid. The cast gives null if the
    // route led to another page.
    RepairPrintPage* open(const Json& argument = kRepair)
    {
        root_ = navigator(argument);
        return qobject_cast<RepairPrintPage*>(root_->currentPage());
    }

    // Waits until the preview shows the pages or the error of `layout`.
    static bool previewDone(RepairPrintPage* page, const QString& layout)
    {
        // The layout is compared as well as the state: right after a click the preview may still
        // be Ready with the pages of the layout chosen before.
        const auto done = [&] {
            const RepairPrintPreview& p = page->controller()->preview.get();
            return p.profile == layout
                   && (p.state == RepairPrintPreview::State::Ready || p.state == RepairPrintPreview::State::Failed);
        };
        return QTest::qWaitFor(done, 5000);
    }

    // The demo shop's answer for `id`, changed by `edit`, served once in its place.
    void serveChanged(int id, const std::function<void(Json&)>& edit)
    {
        // Fetches the real answer first, so the changed one stays complete. This request reaches
        // the server too and would count in its log.
        auto fetched = runTask(ApiClient::I().get(QStringLiteral("repairs_print"), Json{{"id", id}}));
        QVERIFY(fetched.value);
        Json answer = *fetched.value;
        answer["success"] = true;
        edit(answer);
        // Answers the next request whatever id it asks for, which the "no track" row uses to open
        // repair 12 with another repair's data.
        bo_.server().answerJson(QStringLiteral("repairs_print"), 200, answer, 1);
    }

    // No toast gives an empty text, so an isEmpty() check also means that nothing was reported.
    QString toastText() const { return Toast::current() ? Toast::current()->text() : QString(); }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // The plugins are registered by address and live as long as the test object. The share
        // plugin is not here because it needs the folder that init() makes for each case.
        registry_.add<PrintingPlugin>(&printing_);
        registry_.add<UrlLauncherPlugin>(&launcher_);
        PluginRegistry::setInstance(&registry_);
    }

    // The registry is a member of this object, so the global pointer has to be cleared before the
    // object goes.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        // The store comes first, because the token set further down and a layout chosen in a case
        // are written to it.
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        AppStorage::setToken(bo_.tokenFor(QStringLiteral("technician")));
        // Replacing the folder object removes the previous folder with its files, so a PDF found
        // later was saved by this case.
        dir_ = std::make_unique<QTemporaryDir>();
        revealed_.clear();
        share_ = std::make_unique<QtSharePlugin>(dir_->filePath(QStringLiteral("Downloads")),
                                                 [this](const QString& path) { revealed_ << path; });
        // Registered anew for each case, because the plugin object itself has just been replaced.
        registry_.add<SharePlugin>(share_.get());
        printing_.path = dir_->filePath(QStringLiteral("printed.pdf"));
        printing_.jobs.clear();
        launcher_.calls.clear();
        Toast::hide();
    }

    void cleanup()
    {
        // The page goes before the store it reads from and writes to. The short wait further down
        // lets the event loop carry out deletions that were only scheduled.
        root_.reset();
        Toast::hide();
        QTest::qWait(1);
        store_.reset();
    }

    void paperLabel_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("label") << R"({"regular": {"width_mm": 58, "height_mm": 40}})" << QStringLiteral("58 × 40 mm");
        QTest::newRow("roll") << R"({"regular": {"width_mm": 80, "height_mm": 0}})" << QStringLiteral("80 mm");
        // Without a width there is no paper line at all, even if the height is known.
        QTest::newRow("no width") << R"({"regular": {"width_mm": 0, "height_mm": 40}})" << QString();
        QTest::newRow("half") << R"({"regular": {"width_mm": 57.5}})" << QStringLiteral("57.5 mm");
        // Lengths are rounded to one decimal, so 57.26 becomes 57.3, and a whole number is written
        // without one. The height given as text is read as a number.
        QTest::newRow("one decimal") << R"({"regular": {"width_mm": 57.26, "height_mm": "40"}})"
                                     << QStringLiteral("57.3 × 40 mm");
        // Only the chosen layout's own map counts, though the document falls back to the top level.
        QTest::newRow("layout missing") << R"({"width_mm": 80, "thermal": {"width_mm": 58}})" << QString();
    }

    void paperLabel()
    {
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        const Json data = {{"settings", Json::parse(settings.toStdString())}};
        QCOMPARE(RepairPrintController::paperLabel(data, QStringLiteral("regular")), expected);
    }

    void opensOnTheRememberedLayout_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("paper");
        QTest::newRow("nothing stored") << QString() << QStringLiteral("regular") << QStringLiteral("Paper: 80 mm");
        QTest::newRow("label") << QStringLiteral("label") << QStringLiteral("label")
                               << QStringLiteral("Paper: 62 × 40 mm");
        // A stored name that is not one of the layouts is passed over and the page opens on
        // "regular".
        QTest::newRow("unknown a4") << QStringLiteral("a4") << QStringLiteral("regular")
                                    << QStringLiteral("Paper: 80 mm");
    }

    void opensOnTheRememberedLayout()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, paper);
        if (!stored.isEmpty())
            AppStorage::setPrintProfile(stored);
        RepairPrintPage* page = open();
        QVERIFY(page);
        // The answer can only arrive through the event loop, which has not run since open(), so
        // the spinner must still be there.
        QVERIFY(page->spinnerShown());
        QTRY_VERIFY(!page->cards().isEmpty());
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Print"));
        QCOMPARE(page->subtitleLine()->text(), QLatin1Char('#') + kTrack);
        QCOMPARE(page->chosenCard(), shown);
        QCOMPARE(page->paperText(), paper);
        QVERIFY(previewDone(page, shown));
        QVERIFY(page->previewPages() > 0);
        // One request, for the route's repair.
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_print")), 1);
    }

    void aChosenCardIsStoredAtOnce()
    {
        RepairPrintPage* page = open();
        QTRY_COMPARE(page->cards().size(), 3);
        QStringList order;
        for (Pressable* card : page->cards())
            order << card->objectName();
        // The cards carry the layout names as object names; the cases below rely on the order
        // regular, thermal, label when they click by index.
        QCOMPARE(order, RepairPrintController::layouts());
        click(page->cards()[1]);
        // Compared without waiting: the choice, the stored value and the paper line must have
        // changed by the time the click returns.
        QCOMPARE(page->chosenCard(), QStringLiteral("thermal"));
        QCOMPARE(AppStorage::printProfile(), QStringLiteral("thermal"));
        QCOMPARE(page->paperText(), QStringLiteral("Paper: 58 mm"));
        // The next page starts with it.
        page = open();
        QTRY_COMPARE(page->chosenCard(), QStringLiteral("thermal"));
    }

    void buildsOnlyWhenTheLayoutChanged()
    {
        RepairPrintPage* page = open();
        QTRY_COMPARE(page->cards().size(), 3);
        RepairPrintController* c = page->controller();
        QVERIFY(previewDone(page, QStringLiteral("regular")));
        click(page->cards()[2]);
        QVERIFY(previewDone(page, QStringLiteral("label")));
        click(page->cards()[0]);
        QVERIFY(previewDone(page, QStringLiteral("regular")));
        // Regular, label and regular again make three builds: the way back builds anew, so only
        // the latest document is kept.
        QCOMPARE(c->builds(), 3);

        // Printing right after paints the preview's document: nothing is built again.
        click(page->printButton());
        QTRY_VERIFY(!c->busy.get());
        // Still three, so the print used the document already made for the preview.
        QCOMPARE(c->builds(), 3);
        // The job name joins a fixed prefix, the tracking number and the layout, and the recorder
        // must have got it once.
        QCOMPARE(printing_.jobs, QStringList{QStringLiteral("tolvaren_KD-24001_regular.pdf")});
        QVERIFY(toastText().isEmpty());
        const QByteArray printed = readFile(printing_.path);
        QVERIFY(printed.startsWith("%PDF"));
        const QString text = PdfTools::normalised(PdfTools::text(printed));
        QVERIFY2(text.contains(QLatin1Char('#') + kTrack) && text.contains(QStringLiteral("Repair receipt")),
                 qPrintable(text));
        // The paper of the document, whatever the printer offered: an 80 mm roll.
        const QList<QSizeF> sizes = PdfTools::pageSizes(printed);
        QCOMPARE(sizes.size(), 1);
        // 80 mm is 226.77 points; the 1.5 allows for a printer that rounds the paper size.
        QVERIFY2(qAbs(sizes[0].width() - 80 * 72 / 25.4) < 1.5, qPrintable(QString::number(sizes[0].width())));
    }

    void anArabicBarcodeFailsTheBuild()
    {
        // Changed in the shop's own data before the page opens, so the service itself answers with
        // it. The barcode there follows the tracking number.
        for (Json& r : bo_.shop().data()["repairs"]) {
            if (DemoShop::intOf(r, "r_id") == kRepair)
                r["track"] = "ر١٢";
        }
        RepairPrintPage* page = open();
        QTRY_COMPARE(page->cards().size(), 3);
        QVERIFY(previewDone(page, QStringLiteral("regular")));
        const QString error = page->previewError();
        QVERIFY2(error.contains(QStringLiteral("Code 128")), qPrintable(error));
        QCOMPARE(page->previewPages(), 0);

        // The same failure on print and share: a toast, nothing handed on, the page usable again.
        click(page->printButton());
        QTRY_COMPARE(toastText(), error);
        QVERIFY(printing_.jobs.isEmpty());
        QVERIFY(!page->controller()->busy.get());
        // The second toast will have the same words, so the first has to be gone or the next check
        // would pass on it.
        Toast::hide();
        QTRY_VERIFY(!Toast::current());
        click(page->shareButton());
        QTRY_COMPARE(toastText(), error);
        // A failed build must stop before the plugin is asked to save, so no empty or partial file
        // may be left behind.
        QVERIFY(QDir(dir_->filePath(QStringLiteral("Downloads"))).isEmpty());
        // Another layout with the barcode fails alike.
        click(page->cards()[1]);
        QVERIFY(previewDone(page, QStringLiteral("thermal")));
        QVERIFY(page->previewError().contains(QStringLiteral("Code 128")));
    }

    void shareSavesThePdf_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("withTrack");
        QTest::addColumn<QString>("file");
        QTest::newRow("track") << kRepair << true << QStringLiteral("tolvaren_KD-24001_regular.pdf");
        // Without a tracking number the file is named after the repair the route asked for: 12,
        // not the 5001 whose answer is served.
        QTest::newRow("no track") << 12 << false << QStringLiteral("tolvaren_12_regular.pdf");
    }

    void shareSavesThePdf()
    {
        QFETCH(int, id);
        QFETCH(bool, withTrack);
        QFETCH(QString, file);
        // Has to happen before the page opens, as the changed answer waits for the page's first
        // request.
        if (!withTrack)
            serveChanged(kRepair, [](Json& a) { a["repair"].erase("track"); });
        RepairPrintPage* page = open(id);
        QTRY_COMPARE(page->cards().size(), 3);
        QVERIFY(previewDone(page, QStringLiteral("regular")));
        click(page->shareButton());
        QTRY_COMPARE(revealed_.size(), 1);
        QCOMPARE(revealed_[0], QDir(dir_->filePath(QStringLiteral("Downloads"))).filePath(file));
        const QByteArray pdf = readFile(revealed_[0]);
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(PdfTools::normalised(PdfTools::text(pdf)).contains(QStringLiteral("Repair receipt")));
        // One build for the preview and none for the share, which saves the same document.
        QCOMPARE(page->controller()->builds(), 1);
        QVERIFY(!page->controller()->busy.get());
        QVERIFY(toastText().isEmpty());
    }

    void aShareThatCannotSaveSaysSo()
    {
        // The download folder's place is taken by a file: nothing can be saved there.
        QFile blocker(dir_->filePath(QStringLiteral("Downloads")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RepairPrintPage* page = open();
        QTRY_COMPARE(page->cards().size(), 3);
        click(page->shareButton());
        QTRY_COMPARE(toastText(), tx(QStringLiteral("err.generic")));
        QVERIFY(revealed_.isEmpty());
        // The button must accept clicks again, so the user can retry once the cause is gone.
        QTRY_VERIFY(page->shareButton()->isInteractive());
    }

    void whatsappOpensTheChat_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("opened");
        // The space in "Hello Ada" has to arrive as %20 for the chat to open with the whole text.
        QTest::newRow("phone") << QStringLiteral("905551112233")
                               << QStringLiteral("https://web.whatsapp.com/send?phone=905551112233&text=Hello%20Ada");
        QTest::newRow("no phone") << QString() << QString();
    }

    void whatsappOpensTheChat()
    {
        QFETCH(QString, phone);
        QFETCH(QString, opened);
        // Chooses the web address; the expected URL of the first row depends on this setting.
        AppStorage::setWaMode(QStringLiteral("web"));
        serveChanged(kRepair, [&](Json& a) { a["wa"] = {{"phone", phone.toStdString()}, {"text", "Hello Ada"}}; });
        RepairPrintPage* page = open();
        QTRY_COMPARE(page->cards().size(), 3);
        click(page->whatsappButton());
        // An empty phone is reported to the user, and the launcher must not be called with a chat
        // that has no number.
        if (opened.isEmpty()) {
            QTRY_COMPARE(toastText(), QStringLiteral("The customer has no valid phone number"));
            QVERIFY(launcher_.calls.isEmpty());
        } else {
            QTRY_COMPARE(launcher_.urls(), QStringList{opened});
            QVERIFY(toastText().isEmpty());
        }
    }

    void aFailedFetchShowsTheErrorWithRetry()
    {
        // The failure is served once, so the retry below reaches the demo shop's normal answer.
        bo_.server().answerJson(QStringLiteral("repairs_print"), 404,
                                Json{{"success", false}, {"message", "not_found"}}, 1);
        RepairPrintPage* page = open();
        QTRY_VERIFY(page->errorView());
        // The service sends a code, not a sentence; the page must show the text that ApiException
        // gives for it.
        QCOMPARE(page->errorView()->spec().title.text(), ApiException::errorText(QStringLiteral("not_found")));
        QVERIFY(page->cards().isEmpty());
        // The tracking number comes with the answer, so without one the line under the title stays
        // empty.
        QVERIFY(page->subtitleLine()->text().isEmpty());
        QVERIFY(page->errorView()->actionButton());
        click(page->errorView()->actionButton());
        QTRY_COMPARE(page->cards().size(), 3);
        QVERIFY(!page->errorView());
        // One failed request and one retry; a page that fetched again by itself would raise the
        // count.
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_print")), 2);
        QVERIFY(previewDone(page, QStringLiteral("regular")));
    }

    // Passes navigator() and not open(), so the gallery owns the windows it renders and root_
    // stays empty.
    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("repair_print"), [] { return navigator(kRepair); }, 900);
    }
};

QTEST_MAIN(TstRepairPrintPage)
#include "tst_repair_print_page.moc"
