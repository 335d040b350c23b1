// What the list pieces skip to reach their first screen sooner must still show when it is
// needed: the shadow of a pill that becomes selected after the pills were built, and the empty
// view at its full height once the last row goes.
#include "tests/support/ui/kit_a_fixture.h"
#include "tests/ui/kit/lists/shadow_probe.h"
#include "tests/ui/kit/lists/test_tiles.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/theme/app_icons.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

QList<PillSpec> pills(int count)
{
    QList<PillSpec> out;
    for (int i = 0; i < count; ++i)
        out << PillSpec{QStringLiteral("Pill %1").arg(i + 1), {}, {}, {}};
    return out;
}

QList<Json> customers(int count)
{
    QList<Json> out;
    for (int i = 0; i < count; ++i)
        out << Json{{"c_id", i + 1}, {"c_name", "Customer " + std::to_string(i + 1)}};
    return out;
}

} // namespace

class TstListFirstScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kitSetUp();
        setMotion(false);
    }

    // Each step sets the pills (how many, which one selected); the shadow lies under the
    // selected pill only, below the strip.
    void shadowFollowsTheSelection_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("selections");
        QTest::newRow("selected when built") << QList<int>{3} << QList<int>{2};
        QTest::newRow("selected afterwards") << QList<int>{3, 3} << QList<int>{0, 2};
        QTest::newRow("none at first, then one") << QList<int>{3, 3} << QList<int>{-1, 1};
        QTest::newRow("back to the first") << QList<int>{3, 3, 3} << QList<int>{0, 2, 0};
        QTest::newRow("after the pills change in number") << QList<int>{3, 4} << QList<int>{0, 3};
    }

    void shadowFollowsTheSelection()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, selections);
        QWidget host;
        paintWhite(host);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(20, 20, 20, 20);
        auto* tabs = new PillTabsBase;
        column->addWidget(tabs);
        column->addStretch(1);
        host.resize(600, 160);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        for (int step = 0; step < counts.size(); ++step) {
            tabs->setPills(pills(counts[step]), selections[step]);
            QCoreApplication::processEvents();
        }
        const int selected = selections.last();
        QTRY_COMPARE(tabs->selectedIndex(), selected);
        const QImage image = host.grab().toImage();
        const int below = tabs->mapTo(&host, QPoint(0, 0)).y() + tabs->height() + 2;
        for (int i = 0; i < tabs->pillCount(); ++i) {
            const QRect pill = tabs->pillRect(i).translated(tabs->strip()->mapTo(&host, QPoint(0, 0)));
            const int dark = darkness(image.pixelColor(pill.center().x(), below));
            if (i == selected)
                QVERIFY2(dark > 6, qPrintable(QStringLiteral("no shadow under pill %1: %2").arg(i).arg(dark)));
            else
                QVERIFY2(dark <= 2, qPrintable(QStringLiteral("a shadow under pill %1: %2").arg(i).arg(dark)));
        }
    }

    // Rows, then none: the empty view takes the room it asks for, also in a short viewport.
    void emptyViewTakesItsHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("tall") << 700;
        QTest::newRow("short") << 120;
    }

    void emptyViewTakesItsHeight()
    {
        QFETCH(int, height);
        TestCustomers list;
        auto* empty = new EmptyView(QStringLiteral("Nothing here"), AppIcons::users,
                                    UiText(QStringLiteral("No customer matches the search; try another name.")));
        PagedListView view(list, new NameTile, empty, 74);
        view.resize(420, height);
        list.items.assign(customers(30));
        list.loading = false;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!empty->isVisible());
        list.items.assign({});
        QTRY_VERIFY(empty->isVisible());
        QVERIFY(empty->height() >= empty->sizeHint().height());
        QVERIFY(empty->height() >= view.itemsView()->viewport()->height() - 2 * PagedListGeometry::kEndSpace);
        // A short viewport scrolls to show all of it.
        QCOMPARE(view.itemsView()->verticalScrollBar()->maximum() > 0,
                 empty->sizeHint().height() + PagedListGeometry::kEndSpace > view.itemsView()->viewport()->height());
    }
};

QTEST_MAIN(TstListFirstScreen)
#include "tst_list_first_screen.moc"
