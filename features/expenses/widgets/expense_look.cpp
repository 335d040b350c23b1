/*
 * Finds the colour and the icon of a category in one constant table, and reads the store's
 * currency from the session. Both lookups go through lookOf, so a key's colour and icon come from
 * the same row.
 */
#include "features/expenses/widgets/expense_look.h"

#include "core/session/session_service.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <array>

namespace {

struct Look {
    const char* key;
    TvColor color;
    TvIcon icon;
};

// Kept apart from the table because it is both its last row and the fallback of lookOf, so an
// unknown key and "other" cannot drift apart.
constexpr Look kOther{"other", AppColors::muted, AppIcons::dotsThree};

// The size is written out: a row added without raising the 9 does not compile.
constexpr std::array<Look, 9> kTable{{
    {"rent", AppColors::primary, AppIcons::house},
    {"bills", AppColors::warning, AppIcons::lightning},
    {"salaries", AppColors::info, AppIcons::users},
    {"supplies", AppColors::indigo, AppIcons::package},
    {"marketing", TvColor{0xFFE8590C, 0xFFF08A4B}, AppIcons::megaphone},
    {"advance", TvColor{0xFFF79009}, AppIcons::handCoins},
    {"owner_draw", TvColor{0xFF667085}, AppIcons::wallet},
    {"damaged_parts", AppColors::danger, AppIcons::warning},
    kOther,
}};

const Look& lookOf(const QString& category)
{
    for (const Look& look : kTable) {
        if (category == QLatin1String(look.key))
            return look;
    }
    return kOther;
}

} // namespace

TvColor expenseColor(const QString& category)
{
    return lookOf(category).color;
}

TvIcon expenseIcon(const QString& category)
{
    return lookOf(category).icon;
}

QString storeCurrency()
{
    // Without a session object the currency is an empty string rather than a crash.
    SessionService* session = SessionService::I();
    return session ? session->currency() : QString();
}
