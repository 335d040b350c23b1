// The due picker's time field in both directions: the hours come first as read, and the keys
// change the section under the caret.
#include "core/state/translation.h"
#include "features/repairs/form/due_picker.h"
#include "tests/support/ui/page_test.h"

#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest/QtTest>

class TstDueTime : public QObject {
    Q_OBJECT

    static int caretX(QLineEdit* line, int position)
    {
        line->setCursorPosition(position);
        return line->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void cleanup() { Translation::instance().setLanguage(QStringLiteral("en")); }

    void hoursThenMinutes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic, right to left") << "ar";
    }
    void hoursThenMinutes()
    {
        QFETCH(QString, language);
        Translation::instance().setLanguage(language);
        DueTimeView view(QTime(13, 16));
        view.resize(320, 160);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTimeEdit* edit = view.editor();
        auto* line = edit->findChild<QLineEdit*>();
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("13:16"));
        // Drawn left to right as a whole: each caret place lies to the right of the one before.
        int previous = caretX(line, 0);
        for (int position = 1; position <= line->text().size(); ++position) {
            const int x = caretX(line, position);
            QVERIFY2(x > previous,
                     qPrintable(QStringLiteral("caret %1 at %2, after %3").arg(position).arg(x).arg(previous)));
            previous = x;
        }
        // The first section is the hour, the last the minutes.
        edit->setFocus();
        line->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->time(), QTime(14, 16));
        line->setCursorPosition(line->text().size());
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->time(), QTime(14, 17));
    }
};

QTEST_MAIN(TstDueTime)
#include "tst_due_time.moc"
