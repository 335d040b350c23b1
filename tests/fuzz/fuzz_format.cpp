// Fmt, parseMoney, toLatinDigits and JsonRead on any text: no throw, finite amounts, ASCII
// digits that stay as they are, and accessors that never fail on any JSON.
#include "core/format/fmt.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"
#include "core/utils/latin_digits.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/kit/fields/money_input.h"

#include <cmath>

// Uses one input twice: as plain text for the digit, money and date code, then, if it parses as
// JSON, as a value for the accessors. Results cast to void are not judged; those calls run so that
// a throw or crash ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);

    const QString latin = toLatinDigits(text);
    // Sizes count UTF-16 units, so a two-unit digit turned into one ASCII digit would also fail
    // here.
    if (latin.size() != text.size() || toLatinDigits(latin) != latin)
        fuzz::broken("toLatinDigits is not one for one, or not settled after one pass");

    const double amount = parseMoney(text);
    if (!std::isfinite(amount))
        fuzz::broken("parseMoney gave a non-finite amount");
    (void)moneyInput(amount);
    (void)Fmt::number(amount);
    (void)Fmt::money(amount, text.left(8));
    (void)Fmt::date(text);
    (void)Fmt::dateTime(text);
    (void)Fmt::relative(text);

    // Takes the raw bytes, not `text`, where fromUtf8 has already replaced invalid UTF-8.
    const std::optional<Json> json = JsonLimits::parse(std::string_view(input.constData(), size_t(input.size())));
    if (!json)
        return 0;
    (void)Fmt::date(*json);
    (void)JsonRead::text(*json);
    // Keys come from the object itself, so each accessor meets a present key whose value may be of
    // the wrong kind.
    if (json->is_object()) {
        for (const auto& [key, value] : json->items()) {
            (void)JsonRead::str(*json, key);
            (void)JsonRead::intv(*json, key);
            (void)JsonRead::dbl(*json, key);
            (void)JsonRead::boolv(*json, key);
            (void)JsonRead::mapv(*json, key);
            (void)JsonRead::listv(*json, key);
            (void)Fmt::money(JsonRead::dbl(*json, key));
        }
    }
    return 0;
}
