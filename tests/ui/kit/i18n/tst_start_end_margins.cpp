// Spacing at the start and the end side of a layout: measured where the content lands, in both
// directions, for a layout made in one direction and shown after a switch to the other, and for
// one that is put into its widget only after the spacing is set.
#include "ui/kit/i18n/start_end_margins.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 300;
constexpr int kStart = 4;
constexpr int kEnd = 18;

struct Room {
    int left;
    int right;
};

Room roomAround(const QWidget* content)
{
    const QRect g = content->geometry();
    return Room{g.left(), content->parentWidget()->width() - 1 - g.right()};
}

} // namespace

class TstStartEndMargins : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void measured_data()
    {
        QTest::addColumn<bool>("builtRtl");
        QTest::addColumn<bool>("shownRtl");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("left to right") << false << false << false << kStart << kEnd;
        QTest::newRow("right to left") << true << true << false << kEnd << kStart;
        QTest::newRow("made left to right, shown right to left") << false << true << false << kEnd << kStart;
        QTest::newRow("made right to left, shown left to right") << true << false << false << kStart << kEnd;
        QTest::newRow("nested, right to left") << true << true << true << kEnd << kStart;
        QTest::newRow("nested, made left to right, shown right to left") << false << true << true << kEnd << kStart;
    }

    void measured()
    {
        QFETCH(bool, builtRtl);
        QFETCH(bool, shownRtl);
        QFETCH(bool, nested);
        QFETCH(int, left);
        QFETCH(int, right);
        QApplication::setLayoutDirection(builtRtl ? Qt::RightToLeft : Qt::LeftToRight);
        QWidget window;
        auto* content = new QWidget;
        if (nested) {
            // The spacing is set before the row has a widget to lay out.
            auto* row = new QHBoxLayout;
            setStartEndMargins(row, kStart, 0, kEnd, 0);
            row->addWidget(content);
            auto* outer = new QVBoxLayout(&window);
            outer->setContentsMargins(0, 0, 0, 0);
            outer->addLayout(row);
        } else {
            auto* row = new QHBoxLayout(&window);
            setStartEndMargins(row, kStart, 0, kEnd, 0);
            row->addWidget(content);
        }
        window.resize(kWidth, 60);
        QCoreApplication::processEvents();
        QApplication::setLayoutDirection(shownRtl ? Qt::RightToLeft : Qt::LeftToRight);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const Room room = roomAround(content);
        QCOMPARE(room.left, left);
        QCOMPARE(room.right, right);
    }

    // A row that reads left to right in every language keeps its start on the left.
    void followsTheWidgetsOwnDirection()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        QWidget window;
        window.setLayoutDirection(Qt::LeftToRight);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(&window);
        setStartEndMargins(row, kStart, 0, kEnd, 0);
        row->addWidget(content);
        window.resize(kWidth, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(roomAround(content).left, kStart);
        QCOMPARE(roomAround(content).right, kEnd);
    }
};

QTEST_MAIN(TstStartEndMargins)
#include "tst_start_end_margins.moc"
