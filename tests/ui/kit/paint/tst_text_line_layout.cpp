// A wrapping text line inside layouts: the layout gives it the height of the lines it wraps into
// at its width, so no line is cut off below the first (a choice row's two-line hint among them).
#include "core/state/ui_text.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kLong = QStringLiteral("Not back to stock, its cost is recorded as a loss in expenses and reports");

} // namespace

class TstTextLineLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void aNestedLineGetsTheHeightOfItsLines_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line kept") << 1 << kLong << 1;
        QTest::newRow("wraps into two") << 2 << kLong << 2;
        QTest::newRow("short text, room for two") << 2 << QStringLiteral("Fine") << 1;
        QTest::newRow("cut at the third") << 3 << kLong + QLatin1Char(' ') + kLong << 3;
    }
    void aNestedLineGetsTheHeightOfItsLines()
    {
        QFETCH(int, maxLines);
        QFETCH(QString, text);
        QFETCH(int, lines);
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* col = new QVBoxLayout;
        auto* title = new TextLine(QStringLiteral("Damaged"), AppTextStyles::font(TextRole::tileTitle), AppColors::ink);
        auto* hint = new TextLine(text, AppTextStyles::font(TextRole::note), AppColors::muted);
        hint->setMaxLines(maxLines);
        col->addWidget(title);
        col->addWidget(hint);
        row->addLayout(col, 1);
        // As a parent layout would place it: at a width, as tall as it asks to be there.
        host.resize(330, host.heightForWidth(330));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(hint->linesFor(hint->width()).size(), lines);
        QCOMPARE(hint->height(), hint->heightForWidth(hint->width()));
    }

    void aChoiceRowShowsItsWholeHint()
    {
        ChoiceRow row(UiText(QStringLiteral("Damaged")), false, [] {});
        row.setSubtitle(UiText(kLong));
        row.resize(360, row.heightForWidth(360));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        TextLine* hint = nullptr;
        for (TextLine* line : row.findChildren<TextLine*>())
            if (line->text() == kLong)
                hint = line;
        QVERIFY(hint);
        QCOMPARE(hint->linesFor(hint->width()).size(), 2);
        QCOMPARE(hint->height(), hint->heightForWidth(hint->width()));
    }
};

QTEST_MAIN(TstTextLineLayout)
#include "tst_text_line_layout.moc"
