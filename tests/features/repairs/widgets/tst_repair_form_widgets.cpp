// The intake form's own widgets on a real root navigator: the pattern pad's strokes (the
// skipped middle dot, each stroke replacing the last, Clear, no mirroring), the warranty chips
// and their length dialog, the warranty hits box and the quick-name dialog.
#include "features/repairs/form/quick_name_dialog.h"
#include "features/repairs/widgets/pattern_lock.h"
#include "features/repairs/widgets/warranty_picker.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/icon_label.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QtTest>

namespace {

constexpr int kSide = 200; // cells of 66.7 px, dot centres at 33.3, 100, 166.7

// Worked out here from the pad's side instead of taken from the widget, so a shifted grid in the
// widget would show up. Dot 5 is column 2, row 1: (166.7, 100).
QPointF dot(int i)
{
    const double cell = kSide / 3.0;
    return QPointF((i % 3) * cell + cell / 2, (i / 3) * cell + cell / 2);
}

// The event is delivered directly, so the widget's handlers have run by the time this returns.
// `held` is the state after the event: the left button for a press or a move, none for a release.
void send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One stroke through `points`, as the mouse gives it.
void stroke(QWidget* pad, const QList<QPointF>& points)
{
    // Needs at least one point. The moves jump from point to point with nothing in between, which
    // is how a stroke can skip a dot. A single point is a press and a release on the same spot.
    send(pad, QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
    for (qsizetype i = 1; i < points.size(); ++i)
        send(pad, QEvent::MouseMove, points[i], Qt::LeftButton);
    send(pad, QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
}

QList<QPointF> dots(const QList<int>& indices)
{
    QList<QPointF> out;
    for (int i : indices)
        out << dot(i);
    return out;
}

// Looks under the current page afresh on each turn, because a dialog may open on a page of its own
// after the click. Gives null after three seconds, so callers check the result before using it.
// The pointer belongs to the page's tree and is good only while the dialog is open.
template <class T>
T* waitForDialog(Navigator* nav)
{
    T* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            found = nav->currentPage() ? nav->currentPage()->findChild<T*>() : nullptr;
            return found != nullptr;
        },
        3000);
    return found;
}

} // namespace

class TstRepairFormWidgets : public QObject {
    Q_OBJECT

    std::unique_ptr<Navigator> nav_;

    // A page of the root navigator holding `w`, shown.
    void host(QWidget* w)
    {
        auto* page = nav_->currentPage();
        // The page takes ownership, so the tests never delete what they host. Changing the parent
        // also hides a widget, hence the explicit show at the end.
        w->setParent(page);
        w->move(20, 20);
        // At least 420 px wide, at the height the widget asks for.
        w->resize(w->sizeHint().expandedTo(QSize(420, w->sizeHint().height())));
        w->show();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init() { nav_ = page_test::makeRoot(QStringLiteral("/host")); }
    // Runs after a failed test too, so a right-to-left row can't affect the next one. Resetting
    // the navigator also destroys the pages and the widgets hosted on them.
    void cleanup()
    {
        nav_.reset();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void strokesGiveTheirPattern_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("rtl");
        // The middle dot counts when it lies exactly between two dots: columns 0 and 2 of one row
        // have column 1 between them. From 0 to 8 that is dot 4. From 0 to 5 the halfway point
        // falls between two rows, so nothing is added.
        QTest::newRow("row jump fills the middle") << dots({0, 2}) << QStringLiteral("0,1,2") << false;
        QTest::newRow("diagonal jump") << dots({0, 8}) << QStringLiteral("0,4,8") << false;
        QTest::newRow("knight move has no middle") << dots({0, 5}) << QStringLiteral("0,5") << false;
        // Dot 1 lies between 0 and 2 but is already in the pattern, so it isn't added again.
        QTest::newRow("middle already drawn") << dots({1, 0, 2}) << QStringLiteral("1,0,2") << false;
        // The filled-in dot goes between the two ends in drawing order, not in number order.
        QTest::newRow("column jump backwards") << dots({7, 1}) << QStringLiteral("7,4,1") << false;
        QTest::newRow("a dot passed twice counts once") << dots({0, 1, 0, 4}) << QStringLiteral("0,1,4") << false;
        // Between dot 0 and dot 1, outside both hit circles, then on into dot 1.
        QTest::newRow("starts between dots")
            << QList<QPointF>{QPointF(66, 33), dot(1), dot(4)} << QStringLiteral("1,4") << false;
        // The straight way between these points crosses dot 4, yet nothing is hit: only the
        // positions the events carry are tested, not the path between them.
        QTest::newRow("touches no dot") << QList<QPointF>{QPointF(66, 66), QPointF(133, 133)} << QString() << false;
        // Just outside the hit circle of 0.34 of a cell (22.67 px) around dot 4.
        QTest::newRow("outside the hit circle") << QList<QPointF>{dot(4) + QPointF(23, 0)} << QString() << false;
        QTest::newRow("inside the hit circle")
            << QList<QPointF>{dot(4) + QPointF(22, 0)} << QStringLiteral("4") << false;
        QTest::newRow("dot 0 stays top left in Arabic") << dots({0, 2}) << QStringLiteral("0,1,2") << true;
        // 33 px from the left edge is dot 0 in either direction; a mirrored pad would report 2.
        QTest::newRow("top row in Arabic") << QList<QPointF>{QPointF(10 + 23, 33)} << QStringLiteral("0") << true;
    }
    void strokesGiveTheirPattern()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QString, pattern);
        QFETCH(bool, rtl);
        // Set before the widget is made, so it is built and laid out in the direction under test.
        // `cleanup` puts it back.
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto* input = new PatternInput(QString(), kSide);
        host(input);
        QSignalSpy changed(input, &PatternInput::changed);
        stroke(input->pad(), points);
        // Each stroke reports once, at whatever length. The rows that touch no dot expect one
        // report too, with an empty pattern.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), pattern);
        QCOMPARE(input->value(), pattern);
        QCOMPARE(input->clearButton()->isEnabled(), !pattern.isEmpty());
    }

    // A stroke starts afresh and doesn't append: 6, 7 over the initial 3, 4, 5 gives "6,7". The
    // three reports are the two strokes and Clear.
    void eachStrokeReplacesThePattern()
    {
        auto* input = new PatternInput(QStringLiteral("3,4,5"), kSide);
        host(input);
        QCOMPARE(input->sequence(), (QList<int>{3, 4, 5}));
        QVERIFY(input->clearButton()->isEnabled());
        QSignalSpy changed(input, &PatternInput::changed);
        stroke(input->pad(), dots({6, 7}));
        QCOMPARE(input->value(), QStringLiteral("6,7"));
        stroke(input->pad(), dots({2, 5}));
        QCOMPARE(input->value(), QStringLiteral("2,5"));

        page_test::click(input->clearButton());
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.last().first().toString(), QString());
        QVERIFY(input->sequence().isEmpty());
        QVERIFY(!input->clearButton()->isEnabled());
        // A disabled Clear reports nothing more.
        page_test::click(input->clearButton());
        QCOMPARE(changed.count(), 3);
    }

    // The chips run none, 7, 30, 90 days, 6 months, a year and last the chip for another length. A
    // length with no preset selects the last one, which then shows the days: 730 stays "730 days"
    // and isn't turned into years.
    void warrantyChipsShowTheLength_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("selected"); // index of the selected chip
        QTest::addColumn<QString>("lastLabel");
        QTest::newRow("none") << 0 << 0 << QStringLiteral("Other");
        QTest::newRow("30 days") << 30 << 2 << QStringLiteral("Other");
        QTest::newRow("a year") << 365 << 5 << QStringLiteral("Other");
        QTest::newRow("45 days is another length") << 45 << 6 << QStringLiteral("45 days");
        QTest::newRow("two years") << 730 << 6 << QStringLiteral("730 days");
    }
    void warrantyChipsShowTheLength()
    {
        QFETCH(int, days);
        QFETCH(int, selected);
        QFETCH(QString, lastLabel);
        auto* picker = new WarrantyPicker(days);
        host(picker);
        QCOMPARE(picker->chips().size(), 7);
        for (int i = 0; i < picker->chips().size(); ++i)
            QCOMPARE(picker->chips()[i]->isSelected(), i == selected);
        QCOMPARE(picker->otherChip()->text(), lastLabel);
        QCOMPARE(picker->chips()[0]->text(), QStringLiteral("None"));
        QCOMPARE(picker->chips()[4]->text(), QStringLiteral("6 months"));
    }

    void warrantyPresetTapReportsIt()
    {
        auto* picker = new WarrantyPicker(90);
        host(picker);
        QSignalSpy changed(picker, &WarrantyPicker::changed);
        // This chip is already selected and still reports its 90 days.
        page_test::click(picker->chips()[3]);
        page_test::click(picker->chips()[1]);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed[0].first().toInt(), 90);
        QCOMPARE(changed[1].first().toInt(), 7);
        // The owner holds the length: the chips change only when it is set.
        QVERIFY(picker->chips()[3]->isSelected());
    }

    // Zero days means no warranty, so an empty field confirms as 0. The field starts filled only
    // for a length without a preset: 45 is shown, while 30 and 7 leave it empty. Letters never
    // reach the text, so typing "1a2" leaves "12".
    void warrantyLengthDialog_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reported"); // -1: nothing reported
        QTest::newRow("5000 is capped") << 30 << QString() << QStringLiteral("5000") << 3650;
        QTest::newRow("empty is none") << 0 << QString() << QString() << 0;
        QTest::newRow("45") << 7 << QString() << QStringLiteral("45") << 45;
        QTest::newRow("letters are refused") << 0 << QString() << QStringLiteral("1a2") << 12;
        QTest::newRow("another length starts the field") << 45 << QStringLiteral("45") << QString() << 45;
        QTest::newRow("cancel") << 30 << QString() << QStringLiteral("12") << -1;
    }
    void warrantyLengthDialog()
    {
        QFETCH(int, current);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(int, reported);
        auto* picker = new WarrantyPicker(current);
        host(picker);
        QSignalSpy changed(picker, &WarrantyPicker::changed);
        page_test::click(picker->otherChip());
        auto* dialog = waitForDialog<OneFieldDialog>(nav_.get());
        QVERIFY(dialog);
        auto* edit = qobject_cast<QLineEdit*>(dialog->field()->editor());
        QVERIFY(edit);
        QCOMPARE(edit->text(), start);
        // Typed behind the starting text, so the row that starts with "45" types nothing and
        // confirms the length as it stands.
        QTest::keyClicks(edit, typed);
        if (reported < 0) {
            page_test::click(dialog->cancelButton());
            QTRY_VERIFY(!nav_->currentPage()->findChild<OneFieldDialog*>());
            // A report that must not come can't be waited for, so the event loop gets a little
            // more time in which a late one would be counted.
            QTest::qWait(20);
            QCOMPARE(changed.count(), 0);
            return;
        }
        page_test::click(dialog->confirmButton());
        // The report may come only after the dialog has closed, so it is waited for.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), reported);
    }

    void warrantyHitsPickRows()
    {
        const QList<WarrantyHit> hits = {
            WarrantyHit::from(Json::parse(
                R"({"id": 41, "track": "TR-41", "device": "iPhone 12", "problem": "Screen", "end_txt": "01.06.2026"})")),
            WarrantyHit::from(
                Json::parse(R"({"id": "77", "track": "TR-77", "device": "Galaxy", "problem": "Battery"})")),
            WarrantyHit::from(Json::parse(R"({"id": "x", "track": "TR-0"})")),
        };
        // The id is read from a number or from digits in a string; text that is no number gives 0.
        QCOMPARE(hits[1].id, 77);
        QCOMPARE(hits[2].id, 0);
        auto* box = new WarrantyHits(hits, std::nullopt);
        host(box);
        const QList<QWidget*> rows = box->rows();
        // One row for each of the three hits and a last one for "none of them".
        QCOMPARE(rows.size(), 4);
        QStringList texts;
        for (TextLine* t : rows[0]->findChildren<TextLine*>())
            texts << t->text();
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("#TR-41 · iPhone 12"), QStringLiteral("Screen — until 01.06.2026")}));

        // Nothing picked: the last row is the checked one.
        auto checkedRow = [&] {
            // Gives the checked row, -1 when none is checked and -2 when several are, so neither
            // wrong state can match an expected index.
            int n = -1;
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i]->findChild<IconLabel*>()->icon() == AppIcons::radioButton) {
                    if (n >= 0)
                        return -2;
                    n = i;
                }
            return n;
        };
        QCOMPARE(checkedRow(), 3);
        // Id 0 is a hit like the others, the third row, and differs from nothing picked, which is
        // the fourth. That is why the choice is an optional and not a plain number with 0 for
        // none.
        box->setPicked(0);
        QCOMPARE(checkedRow(), 2);
        box->setPicked(77);
        QCOMPARE(checkedRow(), 1);

        QSignalSpy picked(box, &WarrantyHits::pickedChanged);
        page_test::click(rows[0]);
        page_test::click(rows[3]);
        QCOMPARE(picked.count(), 2);
        QCOMPARE(picked[0].first().value<std::optional<int>>(), std::optional<int>(41));
        // The last row reports an empty optional, not 0.
        QCOMPARE(picked[1].first().value<std::optional<int>>(), std::optional<int>());
    }

    void quickNameRefusesBlanks()
    {
        auto outcome = std::make_shared<TaskOutcome<std::optional<QString>>>();
        // The outcome is passed as a parameter, not captured: parameters are copied into the
        // coroutine, while captures would die with this temporary lambda as soon as the call
        // returns. The coroutine runs up to the open dialog and finishes later, and the shared
        // pointer keeps the outcome alive even if a check ends the test early.
        [](std::shared_ptr<TaskOutcome<std::optional<QString>>> out) -> QCoro::Task<> {
            out->value = co_await askQuickName(TextKey("repair_form.qa_brand"), QStringLiteral("Phone"));
            out->finished = true;
        }(outcome);
        auto* dialog = waitForDialog<OneFieldDialog>(nav_.get());
        QVERIFY(dialog);
        QStringList texts;
        // Direct children only, which leaves out text lines nested inside the dialog's field and
        // buttons.
        for (TextLine* t : dialog->findChildren<TextLine*>(QString(), Qt::FindDirectChildrenOnly))
            texts << t->text();
        QVERIFY2(texts.contains(QStringLiteral("Add brand")) && texts.contains(QStringLiteral("Phone")),
                 qPrintable(texts.join(u'|')));
        auto* edit = qobject_cast<QLineEdit*>(dialog->field()->editor());
        QTest::keyClicks(edit, QStringLiteral("   "));
        QTest::keyClick(edit, Qt::Key_Return);
        // Time for a wrongly accepted answer to arrive before checking that the dialog is still
        // waiting.
        QTest::qWait(20);
        QVERIFY(!outcome->finished);
        QCOMPARE(dialog->field()->shownError(), std::optional<QString>(QStringLiteral("This field is required")));
        // The next edit takes the message away.
        QTest::keyClicks(edit, QStringLiteral(" Screen "));
        QCOMPARE(dialog->field()->shownError(), std::optional<QString>());
        page_test::click(dialog->confirmButton());
        QTRY_VERIFY(outcome->finished);
        // Two layers: the outer value is there once the coroutine has ended, the inner one is
        // empty when the dialog was cancelled.
        QCOMPARE(*outcome->value, std::optional<QString>(QStringLiteral("Screen")));
    }

    void quickNameTakesAHundredCharacters()
    {
        auto outcome = std::make_shared<TaskOutcome<std::optional<QString>>>();
        [](std::shared_ptr<TaskOutcome<std::optional<QString>>> out) -> QCoro::Task<> {
            out->value = co_await askQuickName(TextKey("repair_form.qa_device"));
            out->finished = true;
        }(outcome);
        auto* dialog = waitForDialog<OneFieldDialog>(nav_.get());
        QVERIFY(dialog);
        auto* edit = qobject_cast<QLineEdit*>(dialog->field()->editor());
        // One key more than a hundred; the editor itself stops at the limit, so the surplus
        // character never enters the text.
        QTest::keyClicks(edit, QString(101, u'n'));
        QCOMPARE(edit->text().size(), kQuickNameMax);
        page_test::click(dialog->cancelButton());
        QTRY_VERIFY(outcome->finished);
        // Cancelling gives an empty optional, although the field held text.
        QCOMPARE(*outcome->value, std::optional<QString>());
    }
};

QTEST_MAIN(TstRepairFormWidgets)
#include "tst_repair_form_widgets.moc"
