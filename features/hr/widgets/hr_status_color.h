// The theme colour of an HR status's group.
#pragma once

#include "features/hr/model/hr_status.h"
#include "ui/theme/tv_color.h"

#include <QString>

TvColor hrToneColor(HrTone tone);
TvColor hrStatusColor(const QString& status);
