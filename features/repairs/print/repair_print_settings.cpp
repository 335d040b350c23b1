/*
 * Turns the loosely typed settings of a print answer into numbers the layout can use. read() picks
 * the settings of one layout, replaces missing or senseless values by defaults and derives the
 * type sizes from the final paper width, so its steps depend on their order. shows() later looks
 * up single switches in the settings kept by read().
 */
#include "features/repairs/print/repair_print_settings.h"

#include "core/utils/json_read.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDefaultWidthMm = 80;
constexpr double kMaxMarginMm = 30;
constexpr int kMaxCopies = 10;
constexpr double kSmallPageMaxMm = 60;
constexpr double kSmallPageScale = 0.9;

// NaN would slip through tests such as `w <= 0`, which are false for it; as 0 it reaches the
// defaults.
double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

RepairPdfSizes RepairPdfSizes::of(double body)
{
    RepairPdfSizes s;
    s.body = body;
    s.storeName = 1.35 * body;
    s.track = 1.45 * body;
    s.title = 1.1 * body;
    s.storePhone = 0.9 * body;
    s.storeAddress = 0.85 * body;
    s.warrantyTerms = 0.78 * body;
    s.small = 0.8 * body;
    return s;
}

double RepairPrintSettings::baseSizeFor(double widthMm)
{
    if (widthMm <= 60)
        return 7.5;
    if (widthMm <= 90)
        return 8.5;
    return 10.5;
}

RepairPrintSettings RepairPrintSettings::read(const Json& payload, const QString& profile)
{
    RepairPrintSettings out;
    const Json settings = JsonRead::mapv(payload, "settings");
    const std::string key = profile.toStdString();
    out.layout = settings.contains(key) ? JsonRead::mapv(settings, key) : settings;
    const Json& s = out.layout;

    double w = finiteOrZero(JsonRead::dbl(s, "width_mm"));
    if (w <= 0)
        w = kDefaultWidthMm;
    double h = finiteOrZero(JsonRead::dbl(s, "height_mm"));
    if (h < 0)
        h = 0;
    // A roll has no height to swap with, so it keeps its width. This comes before smallPage and
    // baseSize, which must see the turned page.
    if (JsonRead::str(s, "orientation") == QLatin1String("landscape") && h > 0)
        std::swap(w, h);
    out.widthMm = w;
    out.heightMm = h;
    out.marginMm = std::clamp(finiteOrZero(JsonRead::dbl(s, "margin_mm")), 0.0, kMaxMarginMm);
    out.smallPage = h > 0 && h <= kSmallPageMaxMm;
    out.baseSize = baseSizeFor(w);

    double scale = finiteOrZero(JsonRead::dbl(s, "font_scale"));
    if (scale <= 0)
        scale = 100;
    // A 58 by 40 page at scale 120 gives 1.2 * 7.5 * 0.9 = 8.1 points; an 80 mm roll at 100 stays
    // at 8.5.
    out.sizes = RepairPdfSizes::of(scale / 100 * out.baseSize * (out.smallPage ? kSmallPageScale : 1.0));

    // Clamped as a 64-bit value before narrowing, so a huge number becomes 10 instead of wrapping;
    // 0 becomes 1.
    out.copies = int(std::clamp<qint64>(JsonRead::intv(s, "copies"), 1, kMaxCopies));
    out.offsetXMm = finiteOrZero(JsonRead::dbl(s, "offset_x_mm"));
    out.offsetYMm = finiteOrZero(JsonRead::dbl(s, "offset_y_mm"));
    const double qr = finiteOrZero(JsonRead::dbl(s, "qr_size_mm"));
    out.qrSizeMm = qr > 0 ? qr : 24;
    const double bar = finiteOrZero(JsonRead::dbl(s, "barcode_height_mm"));
    out.barcodeHeightMm = bar > 0 ? bar : 10;
    return out;
}

bool RepairPrintSettings::shows(const QString& key) const
{
    // Only the boolean true: not the lenient reading of JsonRead::boolv, which takes 1 and "1" too.
    const Json fields = JsonRead::mapv(layout, "fields");
    const auto it = fields.find(key.toStdString());
    return it != fields.end() && it->is_boolean() && it->get<bool>();
}
