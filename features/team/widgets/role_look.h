// How a role is drawn wherever it shows (the account cards, the form's chips, the matrix's
// columns): one colour and one icon per role; a role beyond the three looks like a technician.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QString>

TvColor roleColor(const QString& role);
TvIcon roleIcon(const QString& role);
