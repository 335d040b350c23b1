// The readers of the customers' and debts' answers: a customer's file, the debts list, a debt
// account with its statement rows and their texts, and the currency a payment starts on. Any
// answer reads without a throw; a payment starts on a currency owed, or the store's when none is.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_limits.h"
#include "features/customers/detail/customer_file.h"
#include "features/debts/account/debt_account.h"
#include "features/debts/account/payment_controller.h"
#include "features/debts/list/debts_answer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::useOwnHome("customer_answers");
    // The statement's headings are worded from the text tables.
    Translation::instance().setTables(TextTables::bundled());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const std::optional<Json> json = JsonLimits::parse(std::string_view(input.constData(), size_t(input.size())));
    if (!json)
        return 0;
    const CustomerFile file = CustomerFile::from(*json);
    if (!file.intakeArgument().contains("client"))
        fuzz::broken("an intake argument without its customer");
    if (file.purchases < 0)
        fuzz::broken("a negative count of purchases");
    const DebtsAnswer debts = DebtsAnswer::from(*json);
    if (debts.totalOwed.isEmpty())
        fuzz::broken("a total owed shown as nothing");
    for (const DebtRow& row : debts.rows) {
        if (row.owed.isEmpty())
            fuzz::broken("a debt shown as nothing");
    }
    const AccountAnswer account = AccountAnswer::from(*json);
    for (const AccountMove& move : account.moves) {
        const QString amount = move.signedAmount();
        if (!amount.startsWith(QStringLiteral("+ ")) && !amount.startsWith(QStringLiteral("\u2212 ")))
            fuzz::broken("a statement amount without its sign");
        (void)move.heading();
        (void)move.detail();
    }
    const QString start = PaymentController::startCurrency(account.balances, QStringLiteral("TRY"));
    if (account.balances.empty() ? start != QStringLiteral("TRY") : !account.balances.contains(start.toStdString()))
        fuzz::broken("a payment starting on a currency not owed");
    return 0;
}
