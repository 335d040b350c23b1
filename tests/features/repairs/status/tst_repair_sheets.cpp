// The sheets of a status change offscreen: what the status sheet offers and its WhatsApp switch;
// the delivery sheet's reading of the typed amount, its clamp and its gate without a client; the
// close-out sheet's refund question and totals; the approval sheet's price text, its offered
// modes and its request over real HTTP; the WhatsApp sheet's rows; a sheet taller than the window
// scrolling with its buttons in view, and following its content's height; and the pictures of each
// sheet in light, dark and right to left.
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/model/repair_statuses.h"
#include "features/repairs/status/amount_row.h"
#include "features/repairs/status/approval_sheet.h"
#include "features/repairs/status/close_sheet.h"
#include "features/repairs/status/delivery_sheet.h"
#include "features/repairs/status/status_sheet.h"
#include "features/repairs/status/whatsapp_sheet.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/text_line.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QtTest>

namespace {

// The repair a delivery or approval is about, as a list row holds it.
Json ticket(double remaining, int clientId, const char* phone = "0555 111 22 33")
{
    // The rest is passed in and not worked out from the other sums: the tests give 100 while total
    // minus paid is 100.5. An expected ₺87.50 after typing 12,5 thus shows that the sheet counts
    // from "remaining". A client id of 0 stands for a repair without a client.
    return {{"r_id", 5021},
            {"status", "ready"},
            {"currency", "TRY"},
            {"total", 150.5},
            {"paid", 50},
            {"remaining", remaining},
            {"client", {{"id", clientId}, {"name", "Ada Yılmaz"}, {"phone", phone}}}};
}

// One entry of each kind the sheet must tell apart: the message of the current status, statuses
// with a link, a status whose link is empty ("delivered") and a shop template. The link texts
// differ (p, r, g, h), so a launched address shows which row it came from.
const Json kWhatsApp = {
    {"phone", "905551112233"},
    {"current", {{"url", "https://wa.me/905551112233?text=ready"}, {"text", "Your phone is ready"}}},
    {"by_status",
     {{"pending", {{"url", "https://wa.me/905551112233?text=p"}, {"text", "We received it"}}},
      {"ready", {{"url", "https://wa.me/905551112233?text=r"}, {"text", "Ready"}}},
      {"delivered", {{"url", ""}, {"text", "no link"}}},
      {"progress", {{"url", "https://wa.me/905551112233?text=g"}, {"text", "On the bench"}}}}},
    {"templates", Json::array({{{"title", "Opening hours"},
                                {"text", "We are open 9 to 19"},
                                {"url", "https://wa.me/905551112233?text=h"}}})}};

// Replaces the field's text through real key events, so the sheet reacts as it does to a person
// typing. The function returns void because QVERIFY leaves it with a bare return; a failure here
// marks the test as failed but ends just this helper, not its caller.
void type(AppTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    QVERIFY(line);
    line->selectAll();
    // With everything selected one Backspace empties the line. Passing an empty text therefore
    // clears the field, as keyClicks then sends nothing.
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

} // namespace

// The tests share one pattern: init() signs in and builds a new navigator, open() starts the
// coroutine of a sheet's show function, shown() finds the sheet in the navigator, clicks and keys
// drive it, and the kept result is read once it is done. open() has to come before shown(), and a
// result counts only after its done flag is set.
class TstRepairSheets : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Owns the pages and the sheets on them. It is null after the gallery has handed it to the
    // renderer, which is why shown() checks it first.
    std::unique_ptr<Navigator> root_;
    // Made anew for each test, so the launches counted in one test don't add to those of the next.
    std::unique_ptr<LauncherRegistry> launcher_;

    // Returns null when there is no navigator, no page or no such sheet, so the tests also use it
    // to prove that a sheet did not open.
    template <class W>
    W* shown() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        if (!top)
            return nullptr;
        // findChild looks at descendants alone, so the page itself has to be tried first.
        if (auto* w = qobject_cast<W*>(top))
            return w;
        return top->findChild<W*>();
    }

    // Opens a sheet through its show function and keeps what it closed with.
    template <class T>
    struct Result {
        // Set after the value, so once it is true the value is final. The tests must wait for it:
        // an optional starts as nullopt, which is also what a dismissed sheet returns.
        bool done = false;
        T value{};
    };
    // The result type is named by the caller because the task's own type is deduced from the
    // argument.
    template <class T, class Task>
    std::shared_ptr<Result<T>> open(Task task)
    {
        // Shared by the test and the coroutine. A test may drop its copy while the sheet is still
        // open, and the coroutine can still write to the result later.
        auto out = std::make_shared<Result<T>>();
        // The lambda captures nothing and takes the task and the result as parameters. Parameters
        // are kept in the coroutine's frame, while captures would die with the temporary lambda at
        // the first suspension.
        detached([](Task t, std::shared_ptr<Result<T>> o) -> QCoro::Task<> {
            o->value = co_await std::move(t);
            o->done = true;
        }(std::move(task), out));
        // Runs the event loop for a moment so the sheet is on the navigator when the caller asks
        // shown() for it.
        QTest::qWait(60);
        return out;
    }

    // Leaves root_ alone and returns the new navigator, so both init() and the gallery can decide
    // when the old one goes. Tests of short windows resize it afterwards.
    std::unique_ptr<Navigator> freshRoot()
    {
        auto nav = page_test::makeRoot(QStringLiteral("/home"));
        nav->resize(900, 820);
        return nav;
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init()
    {
        // The session has to exist before the navigator, since the sheets read the shop's profile
        // from it.
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        launcher_ = std::make_unique<LauncherRegistry>();
        AppStorage::setWaMode(QStringLiteral("web"));
        root_ = freshRoot();
    }
    void cleanup()
    {
        // The reverse of init(): the widgets go while the launcher and the session they may use
        // still exist.
        root_.reset();
        launcher_.reset();
        f_.tearDown();
    }

    void theStatusSheetOffersTheShopsStatuses_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("count");
        // Both rows run with the awaiting status switched off in the profile. That leaves 7
        // options for a ready repair, but 8 for one that is itself awaiting, because the current
        // status stays in the list even when the shop hides it.
        QTest::newRow("awaiting hidden") << QStringLiteral("ready") << 7;
        QTest::newRow("hidden but current") << QStringLiteral("awaiting") << 8;
    }
    void theStatusSheetOffersTheShopsStatuses()
    {
        QFETCH(QString, current);
        QFETCH(int, count);
        // This is a copy, so the change takes effect only through set() below, and it must be
        // there before the sheet opens and builds its options.
        Json profile = f_.session()->profile.get();
        profile["field_show"]["st_awaiting"] = false;
        f_.session()->profile.set(profile);
        auto result = open<std::optional<QString>>(showStatusSheet(current, QStringLiteral("Ada")));
        auto* sheet = shown<StatusSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->options().size(), count);
        QStringList codes;
        for (StatusOption* o : sheet->options()) {
            codes << o->code();
            QCOMPARE(o->isSelected(), o->code() == current);
        }
        // Compares the order as well as the codes, so the sheet may neither sort nor drop what
        // repairStatuses() gives.
        QCOMPARE(codes, repairStatuses(current));
        // The last option is the current status in neither row, so the tap is a real choice and
        // the sheet closes with that option's code.
        page_test::click(sheet->options().constLast());
        QTRY_VERIFY(result->done);
        QCOMPARE(result->value, std::optional<QString>(QStringLiteral("cancelled")));
    }

    void theOptionsSlideLongerThanTheyFade_data()
    {
        // The times follow from the item below: the fade runs from 40 to 260 ms and the slide from
        // 40 to 300 ms. At 270 ms the option is opaque but still moving, and at 300 ms the slide
        // has just reached zero. At 30 ms, before the delay is over, it already stands at its
        // offset, so "sliding" is true there too.
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("sliding");
        QTest::newRow("before its delay") << 30 << false << true;
        QTest::newRow("fading") << 150 << false << true;
        QTest::newRow("faded in, still sliding") << 40 + 230 << true << true;
        QTest::newRow("in place") << 40 + 260 << true << false;
    }
    void theOptionsSlideLongerThanTheyFade()
    {
        QFETCH(int, ms);
        QFETCH(bool, shown);
        QFETCH(bool, sliding);
        // The second option: 40 ms late, a 220 ms fade and a 260 ms slide from 6 % of its width.
        const StaggerItem item{nullptr, 40, 220, 0, 1.0, QEasingCurve(QEasingCurve::OutCubic), 0.06, 260};
        // The frame is worked out from a given time, so the test needs neither a running animation
        // nor a widget; the item's first member can be null.
        const StaggerEffect::Frame f = StaggerEffect::frameAt(item, ms);
        QCOMPARE(f.opacity == 1.0, shown);
        QCOMPARE(f.slide > 0.0, sliding);
        QVERIFY(f.slide <= 0.06);
    }

    void theSwitchStoresItsChoiceAtOnce()
    {
        // Without a stored value the setting falls back to its default, which the next line
        // requires to be on.
        AppStorage::container().remove(QStringLiteral("wa_after_status"));
        QVERIFY(AppStorage::waAfterStatus());
        auto result = open<std::optional<QString>>(showStatusSheet(QStringLiteral("ready"), QString()));
        auto* sheet = shown<StatusSheet>();
        QVERIFY(sheet);
        QVERIFY(sheet->whatsappSwitch()->isChecked());
        page_test::click(sheet->whatsappSwitch());
        QVERIFY(!sheet->whatsappSwitch()->isChecked());
        // Read straight after the click with the sheet still open: the choice must not wait for
        // the sheet to close or for a status to be picked.
        QCOMPARE(AppStorage::waAfterStatus(), false);
        // Dismissing the sheet gives no status, yet the switch's new setting stays stored, as the
        // second opening below shows.
        root_->maybePop();
        QTRY_VERIFY(result->done);
        QCOMPARE(result->value, std::nullopt);

        open<std::optional<QString>>(showStatusSheet(QStringLiteral("ready"), QString()));
        QVERIFY(shown<StatusSheet>());
        QVERIFY(!shown<StatusSheet>()->whatsappSwitch()->isChecked());
    }

    void theDeliverySheetReadsWhatWasTyped_data()
    {
        // All rows have 100 left to pay. A comma counts as a decimal point, blanks inside the
        // number are dropped, 250 is cut to 100, and a text with two points counts as 0. The
        // button speaks of a rest on account as long as the rest is above zero. Whole sums are
        // shown without decimals, others with two.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("payNow");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("button");
        QTest::newRow("comma") << QStringLiteral("12,5") << 12.5 << QStringLiteral("₺87.50")
                               << QStringLiteral("Deliver, rest on account");
        QTest::newRow("blanks") << QStringLiteral("1 0") << 10.0 << QStringLiteral("₺90")
                                << QStringLiteral("Deliver, rest on account");
        QTest::newRow("above the rest") << QStringLiteral("250") << 100.0 << QStringLiteral("₺0")
                                        << QStringLiteral("Deliver");
        QTest::newRow("two points") << QStringLiteral("1.2.3") << 0.0 << QStringLiteral("₺100")
                                    << QStringLiteral("Deliver, rest on account");
    }
    void theDeliverySheetReadsWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, payNow);
        QFETCH(QString, rest);
        QFETCH(QString, button);
        auto result = open<std::optional<Json>>(showDeliverySheet(ticket(100, 7)));
        auto* sheet = shown<DeliverySheet>();
        QVERIFY(sheet);
        type(sheet->amountField(), typed);
        // Compared without waiting, so the rest and the button's label have to follow the typing
        // at once.
        QCOMPARE(sheet->restRow()->amount(), rest);
        QCOMPARE(sheet->deliverButton()->label(), button);
        // Cash is what the sheet sends when no chip is touched, as the test without a client
        // shows, so card proves that the choice gets through.
        page_test::click(sheet->methods()->chip(QStringLiteral("card")));
        page_test::click(sheet->deliverButton());
        QTRY_VERIFY(result->done);
        QVERIFY(result->value);
        // Compares the whole object: a stray key would fail, and the amount is the one cut to the
        // rest, so typing 250 sends 100.
        QCOMPARE(*result->value, (Json{{"pay_now", payNow}, {"pay_method", "card"}}));
    }

    void withoutAClientTheRestMustBeTaken()
    {
        // Client id 0: there is no account to put a rest on, so the deliver button works only
        // while the typed amount covers the full 100.
        auto result = open<std::optional<Json>>(showDeliverySheet(ticket(100, 0)));
        auto* sheet = shown<DeliverySheet>();
        QVERIFY(sheet);
        QVERIFY(!sheet->deliverButton()->isEnabled());
        // isVisibleTo asks whether the note would show if the sheet did, so the answer depends on
        // the note's own state and not on the window's.
        QVERIFY(sheet->note()->isVisibleTo(sheet));
        QCOMPARE(sheet->noteText()->text(), tx(QStringLiteral("delivery.no_client")));
        type(sheet->amountField(), QStringLiteral("100"));
        QVERIFY(sheet->deliverButton()->isEnabled());
        QVERIFY(!sheet->note()->isVisibleTo(sheet));
        type(sheet->amountField(), QString());
        QVERIFY(!sheet->deliverButton()->isEnabled());
        // Taking the full rest needs no typed amount, so this button works while the field is
        // empty. It sends pay_full in place of a pay_now sum.
        page_test::click(sheet->fullButton());
        QTRY_VERIFY(result->done);
        QCOMPARE(*result->value, (Json{{"pay_full", 1}, {"pay_method", "cash"}}));
    }

    // The client's name keeps its own direction inside the translated sentence ("@name's account").
    void theNoteSetsTheClientsNameApart()
    {
        auto result = open<std::optional<Json>>(showDeliverySheet(ticket(100, 7)));
        auto* sheet = shown<DeliverySheet>();
        QVERIFY(sheet);
        const QString note = sheet->noteText()->text();
        // U+2068 and U+2069 are Unicode's first strong isolate and its closing mark. Between them
        // the name finds its own direction and does not reorder the words around it.
        QVERIFY2(note.contains(QChar(0x2068) + QStringLiteral("Ada Yılmaz") + QChar(0x2069)), qPrintable(note));
    }

    void aSheetTallerThanTheWindowScrolls_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("height");
        // Each height has to be less than its sheet needs, or the check below for a scroll range
        // above zero fails.
        QTest::newRow("close-out at 560") << "close" << 560;
        QTest::newRow("delivery") << "delivery" << 360;
        QTest::newRow("status") << "status" << 360;
    }
    // In a short window the sheet's body scrolls: nothing in it is squeezed below its height,
    // and its buttons stay whole inside the window.
    void aSheetTallerThanTheWindowScrolls()
    {
        QFETCH(QString, which);
        QFETCH(int, height);
        // Resized before the sheet opens, so the sheet is placed in the short window from the
        // start.
        root_->resize(1380, height);
        QWidget* sheet = nullptr;
        QList<QWidget*> actions;
        if (which == QLatin1String("close")) {
            open<std::optional<Json>>(showCloseSheet(
                {{"currency", "TRY"}, {"paid", 100}, {"total", 300}, {"status", "cancelled"}, {"parts", 2}}));
            auto* close = shown<CloseSheet>();
            QVERIFY(close);
            sheet = close;
            actions = {close->okButton(), close->skipButton()};
        } else if (which == QLatin1String("delivery")) {
            open<std::optional<Json>>(showDeliverySheet(ticket(100, 7)));
            auto* delivery = shown<DeliverySheet>();
            QVERIFY(delivery);
            sheet = delivery;
            actions = {delivery->deliverButton(), delivery->fullButton()};
        } else {
            open<std::optional<QString>>(showStatusSheet(QStringLiteral("ready"), QStringLiteral("Ada Yılmaz")));
            auto* status = shown<StatusSheet>();
            QVERIFY(status);
            sheet = status;
            actions = {status->whatsappSwitch()};
        }
        // QRect::bottom() is the last row inside the rectangle, 559 in a window 560 high, hence
        // the 1. Waiting for this also lets the sheet come to rest before positions are measured.
        QTRY_COMPARE(sheet->parentWidget()->geometry().bottom() + 1, root_->height());
        auto* scroll = sheet->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        for (TextLine* line : scroll->widget()->findChildren<TextLine*>()) {
            // Hidden lines are given no proper height by the layout, so measuring them would fail
            // for no reason.
            if (!line->isVisibleTo(sheet))
                continue;
            // A wrapping line needs more height the narrower it is, so it is asked for its height
            // at its present width; the others have one fixed wish.
            const int wanted =
                line->hasHeightForWidth() ? line->heightForWidth(line->width()) : line->sizeHint().height();
            QVERIFY2(line->height() >= wanted, qPrintable(line->text()));
        }
        for (QWidget* action : actions) {
            // The button's rectangle in the window's coordinates; contains() demands all of it, so
            // a button cut off at the edge fails.
            const QRect r(action->mapTo(root_.get(), QPoint()), action->size());
            QVERIFY2(root_->rect().contains(r), action->metaObject()->className());
            QVERIFY(action->height() >= action->minimumSizeHint().height());
        }
    }

    // A sheet whose body grows (the refund question comes back) is placed again at its new
    // height instead of squeezing what it holds.
    void aSheetFitsAgainWhenItGrows()
    {
        open<std::optional<Json>>(showCloseSheet(
            {{"currency", "TRY"}, {"paid", 100}, {"total", 300}, {"status", "cancelled"}, {"parts", 0}}));
        auto* sheet = shown<CloseSheet>();
        QVERIFY(sheet);
        QWidget* frame = sheet->parentWidget();
        // The starting height is worth keeping only once the frame rests on the window's lower
        // edge. The fee is still empty here, so the refund question is part of this height.
        QTRY_COMPARE(frame->geometry().bottom() + 1, root_->height());
        const int taller = frame->height();
        // Without the question it is shorter...
        type(sheet->feeField(), QStringLiteral("100"));
        // A fee of 100 uses up the 100 that was paid, so nothing is left to give back and the
        // question goes.
        QTRY_VERIFY(!sheet->refundBox()->isVisibleTo(sheet));
        QTRY_VERIFY(frame->height() < taller);
        // Being shorter is not enough: the frame must have exactly the height its content asks for
        // at this width.
        QTRY_COMPARE(frame->height(), frame->heightForWidth(frame->width()));
        const int shorter = frame->height();
        // ...and with it back as tall as it is again.
        type(sheet->feeField(), QStringLiteral("20"));
        // With a fee of 20 there are 80 left over, so the question returns and the frame has to
        // grow again.
        QTRY_VERIFY(sheet->refundBox()->isVisibleTo(sheet));
        QTRY_VERIFY(frame->height() > shorter);
        QTRY_COMPARE(frame->height(), frame->heightForWidth(frame->width()));
        QCOMPARE(frame->geometry().bottom() + 1, root_->height());
        QTRY_VERIFY(sheet->refundBox()->height() >= sheet->refundBox()->minimumSizeHint().height());
    }

    void theCloseOutAsksAboutWhatWasPaidAboveTheFee_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("newTotal");
        QTest::addColumn<QString>("owed");
        // The sums for a fee of 20. With 100 paid and 80 given back, the total becomes 20 and
        // nothing is owed. If the 80 is kept, the total rises to the 100 already paid. With 10
        // paid there is nothing to give back, so the question goes and 10 is still owed.
        QTest::newRow("20 on 100, given back")
            << 100.0 << false << true << QStringLiteral("₺20") << QStringLiteral("₺0");
        QTest::newRow("20 on 100, kept") << 100.0 << true << true << QStringLiteral("₺100") << QStringLiteral("₺0");
        QTest::newRow("20 on 10") << 10.0 << false << false << QStringLiteral("₺20") << QStringLiteral("₺10");
    }
    void theCloseOutAsksAboutWhatWasPaidAboveTheFee()
    {
        QFETCH(double, paid);
        QFETCH(bool, keep);
        QFETCH(bool, question);
        QFETCH(QString, newTotal);
        QFETCH(QString, owed);
        const Json body = {{"currency", "TRY"}, {"paid", paid}, {"total", 300}, {"status", "cancelled"}, {"parts", 2}};
        auto result = open<std::optional<Json>>(showCloseSheet(body));
        auto* sheet = shown<CloseSheet>();
        QVERIFY(sheet);
        // Before a fee is typed the whole payment lies above it, so the question shows in all
        // rows, even with just 10 paid.
        QVERIFY(sheet->refundBox()->isVisibleTo(sheet));
        type(sheet->feeField(), QStringLiteral("20"));
        QCOMPARE(sheet->refundBox()->isVisibleTo(sheet), question);
        // The offer names what would go back: 100 paid less the fee of 20.
        if (question)
            QVERIFY(sheet->refundYesText()->text().contains(QStringLiteral("₺80")));
        // Giving back is the preset answer, so only keeping the money needs a click.
        if (keep)
            page_test::click(sheet->refundNo());
        QCOMPARE(sheet->newTotalRow()->amount(), newTotal);
        QCOMPARE(sheet->owedRow()->amount(), owed);
        QCOMPARE(sheet->foot()->text(), tx(QStringLiteral("repair_close.foot_cancel")));
        QVERIFY(sheet->partsText()->text().contains(QStringLiteral("(2)")));
        page_test::click(sheet->okButton());
        QTRY_VERIFY(result->done);
        // The parts box is left untouched and sends true. With 10 paid the question is hidden, yet
        // close_refund is still sent with its preset true.
        QCOMPARE(*result->value, (Json{{"close_fee", 20.0}, {"close_refund", !keep}, {"close_parts", true}}));
    }

    void aLanguageSwitchKeepsWhatWasTyped()
    {
        auto result = open<std::optional<Json>>(
            showCloseSheet({{"currency", "TRY"}, {"paid", 100}, {"status", "cancelled"}, {"parts", 0}}));
        auto* sheet = shown<CloseSheet>();
        QVERIFY(sheet);
        type(sheet->feeField(), QStringLiteral("20"));
        QCOMPARE(sheet->title()->text(), QStringLiteral("Close the repair: Cancelled"));
        // Changes the language under the open sheet, which must renew its texts in place and keep
        // its state.
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(sheet->title()->text(), tx(QStringLiteral("repair_close.title"),
                                                {{QStringLiteral("s"), tx(QStringLiteral("status.cancelled"))}}));
        // Guards the check above: if the Arabic text were missing and tx() gave the English one,
        // the two would be equal and the comparison would prove nothing.
        QVERIFY(sheet->title()->text() != QStringLiteral("Close the repair: Cancelled"));
        QCOMPARE(sheet->feeField()->text(), QStringLiteral("20"));
        QVERIFY(sheet->refundYesText()->text().contains(QStringLiteral("₺80")));
        // The language belongs to a shared instance, so it is put back for the tests that compare
        // English texts.
        Translation::instance().setLanguage(QStringLiteral("en"));
        page_test::click(sheet->okButton());
        QTRY_VERIFY(result->done);
        QCOMPARE((*result->value)["close_fee"], Json(20.0));
    }

    void skippingTheCloseOutSendsOnlyTheSkip()
    {
        auto result = open<std::optional<Json>>(showCloseSheet({{"paid", 0}, {"status", "rejected"}}));
        auto* sheet = shown<CloseSheet>();
        QVERIFY(sheet);
        // The body names no parts, so the box is not built at all and its pointer is null, whereas
        // the refund question exists but stays hidden because nothing was paid.
        QVERIFY(!sheet->partsBox());
        QVERIFY(!sheet->refundBox()->isVisibleTo(sheet));
        QCOMPARE(sheet->foot()->text(), tx(QStringLiteral("repair_close.foot_deliver")));
        page_test::click(sheet->skipButton());
        QTRY_VERIFY(result->done);
        // Neither fee, refund nor parts may go along with a skip.
        QCOMPARE(*result->value, (Json{{"close_skip", 1}}));
    }

    void theApprovalSheetOffersWhatThePhoneAllows_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("whatsapp");
        QTest::newRow("phone") << QStringLiteral("0555 111 22 33") << true;
        // A phone of blanks alone counts as no phone.
        QTest::newRow("blanks") << QStringLiteral("   ") << false;
    }
    void theApprovalSheetOffersWhatThePhoneAllows()
    {
        QFETCH(QString, phone);
        QFETCH(bool, whatsapp);
        // The temporary UTF-8 bytes live until the end of this whole statement, so the pointer
        // holds while ticket() builds its Json from it.
        auto result = open<bool>(showApprovalSheet(ticket(100, 7, phone.toUtf8().constData())));
        auto* sheet = shown<ApprovalSheet>();
        QVERIFY(sheet);
        // The price offered is the repair's total of 150.5, written with two decimals, and not the
        // 100 still to be paid.
        QCOMPARE(sheet->priceText(), QStringLiteral("150.50"));
        QCOMPARE(sheet->card(QStringLiteral("link"))->isOffered(), whatsapp);
        QCOMPARE(sheet->card(QStringLiteral("price"))->isOffered(), whatsapp);
        QVERIFY(sheet->card(QStringLiteral("none"))->isOffered());
        QCOMPARE(sheet->noPhone() != nullptr, !whatsapp);
        // A card that is not offered takes no tap.
        page_test::click(sheet->card(QStringLiteral("link")));
        // Must come before the count: finding no request in the log proves something only when
        // none can still be on its way.
        QVERIFY(f_.bo().settle());
        QCOMPARE(f_.bo().log().count(QStringLiteral("repairs_approval_request")), whatsapp ? 1 : 0);
        if (whatsapp) {
            QTRY_VERIFY(result->done);
            QVERIFY(result->value);
            QTRY_COMPARE(launcher_->launcher.calls.size(), 1);
            QTRY_VERIFY(Toast::current());
            QCOMPARE(Toast::current()->text(), tx(QStringLiteral("approval.sent_link")));
        } else {
            QVERIFY(!result->done);
        }
    }

    void aRefusedApprovalKeepsTheSheetOpen()
    {
        // The final 1 limits the refusal to one request, so the second tap below gets the normal
        // answer.
        f_.bo().server().answerJson(QStringLiteral("repairs_approval_request"), 500,
                                    Json{{"success", false}, {"message", "server_error"}}, 1);
        auto result = open<bool>(showApprovalSheet(ticket(100, 7)));
        auto* sheet = shown<ApprovalSheet>();
        QVERIFY(sheet);
        type(sheet->priceField(), QStringLiteral("99,9"));
        page_test::click(sheet->card(QStringLiteral("none")));
        QTRY_VERIFY(Toast::current());
        // The second tap has to wait until the sheet has finished with the refused request.
        QTRY_VERIFY(!sheet->isBusy());
        QVERIFY(!result->done);
        // The typed comma is sent as a point, and the price travels as a string, not as a number.
        QCOMPARE(f_.bo().log().last(QStringLiteral("repairs_approval_request")).body["price"], Json("99.9"));
        page_test::click(sheet->card(QStringLiteral("none")));
        QTRY_VERIFY(result->done);
        QVERIFY(result->value);
        // The toast of the refusal may still be the current one, so the text is waited for and not
        // compared at once.
        QTRY_COMPARE(Toast::current()->text(), QStringLiteral("Saved"));
    }

    void theWhatsAppSheetListsTheMessagesWithALink()
    {
        // open() needs a task that yields a value, so the wrapper awaits the sheet and returns
        // Done. The status is a local of the coroutine and so lives as long as the sheet is
        // awaited.
        auto result = open<Done>([]() -> QCoro::Task<Done> {
            const QString status = QStringLiteral("ready");
            co_await showWhatsAppSheet(kWhatsApp, status);
            co_return Done{};
        }());
        auto* sheet = shown<WhatsAppSheet>();
        QVERIFY(sheet);
        QStringList titles;
        for (WaMessageRow* r : sheet->rows())
            titles << r->message().shownTitle();
        // "Ready" is missing because it is the current status, already first in the list, and
        // "delivered" because it has no link. The template comes last.
        QCOMPARE(titles, (QStringList{"Current status message", "Pending", "In progress", "Opening hours"}));
        page_test::click(sheet->emptyChat());
        QTRY_COMPARE(launcher_->launcher.calls.size(), 1);
        QVERIFY(launcher_->launcher.urls().first().contains(QStringLiteral("905551112233")));
        // Opening an empty chat leaves the sheet up, while tapping a message below closes it.
        QVERIFY(shown<WhatsAppSheet>());
        page_test::click(sheet->rows().at(1));
        QTRY_VERIFY(result->done);
        QTRY_COMPARE(launcher_->launcher.calls.size(), 2);
        // Row 1 is "Pending", whose link ends in text=p. The launched address may carry that link
        // percent-encoded inside another one, so both spellings count.
        QVERIFY(launcher_->launcher.urls().at(1).contains(QStringLiteral("text%3Dp"))
                || launcher_->launcher.urls().at(1).contains(QStringLiteral("text=p")));
    }

    void noPhoneNoWhatsAppSheet()
    {
        auto result = open<Done>([]() -> QCoro::Task<Done> {
            const QString status = QStringLiteral("ready");
            Json none = Json::object();
            none["phone"] = "";
            co_await showWhatsAppSheet(none, status);
            co_return Done{};
        }());
        // Nothing is tapped here: the show function must return by itself, with a toast in place
        // of the sheet.
        QTRY_VERIFY(result->done);
        QVERIFY(!shown<WhatsAppSheet>());
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("repair.no_phone")));
    }

    void gallery()
    {
        struct Shot {
            const char* name;
            std::function<void()> show;
            // The window's size when not the usual one.
            QSize window = {};
        };
        // Shared by the usual and the short picture, so the two differ in nothing but the window's
        // size.
        const auto closeOut = [] {
            detached(showCloseSheet(
                {{"currency", "TRY"}, {"paid", 100}, {"total", 300}, {"status", "cancelled"}, {"parts", 2}}));
        };
        const QList<Shot> shots{
            {"repair_status_sheet",
             [] { detached(showStatusSheet(QStringLiteral("progress"), QStringLiteral("Ada Yılmaz"))); }},
            {"repair_delivery_sheet", [] { detached(showDeliverySheet(ticket(100, 7))); }},
            {"repair_close_sheet", closeOut},
            // Taller than a short window: its body scrolls above its buttons.
            {"repair_close_sheet_560", closeOut, QSize(1380, 560)},
            {"repair_approval_sheet", [] { detached(showApprovalSheet(ticket(100, 7))); }},
            {"repair_whatsapp_sheet", [] { detached(showWhatsAppSheet(kWhatsApp, QStringLiteral("ready"))); }},
        };
        for (const Shot& shot : shots) {
            page_test::renderGallery(
                QLatin1String(shot.name),
                [&]() -> std::unique_ptr<Navigator> {
                    // The old navigator goes before the next is built, so two never exist side by
                    // side with a sheet each.
                    root_.reset();
                    root_ = freshRoot();
                    // A default QSize is invalid (-1 by -1), so shots that name no size keep the
                    // one from freshRoot().
                    if (shot.window.isValid())
                        root_->resize(shot.window);
                    shot.show();
                    QTest::qWait(50);
                    // root_ is a member, so it has to be moved explicitly. The renderer now owns
                    // the navigator and root_ is null, which the reset() calls here and in
                    // cleanup() accept.
                    return std::move(root_);
                },
                400);
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
QTEST_MAIN(TstRepairSheets)
#include "tst_repair_sheets.moc"
