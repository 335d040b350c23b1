/*
 * Turns the service's referral answer into plain values and holds them for a view to watch. load()
 * fetches and parses, then publishes through data or error; withdraw() posts a request and ends in
 * another load(), so the figures come from the service and are not adjusted locally. Copying and
 * sharing read whatever data holds and do nothing before the first successful load.
 */
#include "features/settings/account/referral_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("referral");

// An empty code becomes nullopt, so callers handle one form of "no currency".
std::optional<QString> currencyOf(const Json& map)
{
    const QString code = JsonRead::str(map, "currency");
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

void copy(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Notices::success(tx(QStringLiteral("common.copied")));
}

} // namespace

ReferredShop ReferredShop::from(const Json& item)
{
    // The shop counts as confirmed when confirmed_at holds any text; the date itself is not kept.
    return ReferredShop{JsonRead::str(item, "name"), JsonRead::str(item, "joined"),
                        !JsonRead::str(item, "confirmed_at").isEmpty(), JsonRead::dbl(item, "commission"),
                        currencyOf(item)};
}

ReferralWithdrawal ReferralWithdrawal::from(const Json& item)
{
    QString status = JsonRead::str(item, "status");
    // An empty status is read as "pending", so the status is never empty and can be used to build
    // a translation key.
    if (status.isEmpty())
        status = QStringLiteral("pending");
    return ReferralWithdrawal{JsonRead::dbl(item, "amount"), currencyOf(item), status,
                              JsonRead::str(item, "requested_at")};
}

ReferralData ReferralData::from(const Json& answer)
{
    ReferralData d;
    d.code = JsonRead::str(answer, "code");
    d.link = JsonRead::str(answer, "link");
    d.earned = JsonRead::dbl(answer, "earned");
    d.withdrawn = JsonRead::dbl(answer, "withdrawn");
    d.available = JsonRead::dbl(answer, "available");
    // The currency comes from the nested "minimum" object, not from the top level, and serves the
    // totals too.
    const Json minimum = JsonRead::mapv(answer, "minimum");
    d.minimum = JsonRead::dbl(minimum, "amount");
    d.currency = currencyOf(minimum);
    for (const Json& item : JsonRead::listv(answer, "referred"))
        d.referred << ReferredShop::from(item);
    for (const Json& item : JsonRead::listv(answer, "withdrawals"))
        d.withdrawals << ReferralWithdrawal::from(item);
    return d;
}

bool ReferralData::canWithdraw(double available, double minimum)
{
    // The first test matters when the minimum is 0: a balance of 0 would pass the second test
    // alone. With a minimum of 50, 50 passes and 49.99 does not.
    return available > 0 && available >= minimum;
}

ReferralController::ReferralController(QObject* parent) : Controller(parent) {}

ReferralController::~ReferralController() = default;

void ReferralController::onInit()
{
    detached(load());
}

QCoro::Task<> ReferralController::load()
{
    // Numbers this load so that only the newest one publishes. If a second load starts while the
    // first waits, generation_ becomes 2 and the first, holding 1, drops its answer or its error.
    const int generation = ++generation_;
    QPointer<ReferralController> self(this);
    try {
        auto request = ApiClient::I().get(kEndpoint);
        const Json answer = co_await request;
        // self is tested first because generation_ belongs to the controller, which may be gone
        // after the wait.
        if (!self || generation != generation_)
            co_return;
        // Cleared before data is set, so a listener reacting to the new data does not find an old
        // error.
        error.set(nullptr);
        data.set(ReferralData::from(answer));
    } catch (...) {
        if (!self || generation != generation_)
            co_return;
        error.set(std::current_exception());
    }
}

QCoro::Task<> ReferralController::withdraw(QString payoutInfo)
{
    const QString text = payoutInfo.trimmed();
    // sending doubles as a lock: a second call during a running request ends here.
    if (text.isEmpty() || sending.get())
        co_return;
    QPointer<ReferralController> self(this);
    sending.set(true);
    try {
        auto request = ApiClient::I().post(kEndpoint, Json{{"payout_info", text.toStdString()}});
        co_await request;
    } catch (const std::exception& e) {
        // The user hears of the failure even if the controller has gone; only the flag needs it
        // alive.
        Notices::error(ApiException::messageOf(e));
        if (self)
            sending.set(false);
        co_return;
    }
    Notices::success(tx(QStringLiteral("ref.requested")));
    if (!self)
        co_return;
    // Reset before the reload, so the busy state covers the request and not the refresh after it.
    sending.set(false);
    co_await load();
}

QString ReferralController::shareText() const
{
    return tx(QStringLiteral("ref.share_text")) + QLatin1Char('\n') + (data.get() ? data.get()->link : QString());
}

void ReferralController::copyCode()
{
    if (data.get())
        copy(data.get()->code);
}

void ReferralController::copyLink()
{
    if (data.get())
        copy(data.get()->link);
}

void ReferralController::share()
{
    const PluginRegistry* registry = PluginRegistry::instance();
    auto* plugin = registry ? registry->find<SharePlugin>() : nullptr;
    // Without data there is no link to share, so shareText() is not reached with an empty one.
    if (!plugin || !data.get())
        return;
    // Where there is no share sheet the text is copied: say so.
    if (plugin->shareText(shareText(), {}).status == SharePlugin::Status::Copied)
        Notices::success(tx(QStringLiteral("common.copied")));
}
