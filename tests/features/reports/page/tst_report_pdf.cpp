// The report PDF against the test back office, read back with the poppler tools: the sections an
// export asks for and in what order, a failed section ending it with no file, the section asked
// printed even while a section change loads, the page's header, footer and counter, a table
// running over pages under its repeated heading, the count sheet's blank columns, Arabic pages
// mirrored, and printing. The PDFs stay under <build>/print-samples/ for people to look at.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/platform/plugin_registry.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/reports/model/report_data.h"
#include "features/reports/model/rp_fmt.h"
#include "features/reports/page/reports_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/pdf_file_printing.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>

namespace {

const QString kReports = QStringLiteral("reports_v2");
// The signed-in branch's name, as the session has it.
const QString kStore = QStringLiteral("Kestrel Phone Repair – Kadıköy");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of each page, as a reader compares it.
QStringList pagesOf(const QByteArray& pdf)
{
    QStringList pages = PdfTools::text(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& p : pages)
        p = PdfTools::normalised(p).trimmed();
    return pages;
}

// The box of the first word `text` on the page; a null one when there is none.
QRectF boxOf(const QList<PdfWord>& words, const QString& text)
{
    const auto it = std::find_if(words.cbegin(), words.cend(), [&](const PdfWord& w) { return w.text == text; });
    return it == words.cend() ? QRectF() : it->box;
}

} // namespace

class TstReportPdf : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    QTemporaryDir home_;
    PluginRegistry registry_;
    RecordingLauncher launcher_;
    PdfFilePrinting printing_;

    QString downloads() const { return QDir(home_.path()).filePath(QStringLiteral("Downloads")); }

    QStringList askedSections() const
    {
        QStringList out;
        for (const HttpRequest& r : bo_.log().of(kReports))
            out << QString::fromStdString(r.query.value("section", std::string()));
        return out;
    }

    // The account's controller with the clock at 21 December 2026, 09:05, its first load answered.
    ReportsController* controller()
    {
        auto* c = Scoped::put<ReportsController>([] {
            return std::make_unique<ReportsController>(nullptr,
                                                       [] { return QDateTime(QDate(2026, 12, 21), QTime(9, 5)); });
        });
        if (!QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        bo_.log().clear();
        return c;
    }

    // The one PDF an export saved into Downloads; empty when it saved none or more than one.
    QByteArray exported(ReportsController* c, const QString& which)
    {
        if (!runTask(c->pdf(which)).finished)
            return {};
        const QStringList files = QDir(downloads()).entryList(QDir::Files);
        if (files.size() != 1
            || files.first()
                   != c->fileName(which == QLatin1String("all") ? QStringLiteral("reports") : which,
                                  QStringLiteral("pdf")))
            return {};
        return readAll(QDir(downloads()).filePath(files.first()));
    }

    // Text extraction drops the narrow blanks around the counter's slash.
    static bool hasCounter(QString page, int n, int pages)
    {
        return page.remove(QLatin1Char(' ')).contains(QStringLiteral("%1/%2").arg(n).arg(pages));
    }
    // The lines of the whole document as laid out on its pages, blanks folded.
    static QStringList layoutLines(const QByteArray& pdf)
    {
        QStringList lines;
        const QString text = QString::fromUtf8(PdfTools::run(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), PdfTools::file(pdf), QStringLiteral("-")}));
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines << line.simplified();
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        QVERIFY(home_.isValid());
        qunsetenv("USERPROFILE");
        qputenv("HOME", QFile::encodeName(home_.path()));
        printing_.path = QDir(home_.path()).filePath(QStringLiteral("printed.pdf"));
        registry_.add<UrlLauncherPlugin>(&launcher_);
        registry_.add<PrintingPlugin>(&printing_);
        PluginRegistry::setInstance(&registry_);
    }
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        Translation::instance().setLanguage(QStringLiteral("en"));
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        QDir(downloads()).removeRecursively();
        QVERIFY(QDir().mkpath(downloads()));
        printing_.jobs.clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        bo_.server().clearOverrides();
        f_.tearDown();
    }

    void samples_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("title");
        for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
            const bool ar = lang == QLatin1String("ar");
            QTest::addRow("%s sales", qPrintable(lang))
                << lang << QStringLiteral("sales") << (ar ? QStringLiteral("المبيعات") : QStringLiteral("Sales"));
            QTest::addRow("%s count sheet", qPrintable(lang))
                << lang << QStringLiteral("stocktake")
                << (ar ? QStringLiteral("ورقة جرد المخزون") : QStringLiteral("Stock count sheet"));
            QTest::addRow("%s all", qPrintable(lang))
                << lang << QStringLiteral("all") << (ar ? QStringLiteral("التقارير") : QStringLiteral("Reports"));
        }
    }
    // Every page A4 landscape under its header and above its numbered footer, the fonts inside the file.
    void samples()
    {
        QFETCH(QString, lang);
        QFETCH(QString, which);
        QFETCH(QString, title);
        Translation::instance().setLanguage(lang);
        ReportsController* c = controller();
        QVERIFY(c);
        const QByteArray pdf = exported(c, which);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(PdfTools::keepSample(pdf, QStringLiteral("report-%1-%2.pdf").arg(which, lang)));

        const QList<QSizeF> sizes = PdfTools::pageSizes(pdf);
        QVERIFY(!sizes.isEmpty());
        for (const QSizeF& s : sizes)
            QCOMPARE(s, QSizeF(842, 595));
        const QStringList pages = pagesOf(pdf);
        QCOMPARE(pages.size(), sizes.size());
        const QString store = PdfTools::letters(kStore);
        const QString heading = PdfTools::letters(title);
        // Extraction orders the runs of a right-to-left line by its own guesses: each piece is looked for.
        const QStringList period{PdfTools::letters(tx(QStringLiteral("rp.period"))),
                                 PdfTools::letters(c->data.get()->period), QStringLiteral("TRY")};
        for (int i = 0; i < pages.size(); ++i) {
            const QString letters = PdfTools::letters(pages[i]);
            QVERIFY2(letters.contains(store) && letters.contains(heading), qPrintable(pages[i]));
            for (const QString& piece : period)
                QVERIFY2(letters.contains(piece), qPrintable(pages[i]));
            QVERIFY2(pages[i].contains(QStringLiteral("Tolvaren · 21.12.2026 09:05")), qPrintable(pages[i]));
            QVERIFY2(hasCounter(pages[i], i + 1, int(pages.size())), qPrintable(pages[i]));
        }
        const QStringList fonts = PdfTools::fonts(pdf);
        QVERIFY(!fonts.isEmpty());
        for (const QString& line : fonts)
            QVERIFY2(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(4) == QLatin1String("yes"),
                     qPrintable(line));
    }

    void allAsksForTheOtherSectionsOneAfterAnother()
    {
        RecordingNotices notices;
        ReportsController* c = controller();
        QVERIFY(c);
        const QByteArray pdf = exported(c, QStringLiteral("all"));
        QVERIFY(!pdf.isEmpty());
        // The overview shown is printed as it is.
        QCOMPARE(askedSections(), (QStringList{"sales", "stock", "stocktake"}));
        QCOMPARE(bo_.log().of(kReports).first().rawQuery, QByteArray("section=sales&p=this_month"));
        // Each section starts a page under its own heading.
        QStringList starts;
        const QString header =
            kStore + QStringLiteral(" — Reports Period: ") + c->data.get()->period + QStringLiteral(" · TRY ");
        for (const QString& page : pagesOf(pdf)) {
            QVERIFY2(page.startsWith(header), qPrintable(page));
            starts << page.mid(header.size()).section(QLatin1Char(' '), 0, 0);
        }
        QVERIFY2(PdfTools::inOrder(starts.join(' '), {"Overview", "Sales", "Stock", "Stock"}),
                 qPrintable(starts.join(' ')));
        QCOMPARE(starts.count(QStringLiteral("Overview")) + starts.count(QStringLiteral("Sales"))
                     + starts.count(QStringLiteral("Stock")),
                 4);
        QCOMPARE(notices.shown.size(), 2);
        QCOMPARE(notices.shown[0].text, tx(QStringLiteral("rp.preparing")));
        QCOMPARE(notices.shown[1].kind, Notices::Kind::Success);
        QVERIFY(c->exporting.get().isEmpty());
    }

    void aFailedSectionEndsTheExportWithNoFile()
    {
        RecordingNotices notices;
        ReportsController* c = controller();
        QVERIFY(c);
        ReplyOverride failing;
        failing.response = HttpResponse::json(500, Json{{"success", false}, {"error", "server_error"}});
        failing.when = [](const HttpRequest& r) { return r.query.value("section", std::string()) == "stock"; };
        bo_.server().addOverride(kReports, failing);
        QVERIFY(runTask(c->pdf(QStringLiteral("all"))).finished);
        QCOMPARE(askedSections(), (QStringList{"sales", "stock"}));
        QVERIFY(QDir(downloads()).isEmpty());
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.last().text, ApiException::errorText(QStringLiteral("server_error")));
        QVERIFY(c->exporting.get().isEmpty());
    }

    void oneExportAtATime()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        bo_.server().delay(kReports, 400, 1);
        QCoro::Task<> running = c->pdf(QStringLiteral("sales"));
        QTRY_COMPARE_WITH_TIMEOUT(bo_.log().count(kReports), 1, 3000);
        QCOMPARE(c->exporting.get(), QStringLiteral("pdf"));
        QVERIFY(runTask(c->pdf(QStringLiteral("stock"))).finished);
        QVERIFY(runTask(c->excel(QStringLiteral("stock"))).finished);
        QVERIFY(runTask(std::move(running)).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(askedSections(), QStringList{"sales"});
        QCOMPARE(bo_.log().count(QStringLiteral("reports_export")), 0);
        QCOMPARE(QDir(downloads()).entryList(QDir::Files),
                 QStringList{c->fileName(QStringLiteral("sales"), QStringLiteral("pdf"))});
        QVERIFY(c->exporting.get().isEmpty());
    }

    void aSectionChangeStillLoadingPrintsTheSectionAsked()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        bo_.server().delay(kReports, 400, 1);
        c->setSection(QStringLiteral("sales"));
        QTRY_COMPARE_WITH_TIMEOUT(bo_.log().count(kReports), 1, 3000);
        QCOMPARE(c->sec().key, QStringLiteral("overview"));
        const QByteArray pdf = exported(c, QStringLiteral("sales"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(askedSections(), (QStringList{"sales", "sales"}));
        QVERIFY(pagesOf(pdf).first().startsWith(kStore + QStringLiteral(" — Sales ")));
        QVERIFY(!PdfTools::text(pdf).contains(QStringLiteral("Overview")));
    }

    // The 60 invoices run on under their repeated heading; the figures' heading is printed once;
    // amounts in the table carry no currency sign, the figures' do.
    void aLongTableRunsOverPages()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        auto fetched = runTask(ApiClient::I().get(kReports, Json{{"section", "sales"}, {"p", "this_month"}}));
        QVERIFY(fetched.value);
        const ReportSection sales = ReportAnswer::from(*fetched.value).section;
        QCOMPARE(sales.tables.size(), 1);
        QCOMPARE(sales.tables.first().rows.size(), 60);
        const QByteArray pdf = exported(c, QStringLiteral("sales"));
        QVERIFY(!pdf.isEmpty());
        const QStringList pages = pagesOf(pdf);
        QVERIFY(pages.size() >= 2);
        const QString heading = QStringLiteral("Date Invoice Customer Qty Amount Gross margin");
        for (const QString& page : pages)
            QVERIFY2(page.contains(heading), qPrintable(page));
        const QString all = pages.join(' ');
        QCOMPARE(all.count(QStringLiteral("Summary")), 1);
        QVERIFY(!pages.first().contains(QStringLiteral("Sales Summary")));

        const ReportTable& t = sales.tables.first();
        const QString plain = RpFmt::value(t.total->at(4), QStringLiteral("money"));
        const QString signed_ = RpFmt::value(sales.kpis.first().value, QStringLiteral("money"), QStringLiteral("TRY"));
        QVERIFY(signed_ != plain && signed_.contains(plain));
        QCOMPARE(all.count(signed_), 1);
        // The figure with its sign, the total row without.
        QCOMPARE(all.count(plain), 2);
        const QStringList lines = layoutLines(pdf);
        QVERIFY(lines.contains(QStringLiteral("Total ") + RpFmt::value(t.total->at(3), QStringLiteral("qty")) + ' '
                               + plain));
        QVERIFY(lines.contains(QStringLiteral("Returns -5")));
    }

    void theCountSheetLeavesItsCountingColumnsBlank()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        const QByteArray pdf = exported(c, QStringLiteral("stocktake"));
        QVERIFY(!pdf.isEmpty());
        const QList<PdfWord> words = PdfTools::words(pdf);
        const QRectF counted = boxOf(words, QStringLiteral("Counted"));
        const QRectF difference = boxOf(words, QStringLiteral("Difference"));
        QVERIFY(!counted.isNull() && !difference.isNull());
        // Numeric headings end at their cells' right ends: the counting columns lie between the
        // system quantity's heading and the difference's.
        QRectF system;
        for (const PdfWord& w : words) {
            if (w.text == QLatin1String("qty") && std::abs(w.box.center().y() - counted.center().y()) < 1)
                system = w.box;
        }
        QVERIFY(!system.isNull());
        const QRectF total = boxOf(words, QStringLiteral("Total"));
        QVERIFY(!total.isNull());
        QStringList inColumns;
        for (const PdfWord& w : words) {
            if (w.box.top() > counted.bottom() && w.box.top() < total.bottom() && w.box.right() > system.right() + 1
                && w.box.right() < difference.right() + 1)
                inColumns << w.text;
        }
        // Only the total row writes in them.
        QCOMPARE(inColumns, (QStringList{"______", "______"}));
    }

    void anArabicPageRunsRightToLeft()
    {
        Translation::instance().setLanguage(QStringLiteral("ar"));
        ReportsController* c = controller();
        QVERIFY(c);
        const QByteArray pdf = exported(c, QStringLiteral("sales"));
        QVERIFY(!pdf.isEmpty());
        const QList<PdfWord> words = PdfTools::words(pdf);
        // Column 0 (the date) at the right, the invoice number beside it; Arabic words come out of
        // the file one glyph at a time, so the body's Latin cells tell the columns' order.
        const QRectF date = boxOf(words, QStringLiteral("2026-12-01"));
        const QRectF invoice = boxOf(words, QStringLiteral("INV-10400"));
        QVERIFY(!date.isNull() && !invoice.isNull());
        QVERIFY(date.left() > invoice.right());
        QVERIFY(date.right() > 842 - 28.35 - 40);
        // Amounts start at their cells' left ends: whole and half ones line up on the left.
        static const QRegularExpression amount(QStringLiteral(R"(^\d{3}(\.50)?$)"));
        QList<double> lefts;
        QList<double> rights;
        for (const PdfWord& w : words) {
            if (w.box.top() > date.top() - 1 && amount.match(w.text).hasMatch() && w.box.left() < invoice.left()) {
                lefts << w.box.left();
                rights << w.box.right();
            }
        }
        QVERIFY(lefts.size() >= 10);
        const auto [lo, hi] = std::minmax_element(lefts.cbegin(), lefts.cend());
        const auto [rlo, rhi] = std::minmax_element(rights.cbegin(), rights.cend());
        QVERIFY2(*hi - *lo < 0.6, qPrintable(QString::number(*hi - *lo)));
        QVERIFY(*rhi - *rlo > 2);
        const QStringList pages = pagesOf(pdf);
        QVERIFY(pages.size() >= 2);
        QVERIFY2(hasCounter(pages.first(), 1, int(pages.size())), qPrintable(pages.first()));
    }

    void printingPaintsTheSameDocument()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        QVERIFY(runTask(c->pdf(QStringLiteral("sales"), true)).finished);
        const QString name = c->fileName(QStringLiteral("sales"), QStringLiteral("pdf"));
        QCOMPARE(printing_.jobs, QStringList{name});
        QVERIFY(QDir(downloads()).isEmpty());
        const QByteArray printed = readAll(printing_.path);
        const QByteArray saved = exported(c, QStringLiteral("sales"));
        QVERIFY(!printed.isEmpty() && !saved.isEmpty());
        QCOMPARE(PdfTools::pageSizes(printed).size(), PdfTools::pageSizes(saved).size());
        QCOMPARE(pagesOf(printed), pagesOf(saved));
        QVERIFY(c->exporting.get().isEmpty());
    }
};

QTEST_MAIN(TstReportPdf)
#include "tst_report_pdf.moc"
