// The text styles of the interface, on the type scale the whole design uses. A font is asked for
// by role, and by weight where a view draws the role heavier or lighter.
#pragma once

#include <QFont>

#include <optional>

enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
    // The compact sizes of cards, rows, bars and chips.
    badge,       // a count on a badge; a chart's axis figures
    caption,     // a card's description, a chart's readout, the bottom bar's labels
    tag,         // a small chip's label, a count in a pill, a short line under a card's title
    footnote,    // a version line, a status or tag beside a name, a chart's amounts
    note,        // a hint under a field or title, a row's subtitle, a banner, a step's name
    chip,        // a status chip's label
    detail,      // a row's second line and trailing value; tab, pill and chip labels
    buttonSmall, // the label of a small button
    smallTitle,  // the title of a small card; a line that stands out in a notice or a check
    message,     // notices, errors and toasts; a value beside its label; a menu line
    rowTitle,    // the title of a menu row or of a group in a form; the side bar's entries
    lead,        // the paragraph under a page's or notice's title
    tileTitle,   // the title of a card, tile or choice row; a compact bar's name
    button,      // the label of a button
    stepTitle,   // the title of a step in a form that runs over several
    heading,     // the title of a sheet or picker; a name at the head of a page or bar
    emoji,       // a flag or other emoji drawn as text
    noticeTitle, // the title of a full-page notice
};

// The family a font is made in: the interface's, which carries Arabic and Latin letters, or IBM
// Plex Sans alone, for the few texts that keep the Latin design in every language.
enum class TextFamily {
    standard,
    latin,
};

struct TextStyle {
    QFont font;
    // Line height as a multiple of the font size; 0 for the font's own (the compact sizes).
    qreal lineHeight = 1.0;
};

class AppTextStyles {
public:
    AppTextStyles() = delete;

    // In the interface's text font; the colour is `AppColors.ink` unless a view says otherwise.
    static TextStyle style(TextRole role);
    static TextStyle style(TextRole role, int weight);

    // The role's font in its own weight, or in `weight`.
    static QFont font(TextRole role, TextFamily family = TextFamily::standard);
    static QFont font(TextRole role, int weight, TextFamily family = TextFamily::standard);

    // The role's size as designed, before the user's text scale: for layouts that step by it.
    static qreal size(TextRole role);
    // The role's own weight.
    static int weight(TextRole role);
    // The role's letter spacing in pixels, or none: the compact sizes leave the spacing to the
    // widget or painter they are drawn in.
    static std::optional<qreal> letterSpacing(TextRole role);

    // For the few texts whose size follows a widget's size (an avatar's initial, the logo's
    // letters): they grow with the widget, so no role can hold their size.
    static QFont fitted(qreal pixelSize, int weight, TextFamily family = TextFamily::standard);
};
