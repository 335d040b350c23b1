/*
 * Copies a part's loosely typed map into plain fields, for one part or a whole list. Texts meant
 * for showing pass through ShownText::line, while the barcode is kept as it came.
 */
#include "features/parts/model/part_record.h"

#include "core/utils/json_read.h"
#include "core/utils/shown_text.h"

PartRecord PartRecord::from(const Json& part)
{
    PartRecord r;
    r.id = JsonRead::intv(part, "part_id");
    r.name = ShownText::line(JsonRead::str(part, "part_name"));
    r.category = ShownText::line(JsonRead::str(part, "part_category"));
    // Whole: a barcode cut short would print another code.
    r.barcode = JsonRead::str(part, "part_barcode");
    r.sku = ShownText::line(JsonRead::str(part, "part_sku"));
    r.unitPrice = JsonRead::dbl(part, "unit_price");
    r.unitCost = JsonRead::dbl(part, "unit_cost");
    r.quantity = JsonRead::intv(part, "quantity");
    r.lowStockThreshold = JsonRead::intv(part, "low_stock_threshold");
    r.lowStock = JsonRead::boolv(part, "low_stock");
    r.showPublic = JsonRead::boolv(part, "part_show_public");
    // Exact match: a missing or different condition leaves the part as not used.
    r.used = JsonRead::str(part, "part_condition") == QLatin1String("used");
    r.specCategoryId = JsonRead::intv(part, "part_spec_category_id");
    return r;
}

QList<PartRecord> PartRecord::listFrom(const QList<Json>& parts)
{
    // One record per map in the same order, so indexes match the input; duplicates stay.
    QList<PartRecord> out;
    out.reserve(parts.size());
    for (const Json& part : parts)
        out.append(from(part));
    return out;
}
