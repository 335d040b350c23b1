#include "features/parts/model/part_record.h"

#include "core/utils/json_read.h"
#include "core/utils/shown_text.h"

PartRecord PartRecord::from(const Json& part)
{
    PartRecord r;
    r.id = JsonRead::intv(part, "part_id");
    r.name = ShownText::line(JsonRead::str(part, "part_name"));
    // Whole: a barcode cut short would print another code.
    r.barcode = JsonRead::str(part, "part_barcode");
    r.sku = ShownText::line(JsonRead::str(part, "part_sku"));
    r.unitPrice = JsonRead::dbl(part, "unit_price");
    r.quantity = JsonRead::intv(part, "quantity");
    return r;
}

QList<PartRecord> PartRecord::listFrom(const QList<Json>& parts)
{
    QList<PartRecord> out;
    out.reserve(parts.size());
    for (const Json& part : parts)
        out.append(from(part));
    return out;
}
