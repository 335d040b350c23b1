// The flow layout: items placed from the start side with the gap between them, wrapped onto the
// next line when the row is full, as tall as its lines; mirrored in right to left; centred, each
// line in the middle of the width.
#include "ui/kit/layout/flow_layout.h"

#include <QLabel>
#include <QtTest/QtTest>

class TstFlowLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrapsFromTheStart_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("centered");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<int>>("tops");
        QTest::newRow("left to right") << false << false << QList<int>{0, 88, 0, 48} << QList<int>{0, 0, 36, 36};
        QTest::newRow("right to left") << true << false << QList<int>{120, 32, 160, 44} << QList<int>{0, 0, 36, 36};
        // Lines 168 and 156 wide in 200: 16 and 22 on either side.
        QTest::newRow("centred") << false << true << QList<int>{16, 104, 22, 70} << QList<int>{0, 0, 36, 36};
        QTest::newRow("centred, right to left")
            << true << true << QList<int>{104, 16, 138, 22} << QList<int>{0, 0, 36, 36};
    }
    void wrapsFromTheStart()
    {
        QFETCH(bool, rtl);
        QFETCH(bool, centered);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<int>, tops);
        QWidget host;
        host.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto* flow = new FlowLayout(8, 6, &host);
        flow->setCentered(centered);
        // Two to the first line; the third wraps, and the fourth, taller, joins it.
        for (const QSize size : {QSize(80, 30), QSize(80, 30), QSize(40, 30), QSize(108, 40)}) {
            auto* item = new QWidget;
            item->setFixedSize(size);
            flow->addWidget(item);
        }
        QCOMPARE(flow->heightForWidth(200), 30 + 6 + 40);
        host.resize(200, flow->heightForWidth(200));
        flow->setGeometry(QRect(0, 0, 200, host.height()));
        QList<int> shownLefts;
        QList<int> shownTops;
        for (int i = 0; i < flow->count(); ++i) {
            shownLefts << flow->itemAt(i)->geometry().left();
            shownTops << flow->itemAt(i)->geometry().top();
        }
        QCOMPARE(shownLefts, lefts);
        QCOMPARE(shownTops, tops);
    }

    void anItemWiderThanTheRowTakesTheRow()
    {
        QWidget host;
        auto* flow = new FlowLayout(8, 6, &host);
        auto* wide = new QLabel(QStringLiteral("a label far wider than the row it is given"));
        flow->addWidget(wide);
        flow->setGeometry(QRect(0, 0, 60, 100));
        QCOMPARE(flow->itemAt(0)->geometry().width(), 60);
        QCOMPARE(flow->heightForWidth(60), wide->sizeHint().height());
    }
};

QTEST_MAIN(TstFlowLayout)
#include "tst_flow_layout.moc"
