// The id a write carries so that the service can tell a repeat of the same write from a new one.
#pragma once

#include <QChar>
#include <QString>

// `letter`, then the microseconds since 1970 in base 36, then a random number below 2^30 in base
// 36, neither padded. The random part comes from the process's generator: one seeded from the
// clock per id would give the same number to two ids made in the same tick.
QString makeRequestId(QChar letter);
