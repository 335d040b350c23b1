#include "ui/theme/app_text_styles.h"

#include "ui/theme/app_fonts.h"

#include <array>

namespace {

struct Scale {
    qreal size;
    int weight;
    // None: the font leaves the spacing to where it is drawn, as the compact sizes always have.
    std::optional<qreal> letterSpacing;
    qreal lineHeight; // in pixels; 0 for the font's own
};

constexpr std::optional<qreal> kUnspaced = std::nullopt;

// Indexed by TextRole. The theme's own choices sit on top of the standard scale: bold
// headline medium (tighter) and title large, semi-bold title medium, body medium at 1.5.
// Half pixels are kept: the user's text scale multiplies them before they are rounded.
constexpr std::array<Scale, 33> kScale{{
    {57, QFont::Normal, -0.25, 64},      // displayLarge
    {45, QFont::Normal, 0, 52},          // displayMedium
    {36, QFont::Normal, 0, 44},          // displaySmall
    {32, QFont::Normal, 0, 40},          // headlineLarge
    {28, QFont::Bold, -0.2, 36},         // headlineMedium
    {24, QFont::Normal, 0, 32},          // headlineSmall
    {22, QFont::Bold, 0, 28},            // titleLarge
    {16, QFont::DemiBold, 0.15, 24},     // titleMedium
    {14, QFont::Medium, 0.1, 20},        // titleSmall
    {16, QFont::Normal, 0.5, 24},        // bodyLarge
    {14, QFont::Normal, 0.25, 14 * 1.5}, // bodyMedium
    {12, QFont::Normal, 0.4, 16},        // bodySmall
    {14, QFont::Medium, 0.1, 20},        // labelLarge
    {12, QFont::Medium, 0.5, 16},        // labelMedium
    {11, QFont::Medium, 0.5, 16},        // labelSmall
    // The compact sizes of cards, rows and bars: no spacing of their own, the font's line height.
    {10.5, QFont::ExtraBold, kUnspaced, 0}, // badge
    {11, QFont::Normal, kUnspaced, 0},      // caption
    {11.5, QFont::Bold, kUnspaced, 0},      // tag
    {12, QFont::Normal, kUnspaced, 0},      // footnote
    {12.5, QFont::Normal, kUnspaced, 0},    // note
    {12.5, QFont::Bold, kUnspaced, 0},      // chip
    {13, QFont::Normal, kUnspaced, 0},      // detail
    {13.5, QFont::Bold, kUnspaced, 0},      // buttonSmall
    {13.5, QFont::Bold, kUnspaced, 0},      // smallTitle
    {14, QFont::DemiBold, kUnspaced, 0},    // message
    {14.5, QFont::DemiBold, kUnspaced, 0},  // rowTitle
    {15, QFont::Normal, kUnspaced, 0},      // lead
    {15, QFont::Bold, kUnspaced, 0},        // tileTitle
    {15, QFont::Bold, kUnspaced, 0},        // button
    {16, QFont::Bold, kUnspaced, 0},        // stepTitle
    {17, QFont::Bold, kUnspaced, 0},        // heading
    {20, QFont::Normal, kUnspaced, 0},      // emoji
    {26, QFont::Bold, kUnspaced, 0},        // noticeTitle
}};
static_assert(kScale.size() == std::size_t(TextRole::noticeTitle) + 1, "one scale entry per role");

const Scale& scaleOf(TextRole role)
{
    return kScale[std::size_t(role)];
}

} // namespace

TextStyle AppTextStyles::style(TextRole role)
{
    return style(role, scaleOf(role).weight);
}

TextStyle AppTextStyles::style(TextRole role, int weight)
{
    const Scale& s = scaleOf(role);
    return TextStyle{font(role, weight), s.lineHeight / s.size};
}

QFont AppTextStyles::font(TextRole role, TextFamily family)
{
    return font(role, scaleOf(role).weight, family);
}

QFont AppTextStyles::font(TextRole role, int weight, TextFamily family)
{
    const Scale& s = scaleOf(role);
    QFont font = fitted(s.size, weight, family);
    if (s.letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *s.letterSpacing);
    return font;
}

qreal AppTextStyles::size(TextRole role)
{
    return scaleOf(role).size;
}

int AppTextStyles::weight(TextRole role)
{
    return scaleOf(role).weight;
}

std::optional<qreal> AppTextStyles::letterSpacing(TextRole role)
{
    return scaleOf(role).letterSpacing;
}

QFont AppTextStyles::fitted(qreal pixelSize, int weight, TextFamily family)
{
    return family == TextFamily::latin ? AppFonts::plexSans(pixelSize, weight) : AppFonts::text(pixelSize, weight);
}
