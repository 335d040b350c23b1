// Waiting on the real application: a condition polled until it holds, within a bound.
#pragma once

#include <QString>

#include <functional>

namespace display {

// Generous: CI machines are busy, and a first start builds font caches.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 45000;

// Polls `check` (an empty answer is success) until it holds or `timeoutMs` passes; the last
// answer explains a failure.
QString waitFor(const std::function<QString()>& check, int timeoutMs = kStepMs);

} // namespace display
