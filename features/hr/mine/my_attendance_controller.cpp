/*
 * Fetches the signed-in worker's month and turns the answer into the statement and worker record
 * that a page reads. A start, a month change or a retry ends in `load`, which raises `revision`
 * after the stored state has changed, so a listener finds the data, the error and the statement
 * already in step.
 */
#include "features/hr/mine/my_attendance_controller.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/hr/hr.h"

#include <QPointer>

MyAttendanceController::MyAttendanceController(QDate today, QObject* parent)
    : Controller(parent), month(HrMonth::first(today))
{}

MyAttendanceController::~MyAttendanceController() = default;

void MyAttendanceController::onInit()
{
    detached(load());
}

bool MyAttendanceController::showEarnings() const
{
    return data_ && JsonRead::boolv(*data_, "show_earnings");
}

QCoro::Task<> MyAttendanceController::load()
{
    QPointer<MyAttendanceController> self(this);
    // Each load takes the next number and compares it after the wait: if May's load is 1 and
    // June's makes `seq_` 2, May's late answer finds 1 against 2 and is dropped. `self` is tested
    // first, since the controller may be gone by then.
    const int seq = ++seq_;
    const QString asked = hrMonth(month.get());
    // A retry drops the old error and ticks before the wait, so a page without data goes back to
    // its placeholders at once.
    if (error_) {
        error_.reset();
        changed_();
    }
    try {
        auto request = HrApi::get(QStringLiteral("my"), Json{{"month", asked.toStdString()}});
        Json answer = co_await request;
        if (!self || seq != seq_)
            co_return;
        const SessionService* session = SessionService::I();
        statement_ = HrStatement(JsonRead::mapv(answer, "statement"), session ? session->currency() : QString());
        employee_ = JsonRead::mapv(answer, "employee");
        // Moved last, because the statement and the worker record are read from `answer` above.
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

void MyAttendanceController::setMonth(QDate first)
{
    // The month is set before the load starts, since `load` reads it to know what to ask for.
    month.set(HrMonth::first(first));
    detached(load());
}
