// The text styles of the interface, on the type scale the whole design uses.
#pragma once

#include <QFont>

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
};

struct TextStyle
{
    QFont font;
    // Line height as a multiple of the font size.
    qreal lineHeight = 1.0;
};

class AppTextStyles
{
public:
    AppTextStyles() = delete;

    // In the interface's text font; the colour is `AppColors.ink` unless a view says otherwise.
    static TextStyle style(TextRole role);
};
