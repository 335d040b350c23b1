// The small readers of texts from outside: the screen-lock pattern, the version comparison, the
// route argument readers, the repair form's money texts and its stored draft, and the expenses
// month's figures and rows with the bar made from them, the stock's part rows, the store card's
// spec categories with the spec values read from them, and the traded devices.
#include "core/state/route_args.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"
#include "features/expenses/model/expense_month.h"
#include "features/expenses/model/expense_row.h"
#include "features/parts/model/part_record.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/model/pattern_text.h"
#include "features/repairs/model/repair_draft.h"
#include "features/store_card/model/specs_value.h"
#include "features/trading/model/trading_device_record.h"
#include "features/update/update_check.h"
#include "tests/fuzz/fuzz_support.h"

#include <cmath>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);

    const QList<int> dots = parsePattern(text);
    for (int dot : dots) {
        if (dot < 0 || dot > 8)
            fuzz::broken("a dot outside the grid");
    }
    if (parsePattern(patternText(dots)) != dots)
        fuzz::broken("a pattern does not read back as written");

    (void)versionLower(text);

    // A money text reads as a finite number or as none; a number shown again reads back as itself.
    if (const std::optional<double> amount = RepairFormController::readMoney(text)) {
        if (!std::isfinite(*amount))
            fuzz::broken("a money text read as no finite number");
        if (std::fabs(*amount) < 1e12) {
            const std::optional<double> again =
                RepairFormController::readMoney(RepairFormController::moneyText(*amount));
            if (!again || std::fabs(*again - *amount) > 0.0051)
                fuzz::broken("a money field does not read back as written");
        }
    }

    const std::optional<Json> json = JsonLimits::parse(std::string_view(input.constData(), size_t(input.size())));
    if (!json)
        return 0;
    const RepairDraft draft = RepairDraft::from(*json);
    if (draft.step < 0 || draft.step > 3)
        fuzz::broken("a restored draft outside the form's steps");
    // Any answer of expenses_list: its figures read, every row reads, and the bar of the figures
    // holds segments of weight 1 to 1000, largest first.
    const ExpenseMonthFigures figures = ExpenseMonthFigures::from(*json);
    for (const QString& key : figures.categories) {
        if (key.isEmpty())
            fuzz::broken("an empty category offered");
    }
    for (const Json& row : figures.employees) {
        if (!row.is_object())
            fuzz::broken("an employee that is not an object");
    }
    if (json->is_object() && json->contains("data") && (*json)["data"].is_array()) {
        for (const Json& row : (*json)["data"]) {
            if (ExpenseRow::from(row).category.isEmpty())
                fuzz::broken("a row without a category");
        }
    }
    const QList<BarSegment> bar = BarSegment::bar(figures.categoryTotals, figures.monthTotal);
    if (!(figures.monthTotal > 0) && !bar.isEmpty())
        fuzz::broken("a bar without a month's cost");
    for (qsizetype i = 0; i < bar.size(); ++i) {
        if (bar[i].weight < 1 || bar[i].weight > BarSegment::kMaxWeight)
            fuzz::broken("a segment's weight outside 1..1000");
        if (i > 0 && !std::isnan(bar[i].amount) && (std::isnan(bar[i - 1].amount) || bar[i].amount > bar[i - 1].amount))
            fuzz::broken("a segment larger than the one before it");
    }
    // Any answer of parts_list reads as parts, and any list of spec categories with any stored
    // specs gives values whose body holds the category and only trimmed, non-empty field texts.
    const QList<Json> rows = JsonRead::listv(*json, "data");
    (void)PartRecord::listFrom(rows);
    for (const Json& category : rows) {
        const std::optional<qint64> id = JsonRead::intv(category, "cat_id");
        const Json body = SpecsValue::from(id, JsonRead::listv(*json, "specs"), rows).toBody();
        if (!body.contains("spec_category") || !body["spec_category"].is_number_integer())
            fuzz::broken("a spec body without its category");
        for (const auto& [key, value] : body.items()) {
            if (key == "spec_category")
                continue;
            const QString v = QString::fromStdString(value.get<std::string>());
            if (key.rfind("field_", 0) != 0 || v.isEmpty() || v.trimmed() != v)
                fuzz::broken("a spec value sent blank or untrimmed");
        }
    }
    // Any traded device reads with finite amounts, a struck price only above a shown one, and a
    // profit only where both sides are in one currency.
    const TradingDeviceRecord device = TradingDeviceRecord::from(*json, QStringLiteral("TRY"));
    for (const double amount : {device.buyPrice, device.repairCost, device.sellPrice, device.originalPrice}) {
        if (!std::isfinite(amount))
            fuzz::broken("a device amount that is no finite number");
    }
    if (device.showsOriginal() && !(device.sellPrice > 0 && device.originalPrice > device.sellPrice))
        fuzz::broken("a struck price beside no price");
    if (device.profit
        && (!std::isfinite(*device.profit)
            || device.buyCurrency.trimmed().compare(device.sellCurrency.trimmed(), Qt::CaseInsensitive) != 0))
        fuzz::broken("a profit across two currencies");
    (void)RouteArgs::integer(*json);
    (void)RouteArgs::textForm(*json, nullptr);
    for (const char* key : {"id", "r_id", "tab"}) {
        const Json entry = RouteArgs::entry(*json, key);
        try {
            (void)RouteArgs::id(entry, nullptr, key);
        } catch (const std::invalid_argument&) {
            // An argument of the wrong kind is the caller's error, told this way.
        }
    }
    return 0;
}
