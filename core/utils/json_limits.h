// JSON from outside (answers, stored files, launch payloads) is read through these, so that a
// value nested too deeply is refused before anything walks it: copying, printing and comparing
// a Json value recurse once per level, and a few thousand levels overflow the stack.
#pragma once

#include "core/utils/json.h"

#include <optional>
#include <string_view>

namespace JsonLimits {

// Deeper than any answer the service gives; far below what the recursive walks can bear.
inline constexpr int kMaxDepth = 256;

// Whether no array or object in `text` opens more than `maxDepth` levels deep. A linear scan
// that knows strings and escapes; it does not check that the text is JSON. `parse` needs it
// not (its reader counts the levels as it goes); it is what that reader is checked against.
bool nestingWithin(std::string_view text, int maxDepth = kMaxDepth);

// The parsed value, or none when the text is not JSON or is nested deeper than `maxDepth`:
// what this scan, then Json::parse, would give, in one pass (JsonTextParser).
std::optional<Json> parse(std::string_view text, int maxDepth = kMaxDepth);

} // namespace JsonLimits
