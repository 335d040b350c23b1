/*
 * Joins a letter, the wall clock and a random draw into one text; no state is kept here between
 * calls.
 */
#include "core/utils/request_id.h"

#include <QRandomGenerator>

#include <chrono>

QString makeRequestId(QChar letter)
{
    using namespace std::chrono;
    constexpr quint32 kRandomBound = 1U << 30;
    const qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // bounded() excludes its bound, so the largest draw is 2^30 - 1.
    const quint32 random = QRandomGenerator::global()->bounded(kRandomBound);
    return QString(letter) + QString::number(micros, 36) + QString::number(random, 36);
}
