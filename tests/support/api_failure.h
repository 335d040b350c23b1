// The ApiException a request ended with. The test program stops at once when the request did
// not end in time, succeeded, or threw anything else: every later check would be meaningless.
#pragma once

#include "core/api/api_exception.h"
#include "core/utils/json.h"
#include "tests/support/task_runner.h"

#include <QtGlobal>

inline ApiException apiFailureOf(QCoro::Task<Json> task, int limitMs = 10000)
{
    const auto out = runTask(std::move(task), limitMs);
    if (!out.finished)
        qFatal("the request did not end");
    if (out.value)
        qFatal("the request was expected to fail");
    const auto e = out.errorAs<ApiException>();
    if (!e)
        qFatal("the request failed with something other than ApiException");
    return *e;
}
