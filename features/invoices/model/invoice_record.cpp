/*
 * Reads the service's answers into plain structs, so that missing and odd values are settled once
 * and the code that shows them needs no JSON. Plain amounts fall back to 0, while paid and due can
 * also stay unset.
 */
#include "features/invoices/model/invoice_record.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"

#include <cmath>

namespace {

// A real number, or 0 when the answer's value is none or not finite: amounts are shown and
// summed, and an infinity or a NaN is neither.
double amountOf(const Json& map, const char* key)
{
    const double value = JsonRead::dbl(map, key);
    return std::isfinite(value) ? value : 0.0;
}

// A missing or null value stays unset; any other goes through amountOf, so a given 0 is held as 0.
std::optional<double> heldAmount(const Json& map, const char* key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    return amountOf(map, key);
}

// The text "true" and the number 1 both count as false.
bool isTrue(const Json& map, const char* key)
{
    if (!map.is_object())
        return false;
    const auto it = map.find(key);
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

InvoiceRecord InvoiceRecord::from(const Json& answer)
{
    InvoiceRecord r;
    r.invoiceNo = JsonRead::str(answer, "invoice_no");
    // Kept beside the text because an empty `invoiceNo` alone does not tell a missing number from
    // an empty one. `contains` comes before the lookup, since reading an absent key of a const
    // object is not allowed.
    r.hasInvoiceNo = answer.is_object() && answer.contains("invoice_no") && !answer["invoice_no"].is_null();
    if (answer.is_object() && answer.contains("date"))
        r.date = Fmt::parse(answer["date"]);
    r.currency = JsonRead::str(answer, "currency");
    r.total = amountOf(answer, "total");
    r.paid = heldAmount(answer, "paid");
    r.due = heldAmount(answer, "due");
    r.voided = isTrue(answer, "voided");
    r.canManage = isTrue(answer, "can_manage");
    r.tracking = JsonRead::str(answer, "tracking");

    const Json store = JsonRead::mapv(answer, "store");
    // Filled by position: the values must follow the order of the struct's members, and as all are
    // texts a swap would still compile.
    r.store = {JsonRead::str(store, "name"), JsonRead::str(store, "phone"), JsonRead::str(store, "address"),
               JsonRead::str(store, "logo")};
    const Json bill = JsonRead::mapv(answer, "bill_to");
    r.billTo = {JsonRead::str(bill, "name"), JsonRead::str(bill, "phone")};
    const Json line = JsonRead::mapv(answer, "line");
    r.line = {JsonRead::str(line, "description"), JsonRead::str(line, "notes"), amountOf(line, "amount")};
    const Json wa = JsonRead::mapv(answer, "wa");
    r.wa = {JsonRead::str(wa, "phone"), JsonRead::str(wa, "text")};
    return r;
}

QString InvoiceRecord::dateText() const
{
    return date ? Fmt::date(*date) : Fmt::date(QDateTime());
}

QString InvoiceRecord::billToName(const QString& none) const
{
    // Blanks count as no name, but a real name is returned untrimmed.
    return billTo.name.trimmed().isEmpty() ? none : billTo.name;
}

QString InvoiceRecord::fileName() const
{
    // An empty number would make a hidden file named ".pdf".
    const bool named = hasInvoiceNo && !invoiceNo.trimmed().isEmpty();
    // "INV-7" gives "INV-7.pdf"; a number of blanks only gives "invoice.pdf".
    return (named ? invoiceNo : QStringLiteral("invoice")) + QStringLiteral(".pdf");
}

InvoiceRow InvoiceRow::from(const Json& row)
{
    // By position as well: id, label, total, currency.
    return {JsonRead::intv(row, "id"), JsonRead::str(row, "label"), JsonRead::str(row, "total"),
            JsonRead::str(row, "currency")};
}

QString InvoiceRow::amount() const
{
    return total + QLatin1Char(' ') + currency;
}
