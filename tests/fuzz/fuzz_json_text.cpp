// JsonTextParser against the reading it replaced (the nesting scan, then Json::parse): on every
// input both accept or both refuse, and an accepted value is the same in kind, bits and order.
// Input: the text; its length picks a small nesting limit as well, so that the limit is met too.
#include "core/utils/json_text_parser.h"
#include "tests/core/utils/json_agreement.h"
#include "tests/fuzz/fuzz_support.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonTextParser parser;
    for (const int maxDepth : {JsonLimits::kMaxDepth, int(size % 6)}) {
        const std::optional<Json> ours = parser.parse(text, maxDepth);
        const std::optional<Json> want = json_agreement::reference(text, maxDepth);
        if (ours.has_value() != want.has_value())
            fuzz::broken(ours ? "JsonTextParser accepted what Json::parse refuses"
                              : "JsonTextParser refused what Json::parse accepts");
        if (!json_agreement::agree(ours, want))
            fuzz::broken("JsonTextParser read a value other than Json::parse's");
    }
    return 0;
}
