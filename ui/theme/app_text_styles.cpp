#include "ui/theme/app_text_styles.h"

#include "ui/theme/app_fonts.h"

#include <array>

namespace {

struct Scale
{
    qreal size;
    int weight;
    qreal letterSpacing;
    qreal lineHeight; // in pixels
};

// Indexed by TextRole. The theme's own choices sit on top of the standard scale: bold
// headline medium (tighter) and title large, semi-bold title medium, body medium at 1.5.
constexpr std::array<Scale, 15> kScale{{
    {57, QFont::Normal, -0.25, 64},
    {45, QFont::Normal, 0, 52},
    {36, QFont::Normal, 0, 44},
    {32, QFont::Normal, 0, 40},
    {28, QFont::Bold, -0.2, 36},
    {24, QFont::Normal, 0, 32},
    {22, QFont::Bold, 0, 28},
    {16, QFont::DemiBold, 0.15, 24},
    {14, QFont::Medium, 0.1, 20},
    {16, QFont::Normal, 0.5, 24},
    {14, QFont::Normal, 0.25, 14 * 1.5},
    {12, QFont::Normal, 0.4, 16},
    {14, QFont::Medium, 0.1, 20},
    {12, QFont::Medium, 0.5, 16},
    {11, QFont::Medium, 0.5, 16},
}};

} // namespace

TextStyle AppTextStyles::style(TextRole role)
{
    const Scale& s = kScale[std::size_t(role)];
    QFont font = AppFonts::text(s.size, s.weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, s.letterSpacing);
    return TextStyle{font, s.lineHeight / s.size};
}
