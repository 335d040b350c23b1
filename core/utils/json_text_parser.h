// Reads JSON text straight into a Json value in one pass over the bytes, with the nesting limit
// built in. It accepts and refuses exactly what Json::parse does and gives the same value (key
// order, the first place and last value of a repeated key, the same number kinds), at a fraction
// of the cost: strings are copied once, and the members of an array or object are gathered on
// reused stacks and moved into a container of the right size when it closes.
#pragma once

#include "core/utils/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class JsonTextParser {
public:
    // The value, or none when the text is not JSON or opens more than `maxDepth` arrays and
    // objects inside one another.
    std::optional<Json> parse(std::string_view text, int maxDepth);

private:
    struct Open {
        bool object;
        size_t base; // where its members start on `items_` or `members_`
    };

    bool value_();
    bool key_();
    bool string_(std::string& out);
    bool escape_(std::string& out);
    bool number_();
    bool literal_(std::string_view word);
    void blanks_();
    void deliver_(Json&& v);
    Json closeArray_();
    Json closeObject_();

    const char* p_ = nullptr;
    const char* end_ = nullptr;
    int maxDepth_ = 0;
    std::vector<Open> open_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
    std::unordered_map<std::string_view, size_t> seen_;
    Json root_;
};
