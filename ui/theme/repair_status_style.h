// One table for the look of each repair status, read by both the colour and the icon lookup.
#pragma once

#include "ui/theme/tv_color.h"
#include "ui/theme/tv_icon.h"

#include <QString>

struct RepairStatusStyle {
    const char* code;
    TvColor color;
    TvIcon icon;
};

// The entry of `code`, or null for a code the table does not know.
const RepairStatusStyle* findRepairStatusStyle(const QString& code);
