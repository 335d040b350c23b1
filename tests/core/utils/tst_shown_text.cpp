// How much of a text a view lays out: the cut, its ellipsis or mark, and surrogate pairs kept
// whole.
#include "core/utils/shown_text.h"

#include <QtTest/QtTest>

// Feeds ShownText texts built from its own limits, kLine and kBlock, so the cases stay at the
// boundary if a limit changes. line() counts its ellipsis within the limit, while block() puts its
// mark after the kept text.
class TstShownText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString fits(ShownText::kLine, QLatin1Char('a'));
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("exactly the room") << fits << fits;
        // At kLine + 1 characters, kLine - 1 are kept and the ellipsis takes the last place.
        QTest::newRow("one more") << fits + QLatin1Char('b') << fits.left(ShownText::kLine - 1) + QChar(0x2026);
        // An emoji whose two halves would straddle the cut goes whole.
        const QString pair = QString(ShownText::kLine - 2, QLatin1Char('a')) + QStringLiteral("\U0001F600zz");
        // A cut after kLine - 1 units would fall between the halves, so the result is one unit
        // shorter than the limit.
        QTest::newRow("a pair at the cut") << pair << pair.left(ShownText::kLine - 2) + QChar(0x2026);
    }
    void line()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownText::line(text), shown);
        QVERIFY(ShownText::line(text).size() <= ShownText::kLine);
    }

    void block()
    {
        const QString fits(ShownText::kBlock, QLatin1Char('a'));
        QCOMPARE(ShownText::block(fits, QStringLiteral("cut")), fits);
        const QString longer = fits + QStringLiteral("tail");
        QCOMPARE(ShownText::block(longer, QStringLiteral("cut")), fits + QStringLiteral("\n\ncut"));
        // The pair takes units kBlock - 1 and kBlock, so only the letters before it remain.
        const QString pair = QString(ShownText::kBlock - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600");
        QCOMPARE(ShownText::block(pair, QStringLiteral("cut")),
                 pair.left(ShownText::kBlock - 1) + QStringLiteral("\n\ncut"));
    }
};

QTEST_MAIN(TstShownText)
#include "tst_shown_text.moc"
