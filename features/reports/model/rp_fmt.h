// How a report value reads, by the type its column or tile declares: amounts grouped, counts
// whole, percentages and days with one decimal, anything without a number as the service sent it.
// The service computes every figure; this only writes them.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <optional>

// A cell or tile value read once from the answer: its text form and the number it holds, if any.
struct ReportValue {
    QString text; // the value's text form; empty for null
    std::optional<double> number;
    bool isNumber = false; // a JSON number, not a text that reads as one

    static ReportValue of(const Json& value);
    bool operator==(const ReportValue&) const = default;
};

// The change of a tile against the period before.
struct ReportDelta {
    QString text;
    std::optional<bool> good; // none: neither good nor bad
    bool operator==(const ReportDelta&) const = default;
};

class RpFmt {
public:
    RpFmt() = delete;

    static bool isNumeric(const QString& type);
    // A number, or a text that is one apart from surrounding blanks.
    static std::optional<double> num(const Json& value);
    // `x` with `digits` decimals, halves away from zero, trailing zeros and a bare point dropped.
    static QString trim(int digits, double x);

    static QString value(const Json& v, const QString& type, const QString& currency = {});
    static QString value(const ReportValue& v, const QString& type, const QString& currency = {});
    // None when there is nothing to compare with.
    static std::optional<ReportDelta> delta(const Json& value, const Json& prev, const QString& type, bool betterDown);
};
