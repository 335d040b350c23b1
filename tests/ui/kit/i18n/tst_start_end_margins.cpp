// Spacing at the start and the end side of a layout: measured where the content lands, in both
// directions, for a layout made in one direction and shown after a switch to the other, and for
// one that is put into its widget only after the spacing is set; and the field box, whose icon
// stands at its start side.
#include "ui/kit/fields/field_frame.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/theme/app_icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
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

    void fieldTextAfterItsIcon_data()
    {
        QTest::addColumn<bool>("rtl");
        // The focus ring (4), 14 before the icon, the icon's 20 and a 10 gap; 10 at the end.
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void fieldTextAfterItsIcon()
    {
        QFETCH(bool, rtl);
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        FieldFrame frame(true);
        frame.setPrefixIcon(AppIcons::envelope, 20);
        auto* edit = new QLineEdit;
        frame.setEditor(edit);
        frame.resize(kWidth, 60);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const int atStart = FieldFrame::kGlow + 14 + 20 + 10;
        const int atEnd = FieldFrame::kGlow + 10;
        const Room room = roomAround(edit);
        QCOMPARE(room.left, rtl ? atEnd : atStart);
        QCOMPARE(room.right, rtl ? atStart : atEnd);
    }
};

QTEST_MAIN(TstStartEndMargins)
#include "tst_start_end_margins.moc"
