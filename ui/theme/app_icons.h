// Shared icons: the repair status icons and the bold minus.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>

class AppIcons
{
public:
    AppIcons() = delete;

    static constexpr TvIcon minus = TvIcon::bold(0xE32A);

    // The icon of a repair status code; an unknown or empty code gets the "pending" icon.
    static TvIcon status(const QString& code);
};
