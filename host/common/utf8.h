#pragma once

#include <string>
#include <string_view>

// UTF-16 to UTF-8 for the host. A text that cannot be converted (an unpaired surrogate)
// gives the empty string, as does no text at all; conversion stops at the first zero.
std::string WideToUtf8(const char16_t* text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
