// The icon of a fault, a device kind's category or a suggestion, by the name the service gives.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>

// A name the table does not hold, and the empty name, give the wrench.
TvIcon guideIcon(const QString& name);
