/*
 * Turns a day count into its translation key, with names for 365 and 180.
 */
#include "features/repairs/widgets/warranty.h"

TextKey warrantyLabel(int days)
{
    if (days == 365)
        return TextKey("warranty.one_year");
    if (days == 180)
        return TextKey("warranty.six_months");
    return TextKey("warranty.n_days", {{QStringLiteral("n"), QString::number(days)}});
}
