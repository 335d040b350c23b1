// Spare parts on a repair ticket: the stock search, booking (taken off stock), the options of a return and the
// return itself (back to stock, written off as damaged, or sent back to a supplier). Every return is kept in
// "part_returns", so that tests see where a part went.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_repairs.h"

#include <algorithm>

namespace {

// Serves one POST endpoint whose "action" field picks between searching stock, booking a part,
// listing the ways to return it and returning it. The handler finds the ticket first and passes it
// to add and remove as a reference into the shop's stored data, so their changes take effect
// without a save step. A booking lives in two places, the stock quantity and the ticket's "parts"
// line, and both have to move together. A client calls remove_options before remove, and the two
// apply the same rules to quantity, cost and suppliers, so that what is offered is also accepted.
constexpr int kMaxResults = 30;

// Returns a pointer into the live stock array so that callers can change the quantity in place; it
// stays good until entries are added to or removed from that array. The branch code has to match
// too, so a part id of another branch gives null, as does an id of zero or less.
Json* stockPart(DemoShop& shop, int sCode, int partId)
{
    // Indexing the writable data adds a null member when "spare_parts" is missing, which is why
    // the array check below is needed before the loop.
    Json& parts = shop.data()["spare_parts"];
    if (partId <= 0 || !parts.is_array())
        return nullptr;
    for (Json& p : parts) {
        if (DemoShop::intOf(p, "part_id") == partId && DemoShop::intOf(p, "s_code") == sCode)
            return &p;
    }
    return nullptr;
}

// Copies just the id and name of the branch's own suppliers. Both removeOptions and remove go
// through this list, so a return can go to no supplier outside it.
Json suppliersOf(const DemoShop& shop, int sCode)
{
    Json out = Json::array();
    for (const Json& s : DemoShop::listOf(shop.data(), "suppliers")) {
        if (DemoShop::intOf(s, "s_code") == sCode)
            out.push_back({{"id", DemoShop::intOf(s, "id")}, {"name", DemoShop::textOf(s, "name").toStdString()}});
    }
    return out;
}

// An empty result covers both an unknown id and a supplier without a name; the callers treat the
// two alike.
QString supplierName(const Json& suppliers, int id)
{
    for (const Json& s : suppliers) {
        if (DemoShop::intOf(s, "id") == id)
            return DemoShop::textOf(s, "name");
    }
    return {};
}

// The booked line `rp_id` of the ticket, as an index into its parts; -1 when it is not booked there.
int lineIndex(const Json& ticket, int rpId)
{
    const Json& parts = DemoShop::listOf(ticket, "parts");
    for (int i = 0; i < int(parts.size()); ++i) {
        if (DemoShop::intOf(parts[i], "rp_id") == rpId)
            return i;
    }
    return -1;
}

int nextBookingId(const DemoShop& shop)
{
    int top = 0;
    for (const Json& t : DemoShop::listOf(shop.data(), "repairs")) {
        for (const Json& p : DemoShop::listOf(t, "parts"))
            top = std::max(top, DemoShop::intOf(p, "rp_id"));
    }
    return top + 1;
}

// Reads the stock without changing it. An empty search text matches everything, so the client gets
// a first list before the user types.
HttpResponse search(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString q = DemoShop::textOf(r.body, "q").trimmed();
    Json items = Json::array();
    for (const Json& p : DemoShop::listOf(shop.data(), "spare_parts")) {
        // Parts with nothing left are not offered, since add would refuse even a quantity of 1 for
        // them.
        if (DemoShop::intOf(p, "s_code") != s.sCode || DemoShop::intOf(p, "quantity") <= 0)
            continue;
        const QString name = DemoShop::textOf(p, "part_name");
        const QString category = DemoShop::textOf(p, "part_category");
        if (!q.isEmpty() && !name.contains(q, Qt::CaseInsensitive) && !category.contains(q, Qt::CaseInsensitive))
            continue;
        items.push_back({{"part_id", DemoShop::intOf(p, "part_id")},
                         {"part_name", name.toStdString()},
                         {"part_category", category.toStdString()},
                         {"quantity", DemoShop::intOf(p, "quantity")},
                         {"unit_cost", DemoRepairs::amountOf(p, "unit_cost")}});
        if (int(items.size()) >= kMaxResults)
            break;
    }
    return Envelope::ok({{"items", items}});
}

// Makes its checks before the first change, so a refused booking leaves both stock and ticket as
// they were.
HttpResponse add(DemoShop& shop, Json& ticket, const HttpRequest& r, const DemoSession& s)
{
    Json* part = stockPart(shop, s.sCode, DemoShop::intOf(r.body, "part_id"));
    if (!part)
        return Envelope::fail(404, QStringLiteral("part_not_found"));
    const int qty = DemoShop::intOf(r.body, "qty");
    // With 5 in stock, 6 is refused and 5 is accepted, which leaves 0 and hides the part from the
    // next search.
    if (qty <= 0 || qty > DemoShop::intOf(*part, "quantity"))
        return Envelope::fail(422, QStringLiteral("invalid_qty"));
    (*part)["quantity"] = DemoShop::intOf(*part, "quantity") - qty;
    // A ticket that has had no part yet may lack the list or hold null there, and the line can
    // only be appended to an array.
    if (!ticket["parts"].is_array())
        ticket["parts"] = Json::array();
    // Name and unit cost are copied into the line, so a later change to the stock entry does not
    // alter what this ticket was charged. "cost" is for one piece; the readers multiply it by
    // "qty".
    ticket["parts"].push_back({{"rp_id", nextBookingId(shop)},
                               {"part_id", DemoShop::intOf(*part, "part_id")},
                               {"name", DemoShop::textOf(*part, "part_name").toStdString()},
                               {"qty", qty},
                               {"cost", DemoRepairs::amountOf(*part, "unit_cost")}});
    return Envelope::ok(Json::object());
}

// Changes nothing; it gathers what the client needs to ask where the part should go.
HttpResponse removeOptions(DemoShop& shop, const Json& ticket, const HttpRequest& r, const DemoSession& s)
{
    const int at = lineIndex(ticket, DemoShop::intOf(r.body, "rp_id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("part_not_found"));
    const Json& line = ticket["parts"][at];
    // A missing or zero quantity counts as one piece, here and in remove, so the amount shown is
    // the amount later reported.
    const int qty = std::max(1, DemoShop::intOf(line, "qty", 1));
    const Json suppliers = suppliersOf(shop, s.sCode);
    // The cost sent is for the whole line: 2 pieces at 12.5 give 25. "can_supplier" uses the same
    // test on the part id with which remove refuses a supplier return.
    Json answer = {{"part",
                    {{"name", DemoShop::textOf(line, "name").toStdString()},
                     {"qty", qty},
                     {"cost", DemoRepairs::amountOf(line, "cost") * qty}}},
                   {"currency", DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "currency").toStdString()},
                   {"can_supplier", DemoShop::intOf(line, "part_id") > 0}};
    // A supplier is suggested only if the stock entry still exists and names one from the branch's
    // list; otherwise the "suggested" key is left out.
    if (const Json* part = stockPart(shop, s.sCode, DemoShop::intOf(line, "part_id"))) {
        const int supplier = DemoShop::intOf(*part, "supplier_id");
        if (supplier > 0 && !supplierName(suppliers, supplier).isEmpty())
            answer["suggested"] = supplier;
    }
    answer["suppliers"] = suppliers;
    return Envelope::ok(answer);
}

// Works out the destination first and touches the ticket last. Each refusal returns before the
// line is erased or the return is recorded.
HttpResponse remove(DemoShop& shop, Json& ticket, const HttpRequest& r, const DemoSession& s)
{
    const int rpId = DemoShop::intOf(r.body, "rp_id");
    const int at = lineIndex(ticket, rpId);
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("part_not_found"));
    const Json line = ticket["parts"][at];
    const QString dest = DemoShop::textOf(r.body, "dest");
    const int qty = std::max(1, DemoShop::intOf(line, "qty", 1));
    const double cost = DemoRepairs::amountOf(line, "cost") * qty;
    Json* part = stockPart(shop, s.sCode, DemoShop::intOf(line, "part_id"));
    QString message;
    Json entry = {{"rp_id", rpId},
                  {"repair_id", DemoShop::intOf(ticket, "r_id")},
                  {"part_id", DemoShop::intOf(line, "part_id")},
                  {"qty", qty},
                  {"dest", dest.toStdString()},
                  {"note", DemoShop::textOf(r.body, "note").trimmed().toStdString()}};
    // Undoes the booking: 3 in stock and a line of 2 give 5. If the stock entry is gone there is
    // no quantity to raise, but the line still leaves the ticket.
    if (dest == QLatin1String("stock")) {
        if (part)
            (*part)["quantity"] = DemoShop::intOf(*part, "quantity") + qty;
    } else if (dest == QLatin1String("damaged")) {
        // The quantity in stock stays as it is, because add already took these pieces off when
        // they were booked.
        message = QStringLiteral("Written off as damaged: %1 recorded as a loss").arg(cost, 0, 'f', 2);
    } else if (dest == QLatin1String("supplier")) {
        // A line without a stock part id has no stock entry behind it and cannot go to a supplier.
        if (DemoShop::intOf(line, "part_id") <= 0)
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        const int supplier = DemoShop::intOf(r.body, "supplier");
        if (supplier <= 0)
            return Envelope::fail(422, QStringLiteral("supplier_required"));
        const QString name = supplierName(suppliersOf(shop, s.sCode), supplier);
        if (name.isEmpty())
            return Envelope::fail(404, QStringLiteral("supplier_not_found"));
        entry["supplier"] = supplier;
        message = QStringLiteral("Returned to %1: %2 taken off the debt").arg(name).arg(cost, 0, 'f', 2);
    } else {
        return Envelope::fail(422, QStringLiteral("invalid_input"));
    }
    // The index found at the start still fits, as nothing has changed the ticket's list in
    // between.
    ticket["parts"].erase(ticket["parts"].begin() + at);
    if (!shop.data()["part_returns"].is_array())
        shop.data()["part_returns"] = Json::array();
    shop.data()["part_returns"].push_back(entry);
    // Only the damaged and supplier returns have set a message; a return to stock answers with an
    // empty object.
    return message.isEmpty() ? Envelope::ok(Json::object()) : Envelope::ok({{"message", message.toStdString()}});
}

} // namespace

// The handler keeps a reference to the shop, so the shop has to outlive its registered endpoints.
void installRepairParts(DemoShop& shop)
{
    shop.post(QStringLiteral("repairs_parts"), QStringLiteral("repairs_edit"),
              [&shop](const HttpRequest& r, const DemoSession& s) {
                  const int id = DemoShop::intOf(r.body, "repair_id");
                  if (id <= 0)
                      return Envelope::fail(422, QStringLiteral("invalid_id"));
                  Json* ticket = DemoRepairs::storedRef(shop, s.sCode, id);
                  if (!ticket)
                      return Envelope::fail(404, QStringLiteral("repair_not_found"));
                  const QString action = DemoShop::textOf(r.body, "action");
                  // The search comes before the edit check because it reads stock alone; the user
                  // still needs a ticket of his own branch to get here.
                  if (action == QLatin1String("search"))
                      return search(shop, r, s);
                  if (!DemoRepairs::canEdit(shop, *ticket, s))
                      return Envelope::fail(403, QStringLiteral("forbidden"));
                  if (action == QLatin1String("add"))
                      return add(shop, *ticket, r, s);
                  if (action == QLatin1String("remove_options"))
                      return removeOptions(shop, *ticket, r, s);
                  if (action == QLatin1String("remove"))
                      return remove(shop, *ticket, r, s);
                  return Envelope::fail(422, QStringLiteral("invalid_action"));
              });
}
