// One table for the look of each repair status, read by both the colour and the icon lookup.
#pragma once

#include "ui/theme/tv_color.h"

#include <QString>

struct RepairStatusStyle
{
    const char* code;
    TvColor color;
    char32_t icon; // regular weight of the icon font
};

// The entry of `code`, or null for a code the table does not know.
const RepairStatusStyle* findRepairStatusStyle(const QString& code);
