// The colour tokens of the design, each with its light and dark value.
#pragma once

#include "ui/theme/tv_color.h"

#include <QString>

// Each token pairs a light value, written first, with a dark one, both as 0xAARRGGBB. The alpha
// comes first, so an opaque colour must start with FF; leaving those digits out would make it
// fully transparent. Drawing code should carry the token and not a colour taken from it, since the
// choice between the two values depends on the mode.
class AppColors {
public:
    AppColors() = delete;

    static constexpr TvColor primary{0xFF124E4A, 0xFF379683};
    // Equal values on both sides keep a colour the same in either mode.
    static constexpr TvColor lime{0xFFD4F479, 0xFFD4F479};
    static constexpr TvColor limeDeep{0xFFB9E35A, 0xFFB9E35A};
    static constexpr TvColor darkFixed{0xFF0B332F, 0xFF0B332F};
    static constexpr TvColor card{0xFFFFFFFF, 0xFF151E1B};
    static constexpr TvColor page{0xFFF5F6F1, 0xFF0E1513};
    static constexpr TvColor surface{0xFFF1F3EE, 0xFF202B27};
    static constexpr TvColor tint{0xFFEAF2EE, 0xFF173A33};
    static constexpr TvColor ink{0xFF16302B, 0xFFE4EBE8};
    static constexpr TvColor muted{0xFF5F6E69, 0xFFA1AFA9};
    static constexpr TvColor faint{0xFF96A29C, 0xFF6F7D77};
    static constexpr TvColor border{0xFFE7EAE4, 0xFF2A3632};
    static constexpr TvColor danger{0xFFC2413A, 0xFFEE6F68};
    static constexpr TvColor success{0xFF1F9D6B, 0xFF3CC48A};
    static constexpr TvColor warning{0xFFC27A12, 0xFFE0A23A};
    static constexpr TvColor info{0xFF3B6FB6, 0xFF6F9EE8};
    static constexpr TvColor indigo{0xFF4F46E5, 0xFF8C86F0};
    static constexpr TvColor emerald{0xFF10A673, 0xFF3CC48A};
    static constexpr TvColor whatsapp{0xFF1FAF5A, 0xFF34C46E};
    // Matches darkFixed in light mode only; in dark mode this one gets darker and darkFixed stays.
    static constexpr TvColor dark{0xFF0B332F, 0xFF0C201D};
    static constexpr TvColor darker{0xFF072420, 0xFF091714};
    // The check-out button of the attendance card.
    static constexpr TvColor orange{0xFFFFB547, 0xFFFFB547};
    static constexpr TvColor white{0xFFFFFFFF, 0xFFFFFFFF};
    // Alpha 0x1F is 31 of 255, about 12 percent, in light mode; 0x14 is about 8 percent in dark
    // mode.
    static constexpr TvColor white12{0x1FFFFFFF, 0x14FFFFFF};
    // Translucent, about 78 percent here and 55 percent for onDarkFaint, so the result depends on
    // what is painted below.
    static constexpr TvColor onDark{0xC7EAFFF6, 0xC7EAFFF6};
    static constexpr TvColor onDarkFaint{0x8CEAFFF6, 0x8CEAFFF6};

    // The colour of a repair status code; an unknown or empty code gets `muted`.
    static TvColor status(const QString& code);
};
