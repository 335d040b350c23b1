// What other areas use of the code scan page: its route name, and reading one code through it.
#pragma once

#include "features/scan/scan_routes.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Opens the scan page over everything to pick one code; completes with the code read, or none when
// the page was closed without one. Controllers call it: it only moves through `Navigation`.
QCoro::Task<std::optional<QString>> scanCode();
