/*
 * Builds real widgets from the UI kit, drives them with simulated mouse and key events, and
 * compares the state they report: scale, opacity, size hints, shown text, handler counts. One test
 * goes further and grabs the painted button to count pixels. Slots ending in _data fill a table,
 * and the slot of the same name runs once per row. Each test makes its own widgets, so what
 * carries over between tests is the global motion setting, which is switched off before each run
 * and turned on only by the tests that need to see an animation.
 */
#include "tests/support/ui/kit_a_fixture.h"

#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Pixels of `color` (within a small tolerance, any alpha above half) inside and outside `core`.
std::pair<int, int> inkPixels(const QImage& image, const QColor& color, const QRect& core)
{
    // Both the loop and core use the image's own pixel coordinates, so a caller that crops the
    // image has to shift core by the same amount.
    int in = 0, out = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 39. That takes in slightly blended edge pixels,
            // while pixels closer to the background than to the ink drop out.
            const bool match = std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                               && std::abs(c.blue() - color.blue()) < 40;
            if (!match)
                continue;
            (core.contains(x, y) ? in : out)++;
        }
    return {in, out};
}

} // namespace

class ButtonsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }
    // Runs before each test and each data row. With motion off, scales and values can be compared
    // right after an event, and a test that turned motion on cannot affect the next one.
    void init() { setMotion(false); }

    void buttonStates_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<qreal>("opacity");
        // Handler runs expected for one activation. The value also stands for "active": above
        // zero, the button must be interactive and have a glow.
        QTest::addColumn<int>("taps");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("active") << true << false << 1.0 << 1 << true;
        QTest::newRow("no handler") << false << false << 0.55 << 0 << false;
        QTest::newRow("loading with handler") << true << true << 1.0 << 0 << false;
        // Loading wins over the missing handler: the button stays at full opacity instead of
        // fading to 0.55, yet it still takes no taps.
        QTest::newRow("loading without handler") << false << true << 1.0 << 0 << false;
    }

    void buttonStates()
    {
        QFETCH(bool, handler);
        QFETCH(bool, loading);
        QFETCH(qreal, opacity);
        QFETCH(int, taps);
        QFETCH(bool, shrinks);
        int ran = 0;
        QWidget host;
        auto* l = new QHBoxLayout(&host);
        // The handler counts into ran by reference. ran is declared before host, so it outlives
        // the button that host destroys.
        auto* b =
            new AppButton(QStringLiteral("Save"), handler ? std::function<void()>([&] { ++ran; }) : nullptr, &host);
        b->setLoading(loading);
        l->addWidget(b);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QCOMPARE(b->opacity(), opacity);
        QCOMPARE(b->isInteractive(), taps > 0);
        // The glow shows only on an active button.
        QCOMPARE(b->shadowStrength() > 0, taps > 0);
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        QCOMPARE(b->currentScale() < 1.0, shrinks);
        // The first check only asks whether the button shrank. This one asks for the exact pressed
        // scale, which is there at once because motion is off.
        if (shrinks)
            QCOMPARE(b->currentScale(), Pressable::kButtonScale);
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
        QCOMPARE(b->currentScale(), 1.0);
        QTest::keyClick(b, Qt::Key_Space);
        // The mouse click and the Space key must each run the handler once, so the active row
        // expects 1 * 2 = 2 and the other rows 0.
        QCOMPARE(ran, taps * 2);
    }

    // A loading button draws the spinner alone, in the middle; the label is gone.
    void loadingShowsOnlySpinner()
    {
        QWidget host;
        auto* l = new QHBoxLayout(&host);
        auto* b = new AppButton(
            QStringLiteral("A long label to fill the box"), [] {}, &host);
        b->setKind(BtnKind::outline);
        l->addWidget(b);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QColor fg = AppColors::primary.color();
        // A 24 x 24 square around the button's centre, in widget coordinates. Ink inside it counts
        // as spinner, ink outside it as label.
        const QRect core(b->width() / 2 - 12, b->height() / 2 - 12, 24, 24);
        // The outline border is primary too: look only inside it, clear of the round ends.
        auto inside = [&](const QImage& img) { return img.copy(QRect(28, 4, img.width() - 56, img.height() - 8)); };
        // The crop starts at (28, 4), so the square moves back by that much. In a button 200 wide
        // and 50 high it goes from (88, 13) to (60, 9) within a 144 x 42 crop.
        const QRect coreInside = core.translated(-28, -4);
        const auto idle = inkPixels(inside(b->grab().toImage()), fg, coreInside);
        // Proves that the idle label really paints outside the centre square. Without this,
        // finding no ink there while loading would prove nothing.
        QVERIFY(idle.second > 50);
        b->setLoading(true);
        QTest::qWait(400); // the arc has grown by then
        const auto busy = inkPixels(inside(b->grab().toImage()), fg, coreInside);
        QCOMPARE(busy.second, 0);
        QVERIFY(busy.first > 10);
    }

    void sizes_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("height");
        // The label's pixel size times ten, so that 13.5 px fits an integer as 135.
        QTest::addColumn<int>("label10");
        QTest::addColumn<int>("icon");
        QTest::newRow("normal") << false << 50 << 150 << 19;
        QTest::newRow("small") << true << 40 << 135 << 17;
    }

    void sizes()
    {
        QFETCH(bool, small);
        QFETCH(int, height);
        QFETCH(int, label10);
        QFETCH(int, icon);
        AppButton b(QStringLiteral("Add"), [] {});
        b.setIcon(TvIcon::regular(0xE3D4));
        b.setSmall(small);
        // The button is never shown or laid out here; the expected height is what it asks for, not
        // what a layout gave it.
        QCOMPARE(b.sizeHint().height(), height);
        QCOMPARE(b.labelPixelSize10(), label10);
        QCOMPARE(b.iconPixelSize(), icon);
        // Icon-after without an icon changes nothing.
        AppButton plain(QStringLiteral("Add"), [] {});
        plain.setSmall(small);
        // Taken after setSmall(), so that setIconAfter() is the only change between the two hints.
        const QSize before = plain.sizeHint();
        plain.setIconAfter(true);
        QCOMPARE(plain.sizeHint(), before);
    }

    void longLabelEndsWithEllipsis()
    {
        QWidget host;
        auto* b = new AppButton(
            QStringLiteral("A label far longer than the button can hold"), [] {}, &host);
        // No layout is involved, so the button keeps exactly this width even though its hint asks
        // for more.
        b->setGeometry(0, 0, 140, 50);
        host.show();
        const QString shown = b->shownLabel();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        // Confirms that 140 px is really too narrow, so the ellipsis comes from lack of room.
        QVERIFY(b->sizeHint().width() > 140);
    }

    // Too narrow for the icon and the whole label: the icon gives way first, so that a label such
    // as "Kontakt aufnehmen" reads whole instead of "Kontakt aufneh…".
    void theIconGivesWayBeforeTheLabelIsCut()
    {
        QWidget host;
        auto* b = new AppButton(
            QStringLiteral("Kontakt aufnehmen"), [] {}, &host);
        b->setSmall(true);
        b->setIcon(AppIcons::whatsappLogo);
        host.show();
        // The hint includes the icon, so at this width both the icon and the full label fit.
        const int whole = b->sizeHint().width();
        b->setGeometry(0, 0, whole, 40);
        QVERIFY(b->showsIcon());
        QCOMPARE(b->shownLabel(), QStringLiteral("Kontakt aufnehmen"));
        // Narrower by the icon's width alone. Dropping the icon frees at least that much, so the
        // label still fits whole: with a hint of 200 and a 17 px icon, the button gets 183.
        b->setGeometry(0, 0, whole - b->iconPixelSize(), 40);
        QVERIFY(!b->showsIcon());
        QCOMPARE(b->shownLabel(), QStringLiteral("Kontakt aufnehmen"));
        // A third of the width is too little even for the label alone, so now the text is cut as
        // well, and the icon must not come back.
        b->setGeometry(0, 0, whole / 3, 40);
        QVERIFY(!b->showsIcon());
        QVERIFY(b->shownLabel().endsWith(QChar(0x2026)));
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("fg");
        QTest::addColumn<quint32>("bg");     // 0: none
        QTest::addColumn<quint32>("border"); // 0: none
        QTest::addColumn<bool>("gradient");
        QTest::addColumn<bool>("shadow");
        // Streamed values must match the column types exactly, hence the int casts and the 0u. A
        // plain string literal is stored as a QString.
        QTest::newRow("primary") << int(BtnKind::primary) << "BtnKind.primary" << AppColors::lime.light()
                                 << AppColors::primary.light() << 0u << false << true;
        // The only kind with a gradient. It has no flat background, so its bg column is 0.
        QTest::newRow("lime") << int(BtnKind::lime) << "BtnKind.lime" << AppColors::darkFixed.light() << 0u << 0u
                              << true << true;
        QTest::newRow("ghost") << int(BtnKind::ghost) << "BtnKind.ghost" << AppColors::primary.light()
                               << AppColors::tint.light() << 0u << false << false;
        QTest::newRow("outline") << int(BtnKind::outline) << "BtnKind.outline" << AppColors::primary.light()
                                 << AppColors::card.light() << AppColors::primary.light() << false << false;
        QTest::newRow("danger") << int(BtnKind::danger) << "BtnKind.danger" << AppColors::danger.light() << 0xFFFDECECu
                                << 0u << false << false;
        QTest::newRow("glass") << int(BtnKind::glass) << "BtnKind.glass" << 0xFFFFFFFFu << 0x0FFFFFFFu
                               << AppColors::white12.light() << false << false;
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(quint32, fg);
        QFETCH(quint32, bg);
        QFETCH(quint32, border);
        QFETCH(bool, gradient);
        QFETCH(bool, shadow);
        const BtnStyle s = btnStyle(BtnKind(kind));
        QCOMPARE(btnKindName(BtnKind(kind)), name);
        // Stops the test before the next line dereferences a missing colour. The background and
        // border get the same protection from comparing has_value() first.
        QVERIFY(s.fg);
        QCOMPARE(s.fg->light(), fg);
        QCOMPARE(s.bg.has_value(), bg != 0);
        if (bg)
            QCOMPARE(s.bg->light(), bg);
        QCOMPARE(s.border.has_value(), border != 0);
        if (border)
            QCOMPARE(s.border->light(), border);
        QCOMPARE(s.gradient.has_value(), gradient);
        QCOMPARE(s.shadows().isEmpty(), !shadow);
    }

    void pressableWithoutHandlersNeverScales()
    {
        Pressable p(new QLabel(QStringLiteral("x")));
        p.resize(80, 40);
        p.show();
        QVERIFY(!p.isActive());
        QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!p.pressed());
        QCOMPARE(p.currentScale(), 1.0);
        // Ends the simulated press so that no mouse button stays down for the tests that follow.
        QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void pressableLongPress()
    {
        int taps = 0, longs = 0;
        Pressable p(new QLabel(QStringLiteral("x")));
        p.setOnTap([&] { ++taps; });
        p.setOnLongPress([&] { ++longs; });
        p.resize(80, 40);
        p.show();
        QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(10, 10));
        // Holds the press 100 ms beyond the threshold, which leaves the long-press timer room to
        // fire.
        QTest::qWait(Pressable::kLongPressMs + 100);
        QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(longs, 1);
        // The release that ends a long press must not count as a tap as well. The quick click
        // below then shows that ordinary taps still work afterwards.
        QCOMPARE(taps, 0);
        QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(taps, 1);
    }

    void cardTapOnlyWithHandler()
    {
        QWidget host;
        auto* l = new QHBoxLayout(&host);
        auto* bare = new AppCard(new QLabel(QStringLiteral("bare")), &host);
        int taps = 0;
        auto* tappable = new AppCard(new QLabel(QStringLiteral("tap")), &host);
        tappable->setOnTap([&] { ++taps; });
        l->addWidget(bare);
        l->addWidget(tappable);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(bare->radius(), 22);
        QCOMPARE(bare->padding(), QMargins(18, 18, 18, 18));
        QTest::mousePress(bare, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(bare->currentScale(), 1.0);
        QTest::mouseRelease(bare, Qt::LeftButton, {}, QPoint(5, 5));
        // The point (5, 5) lies within the 18 px padding, so the press lands on the card's own
        // area and not on its label.
        QTest::mousePress(tappable, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(tappable->currentScale(), Pressable::kCardScale);
        QTest::mouseRelease(tappable, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(taps, 1);
    }

    void circleBtnWithTooltipStillTaps()
    {
        int taps = 0;
        QWidget host;
        auto* b = new CircleBtn(
            TvIcon::regular(0xE058), [&] { ++taps; }, &host);
        b->setTooltip(QStringLiteral("Back"));
        b->setSize(38);
        host.resize(100, 100);
        host.show();
        // host has no layout, so this size comes from setSize() alone.
        QCOMPARE(b->size(), QSize(38, 38));
        QCOMPARE(b->iconPixelSize(), 17);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCOMPARE(taps, 1);
        QCOMPARE(b->toolTip(), QStringLiteral("Back"));
    }

    void enterDelay_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delay");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("third") << 2 << 40;
        QTest::newRow("seventh") << 6 << 120;
        // The delay grows by 20 ms per index and stops at index 6: 2 gives 40, 6 gives 120, and 25
        // still gives 120. A long list therefore never keeps its last rows waiting longer.
        QTest::newRow("25 waits like 6") << 25 << 120;
        QTest::newRow("negative starts at once") << -3 << 0;
    }

    void enterDelay()
    {
        QFETCH(int, index);
        QFETCH(int, delay);
        // For the third item the checks fall at 40 ms (start), 140 ms (middle) and 240 ms (end).
        QCOMPARE(Enter::delayMs(index), delay);
        // Nothing shows before the delay; the end state is reached 200 ms after it.
        QCOMPARE(Enter::frameAt(delay, index).opacity, 0.0);
        QCOMPARE(Enter::frameAt(delay + 200, index).opacity, 1.0);
        QCOMPARE(Enter::frameAt(delay + 200, index).offset, 0.0);
        const Enter::Frame mid = Enter::frameAt(delay + 100, index);
        QVERIFY(mid.opacity > 0.5 && mid.opacity < 1.0); // ease-out: past half at half time
        QVERIFY(mid.offset > 0 && mid.offset < Enter::kRise);
    }

    void enterFollowsMotion()
    {
        auto* view = new QLabel(QStringLiteral("row"));
        setMotion(false);
        // With motion off the view comes back unwrapped, so the same label can be passed in again
        // below.
        QCOMPARE(Enter::enter(view, 3), view);
        setMotion(true);
        std::unique_ptr<QWidget> wrapped(Enter::enter(view, 3));
        QVERIFY(wrapped.get() != view);
        auto* host = qobject_cast<EnterHost*>(wrapped.get());
        QVERIFY(host);
        QCOMPARE(host->view(), view);
        host->show();
        QVERIFY(host->isPlaying());
        // Index 3 waits 60 ms and then plays for 200 ms, so the 1000 ms limit leaves ample room on
        // a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!host->isPlaying(), 1000);
        // The graphics effect must be gone once the entrance has finished.
        QVERIFY(!host->graphicsEffect());
    }

    void countRoundsThroughNumber()
    {
        AnimatedCount c(12.6);
        c.show();
        QCOMPARE(c.text(), QStringLiteral("13"));
        // 1234.4 rounds down and gets a thousands separator, while 12.6 above rounds up.
        QCOMPARE(AnimatedCount::textFor(1234.4, false, std::nullopt), QStringLiteral("1,234"));
    }

    void countGoesOnFromShown()
    {
        AnimatedCount c(40);
        c.show();
        QCOMPARE(c.shown(), 40.0);
        // Motion comes on only after 40 is showing, so the first value appears at once and only
        // the change to 55 is animated.
        setMotion(true);
        c.setValue(55);
        QTest::qWait(60);
        // The lower bound catches a count that starts again from zero, the upper bound one that
        // jumps straight to 55.
        QVERIFY2(c.shown() >= 40.0 && c.shown() < 55.0, qPrintable(QString::number(c.shown())));
        QTRY_COMPARE_WITH_TIMEOUT(c.shown(), 55.0, 2000);
        QCOMPARE(c.text(), QStringLiteral("55"));
    }

    void countStaysLeftToRight()
    {
        AnimatedCount c(-1250, AppTextStyles::style(TextRole::titleLarge));
        c.setLayoutDirection(Qt::RightToLeft);
        c.resize(c.sizeHint());
        c.show();
        // In a right-to-left layout the minus sign must still come first in the text and the
        // digits keep their order.
        QCOMPARE(c.text(), QStringLiteral("-1,250"));
    }

    void sectionTitleParts()
    {
        auto* trailing = new QLabel(QStringLiteral("all"));
        SectionTitle t(QStringLiteral("Today"), TvIcon::regular(0xE108), trailing, QStringLiteral("sub"));
        QVERIFY(t.iconLabel());
        QCOMPARE(t.iconLabel()->iconSize(), 20);
        QCOMPARE(t.titleLine()->text(), QStringLiteral("Today"));
        QVERIFY(t.subtitleLine());
        QCOMPARE(t.subtitleLine()->color(), AppColors::muted);
        QCOMPARE(t.trailing(), trailing);
        // Parts left out of the constructor are reported as null, so callers have to check before
        // using them.
        SectionTitle plain(QStringLiteral("Only"));
        QVERIFY(!plain.iconLabel());
        QVERIFY(!plain.subtitleLine());
    }
};

// Creates the application object before the test object, which widgets need, and then runs the
// private slots. The .moc include below is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(ButtonsTest)
#include "tst_buttons.moc"
