/*
 * Loads the shown tab's data and keeps the tabs' answers, errors, load numbers and revisions
 * apart. load() picks the slot from the tab, stores the answer and calls bump_(), which tells
 * listeners to look again. setTab(), setMonth(), a successful punchFor() and the sync callback all
 * lead to load(), while settingsSaved() stores its answer directly. Board and settings answers
 * also pass the attendance flag on to HrState.
 */
#include "features/hr/board/hr_board_controller.h"

#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/hr/hr.h"

#include <QPointer>

HrBoardController::HrBoardController(const QString& tab, QDate today, QObject* parent)
    : Controller(parent), tab(tabOf(tab)), month(HrMonth::first(today))
{}

HrBoardController::~HrBoardController() = default;

QString HrBoardController::tabOf(const QString& asked)
{
    if (asked == QLatin1String(kPayroll) || asked == QLatin1String(kSettings))
        return asked;
    return QString::fromLatin1(kToday);
}

HrBoardController::Slot HrBoardController::slotOf(const QString& tab)
{
    if (tab == QLatin1String(kPayroll))
        return kPayrollSlot;
    if (tab == QLatin1String(kSettings))
        return kSettingsSlot;
    return kBoardSlot;
}

void HrBoardController::onInit()
{
    sync_.emplace(this, [this] { detached(load()); });
    detached(load());
}

bool HrBoardController::hasAnswer() const
{
    return hasAnswerIn_(slotOf(tab.get()));
}

bool HrBoardController::hasAnswerIn_(Slot slot) const
{
    // Payroll goes through payroll(), so figures for another month count as no answer.
    switch (slot) {
    case kBoardSlot:
        return board_.has_value();
    case kPayrollSlot:
        return payroll().has_value();
    default:
        return settings_.is_object();
    }
}

std::optional<HrPayroll> HrBoardController::payroll() const
{
    if (!payroll_ || payrollMonth_ != hrMonth(month.get()))
        return std::nullopt;
    return payroll_;
}

std::optional<ApiException> HrBoardController::error() const
{
    return errors_[slotOf(tab.get())];
}

void HrBoardController::bump_(Slot slot)
{
    // The tab's own count rises first: a listener on `revision` reads revisionOf(), and with the
    // old count it would skip its rebuild.
    ++revisions_[slot];
    revision.set(revision.get() + 1);
}

void HrBoardController::fail_(Slot slot, const std::exception& e)
{
    // Kept even under a shown answer, where error() reports it without a redraw.
    errors_[slot] = ApiException::from(e);
    // Under an answer already shown a failure shows nothing.
    if (!hasAnswerIn_(slot))
        bump_(slot);
}

QCoro::Task<> HrBoardController::load()
{
    QPointer<HrBoardController> self(this);
    // Read once before the wait, so the answer lands in the slot it was asked for even if the tab
    // changes meanwhile.
    const QString shown = tab.get();
    const Slot slot = slotOf(shown);
    const int seq = ++seq_[slot];
    // A new load drops the old error. Only a tab without an answer was showing it, so only that
    // one is redrawn.
    if (errors_[slot]) {
        errors_[slot].reset();
        if (!hasAnswerIn_(slot))
            bump_(slot);
    }
    try {
        if (slot == kBoardSlot) {
            auto request = HrApi::get(QString::fromLatin1("board"));
            const Json answer = co_await request;
            // `self` is tested first, since seq_ belongs to the controller. With loads 1 and 2
            // under way, answer 1 finds seq_ at 2 and is dropped.
            if (!self || seq != seq_[slot])
                co_return;
            HrBoard b = HrBoard::from(answer);
            HrState::setAttendanceOn(b.attendanceOn);
            if (!b.attendanceOn) {
                // Without attendance the board has nothing to show: payroll instead, unless the
                // manager has already moved on to another tab.
                if (tab.get() == QLatin1String(kToday))
                    setTab(QString::fromLatin1(kPayroll));
                co_return;
            }
            board_ = std::move(b);
        } else if (slot == kPayrollSlot) {
            const QString asked = hrMonth(month.get());
            auto request = HrApi::get(QString::fromLatin1("payroll"), Json{{"month", asked.toStdString()}});
            const Json answer = co_await request;
            if (!self || seq != seq_[slot])
                co_return;
            const SessionService* session = SessionService::I();
            payroll_ = HrPayroll::from(answer, session ? session->currency() : QString());
            // The month asked for, which payroll() later compares with the month shown.
            payrollMonth_ = asked;
        } else {
            auto request = HrApi::get(QString::fromLatin1("settings"));
            const Json answer = co_await request;
            if (!self || seq != seq_[slot])
                co_return;
            storeSettings_(answer);
        }
        bump_(slot);
    } catch (const std::exception& e) {
        if (self && seq == seq_[slot])
            fail_(slot, e);
    }
}

void HrBoardController::storeSettings_(const Json& answer)
{
    settings_ = JsonRead::mapv(answer, "settings");
    employees_ = JsonRead::listv(answer, "employees");
    HrState::setAttendanceOn(JsonRead::boolv(settings_, "att_on"));
}

void HrBoardController::setTab(const QString& key)
{
    // The tab changes before its load starts, so a kept answer can appear at once.
    tab.set(tabOf(key));
    detached(load());
}

void HrBoardController::setMonth(QDate first)
{
    month.set(HrMonth::first(first));
    // A failure of the month before is not this month's.
    errors_[kPayrollSlot].reset();
    // payroll() may answer differently from here on, so the tab is redrawn before the new figures
    // arrive.
    bump_(kPayrollSlot);
    detached(load());
}

// `expect` is taken by value because the coroutine may outlive the caller's string. The result
// tells only whether the punch went through, not how the reload after it ended.
QCoro::Task<bool> HrBoardController::punchFor(qint64 employeeId, QString expect)
{
    QPointer<HrBoardController> self(this);
    try {
        auto request = HrApi::post(QString::fromLatin1("punch_for"),
                                   Json{{"emp_id", employeeId}, {"expect", expect.toStdString()}});
        const Json answer = co_await request;
        Notices::success(JsonRead::str(answer, "message"));
    } catch (...) {
        HrApi::toastError(std::current_exception());
        co_return false;
    }
    if (self)
        co_await load();
    co_return true;
}

void HrBoardController::settingsSaved(const Json& answer)
{
    // Stored before bump_(), so listeners redraw from the new values.
    storeSettings_(answer);
    // A newer answer than any settings load still under way.
    ++seq_[kSettingsSlot];
    bump_(kSettingsSlot);
}
