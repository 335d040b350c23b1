// Form checks: each gives the translated message to show under the field, or none when valid.
#pragma once

#include <QString>

#include <optional>

class V {
public:
    V() = delete;

    // A null text counts as absent.
    static std::optional<QString> required(const QString& text);
    static std::optional<QString> email(const QString& text);
    // Only ASCII digits count: fields convert other digits as the user types.
    static std::optional<QString> phone(const QString& text);
    // Blanks count as characters: a password is never trimmed.
    static std::optional<QString> password(const QString& text);
};

// 0 to 4: length of 6, length of 10, mixed case, a digit together with a symbol.
int passwordStrength(const QString& text);
