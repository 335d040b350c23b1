// A shadow under something that sits in a scroll area (the selected pill of PillTabs, the chosen
// print layout card's glow) fades out past the area's edge instead of stopping square at it.
#include "tests/support/ui/kit_a_fixture.h"
#include "tests/ui/kit/lists/shadow_probe.h"

#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/theme/app_shadows.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

class TstShadowPastScrollEdge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }

    void fadesPastTheEdge_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the selected pill") << "pill";
        QTest::newRow("a glowing card in a horizontal list") << "card";
    }

    void fadesPastTheEdge()
    {
        QFETCH(QString, kind);
        QWidget host;
        paintWhite(host);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(40, 40, 40, 40);
        QScrollArea* area = nullptr;
        QWidget* caster = nullptr;
        QRect box; // in the area's coordinates
        if (kind == QLatin1String("pill")) {
            auto* tabs = new PillTabsBase;
            tabs->setPills({{QStringLiteral("Open"), {}, {}, {}}, {QStringLiteral("Done"), {}, {}, {}}}, 0);
            area = tabs;
            column->addWidget(tabs);
            host.resize(400, 200);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            box = tabs->pillRect(0).translated(tabs->strip()->mapTo(tabs, QPoint(0, 0)));
        } else {
            area = new QScrollArea;
            area->setFrameShape(QFrame::NoFrame);
            area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
            auto* row = new QWidget;
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 8, 8, 8);
            auto* card = new QWidget;
            card->setFixedSize(200, 92);
            card->setAutoFillBackground(true);
            rowLayout->addWidget(card);
            rowLayout->addStretch(1);
            area->setWidget(row);
            // As the print page does: the area fills the widget it is given.
            row->setAutoFillBackground(false);
            area->setWidgetResizable(true);
            area->viewport()->setAutoFillBackground(false);
            area->setFixedHeight(92 + 16);
            auto* glow = new ShadowCaster(
                card, [] { return AppShadows::glow(AppColors::primary); }, 18);
            glow->setPastScrollEdge(true);
            caster = glow;
            column->addWidget(area);
            column->addStretch(1);
            host.resize(400, 260);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            box = QRect(card->mapTo(area, QPoint(0, 0)), card->size());
        }
        QTRY_VERIFY(!caster || caster->isVisible());
        const QImage image = host.grab().toImage();
        const QPoint origin = area->mapTo(&host, QPoint(0, 0));
        const int x = origin.x() + box.center().x();
        const int edge = origin.y() + area->height(); // the first row below the area
        const int inside = darkness(image.pixelColor(x, edge - 1));
        const int outside = darkness(image.pixelColor(x, edge));
        // The shadow goes on below the area, and without a step where the area ends.
        QVERIFY2(outside > 6, qPrintable(QStringLiteral("below the edge: %1").arg(outside)));
        QVERIFY2(std::abs(inside - outside) <= std::max(6, inside / 4),
                 qPrintable(QStringLiteral("inside %1, outside %2").arg(inside).arg(outside)));
        // and fades out further down.
        QVERIFY(darkness(image.pixelColor(x, edge + 40)) < outside);
    }
};

QTEST_MAIN(TstShadowPastScrollEdge)
#include "tst_shadow_past_scroll_edge.moc"
