// The settings hub's tiles, the shop's details, selling and receipts and the print settings
// without a window, over real HTTP against the test back office's demo shop: who sees which
// tile, what each save sends and in which order it refreshes the profile, how the print record
// goes back unchanged but for the edits, and the ticket that the saved print settings then make.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/print/repair_pdf.h"
#include "features/repairs/print/repair_print_settings.h"
#include "features/settings/hub/hub_entries.h"
#include "features/settings/print/print_settings_editor.h"
#include "features/settings/sales/sales_settings_controller.h"
#include "features/settings/store/store_settings_controller.h"
#include "tests/features/settings/repair_form/form_settings_test.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace form_settings_test;

namespace {

// Works the settings controllers without any widget: a test opens a controller against the test
// back office, changes its values, runs save and compares what the back office logged, often byte
// for byte. Answers that the demo shop would not give are planted with answerGets before the
// controller is opened, because opening it loads the record. Notices are caught by a recorder made
// anew for each test, and the file dialog is replaced by a scripted picker for the whole run. The
// last test follows saved print settings as far as the pages of a finished PDF.
const QString kStoreGet = QStringLiteral("settings_get");
const QString kUpdate = QStringLiteral("settings_update");
const QString kSales = QStringLiteral("sales_settings");
const QString kPrint = QStringLiteral("settings_print");
constexpr int kRepair = 5001;

// Creates the controller and waits until the back office has come to rest, so the caller finds the
// record loaded. Null means that it did not come to rest. The caller keeps the returned owner for
// the whole test, as page->get() is only a bare pointer into it.
template <class C>
std::unique_ptr<OwnedController<C>> opened(BackofficeFixture& bo)
{
    auto c = std::make_unique<OwnedController<C>>();
    if (!bo.settle())
        return nullptr;
    return c;
}

const PrintSlider& sliderOf(const char* key)
{
    // Wrapped in QLatin1String, the keys are compared by their characters; two bare char pointers
    // would be compared by address.
    for (const PrintSlider& s : PrintSettingsEditor::sliders())
        if (QLatin1String(s.key) == QLatin1String(key))
            return s;
    // Ends the program on an unknown key, so a mistyped key cannot quietly test some other slider.
    qFatal("no slider %s", key);
}

// Makes a one-coloured picture of the given size and encodes it in memory. The buffer writes
// straight into bytes, which is why bytes can be returned without reading the buffer back.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

class TstSettingsStoreLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, which therefore has to stay declared above it.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<RecordingNotices> notices_;
    PluginRegistry registry_;
    ScriptedPicker picker_;

    // The kinds in the order shown. Comparing the whole list also catches a notice too many, such
    // as a success after an error.
    QList<Notices::Kind> noticeKinds() const
    {
        QList<Notices::Kind> out;
        for (const auto& n : notices_->shown)
            out << n.kind;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        // The picker and the registry are members that serve all tests of the run, so what a test
        // puts into the picker has to be taken out again in cleanup.
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }
    // The registry was handed over as a pointer to a member, so it is withdrawn before this object
    // goes.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        // Several tests compare English wording such as "Saved", so each test starts from the same
        // language whatever ran before.
        Translation::instance().setLanguage(QStringLiteral("en"));
        notices_ = std::make_unique<RecordingNotices>();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    // Requests still under way are given time to end before the scoped data and the fixture go;
    // whether they all did is not checked here. The recorder goes after the fixture, so it is
    // still there for a notice shown during teardown.
    void cleanup()
    {
        (void)bo_.settleWithTick(2000);
        Scoped::clear();
        f_.tearDown();
        notices_.reset();
        picker_.answer.reset();
    }

    // The hub's tiles -----------------------------------------------------------------------

    void hubTilesFollowRightsRoleAndActing_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<bool>("acting");
        QTest::addColumn<QList<QStringList>>("groups");
        const QStringList account{"/settings/profile", "/settings/notifications"};
        QTest::newRow("cashier, no rights") << "cashier"
                                            << "{}" << false << QList<QStringList>{account};
        // The admin role alone brings the branches tile, with no right needed. The next row has
        // the same role and rights but is acting, and the tile is gone.
        QTest::newRow("admin, no rights") << "admin"
                                          << "{}" << false << QList<QStringList>{{"/settings/branches"}, account};
        QTest::newRow("admin, acting") << "admin"
                                       << "{}" << true << QList<QStringList>{account};
        QTest::newRow("cashier with settings")
            << "cashier"
            << R"({"settings": true})" << false
            << QList<QStringList>{{"/settings/store", "/settings/print", "/settings/sales", "/settings/fields"},
                                  {"/settings/permissions"},
                                  account};
        QTest::newRow("referral true") << "technician"
                                       << R"({"referral": true})" << false
                                       << QList<QStringList>{account + QStringList{"/referral"}};
        // Only the JSON value true opens a tile. The number 1 does not, and in the next row
        // neither do the texts "true" and "1".
        QTest::newRow("referral 1") << "technician"
                                    << R"({"referral": 1})" << false << QList<QStringList>{account};
        QTest::newRow("referral text") << "technician"
                                       << R"({"referral": "true", "users": "1"})" << false
                                       << QList<QStringList>{account};
        // The order is part of the check: the branches tile, which comes from the role, stands
        // between store and print, which come from a right.
        QTest::newRow("every right")
            << "admin"
            << R"({"settings":true,"lists":true,"templates":true,"fault_presets":true,"categories":true,"users":true})"
            << false
            << QList<QStringList>{{"/settings/store", "/settings/branches", "/settings/print", "/settings/sales",
                                   "/settings/fields", "/settings/lists", "/settings/templates", "/settings/presets",
                                   "/settings/catalog"},
                                  {"/employees", "/settings/permissions"},
                                  account};
    }
    void hubTilesFollowRightsRoleAndActing()
    {
        QFETCH(QString, role);
        QFETCH(QString, permissions);
        QFETCH(bool, acting);
        QFETCH(QList<QStringList>, groups);
        QList<QStringList> shown;
        // The access is built by hand from the row, so neither the session nor the signed-in user
        // plays a part. A group left without entries must not be returned: it would add an empty
        // list to shown and fail the comparison.
        for (const HubGroup& g : hubGroups(HubAccess{Json::parse(permissions.toStdString()), role, acting})) {
            QStringList routes;
            for (const HubEntry& e : g.entries)
                routes << e.route;
            shown << routes;
        }
        QCOMPARE(shown, groups);
    }

    // Shop details --------------------------------------------------------------------------

    void storeNameOfSpacesSendsNothing()
    {
        auto page = opened<StoreSettingsController>(bo_);
        QVERIFY(page);
        StoreSettingsController* c = page->get();
        QVERIFY(c->data.get());
        QCOMPARE(c->name.get(), QStringLiteral("Kestrel Phone Repair – Kadıköy"));
        // Spaces alone count as an empty name. The save ends normally, without a request and
        // without a notice, and the error is left in nameError.
        c->name.set(QStringLiteral("   "));
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(c->nameError.get(), std::optional<QString>(QStringLiteral("This field is required")));
        QVERIFY(posts(bo_, kUpdate).isEmpty());
        QVERIFY(notices_->shown.isEmpty());
    }

    // The body is compared as raw bytes, so the order of the keys counts too. Country 0 means that
    // none is chosen and leaves the key out; 3 is added at the end as a number.
    void storeSaveSendsTrimmedValuesInOrder_data()
    {
        QTest::addColumn<int>("country");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no country") << 0
                                    << QByteArray(R"({"name":"Acme","phone":"0555","email":"a@b.c","city":"Izmir",)"
                                                  R"("address":"Main St 1","currency":"EUR"})");
        QTest::newRow("country") << 3
                                 << QByteArray(R"({"name":"Acme","phone":"0555","email":"a@b.c","city":"Izmir",)"
                                               R"("address":"Main St 1","currency":"EUR","country":3})");
    }
    void storeSaveSendsTrimmedValuesInOrder()
    {
        QFETCH(int, country);
        QFETCH(QByteArray, body);
        auto page = opened<StoreSettingsController>(bo_);
        QVERIFY(page);
        StoreSettingsController* c = page->get();
        c->name.set(QStringLiteral(" Acme "));
        // Typed in Arabic-Indic digits; the expected body has them as "0555".
        c->phone.set(QStringLiteral("٠٥٥٥"));
        c->email.set(QStringLiteral(" a@b.c"));
        c->city.set(QStringLiteral("Izmir "));
        c->address.set(QStringLiteral("Main St 1"));
        c->currency.set(QStringLiteral("EUR"));
        c->country.set(country);
        // The log already holds the requests of signing in and of loading the page. Remembering
        // the last number separates them from what the save sends.
        const int seq = bo_.log().all().last().seq;
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kUpdate).size(), 1);
        QCOMPARE(posts(bo_, kUpdate).first().rawBody, body);
        // Saved only after the profile came back, which then carries the new name.
        QStringList after;
        for (const HttpRequest& r : bo_.log().all())
            if (r.seq > seq)
                after << r.endpoint;
        // Only the first two requests are fixed, the update and then the profile. Others may
        // follow them.
        QCOMPARE(after.mid(0, 2), (QStringList{kUpdate, QStringLiteral("auth_me")}));
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Success});
        // The kinds were compared just before, so there is a first notice to read.
        QCOMPARE(notices_->shown.first().text, QStringLiteral("Saved"));
        // This name comes from the session, so it shows that the refreshed profile has arrived and
        // not only that the update was sent.
        QCOMPARE(f_.session()->storeName(), QStringLiteral("Acme"));
        QCOMPARE(c->data.get()->name, QStringLiteral("Acme"));
    }

    void storeCurrencyNotOfferedComesFirst()
    {
        // The shop's currency XAF is missing from the offered ones, and the country is the text
        // "0", which has to be read as none.
        answerGets(bo_, kStoreGet,
                   Json::parse(R"({"success":true,"store":{"name":"X","currency":"XAF","country":"0"},)"
                               R"("currencies":["USD","EUR"]})"));
        auto page = opened<StoreSettingsController>(bo_);
        QVERIFY(page);
        StoreSettingsController* c = page->get();
        // The shop's own currency is put in front of the offered ones. Without it the list would
        // have no entry for the present value, and the save below has to send XAF back untouched.
        QCOMPARE(c->currencyCodes(), (QStringList{"XAF", "USD", "EUR"}));
        QCOMPARE(c->country.get(), 0);
        QVERIFY(!c->chosenCountry());
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());
        const Json sent = posts(bo_, kUpdate).first().body;
        QCOMPARE(JsonRead::str(sent, "currency"), QStringLiteral("XAF"));
        QVERIFY(!sent.contains("country"));
    }

    void storeLogoGoesAsReducedJpeg()
    {
        QTemporaryDir dir;
        // The inner block closes the file, so the whole picture is on disk before the picker hands
        // out its path.
        const QString source = dir.filePath(QStringLiteral("logo.png"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png(2000, 1000));
        }
        picker_.answer = source;
        auto page = opened<StoreSettingsController>(bo_);
        QVERIFY(page);
        StoreSettingsController* c = page->get();
        QVERIFY(runTask(c->pickLogo()).finished);
        QVERIFY(c->logo.get());
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());
        const QList<HttpRequest> sent = posts(bo_, kUpdate);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().files.size(), 1);
        const UploadedFile& logo = sent.first().files.first();
        QCOMPARE(logo.field, QStringLiteral("logo"));
        // These are the opening bytes of a JPEG, although the picked file was a PNG.
        QVERIFY(logo.data.startsWith("\xFF\xD8\xFF"));
        // Reduced with its proportions kept: 2000 x 1000 times 0.4 gives 800 x 400.
        QCOMPARE(QImage::fromData(logo.data).size(), QSize(800, 400));
        QCOMPARE(JsonRead::str(sent.first().body, "name"), c->name.get());
        // The picked logo is let go after the save, so that a further save does not upload it
        // again.
        QVERIFY(!c->logo.get());
        // The session's store already has the new logo, so the profile was fetched after the
        // upload.
        QVERIFY(JsonRead::str(f_.session()->store(), "logo_url").startsWith(QStringLiteral("data:image/jpeg")));
    }

    void storeProfileFailureAfterSaveShowsNoSaved()
    {
        auto page = opened<StoreSettingsController>(bo_);
        QVERIFY(page);
        StoreSettingsController* c = page->get();
        c->name.set(QStringLiteral("Renamed"));
        // Set up after signing in and opening the page, so it is the refresh following the save
        // that fails.
        bo_.server().answerJson(QStringLiteral("auth_me"), 500, {{"success", false}, {"message", "server_error"}});
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kUpdate).size(), 1);
        // The update itself went through, yet the one notice is the error: success is told only
        // when the profile has come back too. The typed name stays, and saving is off again so
        // that the user can retry.
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Error});
        QCOMPARE(c->name.get(), QStringLiteral("Renamed"));
        QVERIFY(!c->saving.get());
    }

    void storeWritesNeedTheSettingsRight()
    {
        // Signs in a second time, over the admin from init, as a cashier with an empty set of
        // rights. Loading the page still works for this user; it is the save that ends in an
        // error.
        QVERIFY(f_.signIn(QStringLiteral("cashier"), Json::object()));
        auto page = opened<StoreSettingsController>(bo_);
        QVERIFY(page);
        StoreSettingsController* c = page->get();
        QVERIFY(c->data.get());
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Error});
        QCOMPARE(JsonRead::str(bo_.shop().data()["store"], "name"), QStringLiteral("Kestrel Phone Repair"));
    }

    // Selling and receipts ------------------------------------------------------------------

    void salesRecordReadLeniently_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("autoPrint");
        QTest::addColumn<QString>("footer");
        QTest::newRow("empty") << "{}" << false << "roll_80" << true << "";
        QTest::newRow("enabled text") << R"({"enabled":"1","receipt":{"paper":"a4","footer":"Bye"}})" << true << "a4"
                                      << true << "Bye";
        QTest::newRow("auto print 0") << R"({"enabled":true,"receipt":{"auto_print":0}})" << true << "roll_80" << true
                                      << "";
        QTest::newRow("auto print false")
            << R"({"enabled":0,"receipt":{"auto_print":false,"paper":"odd"}})" << false << "odd" << false << "";
    }
    void salesRecordReadLeniently()
    {
        QFETCH(QString, answer);
        QFETCH(bool, enabled);
        QFETCH(QString, paper);
        QFETCH(bool, autoPrint);
        QFETCH(QString, footer);
        answerGets(bo_, kSales, Json::parse(answer.toStdString()));
        auto page = opened<SalesSettingsController>(bo_);
        QVERIFY(page);
        SalesSettingsController* c = page->get();
        // The planted answers have no "success" key, and the record counts as loaded all the same.
        QVERIFY(c->loaded.get());
        QCOMPARE(c->enabled.get(), enabled);
        QCOMPARE(c->paper.get(), paper);
        QCOMPARE(c->autoPrint.get(), autoPrint);
        QCOMPARE(c->footer.get(), footer);
    }

    void salesSaveSendsOnceThenRefreshes()
    {
        auto page = opened<SalesSettingsController>(bo_);
        QVERIFY(page);
        SalesSettingsController* c = page->get();
        c->enabled.set(true);
        c->paper.set(QStringLiteral("roll_58"));
        c->footer.set(QStringLiteral("   "));
        // The demo shop does not print on its own: the save turns it on.
        c->autoPrint.set(true);
        const int seq = bo_.log().all().last().seq;
        // The delay keeps the first save waiting for its answer while the second is called. The
        // second then ends without sending anything, which leaves one request in the log.
        bo_.server().delay(kSales, 200);
        auto first = c->save();
        auto second = runTask(c->save());
        QVERIFY(second.finished);
        // The task is moved into the runner, so first must not be used after this line.
        QVERIFY(runTask(std::move(first)).finished);
        QVERIFY(bo_.settle());
        const QList<HttpRequest> sent = posts(bo_, kSales);
        QCOMPARE(sent.size(), 1);
        // The two switches are written differently: enabled as the number 1, auto_print as true.
        // The footer of three spaces is trimmed to an empty text.
        QCOMPARE(sent.first().rawBody,
                 QByteArray(R"({"enabled":1,"receipt":{"paper":"roll_58","footer":"","auto_print":true}})"));
        QStringList after;
        for (const HttpRequest& r : bo_.log().all())
            if (r.seq > seq)
                after << r.endpoint;
        QCOMPARE(after.mid(0, 2), (QStringList{kSales, QStringLiteral("auth_me")}));
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Success});
        QCOMPARE(ReceiptSettings::from(bo_.shop().data()["sales_settings"]["receipt"]).autoPrint, true);
    }

    // Print settings ------------------------------------------------------------------------

    void printSlidersShowWhatPrints_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("shown");
        QTest::newRow("text size 200") << R"({"font_scale":200})"
                                       << "font_scale" << 160.0;
        QTest::newRow("text size absent") << "{}"
                                          << "font_scale" << 100.0;
        QTest::newRow("text size 0") << R"({"font_scale":0})"
                                     << "font_scale" << 100.0;
        QTest::newRow("qr absent") << "{}"
                                   << "qr_size_mm" << 24.0;
        QTest::newRow("barcode negative") << R"({"barcode_height_mm":-3})"
                                          << "barcode_height_mm" << 10.0;
        QTest::newRow("margin absent") << "{}"
                                       << "margin_mm" << 0.0;
        QTest::newRow("offset text") << R"({"offset_x_mm":"-4"})"
                                     << "offset_x_mm" << -4.0;
    }
    void printSlidersShowWhatPrints()
    {
        QFETCH(QString, profile);
        QFETCH(QString, key);
        QFETCH(double, shown);
        // One record feeds both sides: the editor gets it over HTTP, and the printing reads it
        // directly further down.
        const Json regular = Json::parse(profile.toStdString());
        answerGets(bo_, kPrint, Json{{"success", true}, {"settings", {{"regular", regular}}}});
        auto page = opened<PrintSettingsEditor>(bo_);
        QVERIFY(page);
        PrintSettingsEditor* e = page->get();
        // Kept in a variable because constData points into it; the bytes have to live as long as
        // the pointer is used.
        const QByteArray k = key.toLatin1();
        QCOMPARE(e->sliderValue(sliderOf(k.constData())), shown);
        // What the printing reads for the same profile.
        const RepairPrintSettings printed =
            RepairPrintSettings::read(Json{{"settings", {{"regular", regular}}}}, QStringLiteral("regular"));
        // The size on the slider has to be the size on paper. This is checked for the QR code and
        // the barcode, whose values the printing gives in the same unit.
        if (key == QLatin1String("qr_size_mm"))
            QCOMPARE(printed.qrSizeMm, shown);
        if (key == QLatin1String("barcode_height_mm"))
            QCOMPARE(printed.barcodeHeightMm, shown);
        // Shown is not stored: the value stays as it was until the slider moves.
        QCOMPARE(e->profile(), regular);
        QVERIFY(!e->dirty.get());
    }

    void printEditsStoreInPlace()
    {
        // The record holds things that the editor must hand back as they are: the number 1 where a
        // field expects true, a text size above the slider's limit, a profile "x" it does not
        // know, and 2.0, which must not turn into 2.
        answerGets(bo_, kPrint, Json::parse(R"({"success":true,"settings":{
            "regular":{"paper":"label_50x30","width_mm":50,"height_mm":30,"font_scale":200,
                       "fields":{"qr":true,"logo":1}},
            "x":{"a":[1,2.0,true]}},
            "papers":{"roll_80":{"group":"roll","w":80,"h":0},"roll_57":{"group":"roll","w":57.5},
                      "label_50x30":{"group":"label","w":50,"h":30},"weird":{"group":"poster","w":1},
                      "custom":{"group":"custom"}},
            "fields":{"qr":{"group":"codes","label":"QR"},"logo":{"group":"store"},"barcode":{"group":"codes"}}})"));
        auto page = opened<PrintSettingsEditor>(bo_);
        QVERIFY(page);
        PrintSettingsEditor* e = page->get();
        // Papers are gathered by group, and "weird" is dropped since its group "poster" is not one
        // that is shown. With the fields below, barcode joins qr under "codes" although logo
        // stands between them in the record.
        QCOMPARE(
            e->paperGroups(),
            (QList<PaperGroup>{{"roll", {"roll_80", "roll_57"}}, {"label", {"label_50x30"}}, {"custom", {"custom"}}}));
        QCOMPARE(e->fieldGroups(), (QList<FieldGroup>{{"codes", {"qr", "barcode"}}, {"store", {"logo"}}}));
        // The record has no label for logo, so its key is shown instead.
        QCOMPARE(e->fieldLabel(QStringLiteral("logo")), QStringLiteral("logo"));
        QVERIFY(e->fieldOn(QStringLiteral("qr")));
        QVERIFY2(!e->fieldOn(QStringLiteral("logo")), "only true shows a field");
        // A paper whose height is 0 or absent is named by its width alone; one with both sizes is
        // named by the two.
        QCOMPARE(PrintSettingsEditor::paperText(e->papers()["roll_80"]), QStringLiteral("80 mm"));
        QCOMPARE(PrintSettingsEditor::paperText(e->papers()["roll_57"]), QStringLiteral("57.5 mm"));
        QCOMPARE(PrintSettingsEditor::paperText(e->papers()["label_50x30"]), QString::fromUtf8("50×30"));
        QVERIFY(!e->dirty.get());

        e->choosePaper(QStringLiteral("custom"));
        // The custom paper brings no sizes of its own, so those of the label chosen before stay as
        // a starting point.
        QCOMPARE(e->number("width_mm"), 50.0);
        QCOMPARE(e->number("height_mm"), 30.0);
        e->choosePaper(QStringLiteral("roll_80"));
        // A roll writes its own height of 0 over the 30 left from the label.
        QCOMPARE(e->number("height_mm"), 0.0);
        QVERIFY(e->dirty.get());
        // The slider is moved by steps, not by millimetres: position 5 is stored as 2.5, half a
        // millimetre a step from 0.
        e->moveSlider(sliderOf("margin_mm"), 5);
        QCOMPARE(e->number("margin_mm"), 2.5);
        QCOMPARE(PrintSettingsEditor::shortNumber(e->sliderValue(sliderOf("margin_mm"))), QStringLiteral("2.5"));
        e->setField(QStringLiteral("qr"), false);
        // The record has no copies, and that reads as 1.
        QCOMPARE(e->copies(), 1);
        // One step down and one up end at 1 again, but the value is now written into the profile,
        // so the body below has "copies":1 as a new key.
        e->stepCopies(-1);
        e->stepCopies(1);
        QCOMPARE(JsonRead::intv(e->profile(), "copies"), 1);

        QVERIFY(runTask(e->save()).finished);
        QVERIFY(bo_.settle());
        const QList<HttpRequest> sent = posts(bo_, kPrint);
        QCOMPARE(sent.size(), 1);
        // Edited keys keep their places, and the new ones follow at the end in the order of their
        // first edit: margin_mm, then copies. The text size goes back as 200 although its slider
        // would show 160, and whole sizes are written without a decimal point.
        QCOMPARE(sent.first().rawBody,
                 QByteArray(R"({"settings":{"regular":{"paper":"roll_80","width_mm":80,"height_mm":0,)"
                            R"("font_scale":200,"fields":{"qr":false,"logo":1},"margin_mm":2.5,"copies":1},)"
                            R"("x":{"a":[1,2.0,true]}}})"));
        // value(0) gives a default notice if the list is empty, so a missing notice fails the
        // comparison and does not stop the program.
        QCOMPARE(notices_->shown.value(0).text, QStringLiteral("Saved"));
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Success});
        QVERIFY(!e->dirty.get());
    }

    // One text field serves the titles of several tabs. This checks that each title is loaded on a
    // switch and that an edit lands in the profile it was typed for, not in the one opened next.
    void printTitlesGoIntoTheirOwnProfile()
    {
        answerGets(bo_, kPrint, Json::parse(R"({"success":true,"settings":{
            "regular":{"title_text":"R"},"thermal":{"title_text":"T"},"label":{"title_text":"L"}}})"));
        auto page = opened<PrintSettingsEditor>(bo_);
        QVERIFY(page);
        PrintSettingsEditor* e = page->get();
        QCOMPARE(e->titleText.get(), QStringLiteral("R"));
        e->switchTab(QStringLiteral("thermal"));
        QCOMPARE(e->titleText.get(), QStringLiteral("T"));
        QVERIFY2(!e->dirty.get(), "a tab switch is no change");
        e->titleText.set(QStringLiteral("Ticket "));
        // Setting the text alone is what a tab switch does as well; typed() is the call that
        // reports it as the user's edit.
        e->typed();
        e->switchTab(QStringLiteral("label"));
        QCOMPARE(e->titleText.get(), QStringLiteral("L"));
        e->switchTab(QStringLiteral("scan"));
        // The scan tab has no title, so the field goes on holding the label's "L". That text must
        // not end up in the scan profile, and the body below has only the action there.
        QVERIFY(e->titleText.get() == QStringLiteral("L"));
        e->setScanAction(QStringLiteral("list_track"));
        QVERIFY(runTask(e->save()).finished);
        QVERIFY(bo_.settle());
        // The title keeps its trailing space, unlike the shop's details, which are trimmed. The
        // scan profile was not in the record and is added at the end.
        QCOMPARE(posts(bo_, kPrint).first().rawBody,
                 QByteArray(R"({"settings":{"regular":{"title_text":"R"},"thermal":{"title_text":"Ticket "},)"
                            R"("label":{"title_text":"L"},"scan":{"action":"list_track"}}})"));
    }

    void printFailedSaveStaysDirty()
    {
        auto page = opened<PrintSettingsEditor>(bo_);
        QVERIFY(page);
        PrintSettingsEditor* e = page->get();
        QVERIFY(e->loaded.get());
        QVERIFY(!e->dirty.get());
        // Nothing to save: no request.
        QVERIFY(runTask(e->save()).finished);
        QVERIFY(posts(bo_, kPrint).isEmpty());
        // Makes the editor dirty, without which the next save would again end before sending.
        e->stepCopies(1);
        failPosts(bo_, kPrint, 1);
        QVERIFY(runTask(e->save()).finished);
        QVERIFY(bo_.settle());
        // The edit is still marked as unsaved and the copies stay at 2, so the same save can be
        // tried again without typing anything anew.
        QVERIFY(e->dirty.get());
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Error});
        QCOMPARE(JsonRead::intv(e->profile(), "copies"), 2);
    }

    void savedPrintSettingsMakeTheTicket()
    {
        auto page = opened<PrintSettingsEditor>(bo_);
        QVERIFY(page);
        PrintSettingsEditor* e = page->get();
        e->choosePaper(QStringLiteral("roll_80"));
        e->stepCopies(1);
        QCOMPARE(JsonRead::intv(e->profile(), "copies"), 2);
        QVERIFY(runTask(e->save()).finished);
        QVERIFY(bo_.settle());
        QVERIFY(!e->dirty.get());

        // The ticket's data is asked from the back office and not taken from the editor, so the
        // paper and the copies can only get into it through what was saved.
        auto asked = runTask(ApiClient::I().get(QStringLiteral("repairs_print"), Json{{"id", kRepair}}));
        QVERIFY(asked.value);
        // Building the PDF gets a limit of its own, 30 seconds, in place of the runner's usual
        // one.
        auto built = runTask(RepairPdf::build(*asked.value, QStringLiteral("regular")), 30000);
        QVERIFY(built.value);
        const QList<QSizeF> pages = PdfTools::pageSizes(*built.value);
        // Two copies were saved and the ticket takes one page for each, hence two pages.
        QCOMPARE(pages.size(), 2);
        // 80 mm is 226.77 pt; the page box is written in whole points.
        QCOMPARE(pages.first().width(), qreal(qRound(80 * 72 / 25.4)));
    }
};

QTEST_MAIN(TstSettingsStoreLogic)
#include "tst_settings_store_logic.moc"
