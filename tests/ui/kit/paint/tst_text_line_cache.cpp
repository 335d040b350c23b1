// The text line keeps the lines it cut for the last width; a change of the text, the font, the
// line count or the width must give the lines of the new state, never the kept ones.
#include "core/state/ui_text.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"

#include <QFont>
#include <QtTest>

#include <cmath>

namespace {

const QString kLong = QStringLiteral("Replace the cracked screen and the worn battery, then test the charging port");
const QString kOther = QStringLiteral("Water damage: clean the board and dry every connector before the next start");

QFont fontOf(int px)
{
    QFont f;
    f.setPixelSize(px);
    return f;
}

} // namespace

class TstTextLineCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsEveryChange_data();
    void followsEveryChange();
};

void TstTextLineCache::followsEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("text") << "text";
    QTest::newRow("font") << "font";
    QTest::newRow("lines") << "lines";
    QTest::newRow("width") << "width";
    QTest::newRow("direction") << "direction";
}

void TstTextLineCache::followsEveryChange()
{
    QFETCH(QString, change);
    TextLine line(UiText(kLong), fontOf(14), AppColors::primary);
    line.setMaxLines(2);
    int width = 120;
    // Asked twice, as layout and paint do, so that the lines are kept.
    const QStringList before = line.linesFor(width);
    QCOMPARE(line.linesFor(width), before);
    QCOMPARE(before, wrapTextLines(kLong, fontOf(14), width, 2));

    QString text = kLong;
    QFont font = fontOf(14);
    int lines = 2;
    if (change == "text") {
        text = kOther;
        line.setText(UiText(text));
    } else if (change == "font") {
        font = fontOf(22);
        line.setFont(font);
    } else if (change == "lines") {
        lines = 3;
        line.setMaxLines(lines);
    } else if (change == "width") {
        width = 70;
    } else {
        line.setLayoutDirection(Qt::RightToLeft);
    }

    const QStringList expected = wrapTextLines(text, font, width, lines);
    QCOMPARE(line.linesFor(width), expected);
    const QFontMetricsF fm(font);
    QCOMPARE(line.heightForWidth(width), int(std::ceil(fm.height() * expected.size())));
    if (change != "direction")
        QVERIFY(expected != before);
}

QTEST_MAIN(TstTextLineCache)
#include "tst_text_line_cache.moc"
