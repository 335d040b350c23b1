#include "core/utils/json_text_parser.h"

#include "core/utils/json_limits.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using Byte = unsigned char;

// Bytes a string takes as they stand: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c)
        t[size_t(c)] = c != '"' && c != '\\';
    return t;
}();

// Above this many members an object finds repeated keys through a hash instead of a scan.
constexpr size_t kScanMembers = 24;

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `p` (its first byte 0x80 or above), or 0.
// Overlong forms, UTF-16 surrogates and code points past U+10FFFF are refused.
size_t utf8Length(const char* p, const char* end)
{
    const auto in = [&](ptrdiff_t k, Byte lo, Byte hi) { return end - p > k && Byte(p[k]) >= lo && Byte(p[k]) <= hi; };
    const Byte c = Byte(*p);
    if (c >= 0xC2 && c <= 0xDF)
        return in(1, 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0)
        return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED)
        return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0)
        return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c == 0xF4)
        return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

// For the rare number from_chars calls out of range: what Json::parse reads then (strtod, with
// the locale's decimal point), so that an underflow gives the same zero or subnormal.
double strtodLikeJson(const char* first, const char* last)
{
    std::string s(first, last);
    const char point = *std::localeconv()->decimal_point;
    for (char& c : s)
        if (c == '.')
            c = point;
    return std::strtod(s.c_str(), nullptr);
}

} // namespace

std::optional<Json> JsonTextParser::parse(std::string_view text, int maxDepth)
{
    p_ = text.data();
    end_ = p_ + text.size();
    maxDepth_ = maxDepth;
    open_.clear();
    items_.clear();
    members_.clear();
    root_ = Json();

    // A byte order mark is skipped at the very start; a broken one is refused.
    if (p_ != end_ && Byte(*p_) == 0xEF) {
        if (end_ - p_ < 3 || Byte(p_[1]) != 0xBB || Byte(p_[2]) != 0xBF)
            return std::nullopt;
        p_ += 3;
    }
    if (!value_())
        return std::nullopt;
    blanks_();
    if (p_ == end_)
        return std::move(root_);
    // Json::parse takes a NUL byte outside a string for the end of the text. What follows it
    // has always been held to the nesting limit too: the scan that went before read it all.
    if (*p_ != '\0' || !JsonLimits::nestingWithin(std::string_view(p_, size_t(end_ - p_)), maxDepth))
        return std::nullopt;
    return std::move(root_);
}

// The whole value, without recursion: arrays and objects that are open wait on `open_`.
bool JsonTextParser::value_()
{
    for (;;) {
        blanks_();
        if (p_ == end_)
            return false;
        const char c = *p_;
        if (c == '[' || c == '{') {
            if (int(open_.size()) >= maxDepth_)
                return false;
            ++p_;
            const bool object = c == '{';
            open_.push_back({object, object ? members_.size() : items_.size()});
            blanks_();
            if (p_ != end_ && *p_ == (object ? '}' : ']')) {
                ++p_;
                open_.pop_back();
                deliver_(object ? Json(Json::value_t::object) : Json(Json::value_t::array));
            } else {
                if (object && !key_())
                    return false;
                continue;
            }
        } else if (c == '"') {
            std::string s;
            if (!string_(s))
                return false;
            deliver_(Json(std::move(s)));
        } else if (c == '-' || digit(c)) {
            if (!number_())
                return false;
        } else if (c == 't') {
            if (!literal_("true"))
                return false;
            deliver_(Json(true));
        } else if (c == 'f') {
            if (!literal_("false"))
                return false;
            deliver_(Json(false));
        } else if (c == 'n') {
            if (!literal_("null"))
                return false;
            deliver_(Json(nullptr));
        } else {
            return false;
        }

        // A value is done: close what it ends, or go on after a comma.
        for (;;) {
            if (open_.empty())
                return true;
            blanks_();
            if (p_ == end_)
                return false;
            const bool object = open_.back().object;
            if (*p_ == ',') {
                ++p_;
                if (object && !key_())
                    return false;
                break;
            }
            if (*p_ != (object ? '}' : ']'))
                return false;
            ++p_;
            Json done = object ? closeObject_() : closeArray_();
            open_.pop_back();
            deliver_(std::move(done));
        }
    }
}

// A member's name and its colon; the value follows.
bool JsonTextParser::key_()
{
    blanks_();
    if (p_ == end_ || *p_ != '"')
        return false;
    members_.emplace_back();
    if (!string_(members_.back().first))
        return false;
    blanks_();
    if (p_ == end_ || *p_ != ':')
        return false;
    ++p_;
    return true;
}

void JsonTextParser::deliver_(Json&& v)
{
    if (open_.empty())
        root_ = std::move(v);
    else if (open_.back().object)
        members_.back().second = std::move(v);
    else
        items_.push_back(std::move(v));
}

Json JsonTextParser::closeArray_()
{
    const auto first = items_.begin() + ptrdiff_t(open_.back().base);
    Json array(Json::value_t::array);
    array.get_ref<Json::array_t&>().assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
    items_.erase(first, items_.end());
    return array;
}

// A repeated key keeps its first place and takes the last value, as Json::parse does.
Json JsonTextParser::closeObject_()
{
    const size_t base = open_.back().base;
    const size_t count = members_.size() - base;
    Json object(Json::value_t::object);
    auto& m = object.get_ref<Json::object_t&>();
    // Reserved whole, so that the names the hash points at never move.
    m.reserve(count);
    if (count <= kScanMembers) {
        for (size_t i = base; i < members_.size(); ++i) {
            auto& [key, value] = members_[i];
            auto it = m.begin();
            while (it != m.end() && it->first != key)
                ++it;
            if (it != m.end())
                it->second = std::move(value);
            else
                m.emplace_back(std::move(key), std::move(value));
        }
    } else {
        seen_.clear();
        for (size_t i = base; i < members_.size(); ++i) {
            auto& [key, value] = members_[i];
            if (const auto it = seen_.find(key); it != seen_.end()) {
                m.begin()[ptrdiff_t(it->second)].second = std::move(value);
            } else {
                m.emplace_back(std::move(key), std::move(value));
                seen_.emplace(std::string_view(m.back().first), m.size() - 1);
            }
        }
        seen_.clear();
    }
    members_.erase(members_.begin() + ptrdiff_t(base), members_.end());
    return object;
}

// From the opening quote through the closing one. Runs without escapes are copied as they stand.
bool JsonTextParser::string_(std::string& out)
{
    ++p_;
    const char* run = p_;
    for (;;) {
        while (p_ != end_ && kPlain[Byte(*p_)])
            ++p_;
        if (p_ == end_)
            return false;
        const Byte c = Byte(*p_);
        if (c == '"') {
            out.append(run, p_);
            ++p_;
            return true;
        }
        if (c == '\\') {
            out.append(run, p_);
            ++p_;
            if (!escape_(out))
                return false;
            run = p_;
        } else if (c < 0x20) {
            return false;
        } else {
            const size_t n = utf8Length(p_, end_);
            if (n == 0)
                return false;
            p_ += n;
        }
    }
}

// After a backslash. A \u escape of a high surrogate must be followed by one of a low surrogate.
bool JsonTextParser::escape_(std::string& out)
{
    if (p_ == end_)
        return false;
    switch (*p_++) {
    case '"':
        out += '"';
        return true;
    case '\\':
        out += '\\';
        return true;
    case '/':
        out += '/';
        return true;
    case 'b':
        out += '\b';
        return true;
    case 'f':
        out += '\f';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 'r':
        out += '\r';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'u':
        break;
    default:
        return false;
    }
    const auto hex4 = [this]() -> int {
        if (end_ - p_ < 4)
            return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(p_[i]);
            if (h < 0)
                return -1;
            v = v * 16 + h;
        }
        p_ += 4;
        return v;
    };
    int cp = hex4();
    if (cp < 0)
        return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
            return false;
        p_ += 2;
        const int low = hex4();
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        return false;
    }
    appendUtf8(out, uint32_t(cp));
    return true;
}

// An integer that fits is unsigned when not negative and signed when negative; any other number
// is a double, and one too large for a double is refused.
bool JsonTextParser::number_()
{
    const char* first = p_;
    bool integer = true;
    if (*p_ == '-')
        ++p_;
    if (p_ == end_)
        return false;
    if (*p_ == '0') {
        ++p_;
    } else if (digit(*p_)) {
        while (p_ != end_ && digit(*p_))
            ++p_;
    } else {
        return false;
    }
    if (p_ != end_ && *p_ == '.') {
        ++p_;
        integer = false;
        if (p_ == end_ || !digit(*p_))
            return false;
        while (p_ != end_ && digit(*p_))
            ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        integer = false;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
            ++p_;
        if (p_ == end_ || !digit(*p_))
            return false;
        while (p_ != end_ && digit(*p_))
            ++p_;
    }

    if (integer) {
        if (*first == '-') {
            Json::number_integer_t v = 0;
            if (std::from_chars(first, p_, v).ec == std::errc{}) {
                deliver_(Json(v));
                return true;
            }
        } else {
            Json::number_unsigned_t v = 0;
            if (std::from_chars(first, p_, v).ec == std::errc{}) {
                deliver_(Json(v));
                return true;
            }
        }
    }
    Json::number_float_t v = 0;
    const std::from_chars_result r = std::from_chars(first, p_, v);
    if (r.ec != std::errc{} || r.ptr != p_)
        v = strtodLikeJson(first, p_);
    if (!std::isfinite(v))
        return false;
    deliver_(Json(v));
    return true;
}

bool JsonTextParser::literal_(std::string_view word)
{
    if (size_t(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
        return false;
    p_ += word.size();
    return true;
}

void JsonTextParser::blanks_()
{
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
        ++p_;
}
