/*
 * Repeats a check, at least once, until it gives no reason or time runs out, handling events
 * between tries.
 */
#include "tests/support/display/wait_for.h"

#include <QElapsedTimer>
#include <QTest>

namespace display {

QString waitFor(const std::function<QString()>& check, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QString why = check();
    while (!why.isEmpty() && clock.elapsed() < timeoutMs) {
        QTest::qWait(100);
        why = check();
    }
    return why;
}

} // namespace display
