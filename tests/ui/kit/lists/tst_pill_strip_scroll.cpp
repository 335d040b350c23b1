// A strip of pills wider than its place is reached with a plain mouse: the vertical wheel moves it
// sideways, down towards its end, in both directions; its edges fade where more pills lie beyond.
#include "ui/kit/lists/pill_tabs.h"
#include "ui/theme/app_fonts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

QList<QString> manyValues()
{
    QList<QString> values;
    for (int i = 0; i < 14; ++i)
        values << QStringLiteral("Waiting for parts %1").arg(i);
    return values;
}

// One notch of a plain mouse wheel turned down (towards the user) over the strip. Sent where a
// real wheel over a pill ends up: a pill does not take it, so it goes on to the scroll area's viewport.
bool wheelDown(PillTabsBase& tabs)
{
    QWidget* w = tabs.viewport();
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    return wheel.isAccepted();
}

// Whether the pill lies wholly inside what the strip shows.
bool shown(PillTabsBase& tabs, int i)
{
    const QRect onScreen = tabs.pillRect(i).translated(tabs.strip()->pos());
    return tabs.viewport()->rect().contains(onScreen);
}

QImage grab(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TstPillStripScroll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void theWheelReachesTheLastPill_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    void theWheelReachesTheLastPill()
    {
        QFETCH(Qt::LayoutDirection, direction);
        const QList<QString> values = manyValues();
        PillTabs<QString> tabs(values, values.first(), [](const QString& v) { return v; }, {});
        tabs.setLayoutDirection(direction);
        tabs.resize(420, PillTabsBase::kHeight);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        const int last = tabs.pillCount() - 1;
        QVERIFY(shown(tabs, 0));
        QVERIFY(!shown(tabs, last));

        int notches = 0;
        while (!shown(tabs, last) && notches < 200) {
            QVERIFY(wheelDown(tabs));
            ++notches;
        }
        QVERIFY2(shown(tabs, last), "the last pill is never reached");
        // At the end the wheel goes on to the page around the strip.
        QVERIFY(!wheelDown(tabs));
    }

    void aDragScrollsWithoutATap_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    // A drag towards the strip's start shows what lies past its end, and the pill the drag
    // began on is not tapped.
    void aDragScrollsWithoutATap()
    {
        QFETCH(Qt::LayoutDirection, direction);
        const QList<QString> values = manyValues();
        QStringList tapped;
        PillTabs<QString> tabs(
            values, values.first(), [](const QString& v) { return v; }, [&tapped](const QString& v) { tapped << v; });
        tabs.setLayoutDirection(direction);
        tabs.resize(420, PillTabsBase::kHeight);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QWidget* strip = tabs.strip();
        const QPoint from = tabs.pillRect(1).center();
        const int towardsStart = direction == Qt::LeftToRight ? -1 : 1;
        // The pointer moves on the screen; the strip moves under it.
        const auto send = [strip](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
            QMouseEvent e(type, strip->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(strip, &e);
        };
        const QPoint start = strip->mapToGlobal(from);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step)
            send(QEvent::MouseMove, start + QPoint(towardsStart * step * 15, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(towardsStart * 150, 0), Qt::NoButton);
        QCOMPARE(tabs.horizontalScrollBar()->value(), 150);
        QVERIFY(tapped.isEmpty());

        // A press and release in place still taps.
        const QPoint second = strip->mapToGlobal(tabs.pillRect(3).center());
        send(QEvent::MouseButtonPress, second, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, second, Qt::NoButton);
        QCOMPARE(tapped, QStringList{values.at(3)});
    }

    void aStripThatFitsLeavesTheWheelToThePage()
    {
        PillTabs<QString> tabs({QStringLiteral("All"), QStringLiteral("Open")}, QStringLiteral("All"),
                               [](const QString& v) { return v; }, {});
        tabs.resize(600, PillTabsBase::kHeight);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QVERIFY(!wheelDown(tabs));
        QCOMPARE(tabs.horizontalScrollBar()->value(), 0);
    }

    // The pill cut at the far edge is faded there; the same pill in a strip that fits is not.
    void theFarEdgeShowsThatMoreLiesBeyond()
    {
        const QList<QString> values = manyValues();
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* narrow = new PillTabs<QString>(values, values.first(), [](const QString& v) { return v; }, {});
        auto* wide = new PillTabs<QString>(values, values.first(), [](const QString& v) { return v; }, {});
        column->addWidget(narrow);
        column->addWidget(wide);
        narrow->setFixedWidth(420);
        wide->setFixedWidth(wide->strip()->width() + 4);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        const QImage cut = grab(*narrow);
        const QImage whole = grab(*wide);
        // The last columns the narrow strip shows: every pixel of a pill there is lighter.
        int faded = 0;
        int differs = 0;
        for (int x = narrow->viewport()->width() - 20; x < narrow->viewport()->width() - 1; ++x) {
            for (int y = 0; y < PillTabsBase::kHeight; ++y) {
                if (qGray(whole.pixel(x, y)) > 235)
                    continue;
                ++differs;
                faded += qGray(cut.pixel(x, y)) > qGray(whole.pixel(x, y)) ? 1 : 0;
            }
        }
        QVERIFY(differs > 0);
        QCOMPARE(faded, differs);
        // The start edge has nothing before it: not faded (a drawn layer may round a level off).
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < PillTabsBase::kHeight; ++y)
                QVERIFY2(std::abs(qGray(cut.pixel(x, y)) - qGray(whole.pixel(x, y))) <= 3,
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TstPillStripScroll)
#include "tst_pill_strip_scroll.moc"
