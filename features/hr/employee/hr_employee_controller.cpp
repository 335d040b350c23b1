/*
 * Holds one worker's file for one month and sends the changes made to it. Each load takes the
 * month as it stands, and its answer counts only if no newer load has started. The write methods
 * share write_(), which reports the outcome and reloads after success, so the figures shown come
 * from the service and are not worked out here. Id 0 means a worker not yet saved: nothing is
 * loaded until profileSaved() supplies an id.
 */
#include "features/hr/employee/hr_employee_controller.h"

#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/hr/hr.h"

#include <QPointer>
#include <QStringList>

namespace {

// A whole number of the text, or none.
std::optional<int> wholeOf(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

Json monthArgument(const Json& args)
{
    return args.is_object() && args.contains("month") ? args["month"] : Json(nullptr);
}

} // namespace

// With id 0 the profile tab wins over whatever tab was asked for, as there is no file to show yet.
HrEmployeeController::HrEmployeeController(const Json& args, QDate today, QObject* parent)
    : Controller(parent), month(parseMonth(monthArgument(args), today))
{
    id_ = JsonRead::intv(args, "id");
    const QString asked = JsonRead::str(args, "tab", QString::fromLatin1(kPay));
    tab.set(id_ == 0 ? QString::fromLatin1(kProfile) : asked);
}

HrEmployeeController::~HrEmployeeController() = default;

// Text without exactly two parts around a dash gives today's month. "2024-03" gives 1 March 2024;
// "abc-05" takes today's year, and "2024-xx" January.
QDate HrEmployeeController::parseMonth(const Json& month, const QDate& today)
{
    const QStringList parts = JsonRead::text(month).split(QLatin1Char('-'));
    if (parts.size() != 2)
        return HrMonth::first(today);
    const int year = wholeOf(parts[0]).value_or(today.year());
    const int number = wholeOf(parts[1]).value_or(1);
    // Month 13 is January of the next year, month 0 December of the one before.
    return QDate(year, 1, 1).addMonths(number - 1);
}

void HrEmployeeController::onInit()
{
    if (id_ > 0)
        detached(load());
}

QCoro::Task<> HrEmployeeController::load()
{
    if (id_ <= 0)
        co_return;
    QPointer<HrEmployeeController> self(this);
    // Two quick month changes start loads 1 and 2. When the answer to 1 arrives, seq_ is already 2
    // and it is dropped, whichever comes back first.
    const int seq = ++seq_;
    const QString asked = hrMonth(month.get());
    if (error_) {
        error_.reset();
        changed_();
    }
    try {
        auto request = HrApi::get(QStringLiteral("employee"), Json{{"id", id_}, {"month", asked.toStdString()}});
        Json answer = co_await request;
        // The pointer is tested first, because seq_ is itself a member of the controller that may
        // be gone.
        if (!self || seq != seq_)
            co_return;
        if (answer.is_object() && answer.contains("att_on") && answer["att_on"].is_boolean())
            HrState::setAttendanceOn(answer["att_on"].get<bool>());
        const SessionService* session = SessionService::I();
        // The file is read from the answer before the next line moves the answer away.
        file_ = HrEmployeeFile::from(answer, session ? session->currency() : QString());
        data_ = std::move(answer);
        dataMonth_ = asked;
        changed_();
    } catch (const std::exception& e) {
        if (!self || seq != seq_)
            co_return;
        error_ = ApiException::from(e);
        // Another month's figures never stand under this month.
        if (dataMonth_ != asked)
            data_.reset();
        changed_();
    }
}

// The month is set before the load, which reads it to build its request.
void HrEmployeeController::setMonth(QDate first)
{
    month.set(HrMonth::first(first));
    detached(load());
}

// Only the first save of a new worker takes over the id and moves to the pay tab. The id must be
// in place before load(), which returns at once without one.
void HrEmployeeController::profileSaved(qint64 savedId)
{
    if (id_ == 0 && savedId > 0) {
        id_ = savedId;
        tab.set(QString::fromLatin1(kPay));
        changed_();
    }
    detached(load());
}

// Arguments come by value so that they live in the coroutine's frame across the wait. A failure
// shows its notice and returns false without a reload.
QCoro::Task<bool> HrEmployeeController::write_(QString action, Json values)
{
    QPointer<HrEmployeeController> self(this);
    try {
        auto request = HrApi::post(action, std::move(values));
        const Json answer = co_await request;
        Notices::success(JsonRead::str(answer, "message"));
    } catch (...) {
        HrApi::toastError(std::current_exception());
        co_return false;
    }
    // The write has succeeded even if the controller is gone, so true is returned either way. The
    // reload is detached: the caller does not wait for the new figures.
    if (self)
        detached(self->load());
    co_return true;
}

QCoro::Task<bool> HrEmployeeController::pay(Json body)
{
    auto written = write_(QStringLiteral("pay"), std::move(body));
    co_return co_await written;
}

QCoro::Task<bool> HrEmployeeController::advance(QString amount, QString note)
{
    Json body{{"emp_id", id_},
              {"amount", amount.replace(QLatin1Char(','), QLatin1Char('.')).toStdString()},
              {"note", note.trimmed().toStdString()}};
    auto written = write_(QStringLiteral("advance"), std::move(body));
    co_return co_await written;
}

QCoro::Task<bool> HrEmployeeController::undoPay(Json paymentId)
{
    Json body{{"pay_id", std::move(paymentId)}};
    auto written = write_(QStringLiteral("undo_pay"), std::move(body));
    co_return co_await written;
}

QCoro::Task<bool> HrEmployeeController::setDay(QString date, QString type, QString in, QString out, QString note)
{
    Json body{{"emp_id", id_},
              {"date", date.toStdString()},
              {"type", type.toStdString()},
              {"in", in.trimmed().toStdString()},
              {"out", out.trimmed().toStdString()},
              {"note", note.trimmed().toStdString()}};
    auto written = write_(QStringLiteral("set_day"), std::move(body));
    co_return co_await written;
}
