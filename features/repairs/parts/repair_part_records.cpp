/*
 * Turns the service's JSON about repair parts into plain records and the user's return choice back
 * into a request. Each `from` reads one object field by field, and the list readers keep the order
 * of the reply. PartDestinationChoice holds the state of a return while the user decides; its
 * confirm yields a PartDestination, whose body supplies the request keys.
 */
#include "features/repairs/parts/repair_part_records.h"

#include "core/utils/json_read.h"

#include <algorithm>

int partQty(const Json& map, std::string_view key)
{
    // The value is read as 64 bits and clamped before the cast, so 5000000000 becomes 2147483647
    // and does not wrap round.
    return int(std::clamp<qint64>(JsonRead::intv(map, key), INT_MIN, INT_MAX));
}

BookedPart BookedPart::from(const Json& line)
{
    BookedPart p;
    p.rpId = int(JsonRead::intv(line, "rp_id"));
    p.name = JsonRead::str(line, "name");
    p.qty = partQty(line, "qty");
    p.cost = JsonRead::dbl(line, "cost");
    return p;
}

QList<BookedPart> BookedPart::listFrom(const Json& detail)
{
    QList<BookedPart> out;
    for (const Json& line : JsonRead::listv(detail, "parts"))
        out.append(from(line));
    return out;
}

PartSearchItem PartSearchItem::from(const Json& item)
{
    PartSearchItem p;
    // The id is kept as raw JSON, whatever its type, and is null when absent. The key is checked
    // first because indexing a const object requires it to be there.
    p.partId = item.is_object() && item.contains("part_id") ? item["part_id"] : Json();
    p.name = JsonRead::str(item, "part_name");
    p.category = JsonRead::str(item, "part_category");
    p.quantity = partQty(item, "quantity");
    p.unitCost = JsonRead::dbl(item, "unit_cost");
    return p;
}

int PartSearchItem::maxQty() const
{
    // Stock of 0 gives 1, 12 gives 12 and 20000 gives 9999. The lower bound also keeps the range 1
    // to maxQty() valid for the clamp in QtySheet::step.
    return std::clamp(quantity, 1, 9999);
}

PartReturnOptions PartReturnOptions::from(const Json& reply)
{
    PartReturnOptions o;
    const Json part = JsonRead::mapv(reply, "part");
    o.partName = JsonRead::str(part, "name");
    // The leading :: is needed because the field partQty hides the function of that name here.
    o.partQty = ::partQty(part, "qty");
    o.partCost = JsonRead::dbl(part, "cost");
    o.currency = JsonRead::str(reply, "currency");
    // Only a JSON true counts; 1 or "true" leaves supplier returns off.
    o.canSupplier = reply.is_object() && reply.value("can_supplier", Json()) == true;
    if (reply.is_object() && reply.contains("suggested") && reply["suggested"].is_number())
        o.suggested = int(JsonRead::intv(reply, "suggested"));
    for (const Json& s : JsonRead::listv(reply, "suppliers"))
        o.suppliers.append(PartSupplier{int(JsonRead::intv(s, "id")), JsonRead::str(s, "name")});
    return o;
}

Json PartDestination::body() const
{
    Json out = Json::object();
    out["dest"] = dest.toStdString();
    // A supplier left on a stock or damaged return is not sent. The note is sent even when empty.
    if (dest == QLatin1String("supplier") && supplier)
        out["supplier"] = *supplier;
    out["note"] = note.toStdString();
    return out;
}

// The suggested supplier is preselected, so a supplier return can be confirmed without picking
// one.
PartDestinationChoice::PartDestinationChoice(const PartReturnOptions& options)
    : options_(options), supplier_(options.suggested)
{}

QStringList PartDestinationChoice::offered() const
{
    QStringList out{QStringLiteral("stock"), QStringLiteral("damaged")};
    if (options_.canSupplier)
        out.append(QStringLiteral("supplier"));
    return out;
}

// A destination that is not offered is ignored and the earlier one stays, for example "supplier"
// when canSupplier is false.
void PartDestinationChoice::setDest(const QString& dest)
{
    if (offered().contains(dest))
        dest_ = dest;
}

std::optional<PartDestination> PartDestinationChoice::confirm(const QString& note) const
{
    const bool toSupplier = dest_ == QLatin1String("supplier");
    if (toSupplier && !supplier_)
        return std::nullopt;
    PartDestination d;
    d.dest = dest_;
    // The supplier is copied only for a supplier return. After picking supplier 7 and switching to
    // "stock", the result has none, yet the choice still remembers 7 if the user switches back.
    if (toSupplier)
        d.supplier = supplier_;
    d.note = note.trimmed();
    return d;
}
