// The repair layout engine: paper, type sizes, clamps, small pages and landscape from the settings, the blocks
// the service asks for in its order, right-to-left documents, build errors and the logo. What a case claims
// about the document is read back from the PDF with the poppler and zbar tools.
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_image_loader.h"
#include "core/print/pdf_units.h"
#include "features/repairs/print/repair_pdf.h"
#include "features/repairs/print/repair_print_settings.h"
#include "tests/features/repairs/print/print_payloads.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/task_runner.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <cmath>

namespace {

// Runs the build task to its end and hands over the PDF bytes. A failed build ends the whole test
// program through qFatal, so cases that expect a failure go through buildError() instead.
QByteArray build(const Json& payload, const QString& profile = QStringLiteral("regular"))
{
    auto out = runTask(RepairPdf::build(payload, profile));
    if (!out.value)
        qFatal("the build failed");
    return *out.value;
}

// Same run as build(), but keeps the document object: contentSize(), contentScale() and
// pageCount() tell how the content was laid out before it became bytes, which the PDF tools cannot
// read back.
std::shared_ptr<PdfDocument> document(const Json& payload, const QString& profile = QStringLiteral("regular"))
{
    auto out = runTask(RepairPdf::document(payload, profile));
    if (!out.value)
        qFatal("the build failed");
    return *out.value;
}

// Gives the typed error of a failed build. A build that succeeds gives an empty optional, and
// arabicBarcodeContentFails() relies on that to show that switching the block off cures the
// failure.
std::optional<PdfBuildError> buildError(const Json& payload)
{
    return runTask(RepairPdf::build(payload, QStringLiteral("regular"))).errorAs<PdfBuildError>();
}

// A real PNG in one flat colour, since the loader has to decode what the server sends. QImage
// writes through a QBuffer that must be open for writing first; the bytes end up in the array the
// buffer wraps.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x12, 0x4E, 0x4A));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A layout's `fields` map with just these blocks on. Keys not listed are missing rather than
// false, which leaves their blocks out just the same. Starting from an object keeps the result a
// map even for an empty list.
Json only(std::initializer_list<const char*> keys)
{
    Json fields = Json::object();
    for (const char* k : keys)
        fields[k] = true;
    return fields;
}

} // namespace

// Cases come in two kinds: some compare numbers from RepairPrintSettings::read() or the document
// object, others build the PDF and look for words, page sizes, symbols or images in it. Payloads
// start from PrintPayloads and are changed by one or a few keys, so a difference in the output can
// be traced to that change. Expected lengths go through pdfMm(), because layouts speak millimetres
// and the PDF speaks points.
class TstRepairPdf : public QObject {
    Q_OBJECT

private:
    // Serves the logos over local HTTP. The layout cases never ask it for anything; they only pass
    // through its reset in init().
    BackofficeFixture bo_;

    // Counts the requests the test server logged for one endpoint, which is how the logo cases
    // tell a remembered image from a second download.
    int requestsTo(const QString& endpoint) { return int(bo_.log().count(endpoint)); }

private Q_SLOTS:
    void init() { bo_.reset(); }

    // The expected sizes follow from three steps. The base depends on the paper width: 7.5 up to
    // 60 mm, 8.5 for the rows from 62 to 90 mm, 10.5 at 100 mm. The body is the base times the
    // font scale, times 0.9 on a small page. The store name is the body times 1.35, so 8.5 gives
    // 11.475. A height of 0 stands for a roll.
    void typeSizes_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<bool>("small");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("body");
        QTest::addColumn<double>("storeName");
        QTest::newRow("width missing") << R"({})" << 80.0 << 0.0 << false << 8.5 << 8.5 << 11.475;
        // A width of 0 counts as no width and gives the same 80 mm as a missing one, not a page
        // without breadth.
        QTest::newRow("width 0") << R"({"width_mm": 0})" << 80.0 << 0.0 << false << 8.5 << 8.5 << 11.475;
        QTest::newRow("58 mm") << R"({"width_mm": 58})" << 58.0 << 0.0 << false << 7.5 << 7.5 << 10.125;
        // Covers two things: the number may come as text, and the limit itself still belongs to
        // the smaller type, 7.5 and not 8.5.
        QTest::newRow("exactly 60 mm") << R"({"width_mm": "60"})" << 60.0 << 0.0 << false << 7.5 << 7.5 << 10.125;
        QTest::newRow("80 mm") << R"({"width_mm": 80})" << 80.0 << 0.0 << false << 8.5 << 8.5 << 11.475;
        // The upper limit is inclusive as well: 90 mm keeps 8.5.
        QTest::newRow("exactly 90 mm") << R"({"width_mm": 90})" << 90.0 << 0.0 << false << 8.5 << 8.5 << 11.475;
        QTest::newRow("100 mm") << R"({"width_mm": 100})" << 100.0 << 0.0 << false << 10.5 << 10.5 << 14.175;
        // The scale reaches the body and what derives from it but not the base: 8.5 × 1.2 = 10.2,
        // then 10.2 × 1.35 = 13.77.
        QTest::newRow("font scale 120 at 80 mm")
            << R"({"width_mm": 80, "font_scale": 120})" << 80.0 << 0.0 << false << 8.5 << 10.2 << 13.77;
        // Zero is read as "not set". Taken as a factor it would shrink the text to nothing.
        QTest::newRow("font scale 0 is 100")
            << R"({"width_mm": 80, "font_scale": 0})" << 80.0 << 0.0 << false << 8.5 << 8.5 << 11.475;
        // The 40 mm height makes this a small page, so the body is 8.5 × 0.9 = 7.65 and the store
        // name 7.65 × 1.35 = 10.3275. The base stays at 8.5.
        QTest::newRow("62 x 40 small") << R"({"width_mm": 62, "height_mm": 40})" << 62.0 << 40.0 << true << 8.5 << 7.65
                                       << 10.3275;
        // The sides are swapped before anything is derived from them. The new width of 40 mm
        // selects 7.5, and the new height of 62 mm is above the 60 mm limit, so the page no longer
        // counts as small.
        QTest::newRow("landscape 62 x 40") << R"({"width_mm": 62, "height_mm": 40, "orientation": "landscape"})" << 40.0
                                           << 62.0 << false << 7.5 << 7.5 << 10.125;
        // A roll has no height to swap with; swapping anyway would leave a width of 0.
        QTest::newRow("landscape roll: no swap") << R"({"width_mm": 62, "height_mm": 0, "orientation": "landscape"})"
                                                 << 62.0 << 0.0 << false << 8.5 << 8.5 << 11.475;
        // Small is decided by the height alone, limit included: a 100 mm wide page takes the large
        // base of 10.5 and still gets the factor, 10.5 × 0.9 = 9.45.
        QTest::newRow("exactly 60 mm high is small")
            << R"({"width_mm": 100, "height_mm": 60})" << 100.0 << 60.0 << true << 10.5 << 9.45 << 12.7575;
    }

    void typeSizes()
    {
        QFETCH(QString, settings);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(bool, small);
        QFETCH(double, base);
        QFETCH(double, body);
        QFETCH(double, storeName);
        // Holds nothing but the row's settings, so a key the row leaves out is really missing
        // here. The ticket used further down merges the row over its own defaults instead.
        const Json payload = {{"settings", {{"regular", Json::parse(settings.toStdString())}}}};
        const RepairPrintSettings s = RepairPrintSettings::read(payload, QStringLiteral("regular"));
        QCOMPARE(s.widthMm, widthMm);
        QCOMPARE(s.heightMm, heightMm);
        QCOMPARE(s.smallPage, small);
        // QCOMPARE on doubles allows a tiny relative difference, so products such as 8.5 × 1.2
        // need no tolerance of their own.
        QCOMPARE(s.baseSize, base);
        QCOMPARE(s.sizes.body, body);
        QCOMPARE(s.sizes.storeName, storeName);

        // The paper as the PDF has it: width in whole points, a fixed height or one as tall as the content.
        Json p = PrintPayloads::ticket(Json::parse(settings.toStdString()));
        const auto doc = document(p);
        const QList<QSizeF> sizes = PdfTools::pageSizes(doc->toPdf());
        QCOMPARE(sizes.size(), 1);
        // Widths are rounded to the nearest point: 80 mm is 226.77 points and becomes 227, 58 mm
        // is 164.41 and becomes 164.
        QCOMPARE(sizes[0].width(), std::round(pdfMm(widthMm)));
        if (heightMm > 0)
            QCOMPARE(sizes[0].height(), std::round(pdfMm(heightMm)));
        // Checked in both directions: the small rows must be scaled down, while the rolls and the
        // swapped 40 × 62 mm page must not be shrunk.
        QCOMPARE(doc->contentScale(0) < 1, small); // the full ticket never fits a small page
    }

    void settingsFallBackToTheTopLevel()
    {
        Json payload = PrintPayloads::ticket();
        // Replaces the whole settings map, so there is neither a "label" nor a "regular" layout
        // left and the width can only come from the top level.
        payload["settings"] = {{"width_mm", 100}, {"fields", only({"track"})}};
        const RepairPrintSettings s = RepairPrintSettings::read(payload, QStringLiteral("label"));
        QCOMPARE(s.widthMm, 100.0);
        // value(0) gives an empty size when there is no page, so a broken PDF fails the comparison
        // instead of reading past the list.
        QCOMPARE(PdfTools::pageSizes(build(payload, QStringLiteral("label"))).value(0).width(), std::round(pdfMm(100)));
        // A layout present but not a map is empty, not the top level.
        payload["settings"]["label"] = "a4";
        // The width falls to the default of 80 although 100 still stands at the top level beside
        // it.
        QCOMPARE(RepairPrintSettings::read(payload, QStringLiteral("label")).widthMm, 80.0);
    }

    // With no height given, the page height is derived from the content: its height plus the
    // margin above and below, rounded up to a whole point so that the last line is not cut.
    void heightZeroIsOnePageAsTallAsItsContent()
    {
        const Json payload = PrintPayloads::ticket({{"margin_mm", 5}});
        const auto doc = document(payload);
        const QList<QSizeF> sizes = PdfTools::pageSizes(doc->toPdf());
        QCOMPARE(sizes.size(), 1);
        const double content = doc->contentSize(0).height();
        // Makes sure the content is taller than the 60 mm small-page limit, so the comparison
        // below is made on a ticket of real length.
        QVERIFY(content > pdfMm(60));
        // Two margins of 5 mm add 28.35 points to the content before rounding up.
        QCOMPARE(sizes[0].height(), std::ceil(content + 2 * pdfMm(5)));
    }

    // Margins are held between 0 and 30 mm and copies between 1 and 10. Values outside move to the
    // nearest limit instead of failing the build.
    void marginsAndCopiesClamped_data()
    {
        QTest::addColumn<Json>("given");
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("pages");
        QTest::newRow("margin -3") << Json{{"margin_mm", -3}} << 0.0 << 1;
        // Uses 100 mm paper because two margins of 30 mm then still leave 40 mm for the content;
        // on the 80 mm roll only 20 mm would remain.
        QTest::newRow("margin 45") << Json{{"margin_mm", 45}, {"width_mm", 100}} << 30.0 << 1;
        QTest::newRow("margin as text") << Json{{"margin_mm", "4.5"}} << 4.5 << 1;
        QTest::newRow("copies 0") << Json{{"copies", 0}} << 0.0 << 1;
        QTest::newRow("copies 25") << Json{{"copies", 25}} << 0.0 << 10;
        // A fraction is cut off, not rounded: 3.7 gives 3 pages where rounding would give 4.
        QTest::newRow("copies 3.7") << Json{{"copies", 3.7}} << 0.0 << 3;
        QTest::newRow("copies text") << Json{{"copies", "2"}} << 0.0 << 2;
    }

    void marginsAndCopiesClamped()
    {
        QFETCH(Json, given);
        QFETCH(double, margin);
        QFETCH(int, pages);
        // Starts from a margin of 0, so the copies rows have a known margin to compare with; the
        // loop then lays the row's own keys over it.
        Json layout = {{"margin_mm", 0}};
        for (auto it = given.begin(); it != given.end(); ++it)
            layout[it.key()] = it.value();
        const Json payload = PrintPayloads::ticket(layout);
        QCOMPARE(RepairPrintSettings::read(payload, QStringLiteral("regular")).marginMm, margin);
        const auto doc = document(payload);
        const QList<QSizeF> sizes = PdfTools::pageSizes(doc->toPdf());
        QCOMPARE(sizes.size(), pages);
        // The copies share one layout, so the content height of the first page predicts the height
        // of each page in the file.
        for (const QSizeF& s : sizes)
            QCOMPARE(s.height(), std::ceil(doc->contentSize(0).height() + 2 * pdfMm(margin)));
    }

    // On a small page the content is scaled to fit and the line of help beside the QR code goes,
    // yet both codes have to stay readable for a scanner.
    void smallPageShrinksAndDropsTheScanHint()
    {
        Json layout = {{"width_mm", 62},
                       {"height_mm", 40},
                       {"margin_mm", 1},
                       {"fields", only({"track", "qr", "barcode", "device"})}};
        const QByteArray small = build(PrintPayloads::ticket(layout));
        // 62 mm is 175.75 points and 40 mm is 113.39, rounded to 176 and 113.
        QCOMPARE(PdfTools::pageSizes(small), QList<QSizeF>({QSizeF(176, 113)}));
        QVERIFY(!PdfTools::text(small).contains(QStringLiteral("Scan to follow")));
        // The symbols are decoded from the page, so this checks their content and also that
        // shrinking left them large enough to read.
        QCOMPARE(PdfTools::symbols(small),
                 QStringList({QStringLiteral("CODE-128:R77"), QStringLiteral("QR-Code:http://127.0.0.1/track/R77")}));

        // Only the height changes, so the hint coming back shows that the small page removed it
        // and not the choice of fields.
        layout["height_mm"] = 0;
        QVERIFY(PdfTools::text(build(PrintPayloads::ticket(layout))).contains(QStringLiteral("Scan to follow")));
    }

    void offsetsShiftTheContent()
    {
        // A single block keeps the word lists short and equal in order, so the first word of one
        // document can be set against the first word of the other.
        Json layout = {{"width_mm", 80}, {"margin_mm", 2}, {"fields", only({"device"})}};
        const QList<PdfWord> plain = PdfTools::words(build(PrintPayloads::ticket(layout)));
        layout["offset_x_mm"] = 5;
        layout["offset_y_mm"] = -1;
        const QList<PdfWord> moved = PdfTools::words(build(PrintPayloads::ticket(layout)));
        QCOMPARE(moved.size(), plain.size());
        // 5 mm is 14.17 points; the 0.2 allows for rounding in the measured positions.
        QVERIFY(qAbs(moved[0].box.left() - plain[0].box.left() - pdfMm(5)) < 0.2);
        // Tops are measured downwards, so an offset of -1 mm makes the top 2.83 points smaller,
        // and adding pdfMm(1) brings the difference back to zero. Unlike a margin, an offset may
        // be negative.
        QVERIFY(qAbs(moved[0].box.top() - plain[0].box.top() + pdfMm(1)) < 0.2);
    }

    void blocksInTheServicesOrder()
    {
        Json payload = PrintPayloads::ticket();
        // The list puts the total first and slips in a key no block answers to. "serial" is listed
        // here but switched off below, because a place in the order does not switch a block on.
        payload["field_order"] = {"total", "device", "unknown_key", "client_name", "status", "problem", "serial"};
        // "unknown_key" is on here, so its absence from the page can only come from its being
        // unknown.
        payload["settings"]["regular"]["fields"] = {{"total", true},       {"device", true}, {"unknown_key", true},
                                                    {"client_name", true}, {"status", true}, {"problem", true},
                                                    {"serial", false}};
        // A block without a label falls back to its key, which is why "client_name:" is expected
        // below without the L_ prefix.
        payload["labels"]["fields"].erase("client_name");
        // The status row has to survive without its text from the service, and the total without
        // its amount; neither missing value may fail the build.
        payload["repair"].erase("status_label");
        payload["repair"].erase("total");
        const QString text = PdfTools::normalised(PdfTools::text(build(payload)));
        QVERIFY2(PdfTools::inOrder(
                     text, {QStringLiteral("L_total"), QStringLiteral("L_device:"), QStringLiteral("Apple iPhone 13"),
                            QStringLiteral("client_name:"), QStringLiteral("Ahmet Yilmaz"), QStringLiteral("L_status:"),
                            QStringLiteral("L_problem:"), QStringLiteral("Screen cracked after a drop.")}),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("₺0"))); // no total: 0 in the repair's currency
        QVERIFY(!text.contains(QStringLiteral("L_serial")));
        QVERIFY(!text.contains(QStringLiteral("unknown_key")));
        QVERIFY(!text.contains(QStringLiteral("L_total:"))); // amount labels have no colon

        // Without an order: the keys of the layout's fields as stored.
        payload.erase("field_order");
        // These keys are not in alphabetical order, so finding phone, tracking number and device
        // in this sequence shows that the stored order is kept and not a sorted one.
        payload["settings"]["regular"]["fields"] = {{"client_phone", true}, {"track", true}, {"device", true}};
        const QString unordered = PdfTools::normalised(PdfTools::text(build(payload)));
        QVERIFY2(PdfTools::inOrder(unordered, {QStringLiteral("0536 766 16 19"), QStringLiteral("#R77"),
                                               QStringLiteral("Apple iPhone 13")}),
                 qPrintable(unordered));
    }

    // Empty text, null and a missing key are treated alike: the row goes together with its label,
    // so no label is left standing without a value.
    void emptyValuesLeaveTheirRowsOut()
    {
        Json payload = PrintPayloads::ticket();
        payload["repair"]["client_phone"] = "";
        payload["repair"]["serial"] = nullptr;
        payload["repair"].erase("notes");
        payload["repair"]["warranty"] = "";
        payload["store"]["phone"] = "";
        const QString text = PdfTools::text(build(payload));
        // The warranty leaves both its label and its sentence out, and "0216" looks for the start
        // of the store's phone number.
        for (const char* gone : {"L_client_phone", "L_serial", "L_notes", "L_warranty", "Replaced part only.", "0216"})
            QVERIFY2(!text.contains(QLatin1String(gone)), gone);
        // The other half of the check: a build that dropped too much would pass the loop above but
        // not this one.
        for (const char* kept : {"L_device:", "L_problem:", "L_remaining", "₺2,250", "Thank you."})
            QVERIFY2(text.contains(QString::fromUtf8(kept)), kept);
    }

    // A missing order falls back to the layout's fields, but one of the wrong type is an error:
    // plain text with commas is not split into keys.
    void fieldOrderThatIsNotAListFails()
    {
        Json payload = PrintPayloads::ticket();
        payload["field_order"] = "track,qr";
        const auto error = buildError(payload);
        QVERIFY(error);
        QVERIFY(!error->message().isEmpty());
    }

    // Code 128 has no Arabic letters, so the content cannot be encoded and the build stops with an
    // error naming the symbol, rather than printing a ticket without its barcode.
    void arabicBarcodeContentFails()
    {
        Json payload = PrintPayloads::arabicTicket();
        // Only the barcode's content changes; the tracking number printed as text has a key of its
        // own.
        payload["barcode"] = "ر١٢";
        const auto error = buildError(payload);
        QVERIFY(error);
        QVERIFY2(error->message().contains(QStringLiteral("Code 128")), qPrintable(error->message()));
        // Off in the layout: nothing to encode, nothing fails.
        payload["settings"]["regular"]["fields"]["barcode"] = false;
        QVERIFY(!buildError(payload));
    }

    void paperTooNarrowForABarcodeLeavesItOut()
    {
        // 7 mm is just under 20 points, and a margin of 0 gives all of it to the content. A lack
        // of room is not an error, unlike content that cannot be encoded.
        const Json payload =
            PrintPayloads::ticket({{"width_mm", 7}, {"margin_mm", 0}, {"fields", only({"track", "barcode"})}});
        const auto doc = document(payload);
        QCOMPARE(doc->pageCount(), 1);
        QVERIFY(!doc->toPdf().isEmpty());
        // Nothing but the tracking number: the barcode and its line are left out.
        const auto trackOnly =
            document(PrintPayloads::ticket({{"width_mm", 7}, {"margin_mm", 0}, {"fields", only({"track"})}}));
        // Equal content sizes show that no gap is left where the barcode would have stood.
        QCOMPARE(doc->contentSize(0), trackOnly->contentSize(0));
    }

    void rightToLeftDocument()
    {
        // Latin-only texts in a right-to-left document: rows from the right, values aligned right,
        // each text in its own left-to-right order.
        Json payload = PrintPayloads::ticket({{"fields", only({"device", "client_phone", "track", "total"})}});
        // Only the direction changes; the words stay Latin, so any mirroring inside a text would
        // show.
        payload["dir"] = "rtl";
        const QByteArray pdf = build(payload);
        const QList<PdfWord> words = PdfTools::words(pdf);
        // Finds the first word with exactly this text. A word that is not there ends the program,
        // as there is no box that could stand for it.
        auto at = [&](const QString& t) -> QRectF {
            for (const PdfWord& w : words) {
                if (w.text == t)
                    return w.box;
            }
            qFatal("no word %s", qPrintable(t));
        };
        // The right edge of the content: the 80 mm page is 227 whole points wide, less a margin of
        // 3 mm, 8.5 points, gives about 218.5.
        const double right = std::round(pdfMm(80)) - pdfMm(3);
        QVERIFY(qAbs(at(QStringLiteral("L_device:")).right() - right) < 1.5);
        // "13" is the last word of the device name; even its right end must lie left of the label,
        // so the value follows the label towards the left.
        QVERIFY(at(QStringLiteral("13")).right() < at(QStringLiteral("L_device:")).left());
        // Inside the value the Latin words keep their own order, "Apple" left of "13". The groups
        // of the phone number are checked in the same way.
        QVERIFY(at(QStringLiteral("Apple")).left() < at(QStringLiteral("13")).left());
        QVERIFY(at(QStringLiteral("0536")).left() < at(QStringLiteral("19")).left());
        // The amount stands at the end of its row: the left in a right-to-left page.
        QVERIFY(at(QStringLiteral("L_total")).right() > right - 1.5);
        QVERIFY(at(QStringLiteral("₺3,250")).left() < pdfMm(3) + 1.5);
        // Besides the positions, the extracted text must give whole phrases in reading order, with
        // the # still in front of the tracking number.
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        QVERIFY(text.contains(QStringLiteral("Apple iPhone 13")));
        QVERIFY(text.contains(QStringLiteral("#R77")));
    }

    void arabicTicketReadsBack()
    {
        const QByteArray pdf = build(PrintPayloads::arabicTicket());
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        // These pieces have to come back letter for letter once the text is normalised, with Latin
        // and digits unharmed among the Arabic.
        for (const char* piece :
             {"محمد العلي", "قيد الإصلاح", "إيصال إصلاح", "#R77", "0536 766 16 19", "Apple iPhone 13"})
            QVERIFY2(text.contains(QString::fromUtf8(piece)), qPrintable(text));
        const QString letters = PdfTools::letters(text);
        // These pieces carry a colon, a full stop or a vowel mark, so both sides go through
        // letters() before they are compared.
        for (const char* piece : {"الحالة:", "المشكلة:", "الشاشة مكسورة بعد سقوط.", "شكرًا لاختياركم لنا."})
            QVERIFY2(letters.contains(PdfTools::letters(QString::fromUtf8(piece))), piece);
    }

    // The logo is kept by address within the process: four documents are made from the same URL
    // below and the server must see one request.
    void logoFetchedOncePerAddress()
    {
        // 300 × 120 is a ratio of 2.5, so a logo 16 mm high is 40 mm wide and fits the 80 mm roll
        // without being limited by the width.
        bo_.server().answer(QStringLiteral("logo"), 200, png(300, 120), "image/png");
        Json payload = PrintPayloads::ticket({{"fields", only({"logo", "store_name"})}});
        payload["store"]["logo_url"] = bo_.url(QStringLiteral("logo")).toString().toStdString();
        const QByteArray first = build(payload);
        const QByteArray second = build(payload);
        QCOMPARE(requestsTo(QStringLiteral("logo")), 1);
        QCOMPARE(PdfTools::imageCount(first), 1);
        QCOMPARE(PdfTools::imageCount(second), 1);
        // 16 mm high on a roll, 8 mm on a small page.
        payload["settings"]["regular"]["fields"] = only({"logo"});
        QCOMPARE(document(payload)->contentSize(0).height(), pdfMm(16));
        // 40 mm is below the small-page limit, which selects the lower logo; the image comes from
        // memory again.
        payload["settings"]["regular"]["height_mm"] = 40;
        QCOMPARE(document(payload)->contentSize(0).height(), pdfMm(8));
        QCOMPARE(requestsTo(QStringLiteral("logo")), 1);
    }

    void brokenLogoIsNoFailureAndNotTriedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("404") << QStringLiteral("404");
        QTest::newRow("not an image") << QStringLiteral("text");
        QTest::newRow("too large") << QStringLiteral("large");
    }

    // A logo is decoration, so whatever goes wrong with it must not cost the customer the ticket.
    // The failure is remembered like a success, or each new preview would wait for the same dead
    // address again.
    void brokenLogoIsNoFailureAndNotTriedAgain()
    {
        QFETCH(QString, kind);
        // Each kind has its own endpoint, so a result remembered for one row cannot answer for
        // another.
        const QString endpoint = QStringLiteral("logo_") + kind;
        if (kind == QLatin1String("404"))
            bo_.server().answer(endpoint, 404, "missing", "text/plain");
        else if (kind == QLatin1String("text"))
            bo_.server().answer(endpoint, 200, "<html>no</html>", "text/html");
        else
            bo_.server().answer(endpoint, 200, QByteArray(PdfImageLoader::Limits{}.maxBytes + 1, 'x'), "image/png");
        Json payload = PrintPayloads::ticket({{"fields", only({"logo", "store_name"})}});
        payload["store"]["logo_url"] = bo_.url(endpoint).toString().toStdString();
        // build() would end the program on a failed build, so reaching the comparison already
        // shows that the ticket was made without the image.
        QCOMPARE(PdfTools::imageCount(build(payload)), 0);
        QCOMPARE(PdfTools::imageCount(build(payload)), 0);
        QCOMPARE(requestsTo(endpoint), 1);
    }

    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("resource") << QStringLiteral("qrc:/pdf-fonts/TolPdf-Regular.ttf");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/logo.png");
        // The scheme is right here but the host is empty: http alone is not enough to be fetched.
        QTest::newRow("no host") << QStringLiteral("http:///logo.png");
        QTest::newRow("not a url") << QStringLiteral("::::");
    }

    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, url);
        QVERIFY(!PdfImageLoader::isFetchable(QUrl(url)));
        // The first value is the outcome of the task, which has to be there: a refused address
        // ends normally with no image, not with an error. Asking fetchOnce() as well shows that
        // the fetch applies the rule even if a caller skipped isFetchable().
        QVERIFY(!runTask(PdfImageLoader::fetchOnce(QUrl(url))).value.value());
    }

    void slowLogoGivesUp()
    {
        bo_.server().hang(QStringLiteral("logo_slow"));
        QElapsedTimer clock;
        clock.start();
        // Calls fetch() with limits of its own, so the case does not have to sit through the
        // default waiting time.
        const auto out = runTask(PdfImageLoader::fetch(bo_.url(QStringLiteral("logo_slow")), {300, 1024}));
        // Checked first, because a task that is still running has no value to look at.
        QVERIFY(out.finished);
        QVERIFY(!out.value.value());
        // The bound is ten times the 300 given above, which leaves room for a busy machine and
        // still catches a fetch that waits for the server.
        QVERIFY(clock.elapsed() < 3000);
    }
};

QTEST_MAIN(TstRepairPdf)
#include "tst_repair_pdf.moc"
