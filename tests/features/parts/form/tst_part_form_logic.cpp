// The part form's controller without a window, against the test back office over real HTTP: the
// body of a new part in the service's order, the blank and emptied fields, the opening stock bought
// or not, the purchase number told before "Part added", the saved part with the generated barcode,
// an edited part, "barcode_taken" under the barcode, and the photo's stored path.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/parts/form/part_form_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// Each test drives a PartFormController directly and checks three results against each other: the
// body the back office logged, the notices shown, and the part that save() hands back. init()
// gives every test the same start: signed in as admin, an empty request log and "cash" as the
// remembered buy mode. runTask() takes the controller's coroutines and hands back their outcome,
// so the checks can follow in plain order.
class TstPartFormLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, so it has to be declared after it: members are initialised in the order they
    // are declared.
    BackofficeFixture& bo_ = f_.bo();

    // Returns a copy of the body, so a later request cannot change what a test is comparing.
    Json lastBody(const char* endpoint) const { return bo_.log().last(QString::fromLatin1(endpoint)).body; }
    // Lists the keys in the order the body holds them. The list compared below is not
    // alphabetical, so the check relies on a Json that keeps insertion order.
    static QStringList keysOf(const Json& body)
    {
        QStringList out;
        for (const auto& [key, value] : body.items())
            out << QString::fromStdString(key);
        return out;
    }

private Q_SLOTS:
    // The real texts are needed because notices are compared as words ("Part added"), while field
    // errors are compared as keys ("val.required").
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so that counts and last() see nothing but what the test
        // itself sends.
        bo_.server().log().clear();
        // The mode is remembered outside the controller, so it is set here to keep a value left by
        // another test from deciding a new form's default.
        AppStorage::setBuyMode(QStringLiteral("cash"));
    }
    void cleanup()
    {
        // Settling comes before tearDown(), so that no request still under way meets a fixture
        // already taken down.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void aNewPartIsSentInOrder()
    {
        RecordingNotices notices;
        PartFormController c(std::nullopt, std::nullopt);
        // The spaces at both ends are there to be trimmed: the body below must hold "Galaxy S21
        // screen" alone.
        c.name.set(QStringLiteral("  Galaxy S21 screen "));
        c.threshold.set(QString());
        // The third number is the price before discount. std::nullopt means none was given and is
        // sent as "", whereas 0.0 in the next test is sent as the number 0.0.
        const auto saved = runTask(c.save({120, 80, std::nullopt}));
        // Two levels: finished says the coroutine ended, and only then is value read. The optional
        // inside it is empty when save() stopped without saving.
        QVERIFY(saved.finished && saved.value->has_value());
        const Json body = lastBody("parts_add");
        // Comparing the whole list catches a missing, extra or moved key at once. It also shows
        // that buy_mode is left out when nothing is bought. The outer parentheses keep the commas
        // within the braces from splitting the macro's arguments.
        QCOMPARE(keysOf(body),
                 (QStringList{"part_name", "part_category", "unit_cost", "unit_price", "low_stock_threshold",
                              "part_barcode", "part_sku", "part_kind", "part_image", "part_condition", "show_public",
                              "section", "original_price", "spec_category", "quantity"}));
        QCOMPARE(body["part_name"], Json("Galaxy S21 screen"));
        // An emptied threshold sends the default; a blank price before discount the empty text.
        QCOMPARE(body["low_stock_threshold"], Json(5));
        QCOMPARE(body["original_price"], Json(""));
        // Quantity 0 books nothing, whatever mode is remembered.
        QCOMPARE(body["quantity"], Json(0));
        // The reply carries no part: the saved one is made from what was sent, with the generated code.
        const Json& part = **saved.value;
        QVERIFY(!JsonRead::str(part, "part_barcode").isEmpty());
        QVERIFY(JsonRead::intv(part, "part_id") > 0);
        // The quantity was sent but is not in the part handed back, so a caller cannot read the
        // new stock from it.
        QVERIFY(!part.contains("quantity"));
        // A single notice: with nothing bought there is no purchase number to tell first.
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown[0].text, QStringLiteral("Part added"));
    }

    // Stock counts as bought only with a quantity above 0 and a mode other than "none". Each of
    // the last two rows breaks one of these conditions and keeps the other.
    void anOpeningStockBought_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("bought");
        QTest::newRow("three for cash") << "3"
                                        << "cash" << true;
        QTest::newRow("none left") << "0"
                                   << "cash" << false;
        QTest::newRow("already had it") << "3"
                                        << "none" << false;
    }
    void anOpeningStockBought()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, mode);
        QFETCH(bool, bought);
        // The last purchase number used is 11, so the one purchase made here must be told as
        // "P-12".
        bo_.shop().data()["purchase_seq"] = 11;
        RecordingNotices notices;
        PartFormController c(std::nullopt, std::nullopt);
        c.name.set(QStringLiteral("Cable"));
        c.quantity.set(quantity);
        c.buyMode.set(mode);
        // Asked before save(), since buying() follows from the quantity and mode fields alone.
        QCOMPARE(c.buying(), bought);
        const auto saved = runTask(c.save({5, 2, 0.0}));
        QVERIFY(saved.finished && saved.value->has_value());
        const Json body = lastBody("parts_add");
        QCOMPARE(body["original_price"], Json(0.0));
        // Stock that was not bought leaves the key out altogether; "none" is not sent as a mode.
        QCOMPARE(body.contains("buy_mode"), bought);
        // No supplier was set, so its key is missing even from a real purchase.
        QVERIFY(!body.contains("buy_supplier"));
        if (bought) {
            QCOMPARE(body["buy_mode"], Json("cash"));
            QCOMPARE(notices.shown.size(), 2);
            QCOMPARE(notices.shown[0].text, QStringLiteral("Purchase P-12"));
            QCOMPARE(notices.shown[1].text, QStringLiteral("Part added"));
        } else {
            QCOMPARE(notices.shown.size(), 1);
        }
    }

    void anEditedPartKeepsWhatItHad()
    {
        // The image address exists only in this part, and the kind is not one the form offers, so
        // the checks below can tell a value carried over from one replaced.
        const Json initial{
            {"part_id", 703},        {"part_name", "Galaxy A52 screen"}, {"part_barcode", "8690001000035"},
            {"part_kind", "gadget"}, {"part_condition", "used"},         {"low_stock_threshold", 2},
            {"quantity", 4},         {"image_url", "https://x/y.jpg"}};
        // A part as the first argument makes the form an edit; std::nullopt, as in the tests
        // above, makes it a new part.
        PartFormController c(initial, std::nullopt);
        QVERIFY(c.edit());
        // A kind outside the three starts as both.
        QCOMPARE(c.kind.get(), QStringLiteral("both"));
        QCOMPARE(c.condition.get(), QStringLiteral("used"));
        QCOMPARE(c.barcode.get(), QStringLiteral("8690001000035"));
        c.name.set(QStringLiteral("Galaxy A52 OLED"));
        const auto saved = runTask(c.save({1100, 700, std::nullopt}));
        QVERIFY(saved.finished && saved.value->has_value());
        const Json body = lastBody("parts_edit");
        QCOMPARE(body["part_id"], Json(703));
        // An edit does not send the stock, so saving the form cannot overwrite the quantity.
        QVERIFY(!body.contains("quantity"));
        const Json& part = **saved.value;
        QCOMPARE(JsonRead::str(part, "part_name"), QStringLiteral("Galaxy A52 OLED"));
        // The saved part is the initial one with the edited fields laid over it: the name is new,
        // while the quantity and image address, which were not edited, still stand.
        QCOMPARE(JsonRead::intv(part, "quantity"), 4);
        QCOMPARE(JsonRead::str(part, "image_url"), QStringLiteral("https://x/y.jpg"));
    }

    // The body column holds the spec part of the request. In the first row Colour becomes field_8,
    // while Weight and the null Storage leave no key. In the other two no field is matched, so
    // just the category id is left.
    void startReadsAnEditedPartsSpecs_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("specs");
        QTest::addColumn<QString>("body");
        // Matched by label to the category's fields; a label no field has is dropped, null is empty.
        QTest::newRow("a known category")
            << 3 << R"([{"label": "Colour", "value": "Blue"}, {"label": "Weight", "value": "1 kg"},
                        {"label": "Storage", "value": null}])"
            << R"({"spec_category": 3, "field_8": "Blue"})";
        QTest::newRow("a category the store does not have keeps its id")
            << 99 << R"([{"label": "Size", "value": "6 in"}])"
            << R"({"spec_category": 99})";
        QTest::newRow("below 1 is no category") << 0 << R"([{"label": "Size", "value": "6 in"}])"
                                                << R"({"spec_category": 0})";
    }
    void startReadsAnEditedPartsSpecs()
    {
        QFETCH(int, category);
        QFETCH(QString, specs);
        QFETCH(QString, body);
        const Json initial{{"part_id", 703},
                           {"part_name", "Galaxy A52 screen"},
                           {"part_spec_category_id", category},
                           {"specs", Json::parse(specs.toStdString())}};
        PartFormController c(initial, std::nullopt);
        QVERIFY(runTask(c.start()).finished);
        // Checked twice: here the specs alone must match exactly, and below they must also reach
        // the request that save() sends.
        QCOMPARE(c.specs.get().toBody(), Json::parse(body.toStdString()));
        QVERIFY(runTask(c.save({})).value->has_value());
        const Json sent = lastBody("parts_edit");
        const Json expected = Json::parse(body.toStdString());
        // The request holds the rest of the part too, so only the expected keys are compared. That
        // would let a stray field through, hence the separate check for keys that must be absent.
        for (const auto& [key, value] : expected.items())
            QCOMPARE(sent[key], value);
        QVERIFY(!sent.contains("field_7") && !sent.contains("field_12"));
    }

    void aTakenBarcodeIsToldUnderIt()
    {
        RecordingNotices notices;
        PartFormController c(std::nullopt, QStringLiteral("8690001000011"));
        // The name is still empty, so save() stops in the form itself: the error is set and the
        // count of 0 shows that no request went out.
        QCOMPARE(runTask(c.save({})).value->has_value(), false);
        QCOMPARE(c.nameError.get(), std::optional<QString>(QStringLiteral("val.required")));
        QCOMPARE(bo_.log().count(QStringLiteral("parts_add")), 0);
        c.name.set(QStringLiteral("Another battery"));
        // With a name the request does go out, and now it is the back office that refuses the
        // barcode. The earlier name error must be gone by then.
        QCOMPARE(runTask(c.save({})).value->has_value(), false);
        QCOMPARE(c.nameError.get(), std::nullopt);
        QCOMPARE(c.barcodeError.get(), std::optional<QString>(QStringLiteral("parts.barcode_taken")));
        // The refusal belongs to a field, so it is told there and not in a notice as well.
        QVERIFY(notices.shown.isEmpty());
        // saving must fall back to false after a refusal too, or the form could not be sent again.
        QVERIFY(!c.saving.get());
    }

    void aPhotoIsStoredUnderProducts()
    {
        // The folder is deleted with this object at the end of the test, so it has to outlive the
        // upload that reads the photo from it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, "JPG"));
        PartFormController c(std::nullopt, std::nullopt);
        QVERIFY(*runTask(c.uploadPhoto(path)).value);
        const HttpRequest sent = bo_.log().last(QStringLiteral("upload_image"));
        QCOMPARE(sent.body["subfolder"], Json("products"));
        QCOMPARE(sent.files.size(), 1);
        QCOMPARE(sent.files[0].field, QStringLiteral("photo"));
        QVERIFY(c.imagePath.get().startsWith(QStringLiteral("uploads/products/")));
        // imagePath is the relative path the service stored, and imageUrl is a fuller address
        // ending in that path.
        QVERIFY(c.imageUrl.get().endsWith(c.imagePath.get()));
        c.name.set(QStringLiteral("With a photo"));
        QVERIFY(runTask(c.save({})).value->has_value());
        // The part is saved with the relative path, not with the address used to show the picture.
        QCOMPARE(lastBody("parts_add")["part_image"], Json(c.imagePath.get().toStdString()));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file,
// so its generated code has to be compiled in here.
QTEST_MAIN(TstPartFormLogic)
#include "tst_part_form_logic.moc"
