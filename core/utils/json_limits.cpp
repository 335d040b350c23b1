/*
 * Measures how deeply JSON text nests by counting brackets outside strings, without building a
 * value, and passes real parsing to JsonTextParser under the same limit.
 */
#include "core/utils/json_limits.h"

#include "core/utils/json_text_parser.h"

namespace JsonLimits {

bool nestingWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so \" does not close the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With maxDepth 2, "[[1]]" passes and "[[[" fails at its third bracket.
            if (++depth > maxDepth)
                return false;
            break;
        case ']':
        case '}':
            // Unbalanced closers make the text invalid JSON; the parser refuses it then.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<Json> parse(std::string_view text, int maxDepth)
{
    return JsonTextParser().parse(text, maxDepth);
}

} // namespace JsonLimits
