// Starts a coroutine that nobody awaits. QCoro keeps a discarded task's exception to itself,
// so whatever escapes it is handed to the error logger here instead of vanishing.
#pragma once

#include "core/utils/error_log.h"

#include <qcoro/qcorotask.h>

namespace detached_detail {

template <class T>
QCoro::Task<> guard(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorLog::logCurrentException();
    }
}

} // namespace detached_detail

template <class T>
void detached(QCoro::Task<T> task)
{
    detached_detail::guard(std::move(task));
}
