// Where see-through windows do not show what lies behind them, a rounded popup is cut to its card
// at every size, so that its corners are not black squares; where they show, it stays whole.
#include "ui/kit/paint/popup_corners.h"

#include <QWidget>
#include <QtTest>

class TstPopupCorners : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutToItsCardWithoutSeeThrough()
    {
        QWidget popup(nullptr, Qt::Popup);
        popup.resize(200, 100);
        PopupCorners::keepRound(&popup, 16, false);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        const auto cut = [&popup](int w, int h) {
            const QRegion mask = popup.mask();
            return !mask.isEmpty() && !mask.contains(QPoint(1, 1)) && !mask.contains(QPoint(w - 2, h - 2))
                   && mask.contains(QPoint(w / 2, h / 2)) && mask.contains(QPoint(w / 2, 1))
                   && mask.contains(QPoint(1, h / 2));
        };
        QVERIFY(cut(200, 100));
        popup.resize(320, 140);
        QTRY_VERIFY(cut(320, 140));
    }

    void wholeWhereSeeThroughShows()
    {
        QWidget popup(nullptr, Qt::Popup);
        popup.resize(200, 100);
        PopupCorners::keepRound(&popup, 16, true);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QVERIFY(popup.mask().isEmpty());
    }
};

QTEST_MAIN(TstPopupCorners)
#include "tst_popup_corners.moc"
