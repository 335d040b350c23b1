// The invoice PDF as a reader finds it: one A4 page titled with the invoice number and carrying
// its fonts; the totals box against the end side in English and in Arabic, with the amounts and
// the number still left to right; the shop's Arabic name on the right of an Arabic page; never a
// stamp; a description too long for the page cut so that the totals and the thanks stay on it; a
// logo that cannot be had leaves the page without one, and a logo is fetched once; a path given
// for the logo stays on the service's site.
#include "core/api/api_client.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/invoices/print/invoice_pdf.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

// Builds invoices with InvoicePdf::build() and reads the finished bytes back through PdfTools as
// pages, fonts, images and words with their boxes. record() supplies a complete answer in which a
// test replaces what it needs, and build() runs the task to its end. Logos given as paths are
// requested from the server in bo_, whose log asked() counts. init() resets that server, points
// ApiClient at it and stores a token before each test. The language is shared by the whole
// process, so init() and cleanup() both put English back.
const QString kArabicShop = QStringLiteral("كيسترل لإصلاح الهواتف");
constexpr double kContentLeft = InvoicePdf::kMargin;
constexpr double kContentRight = InvoicePdf::kPageWidth - InvoicePdf::kMargin;

// Each key in changes replaces the whole top-level value; nothing is merged. Passing {"store",
// {{"name", "Kestrel"}}} therefore also removes the phone and the address, which tests use to
// leave only the name in the shop's block.
Json record(Json changes = Json::object())
{
    Json r = {{"invoice_no", "INV-7"},
              {"date", "2024-09-12 15:40:00"},
              {"currency", "USD"},
              {"total", 1234.5},
              {"paid", 1000},
              {"due", 234.5},
              {"tracking", "KD-24001"},
              {"store", {{"name", "Kestrel Phone Repair"}, {"phone", "0216 555 01 01"}, {"address", "Bağdat Cd. 210"}}},
              {"bill_to", {{"name", "Ahmet Yılmaz"}, {"phone", "0536 766 16 19"}}},
              {"line", {{"description", "iPhone 11 battery"}, {"notes", "Original part"}, {"amount", 999}}}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(18, 78, 74));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() writes to a device, which has to be open for writing first.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Finds the title in pdfinfo's output, which has one "Key: value" line per property. "Title:" is
// six characters, hence mid(6). Without such a line the result is a null string, which compares
// equal to an empty one in missingKeysNeverFail().
QString pdfTitle(const QByteArray& pdf)
{
    const QString info = QString::fromUtf8(PdfTools::run(QStringLiteral("pdfinfo"), {PdfTools::file(pdf)}));
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    }
    return {};
}

// The boxes of the words that read `text` (one word, as extracted).
QList<QRectF> boxesOf(const QList<PdfWord>& words, const QString& text)
{
    QList<QRectF> out;
    for (const PdfWord& w : words) {
        // The whole word has to match, so a caller can count how often an amount stands on the
        // page and can't pick up a longer word containing it.
        if (w.text == text)
            out << w.box;
    }
    return out;
}

} // namespace

class TstInvoicePdf : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

    // Stops the whole program when there is no PDF: QVERIFY returns without a value and so can't
    // be used in a function that returns bytes.
    static QByteArray build(const Json& answer)
    {
        auto out = runTask(InvoicePdf::build(InvoiceRecord::from(answer)));
        if (!out.value)
            qFatal("the invoice could not be built");
        return *out.value;
    }
    // Counts the logged requests whose path equals this one exactly, whatever they were answered
    // with.
    qsizetype asked(const QString& path)
    {
        qsizetype n = 0;
        for (const HttpRequest& r : bo_.server().log().all())
            n += r.path == path ? 1 : 0;
        return n;
    }
    // Saves the PDF and a picture of it for looking at by eye, but only when the environment
    // variable names a folder; otherwise it does nothing. A QVERIFY that fails here marks the test
    // as failed but returns only from this helper, so the caller carries on.
    static void keep(const QByteArray& pdf, const QString& name)
    {
        const QString dir = qEnvironmentVariable("TOLVAREN_INVOICE_SAMPLES");
        if (dir.isEmpty())
            return;
        // mkpath() also creates missing parent folders and succeeds when the folder is already
        // there.
        QDir().mkpath(dir);
        QFile f(QDir(dir).filePath(name + QStringLiteral(".pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        QVERIFY(PdfTools::renderPng(pdf, QDir(dir).filePath(name + QStringLiteral(".png")), 110));
    }

private Q_SLOTS:
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        // The store is replaced before setToken() below, so the token is written with this test's
        // store in place.
        store_ = std::make_unique<TempStore>();
        // The reset comes before the base address and the token are taken, so both belong to the
        // server as this test will use it.
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        AppStorage::setToken(bo_.tokenFor(QStringLiteral("admin")));
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleanup()
    {
        // cleanup() runs even when a check has ended the test early, so a failing Arabic row
        // doesn't pass its language on.
        Translation::instance().setLanguage(QStringLiteral("en"));
        store_.reset();
    }

    void oneA4PageTitledWithItsNumber()
    {
        const QByteArray pdf = build(record());
        const QList<QSizeF> sizes = PdfTools::pageSizes(pdf);
        // The count is checked before first() is called, which must not be used on an empty list.
        QCOMPARE(sizes.size(), 1);
        // The writer sizes pages in whole points: A4 within half a point.
        QVERIFY2(qAbs(sizes.first().width() - InvoicePdf::kPageWidth) < 0.5
                     && qAbs(sizes.first().height() - InvoicePdf::kPageHeight) < 0.5,
                 qPrintable(QStringLiteral("%1 × %2").arg(sizes.first().width()).arg(sizes.first().height())));
        QCOMPARE(pdfTitle(pdf), QStringLiteral("INV-7"));
        const QStringList fonts = PdfTools::fonts(pdf);
        QVERIFY(!fonts.isEmpty());
        // Each line describes one font, and its fifth field, counted between runs of blanks, must
        // say "yes". value(4) gives an empty string for a shorter line, so that line fails the
        // check and is printed, where at(4) would read past the end.
        for (const QString& line : fonts)
            QVERIFY2(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(4) == QLatin1String("yes"),
                     qPrintable(line));
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        QVERIFY(text.contains(QStringLiteral("Kestrel Phone Repair")) && text.contains(QStringLiteral("INVOICE")));
        // Checks the order as well as the presence of the texts: heading, customer, line and
        // totals have to come out from top to bottom as a reader meets them.
        QVERIFY2(PdfTools::inOrder(text, {QStringLiteral("INV-7"), QStringLiteral("Sep 12, 2024"),
                                          QStringLiteral("Bill To"), QStringLiteral("Ahmet Yılmaz"),
                                          QStringLiteral("Tracking No: KD-24001"), QStringLiteral("Description"),
                                          QStringLiteral("iPhone 11 battery"), QStringLiteral("Original part"),
                                          QStringLiteral("Total"), QStringLiteral("Paid"), QStringLiteral("Due"),
                                          QStringLiteral("Thank you for choosing us")}),
                 qPrintable(text));
    }

    void theTotalsStandAtTheEndSide_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        // The box is kTotalsWidth wide and touches the content edge at the end of the reading
        // direction: measured back from the right edge in English, forward from the left edge in
        // Arabic.
        QTest::newRow("en") << "en" << kContentRight - InvoicePdf::kTotalsWidth << kContentRight;
        QTest::newRow("ar") << "ar" << kContentLeft << kContentLeft + InvoicePdf::kTotalsWidth;
    }

    void theTotalsStandAtTheEndSide()
    {
        QFETCH(QString, language);
        QFETCH(double, left);
        QFETCH(double, right);
        Translation::instance().setLanguage(language);
        const QByteArray pdf = build(record());
        keep(pdf, QStringLiteral("totals_") + language);
        const QList<PdfWord> words = PdfTools::words(pdf);
        // These are the total, paid and due of record(): 1234.5 is shown with two decimals and
        // 1000 with none. Matching them as whole words on the Arabic page too shows that their
        // characters were not reordered.
        for (const QString& amount : {QStringLiteral("$1,234.50"), QStringLiteral("$1,000"), QStringLiteral("$234.50")}) {
            const QList<QRectF> boxes = boxesOf(words, amount);
            // One box exactly: none would mean the amount was lost or scrambled, two that it is
            // printed elsewhere as well. It also makes first() below valid.
            QVERIFY2(boxes.size() == 1, qPrintable(amount));
            // Both edges are tested, with half a point of slack for rounding, so an amount
            // sticking out of the box on either side fails.
            QVERIFY2(boxes.first().left() >= left - 0.5 && boxes.first().right() <= right + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(amount).arg(boxes.first().left()).arg(boxes.first().right())));
        }
        // The number and the amounts read as they went in.
        QCOMPARE(boxesOf(words, QStringLiteral("INV-7")).size(), 1);
        // The line's own amount stands outside the totals, so only its presence is checked, not
        // its place.
        QCOMPARE(boxesOf(words, QStringLiteral("$999")).size(), 1);
        // The phone number is split into words at its blanks; its first group stands for the
        // whole.
        QCOMPARE(boxesOf(words, QStringLiteral("0536")).size(), 1);
    }

    void anArabicShopNameReadsRightToLeft_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("onTheRight");
        QTest::newRow("arabic page") << "ar" << true;
        QTest::newRow("english page") << "en" << false;
    }

    void anArabicShopNameReadsRightToLeft()
    {
        QFETCH(QString, language);
        QFETCH(bool, onTheRight);
        Translation::instance().setLanguage(language);
        const QByteArray pdf = build(record({{"store", {{"name", kArabicShop.toStdString()}}}}));
        keep(pdf, QStringLiteral("arabic_shop_") + language);
        // The expected name and the extracted words go through the same two steps, so they are
        // compared in one form.
        const QString shop = PdfTools::letters(PdfTools::normalised(kArabicShop));
        int found = 0;
        for (const PdfWord& w : PdfTools::words(pdf)) {
            // The empty check is needed because every string contains the empty one: a word
            // without letters would otherwise count as part of the name.
            const QString letters = PdfTools::letters(PdfTools::normalised(w.text));
            // The shop's name stands 6 points below the top margin (there is no logo); the title
            // block beside it starts on the margin itself.
            if (letters.isEmpty() || !shop.contains(letters) || w.box.top() < InvoicePdf::kMargin + 4
                || w.box.top() > InvoicePdf::kMargin + 24)
                continue;
            ++found;
            const double middle = InvoicePdf::kPageWidth / 2;
            // The word's inner edge is compared with the middle of the page, so the whole word has
            // to lie in its half and not just begin there.
            QVERIFY2(onTheRight ? w.box.left() >= middle : w.box.right() <= middle,
                     qPrintable(QStringLiteral("%1 at %2").arg(w.text).arg(w.box.left())));
        }
        // The name has three words. Without this count the test would pass when no word matched
        // and the loop checked nothing. More than three are accepted, in case the extraction
        // splits a word.
        QVERIFY(found >= 3);
        QVERIFY(PdfTools::letters(PdfTools::normalised(PdfTools::text(pdf))).contains(shop));
    }

    void aVoidedInvoiceCarriesNoStamp()
    {
        const QByteArray pdf = build(record({{"voided", true}}));
        const QString text = PdfTools::text(pdf);
        // Ignoring case also catches "Void" and "Voided". The number looked for next proves that
        // the text was extracted at all, without which the absence would mean nothing.
        QVERIFY(!text.contains(QStringLiteral("VOID"), Qt::CaseInsensitive));
        QVERIFY(text.contains(QStringLiteral("INV-7")));
    }

    void aLongDescriptionKeepsTheTotalsOnThePage()
    {
        QString words;
        // The sentence is 39 characters long, so the loop stops after 77 rounds at 3003, and each
        // left() below gets its full length.
        while (words.size() < 3000)
            words += QStringLiteral("battery connector cleaned and replaced ");
        Json line = {{"description", words.left(3000).toStdString()}, {"notes", words.left(900).toStdString()}, {"amount", 999}};
        // The shop's name and address and the customer's name are made long as well, so that every
        // block above the totals presses on the height of the page at once.
        const QByteArray pdf = build(record({{"line", line},
                                             {"store", {{"name", words.left(400).toStdString()},
                                                        {"address", words.left(600).toStdString()}}},
                                             {"bill_to", {{"name", words.left(500).toStdString()}}}}));
        keep(pdf, QStringLiteral("long_description"));
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
        const QList<PdfWord> all = PdfTools::words(pdf);
        QCOMPARE(boxesOf(all, QStringLiteral("$1,234.50")).size(), 1);
        // Words are boxed one at a time, so one word stands for the thanks; "choosing" occurs in
        // none of the long texts.
        const QList<QRectF> thanks = boxesOf(all, QStringLiteral("choosing"));
        QCOMPARE(thanks.size(), 1);
        // On the bottom margin.
        QVERIFY2(thanks.first().bottom() <= InvoicePdf::kPageHeight - InvoicePdf::kMargin + 0.5
                     && thanks.first().bottom() >= InvoicePdf::kPageHeight - InvoicePdf::kMargin - 6,
                 qPrintable(QString::number(thanks.first().bottom())));
        // Heights grow downwards from the top of the page, so a smaller bottom than the other's
        // top means the total ends above the thanks, with no overlap.
        QVERIFY(boxesOf(all, QStringLiteral("$1,234.50")).first().bottom() < thanks.first().top());
        // The ellipsis shows that text was cut, not just squeezed in.
        QVERIFY(PdfTools::text(pdf).contains(QStringLiteral("…")));
    }

    // An empty object is the least an answer can hold: the page is still built, with a dash in the
    // heading, no tracking line and no title in the file.
    void missingKeysNeverFail()
    {
        const QByteArray pdf = build(Json::object());
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        QVERIFY2(PdfTools::inOrder(text, {QStringLiteral("—"), QStringLiteral("Bill To"), QStringLiteral("Total")}),
                 qPrintable(text));
        // A hyphen alone on its line is taken for a word break by the text extraction: found as a word.
        const QList<PdfWord> words = PdfTools::words(pdf);
        QCOMPARE(boxesOf(words, QStringLiteral("-")).size(), 1);
        // Amounts that are missing still print as a plain 0 in two places, without a currency
        // sign, while the Paid row is left out altogether.
        QCOMPARE(boxesOf(words, QStringLiteral("0")).size(), 2);
        QVERIFY(!text.contains(QStringLiteral("Paid")));
        QVERIFY(!text.contains(QStringLiteral("Tracking No")));
        QCOMPARE(pdfTitle(pdf), QString());
    }

    void aLogoThatCannotBeHadIsLeftOut_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<int>("images");
        QTest::newRow("404") << "/uploads/missing.png" << 0;
        // This address can be fetched, but what comes back is a web page and no picture.
        QTest::newRow("an html page") << "/shop/kestrel" << 0;
        // Nothing is expected to listen on this port of the local machine, so the connection
        // itself fails.
        QTest::newRow("unreachable") << "http://127.0.0.1:9/l.png" << 0;
        QTest::newRow("not web") << "httpx://127.0.0.1/l.png" << 0;
        // The row that must succeed: without it, the zeros above would also hold if logos were
        // never drawn at all.
        QTest::newRow("the shop's png") << "/uploads/kestrel-logo.png" << 1;
    }

    void aLogoThatCannotBeHadIsLeftOut()
    {
        QFETCH(QString, logo);
        QFETCH(int, images);
        const QByteArray pdf = build(record({{"store", {{"name", "Kestrel"}, {"logo", logo.toStdString()}}}}));
        QCOMPARE(PdfTools::imageCount(pdf), images);
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
    }

    void aLogoIsFetchedOnce()
    {
        // No other test here uses this path. A logo outlives the build that fetched it, so one
        // already fetched by another test could leave the count below at 0.
        bo_.server().servePath(QStringLiteral("/uploads/once.png"), [](const HttpRequest&) {
            return HttpResponse::text(200, png(120, 48), "image/png");
        });
        const Json answer = record({{"store", {{"name", "Kestrel"}, {"logo", "/uploads/once.png"}}}});
        QCOMPARE(PdfTools::imageCount(build(answer)), 1);
        // The second page must show the logo as well: a request count of one alone would also fit
        // a logo that was dropped the second time.
        QCOMPARE(PdfTools::imageCount(build(answer)), 1);
        QCOMPARE(asked(QStringLiteral("/uploads/once.png")), 1);
    }

    void aLogoPathStaysOnTheSite_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("images");
        QTest::newRow("without its slash") << "uploads/l.png" << "/uploads/l.png" << 1;
        // No picture is served at this path, so the page has none. What counts is that the request
        // reaches this server, with the @ still part of the path.
        QTest::newRow("like a host") << "@x.example/l.png" << "/@x.example/l.png" << 0;
    }

    void aLogoPathStaysOnTheSite()
    {
        QFETCH(QString, logo);
        QFETCH(QString, path);
        QFETCH(int, images);
        bo_.server().servePath(QStringLiteral("/uploads/l.png"), [](const HttpRequest&) {
            return HttpResponse::text(200, png(60, 60), "image/png");
        });
        const QByteArray pdf = build(record({{"store", {{"name", "Kestrel"}, {"logo", logo.toStdString()}}}}));
        // A logo asked for at another host would leave no entry in this server's log, and the
        // count would be 0.
        QCOMPARE(asked(path), 1);
        QCOMPARE(PdfTools::imageCount(pdf), images);
    }

    void theDemoShopsInvoices_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::newRow("en repair") << "en" << "repair" << 5011;
        QTest::newRow("ar repair") << "ar" << "repair" << 5011;
        QTest::newRow("en sale, arabic shop name") << "en" << "sale" << 7004;
        QTest::newRow("ar sale without a number") << "ar" << "sale" << 7003;
    }

    void theDemoShopsInvoices()
    {
        QFETCH(QString, language);
        QFETCH(QString, type);
        QFETCH(int, id);
        Translation::instance().setLanguage(language);
        Json query{{"type", type.toStdString()}};
        // The key that carries the id depends on the kind: a repair sends repair_id 5011, a sale
        // sale_id 7004.
        query[type == QLatin1String("sale") ? "sale_id" : "repair_id"] = id;
        const auto answer = runTask(ApiClient::I().get(QStringLiteral("invoices_get"), query));
        QVERIFY(answer.value);
        const QByteArray pdf = build(*answer.value);
        // The first arg() fills %1 and %2 together and the second fills %3, giving for example
        // en_repair_5011.
        keep(pdf, QStringLiteral("%1_%2_%3").arg(language, type).arg(id));
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
        QCOMPARE(PdfTools::imageCount(pdf), 1);
        const QString text = PdfTools::letters(PdfTools::normalised(PdfTools::text(pdf)));
        // The expected name and number are read from the same answer the PDF was built from, so
        // the table needs only the ids.
        const Json bill = JsonRead::mapv(*answer.value, "bill_to");
        QVERIFY(text.contains(PdfTools::letters(JsonRead::str(bill, "name"))));
        QVERIFY(text.contains(PdfTools::letters(JsonRead::str(*answer.value, "invoice_no"))));
    }
};

QTEST_MAIN(TstInvoicePdf)
#include "tst_invoice_pdf.moc"
