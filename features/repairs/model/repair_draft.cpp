/*
 * Reads a stored draft field by field through helpers that look for the key before reading it; the
 * number and map helpers also check the kind and give none when it does not fit. from() fills a
 * default draft and gives it back untouched when the stored value is not an object.
 */
#include "features/repairs/model/repair_draft.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"

#include <algorithm>
#include <cmath>

namespace {

// A value written as text; empty when missing.
QString textAt(const Json& draft, const char* key)
{
    return draft.contains(key) ? JsonRead::text(draft[key]) : QString();
}

// Cuts fractions toward zero: 3.9 gives 3 and -2.7 gives -2. The range is tested on the double
// first, because converting one outside int's range is undefined.
std::optional<int> intAt(const Json& draft, const char* key)
{
    if (!draft.contains(key) || !draft[key].is_number())
        return std::nullopt;
    const double value = draft[key].get<double>();
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
        return std::nullopt;
    return int(std::trunc(value));
}

std::optional<Json> mapAt(const Json& draft, const char* key)
{
    // The key is checked first, since [] on a const Json must not be given a missing one.
    if (!draft.contains(key) || !draft[key].is_object())
        return std::nullopt;
    return draft[key];
}

} // namespace

RepairDraft RepairDraft::from(const Json& stored)
{
    RepairDraft d;
    if (!stored.is_object())
        return d;
    // A missing step starts at 0; a stored 7 becomes 3 and -1 becomes 0.
    d.step = std::clamp(intAt(stored, "step").value_or(0), 0, 3);
    d.client = mapAt(stored, "client");
    d.newClient =
        stored.contains("new_client") && stored["new_client"].is_boolean() && stored["new_client"].get<bool>();
    d.clientName = textAt(stored, "client_name");
    d.clientPhone = textAt(stored, "client_phone");
    d.clientAddress = textAt(stored, "client_address");
    d.problem = textAt(stored, "problem");
    d.faultType = textAt(stored, "fault_type");
    if (stored.contains("extras") && stored["extras"].is_array()) {
        for (const Json& item : stored["extras"])
            d.extras << JsonRead::text(item);
    }
    d.sealedPass = textAt(stored, "pass");
    d.sealedPattern = textAt(stored, "pattern");
    d.serial = textAt(stored, "serial");
    d.plate = textAt(stored, "plate");
    d.vin = textAt(stored, "vin");
    d.mileage = textAt(stored, "mileage");
    d.total = textAt(stored, "total");
    d.paid = textAt(stored, "paid");
    d.cost = textAt(stored, "cost");
    d.notes = textAt(stored, "notes");
    d.dueAt = Fmt::parse(textAt(stored, "due_at"));
    d.technician = intAt(stored, "technician");
    d.status = textAt(stored, "status");
    d.payMethod = textAt(stored, "pay_method");
    d.warrantyDays = intAt(stored, "warranty_days");
    d.device = mapAt(stored, "device");
    d.brand = intAt(stored, "brand").value_or(-1);
    d.model = intAt(stored, "model");
    return d;
}
