/*
 * Splits an answer into the typed values the page shows, and builds the argument for a new repair
 * from the raw record kept beside them.
 */
#include "features/customers/detail/customer_file.h"

#include "core/utils/json_read.h"

CustomerFile CustomerFile::from(const Json& answer)
{
    CustomerFile f;
    f.customer = JsonRead::mapv(answer, "customer");
    f.id = JsonRead::intv(f.customer, "c_id");
    f.name = JsonRead::str(f.customer, "c_name");
    f.phone = JsonRead::str(f.customer, "c_phone");
    f.address = JsonRead::str(f.customer, "c_address");
    const Json summary = JsonRead::mapv(answer, "summary");
    f.repairsCount = int(JsonRead::intv(summary, "repairs_count"));
    f.billed = JsonRead::dbl(summary, "total_billed");
    f.paid = JsonRead::dbl(summary, "total_paid");
    f.remaining = JsonRead::dbl(summary, "total_remaining");
    f.lastVisit = JsonRead::str(summary, "last_visit");
    f.repairs = JsonRead::listv(answer, "repairs");
    f.balances = JsonRead::mapv(answer, "balances");
    // Only the number of sales is kept, not the rows: three rows give 3.
    f.purchases = int(JsonRead::listv(answer, "sales").size());
    return f;
}

Json CustomerFile::intakeArgument() const
{
    // The three values as they came, not as read: the form reads them itself.
    Json client = Json::object();
    // All three keys are present in the result: a record without "c_phone" gives null there, so a
    // reader need not tell a missing key from an empty one.
    for (const char* key : {"c_id", "c_name", "c_phone"})
        client[key] = customer.contains(key) ? customer[key] : Json(nullptr);
    return Json{{"client", client}};
}
