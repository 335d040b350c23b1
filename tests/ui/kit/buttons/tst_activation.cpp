// The kit's activation helper, on a bare widget and on the kit widgets built on it: which
// presses, releases and keys tap, when a press turns into a long press, what a disabled widget
// or one without handlers lets through to its parent, and the parts a hit test names.
#include "tests/support/ui/kit_a_fixture.h"

#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/picker_field.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The parent of the widget under test: counts the presses that reach it.
class Parent : public QWidget {
public:
    int presses = 0;

protected:
    // Qt passes a mouse press that a child ignores on to its parent, so the count rises only for
    // presses the widget under test did not take. Accepting the event ends its way up here.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// A widget with the helper, inside a parent that counts the presses reaching it.
struct Bench {
    // The order of the members matters: the parent must exist before the child widget, and the
    // child before its helper. The parent is held by value and deletes the child along with
    // itself.
    Parent parent;
    QWidget* w = new QWidget(&parent);
    Activation* activation = new Activation(w);

    // Only lays the widgets out. Showing is a separate step, so a test can set its handlers first
    // and check whether the window really appeared.
    explicit Bench(QRect geometry)
    {
        parent.resize(200, 100);
        w->setGeometry(geometry);
    }
    // Returns false when the window is not exposed in time. The child was created before this
    // call, so it becomes visible together with its parent.
    bool show()
    {
        parent.show();
        return QTest::qWaitForWindowExposed(&parent);
    }
};

// Delivers a move with the left button held, straight to the widget and at once. The point may lie
// outside the widget, as it does for a real drag while the button is down.
void moveTo(QWidget* w, QPoint at)
{
    // A move is caused by no button, hence NoButton, while the next argument says that the left
    // one is still down.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Plays `gesture` on `w`.
void play(const QString& gesture, QWidget* w)
{
    // Two points at the same height: the centre, and one past the right edge. For a widget 100
    // wide and 40 high these are (49, 19) and (120, 19).
    const QPoint in = w->rect().center();
    const QPoint out(w->width() + 20, in.y());
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(w, Qt::LeftButton, {}, in);
    } else if (gesture == QLatin1String("double click")) {
        // As a window delivers it: the second press comes again as a double click.
        QTest::mouseClick(w, Qt::LeftButton, {}, in);
        // The press and the double click that follows share a single release, and together with
        // the first click the gesture has to come to two taps, not three.
        QTest::mousePress(w, Qt::LeftButton, {}, in);
        QMouseEvent twice(QEvent::MouseButtonDblClick, in, w->mapToGlobal(in), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &twice);
        QTest::mouseRelease(w, Qt::LeftButton, {}, in);
    } else if (gesture == QLatin1String("release outside")) {
        QTest::mousePress(w, Qt::LeftButton, {}, in);
        // The pointer leaves with the button down before the release, so the helper sees the move
        // out as well as a release outside.
        moveTo(w, out);
        QTest::mouseRelease(w, Qt::LeftButton, {}, out);
    } else if (gesture == QLatin1String("out and back")) {
        QTest::mousePress(w, Qt::LeftButton, {}, in);
        // Once the pointer has left, the press is gone for good: coming back and releasing inside
        // must not tap.
        moveTo(w, out);
        moveTo(w, in);
        QTest::mouseRelease(w, Qt::LeftButton, {}, in);
    } else if (gesture == QLatin1String("hold")) {
        QTest::mousePress(w, Qt::LeftButton, {}, in);
        // Stays down 100 ms longer than the long-press time, with the event loop running so that
        // timers can fire. The release afterwards must not add a tap to a long press.
        QTest::qWait(Activation::kLongPressMs + 100);
        QTest::mouseRelease(w, Qt::LeftButton, {}, in);
    } else if (gesture == QLatin1String("right click")) {
        QTest::mouseClick(w, Qt::RightButton, {}, in);
    } else if (gesture == QLatin1String("right release outside")) {
        QTest::mousePress(w, Qt::RightButton, {}, in);
        // No move comes in between, so only the position of the release tells that the pointer is
        // outside.
        QTest::mouseRelease(w, Qt::RightButton, {}, out);
    } else if (gesture == QLatin1String("middle click")) {
        QTest::mouseClick(w, Qt::MiddleButton, {}, in);
    } else if (gesture == QLatin1String("space")) {
        QTest::keyClick(w, Qt::Key_Space);
    } else if (gesture == QLatin1String("return")) {
        QTest::keyClick(w, Qt::Key_Return);
    } else if (gesture == QLatin1String("enter")) {
        // Key_Enter is the key on the keypad, and a real press of it carries the keypad modifier.
        // The main key is Key_Return, which has its own gesture.
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (gesture == QLatin1String("escape")) {
        QTest::keyClick(w, Qt::Key_Escape);
    } else {
        // Without this, a misspelt gesture would do nothing, and rows that expect no taps would
        // pass. QFAIL marks the test as failed but returns only from play(), so the caller carries
        // on.
        QFAIL(qPrintable(QStringLiteral("unknown gesture ") + gesture));
    }
}

} // namespace

class TstActivation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }
    void init() { setMotion(false); }

    void gestures_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("longHandler");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("longs");
        // Presses the widget did not take. Only mouse presses are counted, so a key that goes on
        // to the parent leaves this at 0.
        QTest::addColumn<int>("parentPresses");
        QTest::newRow("click") << "click" << true << true << 1 << 0 << 0;
        // Has no long-press handler, so this row covers the tap handler alone.
        QTest::newRow("double click taps twice") << "double click" << true << false << 2 << 0 << 0;
        QTest::newRow("release outside") << "release outside" << true << true << 0 << 0 << 0;
        QTest::newRow("leaving drops the press") << "out and back" << true << false << 0 << 0 << 0;
        QTest::newRow("space") << "space" << true << true << 1 << 0 << 0;
        QTest::newRow("return") << "return" << true << true << 1 << 0 << 0;
        QTest::newRow("enter") << "enter" << true << true << 1 << 0 << 0;
        QTest::newRow("escape") << "escape" << true << true << 0 << 0 << 0;
        // This row and the next play the same hold. With a handler it is one long press and no
        // tap; without one, the release still taps, however late it comes.
        QTest::newRow("long press") << "hold" << true << true << 0 << 1 << 0;
        QTest::newRow("held without a long-press handler") << "hold" << true << false << 1 << 0 << 0;
        QTest::newRow("right click") << "right click" << true << true << 0 << 1 << 0;
        // The press was taken, so the parent sees nothing, but the long press of a right click
        // depends on the release being inside.
        QTest::newRow("right release outside") << "right release outside" << true << true << 0 << 0 << 0;
        // A tap handler alone does not claim the right button: without a long-press handler the
        // press goes on to the parent.
        QTest::newRow("right click without a handler") << "right click" << true << false << 0 << 0 << 1;
        QTest::newRow("middle click") << "middle click" << true << true << 0 << 0 << 1;
        // A disabled widget takes no mouse press, whatever handlers are set, so the parent gets
        // it.
        QTest::newRow("disabled click") << "click" << false << true << 0 << 0 << 1;
        QTest::newRow("disabled space") << "space" << false << true << 0 << 0 << 0;
        QTest::newRow("disabled long press") << "hold" << false << true << 0 << 0 << 1;
        QTest::newRow("disabled right click") << "right click" << false << true << 0 << 0 << 1;
    }

    void gestures()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, enabled);
        QFETCH(bool, longHandler);
        QFETCH(int, taps);
        QFETCH(int, longs);
        QFETCH(int, parentPresses);
        Bench bench(QRect(20, 20, 100, 40));
        QWidget* w = bench.w;
        Activation* activation = bench.activation;
        // A plain QWidget accepts no focus by default, so setFocus() below would have no effect
        // without this policy.
        w->setFocusPolicy(Qt::StrongFocus);
        int tapped = 0, longPressed = 0;
        activation->setOnTap([&] { ++tapped; });
        if (longHandler)
            activation->setOnLongPress([&] { ++longPressed; });
        // Both spies are in place before the gesture, so their counts can be compared at the end
        // to show that no press was left open.
        QSignalSpy started(activation, &Activation::pressStarted);
        QSignalSpy ended(activation, &Activation::pressEnded);
        QVERIFY(bench.show());
        w->setFocus();
        // Comes before the gesture, so the disabled rows never start a press. Disabling in the
        // middle of one is covered by disablingDropsThePress().
        w->setEnabled(enabled);

        play(gesture, w);
        QCOMPARE(tapped, taps);
        QCOMPARE(longPressed, longs);
        QCOMPARE(bench.parent.presses, parentPresses);
        // Every press that began has ended, and none is held now.
        QCOMPARE(ended.size(), started.size());
        QVERIFY(!activation->isPressed());
    }

    // Without handlers nothing is taken: presses and keys go on to the parent.
    void withoutHandlersEverythingGoesOn()
    {
        Bench bench(QRect(20, 20, 100, 40));
        int tapped = 0;
        bench.activation->setOnTap([&] { ++tapped; });
        // Setting an empty handler takes the earlier one away again. The helper must then be
        // inactive, as if no handler had ever been set.
        bench.activation->setOnTap({});
        QVERIFY(!bench.activation->isActive());
        QVERIFY(bench.show());
        QTest::mouseClick(bench.w, Qt::LeftButton, {}, bench.w->rect().center());
        QTest::keyClick(bench.w, Qt::Key_Space);
        QCOMPARE(tapped, 0);
        // The click arrives at the parent as one press. The key adds nothing, as the parent counts
        // mouse presses only.
        QCOMPARE(bench.parent.presses, 1);
        QVERIFY(!bench.activation->isPressed());
    }

    // Disabling the widget while it is held drops the press; releasing then taps nothing.
    void disablingDropsThePress()
    {
        QWidget w;
        w.resize(100, 40);
        auto* activation = new Activation(&w);
        int tapped = 0, longPressed = 0;
        activation->setOnTap([&] { ++tapped; });
        activation->setOnLongPress([&] { ++longPressed; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(50, 20));
        QVERIFY(activation->isPressed());
        w.setEnabled(false);
        // Checked without returning to the event loop, so the press has to be dropped during
        // setEnabled() itself.
        QVERIFY(!activation->isPressed());
        // Waits past the long-press time: a timer still running from the dropped press would fire
        // now and show up in longPressed.
        QTest::qWait(Activation::kLongPressMs + 100);
        // Enabled again before the release, so that the release does reach the widget. Otherwise
        // the missing tap could be put down to the widget being disabled.
        w.setEnabled(true);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(tapped, 0);
        QCOMPARE(longPressed, 0);
    }

    // A hit test names the parts of a widget (a view's painted rows): a press counts only on a
    // part, a release taps only on the part that was pressed, and the handler learns which.
    void partsOfAWidget_data()
    {
        QTest::addColumn<int>("pressX");
        QTest::addColumn<int>("releaseX");
        // The part the tap handler saw, or -1 when there was no tap. Parts are numbered from 0, so
        // the two cannot be mixed up.
        QTest::addColumn<int>("tappedPart");
        QTest::addColumn<int>("parentPresses");
        QTest::newRow("first part") << 10 << 20 << 0 << 0;
        QTest::newRow("second part") << 60 << 70 << 1 << 0;
        // Pressed at x = 10 on part 0 and released at x = 60 on part 1: no tap, but the press was
        // taken, so the parent counts none.
        QTest::newRow("pressed on one, released on the other") << 10 << 60 << -1 << 0;
        // x = 45 lies in the gap from 40 to 49, where the hit test returns -1. The press is not
        // taken and goes on to the parent.
        QTest::newRow("between the parts") << 45 << 45 << -1 << 1;
    }

    void partsOfAWidget()
    {
        QFETCH(int, pressX);
        QFETCH(int, releaseX);
        QFETCH(int, tappedPart);
        QFETCH(int, parentPresses);
        Bench bench(QRect(0, 0, 100, 40));
        QWidget* w = bench.w;
        Activation* activation = bench.activation;
        // Two parts side by side with a gap between them.
        activation->setHitTest([](const QPoint& at) { return at.x() < 40 ? 0 : at.x() >= 50 ? 1 : -1; });
        int tapped = -1;
        // Asks for the part inside the handler, so the helper must still know which part was
        // pressed while it reports the tap.
        activation->setOnTap([&] { tapped = activation->part(); });
        QVERIFY(bench.show());
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(pressX, 20));
        // Moves to the place of the release first, as a real pointer would. The point stays inside
        // the widget, so only the change of part can prevent the tap.
        moveTo(w, QPoint(releaseX, 20));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(releaseX, 20));
        QCOMPARE(tapped, tappedPart);
        QCOMPARE(bench.parent.presses, parentPresses);
    }

    // Pressable takes its gestures from the helper: a right click is its long press too.
    void pressableRightClickIsALongPress()
    {
        int taps = 0, longs = 0;
        Pressable p(new QLabel(QStringLiteral("x")));
        p.setOnTap([&] { ++taps; });
        p.resize(80, 40);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(longs, 0);
        // Set between two identical right clicks, so the second one shows that the handler takes
        // effect on a widget already on screen.
        p.setOnLongPress([&] { ++longs; });
        QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(longs, 1);
        QCOMPARE(taps, 0);
        // After the click nothing may linger: the widget is no longer pressed and is back at its
        // full size.
        QVERIFY(!p.pressed());
        QCOMPARE(p.currentScale(), 1.0);
    }

    // The kit's own tap targets answer the same gestures.
    void kitWidgets_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("gesture");
        // When true, the gesture column is not played. The test clicks at the fixed point (10, 4)
        // near the top of the picker instead, where its label is, and expects no tap.
        QTest::addColumn<bool>("onLabel");
        QTest::addColumn<int>("taps");
        QTest::newRow("switch click") << "switch"
                                      << "click" << false << 1;
        QTest::newRow("switch space") << "switch"
                                      << "space" << false << 1;
        QTest::newRow("switch enter") << "switch"
                                      << "enter" << false << 1;
        QTest::newRow("switch release outside") << "switch"
                                                << "release outside" << false << 0;
        QTest::newRow("picker click") << "picker"
                                      << "click" << false << 1;
        QTest::newRow("picker return") << "picker"
                                       << "return" << false << 1;
        QTest::newRow("picker label click") << "picker"
                                            << "click" << true << 0;
    }

    void kitWidgets()
    {
        QFETCH(QString, widget);
        QFETCH(QString, gesture);
        QFETCH(bool, onLabel);
        QFETCH(int, taps);
        QWidget host;
        host.resize(400, 120);
        int tapped = 0;
        QWidget* w = nullptr;
        if (widget == QLatin1String("switch")) {
            auto* s = new ToggleSwitch(false, &host);
            // The switch reports a tap through its toggled signal, so each change of state counts
            // as one tap here.
            connect(s, &ToggleSwitch::toggled, &host, [&] { ++tapped; });
            w = s;
        } else {
            auto* f = new PickerField(QStringLiteral("Currency"), &host);
            f->setOnTap([&] { ++tapped; });
            // The height comes from the picker's own size hint, so the label and the field get the
            // room they ask for and the fixed click near the top lands on the label.
            f->resize(320, f->sizeHint().height());
            w = f;
        }
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        w->setFocus();
        if (onLabel)
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 4));
        else
            play(gesture, w);
        QCOMPARE(tapped, taps);
    }
};

// These tests show real widgets, so they need the full application object that this macro creates.
QTEST_MAIN(TstActivation)
#include "tst_activation.moc"
