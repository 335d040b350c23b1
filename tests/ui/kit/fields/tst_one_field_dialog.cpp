// The one-field dialog on a real root navigator: what it shows of its options, the field focused
// on opening, the confirm step from the button and from the return key handing the text to
// `accept`, a refused value keeping it open with the field's message, and Cancel closing it with
// nothing.
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"

#include <QLineEdit>
#include <QtTest/QtTest>

#include <memory>

namespace {

using Outcome = TaskOutcome<std::optional<QString>>;

// Opens `dialog` with `showAppDialog` and keeps what it closes with in the outcome.
std::shared_ptr<Outcome> open(OneFieldDialog* dialog)
{
    // Shared by the test and the coroutine, so it stays valid whichever of them ends first.
    auto outcome = std::make_shared<Outcome>();
    // The lambda captures nothing on purpose: its parameters are copied into the coroutine frame,
    // whereas captures would die with the temporary lambda at the first suspension. The task runs
    // at once up to the co_await and carries on by itself after its handle is dropped.
    [](OneFieldDialog* d, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
        // The value is stored before the flag, so a test that waits for `finished` can read the
        // value at once.
        out->value = co_await showAppDialog<QString>(d);
        out->finished = true;
    }(dialog, outcome);
    return outcome;
}

// A value in capitals, and none for "no", which it refuses with a message on the field.
OneFieldDialog::Accept shouting(int* calls)
{
    // An empty optional refuses the text and keeps the dialog open; a filled one closes it with
    // the value inside. The lambda keeps the bare pointer `calls`, so the counter must live as
    // long as the dialog can call it.
    return [calls](const QString& text, AppTextField& field) -> std::optional<std::any> {
        ++*calls;
        if (text == QLatin1String("no")) {
            field.setErrorText(UiText(QStringLiteral("Not that")));
            return std::nullopt;
        }
        // The `any` holds a QString, the type that open() asks for in showAppDialog<QString>.
        return std::any(text.toUpper());
    };
}

// A plain dialog over `shouting`.
OneFieldDialog* nameDialog(int* calls)
{
    OneFieldDialog::Options o;
    o.title = UiText(QStringLiteral("Name"));
    o.confirm = TextKey("common.save");
    return new OneFieldDialog(o, shouting(calls));
}

QLineEdit* editOf(OneFieldDialog* dialog)
{
    // Gives null if the editor is not a single-line one, so callers rely on the dialog's field
    // being a QLineEdit.
    return qobject_cast<QLineEdit*>(dialog->field()->editor());
}

} // namespace

// Every test gets a new root navigator and closes its dialog before it returns, so the coroutine
// has ended before the local call counter goes out of scope.
class TstOneFieldDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Navigator> nav_;

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init() { nav_ = page_test::makeRoot(QStringLiteral("/host")); }
    void cleanup() { nav_.reset(); }

    void showsItsOptions_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("filled");
        QTest::newRow("text button, no line under the title") << QString() << false;
        QTest::newRow("filled button and a muted line") << QStringLiteral("Phone") << true;
    }
    void showsItsOptions()
    {
        QFETCH(QString, sub);
        QFETCH(bool, filled);
        int calls = 0;
        OneFieldDialog::Options o;
        o.title = UiText(QStringLiteral("Add brand"));
        o.sub = sub;
        o.start = QStringLiteral("Nokia");
        o.confirm = TextKey("common.save");
        o.filledConfirm = filled;
        auto* dialog = new OneFieldDialog(o, shouting(&calls));
        const auto outcome = open(dialog);
        QTRY_VERIFY(dialog->isVisible());

        QStringList texts;
        // Looks at direct children only, which leaves out text lines nested deeper, such as those
        // inside the field. What remains must be the title and, if one was given, the line under
        // it, in that order.
        for (TextLine* t : dialog->findChildren<TextLine*>(QString(), Qt::FindDirectChildrenOnly))
            texts << t->text();
        QStringList shown{QStringLiteral("Add brand")};
        if (!sub.isEmpty())
            shown << sub;
        QCOMPARE(texts, shown);
        QCOMPARE(editOf(dialog)->text(), QStringLiteral("Nokia"));
        // Focus may arrive a little after the dialog becomes visible, so it is polled for.
        QTRY_VERIFY(editOf(dialog)->hasFocus());
        // The two casts are checked as opposites: the confirm button must be of the wanted kind
        // and not of the other.
        QCOMPARE(qobject_cast<AppButton*>(dialog->confirmButton()) != nullptr, filled);
        QCOMPARE(qobject_cast<TextButton*>(dialog->confirmButton()) != nullptr, !filled);
        QVERIFY(qobject_cast<TextButton*>(dialog->cancelButton()));
        page_test::click(dialog->cancelButton());
        QTRY_VERIFY(outcome->finished);
    }

    void confirmsWithTheAcceptedValue_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("the button") << false;
        QTest::newRow("the return key") << true;
    }
    void confirmsWithTheAcceptedValue()
    {
        QFETCH(bool, byKey);
        int calls = 0;
        auto* dialog = nameDialog(&calls);
        const auto outcome = open(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QLineEdit* edit = editOf(dialog);

        // Both rows take the same path through the test; only the way of confirming differs.
        const auto confirm = [&] {
            if (byKey)
                QTest::keyClick(edit, Qt::Key_Return);
            else
                page_test::click(dialog->confirmButton());
        };

        // Refused: it stays open with the message.
        QTest::keyClicks(edit, QStringLiteral("no"));
        confirm();
        QCOMPARE(calls, 1);
        // Gives a wrongly started close time to come through, since `finished` could still be
        // false right after the confirm.
        QTest::qWait(20);
        QVERIFY(!outcome->finished);
        QCOMPARE(dialog->field()->shownError(), std::optional<QString>(QStringLiteral("Not that")));

        // The refused text stays in the field, so typing goes on from "no": "no" plus "kia" makes
        // "nokia", which is accepted and comes back as "NOKIA".
        QTest::keyClicks(edit, QStringLiteral("kia"));
        confirm();
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(calls, 2);
        // Two optionals are nested here: the outer one is filled once the dialog has closed, and
        // the inner one is what it closed with.
        QCOMPARE(*outcome->value, std::optional<QString>(QStringLiteral("NOKIA")));
    }

    // Borrows the rows of the confirm test, so both ways of confirming are covered here too.
    void aRefusedValueKeepsTheFieldsHeight_data() { confirmsWithTheAcceptedValue_data(); }
    // The message comes under the field: the dialog grows to hold it, the field keeps its own
    // height and the focus, and the message lies inside the dialog.
    void aRefusedValueKeepsTheFieldsHeight()
    {
        QFETCH(bool, byKey);
        int calls = 0;
        auto* dialog = nameDialog(&calls);
        const auto outcome = open(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QLineEdit* edit = editOf(dialog);
        // Focus is awaited before the heights are read and the keys sent, so the later focus check
        // shows that the refusal did not take it away.
        QTRY_VERIFY(edit->hasFocus());
        QWidget* box = edit->parentWidget();
        // These heights are the measure for the checks after the refusal, so they must be read
        // before any message shows.
        const int boxHeight = box->height();
        const int editHeight = edit->height();
        const int dialogHeight = dialog->height();

        QTest::keyClicks(edit, QStringLiteral("no"));
        if (byKey)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            page_test::click(dialog->confirmButton());
        TextLine* error = dialog->field()->errorLine();
        QTRY_VERIFY(error->isVisible() && error->height() > 0);
        // The layout may settle only after the message becomes visible, so the growth is polled
        // for. The fixed heights are compared after it, when a squeezed field would show.
        QTRY_VERIFY(dialog->height() > dialogHeight);
        QCOMPARE(box->height(), boxHeight);
        QCOMPARE(edit->height(), editHeight);
        // Maps the bottom edge of the message into the dialog's coordinates; a value beyond the
        // dialog's height would mean the text is cut off.
        QVERIFY(error->mapTo(dialog, QPoint(0, error->height())).y() <= dialog->height());
        // Clicking the confirm button could move the focus there, so this matters most for the
        // button row.
        QTRY_VERIFY(edit->hasFocus());
        page_test::click(dialog->cancelButton());
        QTRY_VERIFY(outcome->finished);
    }

    void cancelClosesWithNothing()
    {
        int calls = 0;
        auto* dialog = nameDialog(&calls);
        const auto outcome = open(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QTest::keyClicks(editOf(dialog), QStringLiteral("Nokia"));
        page_test::click(dialog->cancelButton());
        QTRY_VERIFY(outcome->finished);
        // The outer optional is filled, as the dialog did close, while the inner one is empty
        // because nothing was handed over.
        QCOMPARE(*outcome->value, std::optional<QString>());
        // Text had been typed, yet cancelling must not pass it to `accept`.
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TstOneFieldDialog)
#include "tst_one_field_dialog.moc"
