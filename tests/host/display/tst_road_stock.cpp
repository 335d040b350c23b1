// The stock room on the real window, in English, as the owner: Products from the sidebar, a part's
// plus button, a cash purchase confirmed; the part's menu, "Print barcode label" and the label PDF
// shared (saved into Downloads); then the repairs list's scan button, a ticket's tracking code
// typed with Enter, and that repair opened.

#include "tests/support/display/real_app.h"

#include <QDir>
#include <QFile>

using namespace display;

class TstRoadStock : public QObject {
    Q_OBJECT

    RealApp app_;

    // "text" is among the shown texts, or a reason.
    QString showsText(const QString& text)
    {
        for (const QString& shown : app_.texts()) {
            if (shown.contains(text))
                return {};
        }
        return QStringLiteral("\"%1\" is not shown").arg(text);
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = "en"}); }

    void restockLabelAndScan()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(false); }));
        QRect entry, header, scratch;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/products")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("partsHeader")), &header));
        ROAD_CHECK(app_, waitFor([&] { return showsText(QStringLiteral("Low stock only")); }));
        app_.shot(QStringLiteral("stock-list-en.png"));

        // The first row's buttons stand at its end: the menu, then plus, then minus.
        const int rowMiddle = header.bottom() + 1 + 46;
        const QPoint plus(header.right() - 14 - 34 - 6 - 17, rowMiddle);
        QRect cash, confirm;
        QString why;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(app_.click(plus));
            why = app_.settled(Find::name(QStringLiteral("stockSheet")), &scratch);
            if (why.isEmpty())
                break;
        }
        ROAD_CHECK(app_, why);
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("buy_cash")), &cash));
        QVERIFY(app_.click(cash.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("stockConfirm")), &confirm));
        app_.shot(QStringLiteral("stock-sheet-en.png"));
        QVERIFY(app_.click(confirm.center()));
        // The sheet closes only once the movement is saved.
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("stockSheet")).visible
                                  ? QStringLiteral("the sheet is still open")
                                  : QString();
                   }));

        // The same row's menu button, beside the plus: its second entry prints the label.
        const QPoint menu(header.right() - 14 - 17, rowMiddle);
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(app_.click(menu));
            // A popup of its own, outside the window: shown, with no place in it.
            why = waitFor([&] {
                return app_.find(QStringLiteral("partsMenu")).visible ? QString()
                                                                      : QStringLiteral("the part's menu is not open");
            });
            if (why.isEmpty())
                break;
        }
        ROAD_CHECK(app_, why);
        QVERIFY(app_.key(QStringLiteral("Down")));
        QVERIFY(app_.key(QStringLiteral("Down")));
        QVERIFY(app_.key(QStringLiteral("Return")));
        QRect share;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("labelShare")), &share));
        app_.shot(QStringLiteral("stock-label-en.png"));
        QVERIFY(app_.click(share.center()));
        const QString pdf = QDir(app_.home()).filePath(QStringLiteral("Downloads/tolvaren_labels.pdf"));
        ROAD_CHECK(app_, waitFor([&] {
                       QFile file(pdf);
                       return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-"
                                  ? QString()
                                  : QStringLiteral("no label PDF in Downloads");
                   }));
        QRect close;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("labelClose")), &close));
        QVERIFY(app_.click(close.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("labelSheet")).visible
                                  ? QStringLiteral("the label sheet is open")
                                  : QString();
                   }));

        // A ticket's tracking code on the scan page opens that repair.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/repairs")), &entry));
        QVERIFY(app_.click(entry.center()));
        QRect scan;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("repairsScan")), &scan));
        QVERIFY(app_.click(scan.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("scanPage")), &scratch));
        QVERIFY(app_.type(QStringLiteral("KD-24001")));
        QVERIFY(app_.key(QStringLiteral("Return")));
        ROAD_CHECK(app_, waitFor([&] { return showsText(QStringLiteral("KD-24001")); }));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("scanPage")).visible ? QStringLiteral("the scan page is open")
                                                                            : QString();
                   }));
        app_.shot(QStringLiteral("stock-scan-repair-en.png"));

        app_.closeWindow();
        QVERIFY2(app_.waitForExit(), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRoadStock)
#include "tst_road_stock.moc"
