/*
 * Offers the ways to book incoming stock and recalls the last one for accounts that may book
 * purchases.
 */
#include "features/parts/model/buy_mode.h"

#include "core/session/session_service.h"
#include "core/storage/app_storage.h"

const QStringList& BuyMode::all()
{
    static const QStringList modes{kNone, QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("transfer"),
                                   QStringLiteral("account")};
    return modes;
}

bool BuyMode::allowed()
{
    // Without a session service nobody may buy.
    return SessionService::I() && SessionService::I()->can(QStringLiteral("purchases"));
}

QString BuyMode::last()
{
    if (!allowed())
        return kNone;
    const QString stored = AppStorage::buyMode();
    // A stored text outside all() falls back to kNone.
    return all().contains(stored) ? stored : kNone;
}

void BuyMode::remember(const QString& mode)
{
    AppStorage::setBuyMode(mode);
}
