// An invoice found and shared on the real window, in English: the invoices from the sidebar, a
// customer's name typed into the search, the first result opened on its paper sheet, and the PDF
// shared into the home folder's Downloads.

#include "tests/support/display/real_app.h"
#include "tests/support/pdf_tools.h"
#include "ui/theme/app_colors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace display;

class TstRoadInvoices : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = "en"}); }

    void findOpenAndShare()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(false); }));
        QRect entry, search, list;
        // The entry sits below the fold of the sidebar: the wheel brings it up.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/dashboard")), &entry));
        QVERIFY(app_.wheel(entry.center(), 10));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/invoices")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("invoicesSearch")), &search));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("invoicesList")), &list));
        QVERIFY(app_.click(search.center()));
        QVERIFY(app_.type(QStringLiteral("Fatma")));
        // A pause: the search goes once typing has paused.
        QTest::qWait(800);
        ROAD_CHECK(app_, waitFor([&] {
                       if (app_.find(QStringLiteral("ProgressLine")).visible)
                           return QStringLiteral("the search still runs");
                       return shareNear(app_.grab(), list.adjusted(0, 0, 0, -(list.height() - 90)),
                                        AppColors::card.color(), AppColors::card.color(), 6)
                                      >= 0.3
                                  ? QString()
                                  : QStringLiteral("no result row");
                   }));
        app_.shot(QStringLiteral("invoices-search-en.png"));

        // The first result; a click the loaded machine lost is made again.
        QRect paper;
        QString why;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(app_.click(QPoint(list.center().x(), list.top() + 37)));
            why = app_.settled(Find::name(QStringLiteral("invoicePaper")), &paper);
            if (why.isEmpty())
                break;
        }
        ROAD_CHECK(app_, why);
        ROAD_CHECK(app_, waitFor([&] {
                       const QStringList shown = app_.texts();
                       for (const QString& text :
                            {QStringLiteral("INV-KD-24005"), QStringLiteral("Fatma Kaya"), QStringLiteral("INVOICE")})
                           if (!shown.contains(text))
                               return QStringLiteral("\"%1\" is not shown").arg(text);
                       // The sheet is paper: the card colour over most of it, the title in the primary one.
                       const QImage pixels = app_.grab();
                       if (shareNear(pixels, paper.adjusted(24, 24, -24, -24), AppColors::card.color(),
                                     AppColors::card.color(), 8)
                           < 0.6)
                           return QStringLiteral("the sheet is not paper-coloured");
                       if (shareNear(pixels, paper.adjusted(paper.width() * 2 / 3, 16, -16, -(paper.height() - 70)),
                                     AppColors::primary.color(), AppColors::primary.color(), 40)
                           <= 0.01)
                           return QStringLiteral("no title in the primary colour");
                       return QString();
                   }));
        app_.shot(QStringLiteral("invoice-view-en.png"));

        QRect share;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("share")), &share));
        QVERIFY(app_.click(share.center()));
        const QString file = QDir(app_.home()).filePath(QStringLiteral("Downloads/INV-KD-24005.pdf"));
        ROAD_CHECK(app_,
                   waitFor([&] { return QFileInfo(file).size() > 0 ? QString() : QStringLiteral("no %1").arg(file); }));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray pdf = saved.readAll();
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
        QVERIFY(PdfTools::text(pdf).contains(QStringLiteral("INV-KD-24005")));

        // Another X client destroys the window outright: the run still ends as after a close.
        app_.destroyWindow();
        QVERIFY2(app_.waitForExit(), "tolvaren kept running after its window was destroyed");
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRoadInvoices)
#include "tst_road_invoices.moc"
