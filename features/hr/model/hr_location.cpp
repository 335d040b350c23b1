/*
 * Answers each request for a position with an error that carries translated text.
 */
#include "features/hr/model/hr_location.h"

#include "core/state/translation.h"

HrLocationError::HrLocationError(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}

QCoro::Task<HrPosition> HrLocation::get()
{
    throw HrLocationError(tx(QStringLiteral("hr.loc_use_phone")));
    // Never reached, but it makes this function a coroutine, so the error travels in the task and
    // is thrown where the task is awaited.
    co_return HrPosition{};
}
