// A page that builds what it shows when it first gets its size (the shell chooses its frame by
// the window's width) paints it after every change that brings it in with a transition.
#include <QtTest>

#include <QVBoxLayout>

#include "ui/nav/animations.h"
#include "ui/nav/navigator.h"

namespace {

constexpr std::chrono::milliseconds kMove{120};
const QColor kPage(0x20, 0x60, 0xA0);
const QColor kContent(0xD0, 0x40, 0x30);

class Filled : public QWidget {
public:
    explicit Filled(const QColor& colour)
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setAutoFillBackground(true);
    }
};

// Builds its content in its resize event, as a page that lays itself out for the width does.
class SizedPage : public Filled {
public:
    SizedPage() : Filled(kPage) { new QVBoxLayout(this); }
    QWidget* content = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        Filled::resizeEvent(event);
        if (content || width() < 100)
            return;
        content = new Filled(kContent);
        layout()->addWidget(content);
    }
};

} // namespace

Q_DECLARE_METATYPE(RouteTransition)

class PageFirstSizeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Animations::setEnabledHook([] { return true; });
    }
    void cleanup() { Animations::setEnabledHook({}); }

    void whatThePageBuildsForItsSizePaints_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<RouteTransition>("transition");
        QTest::newRow("push, shared axis") << "push" << RouteTransition::SharedAxisX;
        QTest::newRow("push, slide up") << "push" << RouteTransition::SlideUp;
        QTest::newRow("replacement, fade") << "replace" << RouteTransition::Fade;
        QTest::newRow("every route replaced, fade-through") << "offAll" << RouteTransition::FadeThrough;
        QTest::newRow("every route replaced, fade") << "offAll" << RouteTransition::Fade;
    }

    void whatThePageBuildsForItsSizePaints()
    {
        QFETCH(QString, change);
        QFETCH(RouteTransition, transition);
        SizedPage* sized = nullptr;
        Navigator nav([&](const RouteSettings& s) {
            if (s.name == QLatin1String("/sized")) {
                sized = new SizedPage;
                return PageRoute{sized, transition, kMove, kMove};
            }
            return PageRoute{new Filled(Qt::white), transition, kMove, kMove};
        });
        nav.resize(400, 300);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        nav.start(QStringLiteral("/first"));

        if (change == QLatin1String("push"))
            nav.push(QStringLiteral("/sized"));
        else if (change == QLatin1String("replace"))
            nav.pushReplacement(QStringLiteral("/sized"));
        else
            nav.offAll(QStringLiteral("/sized"));
        QVERIFY(nav.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!nav.isAnimating(), 3000);

        QVERIFY(sized && sized->content);
        QVERIFY(sized->content->isVisible());
        // Built while Qt held the page's updates back, the content would never paint.
        QVERIFY(sized->content->updatesEnabled());
        const QImage shown = nav.grab().toImage();
        QCOMPARE(shown.pixelColor(200, 150), kContent);
    }
};

QTEST_MAIN(PageFirstSizeTest)
#include "tst_page_first_size.moc"
