// A field of several lines opens at its least lines and grows a line at a time with what is typed,
// up to its most, then scrolls; a field given no least opens its most lines tall.
#include "core/state/obs.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/theme/app_fonts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

class TstFieldLines : public QObject {
    Q_OBJECT

    static int editorHeight(AppTextField& field) { return field.editor()->height(); }

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    // The note of two to five lines, as typed line by line.
    void growsFromItsLeastToItsMostLines_data()
    {
        QTest::addColumn<int>("typedLines");
        QTest::addColumn<int>("shownLines");
        QTest::newRow("empty") << 0 << 2;
        QTest::newRow("one") << 1 << 2;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("eight") << 8 << 5;
    }
    void growsFromItsLeastToItsMostLines()
    {
        QFETCH(int, typedLines);
        QFETCH(int, shownLines);
        Obs<QString> text, fixedText;
        AppTextField fixed(fixedText);
        fixed.setMaxLines(5);
        AppTextField field(text);
        field.setMinLines(2);
        field.setMaxLines(5);
        for (AppTextField* f : {&fixed, &field}) {
            f->resize(360, f->sizeHint().height());
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
        }
        const int fiveLines = editorHeight(fixed);
        const int opened = editorHeight(field);
        auto* editor = qobject_cast<QPlainTextEdit*>(field.editor());
        QVERIFY(editor);
        editor->setFocus();
        for (int i = 0; i < typedLines; ++i) {
            if (i > 0)
                QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, QStringLiteral("line %1").arg(i + 1));
        }
        QCOMPARE(text.get().count(u'\n'), qMax(0, typedLines - 1));
        const int line = editor->fontMetrics().lineSpacing();
        // Each line beyond the least adds one line's height; past the most, nothing more.
        QCOMPARE(editorHeight(field) - opened, (shownLines - 2) * line);
        QCOMPARE(fiveLines - opened, 3 * line);
    }
};

QTEST_MAIN(TstFieldLines)
#include "tst_field_lines.moc"
