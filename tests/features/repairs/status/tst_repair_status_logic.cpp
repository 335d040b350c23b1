// The status change flow without a window, against the test back office: nothing sent for a
// read-only ticket, a dismissed sheet or the current status; the delivery sheet from a remaining
// amount above 0.004; the request's key order with delivery and close-out keys; "need_close" once
// and twice; the list row patched from the reply; the approval sheet or the WhatsApp link after
// their pauses, and a failure of those after the change; the sheets' amounts, the approval request
// and the WhatsApp messages.
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/status/repair_status_flow.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QElapsedTimer>
#include <QtTest/QtTest>

namespace {

// Gives the keys in the order the body holds them. The expected lists below are not alphabetical
// ("repair_id", "status", "close_aware"), so comparing against this result checks the order of the
// keys as well as their presence.
QStringList keysOf(const Json& body)
{
    QStringList out;
    for (auto it = body.begin(); it != body.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

// The body of a refusal that asks for the close-out. It is served with HTTP 409, and the flow
// hands it on to the close-out step, so a test can recognise its own figures there: needClose(100)
// must arrive with paid 100 and parts 1.
Json needClose(double paid)
{
    return {{"success", false}, {"message", "need_close"}, {"currency", "TRY"}, {"paid", paid},
            {"total", 900},     {"status", "cancelled"},   {"parts", 1}};
}

} // namespace

// A test fills s_ with the answers the sheets will give, takes a ticket from row() or builds one,
// and passes it to run(). It then compares four records: the counters in s_, the requests logged
// by the test service, the notices shown and the row held by the list controller. init() and
// cleanup() surround each data row as well as each plain test, so nothing scripted in s_ carries
// over from one row to the next.
class TstRepairStatusLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, so it has to be declared after it. The reference stays in use when a test
    // tears the fixture down and sets it up again to sign in as someone else.
    BackofficeFixture& bo_ = f_.bo();
    // Both recorders are made anew in init() and released in cleanup(), so the notices and
    // launches counted in a test are its own.
    std::unique_ptr<RecordingNotices> notices_;
    std::unique_ptr<LauncherRegistry> launcher_;

    // What the scripted sheets answered and were asked.
    struct Script {
        // In these three answers an empty optional means the sheet was dismissed. That is also the
        // default, so a test that expects a dismissal simply leaves the field alone.
        std::optional<QString> pick;
        std::optional<Json> delivery;
        std::optional<Json> close;
        bool approvalThrows = false;
        int picks = 0;
        int deliveries = 0;
        // The refusal bodies the close-out step was given, one for each time it was asked; the
        // size therefore doubles as the call count.
        QList<Json> closeBodies;
        int approvals = 0;
        // Milliseconds from the status sheet being asked to the approval step being called; -1
        // means that step never ran.
        qint64 approvalAfterMs = -1;
        QString pickedCurrent;
    };
    Script s_;
    // Started when the status sheet is asked, so a measured time includes the request as well as
    // the pause. It can prove that a pause was at least so long, not that it was exact.
    QElapsedTimer clock_;

    // Replaces the four sheets with coroutines that record the call and answer at once from s_.
    // They capture this, and a capture lives in the closure rather than in the coroutine. None of
    // them awaits at present; one that did would need its StatusFlowSteps to outlive the
    // suspension.
    StatusFlowSteps steps()
    {
        StatusFlowSteps st;
        st.pickStatus = [this](QString current, QString) -> QCoro::Task<std::optional<QString>> {
            ++s_.picks;
            s_.pickedCurrent = current;
            clock_.start();
            co_return s_.pick;
        };
        st.delivery = [this](Json) -> QCoro::Task<std::optional<Json>> {
            ++s_.deliveries;
            co_return s_.delivery;
        };
        st.closeOut = [this](Json body) -> QCoro::Task<std::optional<Json>> {
            s_.closeBodies << body;
            co_return s_.close;
        };
        st.approval = [this](Json) -> QCoro::Task<bool> {
            ++s_.approvals;
            s_.approvalAfterMs = clock_.elapsed();
            // Thrown after the call has been counted and timed, so a test can still tell a step
            // that failed from one that was never reached.
            if (s_.approvalThrows)
                throw std::runtime_error("sheet gone");
            co_return true;
        };
        return st;
    }

    // The list row of a seed ticket, as the list shows it.
    Json row(int id)
    {
        // Registers the list controller under its type and loads it. This must come before any use
        // of list() or listRow(), which look the same controller up again. The ticket is returned
        // by value: a test may change its copy, for example "remaining", while the row in the list
        // stays as loaded.
        auto* list = Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); });
        runTask(list->load());
        for (const Json& r : list->items.items()) {
            if (JsonRead::intv(r, "r_id") == id)
                return r;
        }
        // A null Json stands for a ticket that is not in the loaded list.
        return nullptr;
    }
    RepairsController* list() const { return Scoped::find<RepairsController>(); }
    // Reads the row as the controller holds it now, with no reload, so it shows what the flow
    // patched. list() is used without a check here, hence row() has to run first in the test.
    Json listRow(int id) const
    {
        for (const Json& r : list()->items.items()) {
            if (JsonRead::intv(r, "r_id") == id)
                return r;
        }
        return nullptr;
    }
    // Counts attempts, not successes: a change refused with 409 is in this list too. A close-out
    // that was answered therefore shows two entries, the second being the repeat.
    QList<HttpRequest> changes() const { return bo_.log().of(QStringLiteral("repairs_update_status")); }
    // Null means the flow stopped without a change, an object is the reply. A flow that yields no
    // value becomes the string "not finished", which is neither, so is_null() and is_object() both
    // fail rather than mistaking it for a stop.
    Json run(Json repair)
    {
        const auto out = runTask(runStatusChange(std::move(repair), steps()), 15000);
        return out.value.value_or(Json("not finished"));
    }
    // The texts of one kind of notice, in the order shown. Comparing the whole list also catches a
    // notice that appeared twice.
    QStringList texts(Notices::Kind kind) const
    {
        QStringList out;
        for (const auto& n : notices_->shown) {
            if (n.kind == kind)
                out << n.text;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Several expectations are literal English texts, such as "Status changed to Ready", so
        // the tables and the language are fixed once before any test runs.
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        notices_ = std::make_unique<RecordingNotices>();
        launcher_ = std::make_unique<LauncherRegistry>();
        AppStorage::setWaMode(QStringLiteral("web"));
        s_ = Script{};
    }
    void cleanup()
    {
        // A change moves the tick 350 ms later and the list reloads: both end here, not in the next
        // test, where a late reload would meet the back office's reset.
        QVERIFY(bo_.settleWithTick(10000));
        // Tests that build their ticket by hand never call row() and have no list controller,
        // hence the null check before waiting.
        if (const RepairsController* l = list())
            QTRY_VERIFY_WITH_TIMEOUT(!l->loading() && !l->loadingMore(), 10000);
        Scoped::clear();
        QTRY_COMPARE(bo_.server().pendingCount(), 0);
        // The recorders go before the fixture, the reverse of the order in init().
        launcher_.reset();
        notices_.reset();
        f_.tearDown();
    }

    void nothingIsSentWhenTheFlowStops_data()
    {
        QTest::addColumn<Json>("repair");
        QTest::addColumn<std::optional<QString>>("pick");
        // How often the status sheet may be asked: 0 shows the flow stopped before it, 1 that it
        // stopped because of the answer.
        QTest::addColumn<int>("picks");
        QTest::addColumn<QStringList>("infos");
        const Json ticket = {{"r_id", 5020}, {"status", "pending"}, {"client", {{"name", "Ada"}}}};
        Json readOnly = ticket;
        readOnly["can_edit"] = false;
        Json noStatus = ticket;
        noStatus.erase("status");
        // A real change to "ready" is scripted although the sheet must not open. If the read-only
        // check were lost, the flow would have something to send and the test would notice.
        QTest::newRow("read-only") << readOnly << std::optional<QString>(QStringLiteral("ready")) << 0
                                   << QStringList{QStringLiteral("This is a colleague’s repair, view only")};
        QTest::newRow("dismissed") << ticket << std::optional<QString>() << 1 << QStringList{};
        QTest::newRow("current picked") << ticket << std::optional<QString>(QStringLiteral("pending")) << 1
                                        << QStringList{};
        // A ticket without "status" is treated as pending, so picking pending is no change and
        // nothing goes out.
        QTest::newRow("no status is pending")
            << noStatus << std::optional<QString>(QStringLiteral("pending")) << 1 << QStringList{};
    }
    void nothingIsSentWhenTheFlowStops()
    {
        QFETCH(Json, repair);
        QFETCH(std::optional<QString>, pick);
        QFETCH(int, picks);
        QFETCH(QStringList, infos);
        s_.pick = pick;
        QVERIFY(run(repair).is_null());
        QCOMPARE(s_.picks, picks);
        QCOMPARE(changes().size(), 0);
        QCOMPARE(texts(Notices::Kind::Info), infos);
        QVERIFY(texts(Notices::Kind::Success).isEmpty());
    }

    void theDeliverySheetShowsAboveHalfACent_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<int>("deliveries");
        QTest::addColumn<QStringList>("keys");
        // The limit itself does not count as money left: at 0.004 the sheet is skipped and the
        // request has no pay keys, while 0.005 opens it and adds both.
        QTest::newRow("0.004") << 0.004 << 0
                               << QStringList{QStringLiteral("repair_id"), QStringLiteral("status"),
                                              QStringLiteral("close_aware")};
        QTest::newRow("0.005") << 0.005 << 1
                               << QStringList{QStringLiteral("repair_id"), QStringLiteral("status"),
                                              QStringLiteral("close_aware"), QStringLiteral("pay_now"),
                                              QStringLiteral("pay_method")};
    }
    void theDeliverySheetShowsAboveHalfACent()
    {
        QFETCH(double, remaining);
        QFETCH(int, deliveries);
        QFETCH(QStringList, keys);
        Json repair = row(5021);
        // Changes the copy only. The flow decides from the ticket it is given, not from the row in
        // the list.
        repair["remaining"] = remaining;
        s_.pick = QStringLiteral("delivered");
        // An amount of 0 still has to travel: the sheet's keys are added because the sheet was
        // answered, not because money was entered.
        s_.delivery = Json{{"pay_now", 0}, {"pay_method", "card"}};
        const Json reply = run(repair);
        QVERIFY(reply.is_object());
        QCOMPARE(s_.deliveries, deliveries);
        QCOMPARE(changes().size(), 1);
        QCOMPARE(keysOf(changes().first().body), keys);
        QCOMPARE(changes().first().body["close_aware"], Json(1));
        QCOMPARE(JsonRead::str(listRow(5021), "status"), QStringLiteral("delivered"));
    }

    void aDismissedDeliverySheetSendsNothing()
    {
        // No delivery answer is scripted, so the sheet counts as dismissed. The seed ticket has
        // 1800 remaining, far above the limit, which is why the sheet is asked at all.
        s_.pick = QStringLiteral("delivered");
        QVERIFY(run(row(5021)).is_null());
        QCOMPARE(s_.deliveries, 1);
        QCOMPARE(changes().size(), 0);
    }

    // The last argument of answerJson limits the scripted 409 to one request. The repeat therefore
    // reaches the test service itself and succeeds, unlike in aSecondNeedCloseIsTheGenericError,
    // where the count is left out and both attempts are refused.
    void needCloseAsksTheCloseOutAndSendsAgainWithEveryKey()
    {
        // The service asks for the close-out on a delivery here, so both groups of keys travel.
        bo_.server().answerJson(QStringLiteral("repairs_update_status"), 409, needClose(100), 1);
        s_.pick = QStringLiteral("delivered");
        s_.delivery = Json{{"pay_now", 12.5}, {"pay_method", "cash"}};
        s_.close = Json{{"close_fee", 20}, {"close_refund", true}, {"close_parts", false}};
        const Json reply = run(row(5021));
        QVERIFY(reply.is_object());
        QCOMPARE(s_.closeBodies.size(), 1);
        QCOMPARE(JsonRead::dbl(s_.closeBodies.first(), "paid"), 100.0);
        QCOMPARE(JsonRead::intv(s_.closeBodies.first(), "parts"), 1);
        QCOMPARE(changes().size(), 2);
        // The repeat keeps the first request's keys in their places and appends those of the
        // close-out. Dropping the pay keys here would lose the 12.5 typed into the delivery sheet
        // before the refusal.
        QCOMPARE(keysOf(changes().at(1).body), (QStringList{"repair_id", "status", "close_aware", "pay_now",
                                                            "pay_method", "close_fee", "close_refund", "close_parts"}));
        // The client sends truth values as 1 and 0.
        QCOMPARE(changes().at(1).body["close_refund"], Json(1));
        QCOMPARE(changes().at(1).body["close_parts"], Json(0));
        QCOMPARE(changes().at(1).body["pay_now"], Json(12.5));
    }

    void theServiceAsksForTheCloseOutOfAPaidTicket()
    {
        // 5026 has money paid and a part booked: cancelling it needs the close-out.
        s_.pick = QStringLiteral("cancelled");
        // Skipping is an answer, not a dismissal: it yields the single key "close_skip", and the
        // change is sent again with it.
        s_.close = CloseOut::skip();
        const Json reply = run(row(5026));
        QVERIFY(reply.is_object());
        QCOMPARE(s_.closeBodies.size(), 1);
        const Json body = s_.closeBodies.first();
        // Compares from "currency" onward, because the keys before it are not part of the figures
        // the close-out sheet works with.
        QCOMPARE(keysOf(body).mid(keysOf(body).indexOf(QStringLiteral("currency"))),
                 (QStringList{"currency", "paid", "total", "status", "parts"}));
        QCOMPARE(JsonRead::str(body, "status"), QStringLiteral("cancelled"));
        QCOMPARE(JsonRead::dbl(body, "paid"), 2000.0);
        QCOMPARE(changes().size(), 2);
        QCOMPARE(keysOf(changes().at(1).body), (QStringList{"repair_id", "status", "close_aware", "close_skip"}));
        QCOMPARE(changes().at(1).body["close_skip"], Json(1));
        QCOMPARE(JsonRead::str(listRow(5026), "status"), QStringLiteral("cancelled"));
        // A cancelled ticket can no longer be late, so the patch clears the flag along with the
        // status. The patch tests below show the same for "delivered", whereas "ready" leaves the
        // flag alone.
        QCOMPARE(listRow(5026)["is_overdue"], Json(false));
    }

    void aDismissedCloseOutLeavesTheChangeRefused()
    {
        // With no close-out answer scripted the sheet is dismissed. The first request has already
        // gone out and been refused, so one change is logged, yet the user sees no error because
        // stopping was their own choice.
        s_.pick = QStringLiteral("cancelled");
        QVERIFY(run(row(5026)).is_null());
        QCOMPARE(s_.closeBodies.size(), 1);
        QCOMPARE(changes().size(), 1);
        QCOMPARE(JsonRead::str(listRow(5026), "status"), QStringLiteral("progress"));
        QVERIFY(texts(Notices::Kind::Error).isEmpty());
    }

    void aSecondNeedCloseIsTheGenericError()
    {
        // Without a count the 409 answers the repeat as well. The flow must end there with the
        // generic error instead of sending a third time.
        bo_.server().answerJson(QStringLiteral("repairs_update_status"), 409, needClose(100));
        s_.pick = QStringLiteral("cancelled");
        s_.close = Json{{"close_fee", 0}, {"close_refund", true}, {"close_parts", true}};
        QVERIFY(run(row(5026)).is_null());
        QCOMPARE(changes().size(), 2);
        QCOMPARE(texts(Notices::Kind::Error), QStringList{tx(QStringLiteral("err.generic"))});
        QVERIFY(texts(Notices::Kind::Success).isEmpty());
        QCOMPARE(JsonRead::str(listRow(5026), "status"), QStringLiteral("progress"));
    }

    void aRefusedChangeLeavesTheRow()
    {
        // A cashier has no "repairs_edit": the service refuses whatever the screen allowed.
        f_.tearDown();
        // init() has already signed in as admin, so the whole fixture is rebuilt before signing in
        // with the other role.
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        s_.pick = QStringLiteral("ready");
        // Serves both as the ticket given to the flow and as the picture to compare with
        // afterwards, so a change to any field of the row would show.
        const Json before = row(5021);
        QVERIFY(run(before).is_null());
        QCOMPARE(changes().size(), 1);
        QCOMPARE(texts(Notices::Kind::Error).size(), 1);
        QCOMPARE(listRow(5021), before);
    }

    void theRowIsPatchedFromTheReply_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Json>("reply");
        // Holds just the keys to compare. Where "is_overdue" is missing, the test expects the flag
        // to have stayed true.
        QTest::addColumn<Json>("expected");
        // The row before: total 2300, paid 500, remaining 1800, overdue as the seed has it.
        QTest::newRow("empty money") << QStringLiteral("ready")
                                     << Json{{"status_label", "Fertig"}, {"money", Json::object()}}
                                     << Json{{"status", "ready"},
                                             {"status_label", "Fertig"},
                                             {"total", 2300},
                                             {"paid", 500},
                                             {"remaining", 1800}};
        // A null total keeps the old 2300, while paid and remaining are taken from the reply: 900
        // and 1400.
        QTest::newRow("no total")
            << QStringLiteral("ready")
            << Json{{"status_label", "Ready"}, {"money", {{"paid", 900}, {"remaining", 1400}, {"total", nullptr}}}}
            << Json{
                   {"status", "ready"}, {"status_label", "Ready"}, {"total", 2300}, {"paid", 900}, {"remaining", 1400}};
        // Paid and total are handled differently: a paid amount absent from "money" overwrites the
        // old 500 with null, where a null total would have been ignored.
        QTest::newRow("missing paid is null")
            << QStringLiteral("delivered")
            << Json{{"status_label", "Delivered"}, {"money", {{"remaining", 0}, {"total", 2000}}}}
            << Json{{"status", "delivered"}, {"status_label", "Delivered"}, {"total", 2000}, {"paid", nullptr},
                    {"remaining", 0},        {"is_overdue", false}};
    }
    void theRowIsPatchedFromTheReply()
    {
        QFETCH(QString, code);
        QFETCH(Json, reply);
        QFETCH(Json, expected);
        Json answer = reply;
        answer["success"] = true;
        bo_.server().answerJson(QStringLiteral("repairs_update_status"), 200, answer);
        Json repair = row(5021);
        // Gives the flag a known value in the list, so that both clearing it and leaving it alone
        // can be observed.
        list()->patch(5021, {{"is_overdue", true}});
        // Set on the copy so that "delivered" does not open the delivery sheet, which has no
        // answer here and would stop the flow. The row in the list keeps its 1800, and the "empty
        // money" case relies on that to show the patch starts from the row and not from this copy.
        repair["remaining"] = 0;
        s_.pick = code;
        QVERIFY(run(repair).is_object());
        const Json patched = listRow(5021);
        QVERIFY(patched.is_object());
        // The fallback "absent" keeps a missing key apart from one that is present with null,
        // which matters for the case expecting paid to be null.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(patched.value(it.key(), Json("absent")) == it.value(),
                     qPrintable(QString::fromStdString(it.key() + ": " + patched.value(it.key(), Json()).dump())));
        if (!expected.contains("is_overdue"))
            QCOMPARE(patched["is_overdue"], Json(true));
        const QString label = JsonRead::str(reply, "status_label");
        QCOMPARE(texts(Notices::Kind::Success),
                 QStringList{tx(QStringLiteral("repair.status_changed"), {{QStringLiteral("s"), isolated(label)}})});
    }

    void theToastNamesTheStatusWithoutALabel()
    {
        bo_.server().answerJson(QStringLiteral("repairs_update_status"), 200, Json{{"success", true}});
        // The reply has no "status_label", so the name in the toast has to come from the app's own
        // text for the picked code.
        s_.pick = QStringLiteral("ready");
        QVERIFY(run(row(5021)).is_object());
        QCOMPARE(texts(Notices::Kind::Success), QStringList{QStringLiteral("Status changed to Ready")});
    }

    void approvalOrWhatsAppAfterTheChange_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("askApproval");
        QTest::addColumn<bool>("waAfter");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("approvals");
        QTest::addColumn<int>("launches");
        const QString link = QStringLiteral("https://wa.me/905551112233?text=Hi");
        // With both possible, approval wins and no link is opened. It takes the status "awaiting"
        // and "ask_approval" together: with either one missing, as in the next two cases, the flow
        // goes on to WhatsApp.
        QTest::newRow("awaiting asks approval") << QStringLiteral("awaiting") << true << true << link << 1 << 0;
        QTest::newRow("awaiting without ask") << QStringLiteral("awaiting") << false << true << link << 0 << 1;
        QTest::newRow("ask on another status") << QStringLiteral("ready") << true << true << link << 0 << 1;
        // WhatsApp needs the setting switched on and a link that is not empty; this case and the
        // next take away one of the two each.
        QTest::newRow("switch off") << QStringLiteral("ready") << false << false << link << 0 << 0;
        QTest::newRow("no link") << QStringLiteral("ready") << false << true << QString() << 0 << 0;
    }
    void approvalOrWhatsAppAfterTheChange()
    {
        QFETCH(QString, code);
        QFETCH(bool, askApproval);
        QFETCH(bool, waAfter);
        QFETCH(QString, url);
        QFETCH(int, approvals);
        QFETCH(int, launches);
        // The link is read from "whatsapp", "current", "url" in the reply to the change, so the
        // message belongs to the new status.
        bo_.server().answerJson(QStringLiteral("repairs_update_status"), 200,
                                Json{{"success", true},
                                     {"status_label", "x"},
                                     {"ask_approval", askApproval},
                                     {"whatsapp", {{"current", {{"url", url.toStdString()}}}}}});
        AppStorage::setWaAfterStatus(waAfter);
        s_.pick = code;
        QElapsedTimer sent;
        const Json reply = run(row(5020));
        QVERIFY(reply.is_object());
        QCOMPARE(s_.approvals, approvals);
        QCOMPARE(launcher_->launcher.calls.size(), launches);
        if (approvals)
            QVERIFY2(s_.approvalAfterMs >= StatusFlow::kApprovalDelayMs,
                     qPrintable(QString::number(s_.approvalAfterMs)));
        if (launches) {
            QVERIFY(launcher_->launcher.urls().first().contains(QStringLiteral("905551112233")));
            // Checked once the flow has returned, on the clock started at the status sheet; the
            // approval time above was taken inside the step itself.
            QVERIFY(clock_.elapsed() >= StatusFlow::kWhatsAppDelayMs);
        }
    }

    void theDemoServiceAsksForApprovalWhenTheShopDoes()
    {
        // Sets the shop's own switch in the service's data instead of scripting a reply, so
        // "ask_approval" is worked out by the test service.
        bo_.shop().data()["warranty"]["approval"] = true;
        s_.pick = QStringLiteral("awaiting");
        const Json reply = run(row(5020));
        QCOMPARE(reply["ask_approval"], Json(true));
        QCOMPARE(s_.approvals, 1);
        QVERIFY(launcher_->launcher.calls.isEmpty());
    }

    void aFailureAfterTheChangeStillGivesTheReply()
    {
        bo_.shop().data()["warranty"]["approval"] = true;
        s_.pick = QStringLiteral("awaiting");
        // By the time this step fails the status is already stored. The caller must still get the
        // reply, and the user the one success notice with no error, or a finished change would
        // look as if it had failed.
        s_.approvalThrows = true;
        const Json reply = run(row(5020));
        QVERIFY(reply.is_object());
        QCOMPARE(JsonRead::str(reply, "status_label"), QStringLiteral("Awaiting customer approval"));
        QVERIFY(texts(Notices::Kind::Error).isEmpty());
        QCOMPARE(texts(Notices::Kind::Success).size(), 1);
    }

    void theDemoReplyCarriesTheNewStatusMessage()
    {
        s_.pick = QStringLiteral("ready");
        const Json reply = run(row(5020));
        QCOMPARE(JsonRead::str(reply, "status_label"), QStringLiteral("Ready"));
        const QString url = JsonRead::str(reply["whatsapp"]["current"], "url");
        QVERIFY(url.startsWith(QStringLiteral("https://wa.me/")));
        QCOMPARE(launcher_->launcher.calls.size(), 1);
        // Asks the service for the ticket again, which shows that the change was stored and not
        // merely repeated in the reply.
        const auto detail = runTask(ApiClient::I().get(QStringLiteral("repairs_detail"), {{"id", 5020}}));
        QVERIFY(detail.value);
        QCOMPARE(JsonRead::str((*detail.value)["repair"], "status"), QStringLiteral("ready"));
    }

    void deliveryAmounts_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<int>("clientId");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("payNow");
        QTest::addColumn<double>("rest");
        QTest::addColumn<bool>("canDeliver");
        // The amount taken is the typed one held between 0 and the remaining sum, and the rest is
        // what is left, rounded to cents: 100 - 12.5 = 87.5. Delivering with a rest is allowed
        // here because client 7 can carry it on account.
        QTest::newRow("part on account") << 100.0 << 7 << 12.5 << 12.5 << 87.5 << true;
        QTest::newRow("more than left") << 100.0 << 7 << 250.0 << 100.0 << 0.0 << true;
        // Without a client there is no account for the 60 left over, so delivery is blocked until
        // the rest is 0, as in the next case.
        QTest::newRow("no client, rest left") << 100.0 << 0 << 40.0 << 40.0 << 60.0 << false;
        QTest::newRow("no client, covered") << 100.0 << 0 << 100.0 << 100.0 << 0.0 << true;
        // Only an id above 0 counts as a client; -3 is treated like 0.
        QTest::newRow("negative id") << 100.0 << -3 << 0.0 << 0.0 << 100.0 << false;
        // 10.004 - 10 leaves 0.004, which rounds to 0.00 and does not block delivery. In the next
        // case 10.005 - 10 leaves 0.005, which rounds to 0.01 and does.
        QTest::newRow("under half a cent") << 10.004 << 0 << 10.0 << 10.0 << 0.0 << true;
        QTest::newRow("half a cent") << 10.005 << 0 << 10.0 << 10.0 << 0.01 << false;
        QTest::newRow("negative typed") << 50.0 << 1 << -5.0 << 0.0 << 50.0 << true;
    }
    void deliveryAmounts()
    {
        QFETCH(double, remaining);
        QFETCH(int, clientId);
        QFETCH(double, typed);
        QFETCH(double, payNow);
        QFETCH(double, rest);
        QFETCH(bool, canDeliver);
        const DeliveryAmounts d =
            DeliveryAmounts::from({{"remaining", remaining}, {"client", {{"id", clientId}, {"name", "Ada"}}}});
        QCOMPARE(d.paidNow(typed), payNow);
        QCOMPARE(d.rest(typed), rest);
        QCOMPARE(d.canDeliver(typed), canDeliver);
        QCOMPARE(keysOf(d.payNow(typed, QStringLiteral("card"))), (QStringList{"pay_now", "pay_method"}));
        QCOMPARE(d.payNow(typed, QStringLiteral("card"))["pay_now"].get<double>(), payNow);
        // Paying in full sends a flag instead of an amount, so the request carries no sum computed
        // on this side.
        QCOMPARE(DeliveryAmounts::payFull(QStringLiteral("transfer")),
                 (Json{{"pay_full", 1}, {"pay_method", "transfer"}}));
    }

    void roundCentsTakesHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        // 0.125 is exact in binary, so times 100 it is a true half: 12.5 becomes 13. Rounding
        // halves to even would give 0.12 here, and rounding halves upward would give -0.12 in the
        // next case.
        QTest::newRow("0.125") << 0.125 << 0.13;
        QTest::newRow("-0.125") << -0.125 << -0.13;
        QTest::newRow("0.375") << 0.375 << 0.38;
        QTest::newRow("0.004") << 0.004 << 0.0;
    }
    void roundCentsTakesHalvesAwayFromZero()
    {
        QFETCH(double, in);
        QFETCH(double, out);
        QCOMPARE(roundCents(in), out);
    }

    void closeOutFigures_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("fee");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<double>("over");
        QTest::addColumn<double>("newTotal");
        QTest::addColumn<double>("owed");
        // The figures follow from paid and fee: over is paid - fee and owed is fee - paid, neither
        // below 0. The new total is the fee when the surplus is given back, otherwise the larger
        // of fee and paid.
        QTest::newRow("defaults, all back") << 100.0 << 0.0 << true << 100.0 << 0.0 << 0.0;
        QTest::newRow("fee 20 on 100, given back") << 100.0 << 20.0 << true << 80.0 << 20.0 << 0.0;
        // The shop keeps the 80 above the fee, so the ticket's total becomes the 100 already paid.
        // In the case before, 80 went back and the total is the fee of 20.
        QTest::newRow("fee 20 on 100, shop kept it") << 100.0 << 20.0 << false << 80.0 << 100.0 << 0.0;
        QTest::newRow("fee 20 on 10") << 10.0 << 20.0 << true << 0.0 << 20.0 << 10.0;
        QTest::newRow("fee 20 on 10, kept") << 10.0 << 20.0 << false << 0.0 << 20.0 << 10.0;
        QTest::newRow("nothing paid") << 0.0 << 15.0 << true << 0.0 << 15.0 << 15.0;
        // The fee is capped at 1e12 before anything is computed from it, so the new total and the
        // amount owed show the cap as well.
        QTest::newRow("fee above the bound") << 0.0 << 5e12 << true << 0.0 << 1e12 << 1e12;
    }
    void closeOutFigures()
    {
        QFETCH(double, paid);
        QFETCH(double, fee);
        QFETCH(bool, refund);
        QFETCH(double, over);
        QFETCH(double, newTotal);
        QFETCH(double, owed);
        // The ticket's old total of 500 shows up in none of the expected figures; they depend on
        // paid, fee and the refund choice.
        const CloseOut c = CloseOut::from({{"paid", paid}, {"total", 500}, {"status", "cancelled"}, {"parts", 0}});
        const CloseOut::Figures f = c.figures(fee, refund);
        QCOMPARE(f.over, over);
        QCOMPARE(f.newTotal, newTotal);
        QCOMPARE(f.owed, owed);
    }

    void closeOutKeys_data()
    {
        QTest::addColumn<qint64>("parts");
        QTest::addColumn<bool>("partsBack");
        QTest::addColumn<Json>("keys");
        QTest::newRow("parts back") << qint64(2) << true
                                    << Json{{"close_fee", 20.0}, {"close_refund", true}, {"close_parts", true}};
        QTest::newRow("parts kept") << qint64(2) << false
                                    << Json{{"close_fee", 20.0}, {"close_refund", true}, {"close_parts", false}};
        // With no parts booked there is nothing to put back, so "close_parts" is false even though
        // the choice was true.
        QTest::newRow("no parts") << qint64(0) << true
                                  << Json{{"close_fee", 20.0}, {"close_refund", true}, {"close_parts", false}};
    }
    void closeOutKeys()
    {
        QFETCH(qint64, parts);
        QFETCH(bool, partsBack);
        QFETCH(Json, keys);
        const CloseOut c = CloseOut::from({{"paid", 100}, {"parts", parts}});
        QCOMPARE(c.keys(20, true, partsBack), keys);
        QCOMPARE(CloseOut::skip(), (Json{{"close_skip", 1}}));
    }

    void approvalPlainText_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        // Zero and below give an empty text rather than "0". A whole amount is written without
        // decimals, any other with two: 150.5 becomes "150.50".
        QTest::newRow("0") << 0.0 << QString();
        QTest::newRow("negative") << -5.0 << QString();
        QTest::newRow("150") << 150.0 << QStringLiteral("150");
        QTest::newRow("150.5") << 150.5 << QStringLiteral("150.50");
    }
    void approvalPlainText()
    {
        QFETCH(double, total);
        QFETCH(QString, text);
        QCOMPARE(approvalPlain(total), text);
    }

    void theApprovalRequestSetsThePriceAndPatchesTheRow()
    {
        // Called for its effect of loading the list; without it there would be no row to patch.
        row(5021);
        Json repair = listRow(5021);
        // Differs on purpose from the 500 in the list. The remaining 150 expected below is 200 -
        // 50, so it has to be computed from the paid amount of the ticket passed in.
        repair["paid"] = 50;
        // The typed price has a leading space and a decimal comma; it is sent as the string
        // "200.00", trimmed and with a point.
        const auto wa = runTask(sendApprovalRequest(repair, QStringLiteral("link"), QStringLiteral(" 200,00")));
        QVERIFY(wa.value);
        const HttpRequest sent = bo_.log().last(QStringLiteral("repairs_approval_request"));
        QCOMPARE(keysOf(sent.body), (QStringList{"repair_id", "mode", "price"}));
        QCOMPARE(sent.body["price"], Json("200.00"));
        QCOMPARE(sent.body["mode"], Json("link"));
        QVERIFY(wa.value->startsWith(QStringLiteral("https://wa.me/")));
        QCOMPARE(JsonRead::dbl(listRow(5021), "total"), 200.0);
        QCOMPARE(JsonRead::dbl(listRow(5021), "remaining"), 150.0);
    }

    void anApprovalReplyWithoutTotalLeavesTheRow()
    {
        bo_.server().answerJson(QStringLiteral("repairs_approval_request"), 200, Json{{"success", true}, {"wa", ""}});
        row(5021);
        const Json before = listRow(5021);
        const auto wa = runTask(sendApprovalRequest(before, QStringLiteral("none"), QString()));
        // An empty link is still a value. It means the request succeeded with nothing to open,
        // whereas a failed request would leave the optional empty.
        QCOMPARE(wa.value, std::optional<QString>(QString()));
        // The "price" key is sent even when no price was typed, as an empty string.
        QCOMPARE(bo_.log().last(QStringLiteral("repairs_approval_request")).body["price"], Json(""));
        QCOMPARE(listRow(5021), before);
        // With mode "none" and no link, finishing consists of the plain "Saved" notice.
        runTask(finishApproval(QStringLiteral("none"), QString()));
        QCOMPARE(texts(Notices::Kind::Success), QStringList{QStringLiteral("Saved")});
    }

    void aPhonelessCustomerCannotBeAskedOnWhatsApp()
    {
        // The phone is trimmed before the test for emptiness, so blanks alone count as no phone.
        QVERIFY(!clientHasPhone({{"client", {{"phone", "   "}}}}));
        QVERIFY(clientHasPhone({{"client", {{"phone", " 0555 "}}}}));
        Json repair = row(5021);
        // The number is emptied in the service's data after the row was taken, so the copy in hand
        // is unaffected and the refusal comes back from the service as an ApiException with its
        // code.
        for (Json& c : bo_.shop().data()["customers"]) {
            if (JsonRead::intv(c, "c_id") == 1051)
                c["c_phone"] = "";
        }
        const auto out = runTask(sendApprovalRequest(repair, QStringLiteral("price"), QString()));
        QVERIFY(out.errorAs<ApiException>());
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("no_phone"));
    }

    void theWhatsAppMessagesSkipTheCurrentStatusAndEmptyLinks()
    {
        const Json wa = {{"phone", "905551112233"},
                         {"current", {{"url", "https://wa.me/1?text=now"}, {"text", "now"}}},
                         {"by_status",
                          {{"pending", {{"url", "https://wa.me/1?text=p"}, {"text", "p"}}},
                           {"progress", {{"url", "https://wa.me/1?text=g"}, {"text", "g"}}},
                           {"ready", {{"url", ""}, {"text", "has text only"}}},
                           {"awaiting", "not a map"},
                           {"delivered", {{"url", "https://wa.me/1?text=d"}, {"text", "d"}}}}},
                         {"templates", Json::array({{{"title", "Hours"}, {"text", "We open at 9"}}})}};
        // "rejected" hidden by the shop: not offered, so never listed.
        const QStringList offered = {"pending", "progress", "awaiting", "ready", "delivered", "cancelled"};
        // Four remain: the current message first, then pending and delivered, then the template.
        // Of the offered statuses, "progress" is the current one, "ready" has an empty link,
        // "awaiting" is not an object and "cancelled" has no entry, so each of these is passed
        // over.
        const QList<WaMessage> m = waMessages(wa, QStringLiteral("progress"), offered);
        QCOMPARE(m.size(), 4);
        QCOMPARE(m[0].titleKey, QStringLiteral("repair.wa_current"));
        QVERIFY(m[0].highlighted);
        QCOMPARE(m[1].status, QStringLiteral("pending"));
        QCOMPARE(m[2].status, QStringLiteral("delivered"));
        QCOMPARE(m[3].title, QStringLiteral("Hours"));
        // A template has text but no link of its own, so its url stays empty; unlike a status
        // entry it is not dropped for that.
        QCOMPARE(m[3].url, QString());
        QVERIFY(!m[3].highlighted);
        // A phone number alone yields no messages, and the missing keys are tolerated.
        QCOMPARE(waMessages(Json{{"phone", "1"}}, QStringLiteral("pending"), offered).size(), 0);
        // The link takes the digits only: the plus sign and the spaces are removed.
        QCOMPARE(waChatLink(QStringLiteral("+90 555 111")), QStringLiteral("https://wa.me/90555111"));
    }
};

// Runs the tests with an event loop but no GUI application, so nothing tested here may create a
// widget. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TstRepairStatusLogic)
#include "tst_repair_status_logic.moc"
