/*
 * Fills `info` from one request and lets the button actions read it. The request runs detached, so
 * the card can be built, and even destroyed, while it is under way. Copy, share, view and edit
 * each depend on `info` and do nothing while it is empty, so a call before the answer has no
 * effect.
 */
#include "features/shell/site_card_controller.h"

#include "core/api/api_client.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

SiteCardController::SiteCardController(QObject* parent) : Controller(parent) {}

SiteCardController::~SiteCardController() = default;

void SiteCardController::onInit()
{
    // The role is read once, here: a session that becomes admin later does not trigger the
    // request.
    SessionService* s = SessionService::I();
    if (s && s->role() == QLatin1String("admin"))
        detached(load_());
}

QCoro::Task<> SiteCardController::load_()
{
    // Goes null if the controller is deleted during the await, so a late answer is dropped instead
    // of written to a dead object.
    QPointer<SiteCardController> self(this);
    try {
        auto request = ApiClient::I().get(QStringLiteral("site_info"));
        const Json answer = co_await request;
        if (self && answer.is_object())
            self->info.set(SiteInfo::from(answer));
    } catch (...) {
        // The card simply stays hidden.
    }
}

void SiteCardController::copyAddress()
{
    if (!info.get())
        return;
    QGuiApplication::clipboard()->setText(info.get()->url);
    Notices::success(tx(QStringLiteral("common.copied")));
}

void SiteCardController::shareAddress()
{
    if (!info.get())
        return;
    // With no registry or no share plugin, nothing is shared and no notice appears.
    if (PluginRegistry* r = PluginRegistry::instance())
        if (auto* plugin = r->find<SharePlugin>())
            plugin->shareText(info.get()->url, {});
}

QCoro::Task<> SiteCardController::viewSite()
{
    if (!info.get())
        co_return;
    // Copied: the card may go while the page opens.
    const QString url = info.get()->url;
    co_await Launch::page(url);
}

QCoro::Task<> SiteCardController::editSite()
{
    const QString url = editUrl();
    if (!url.isEmpty())
        co_await Launch::url(url);
}

QString SiteCardController::editUrl() const
{
    return info.get() ? info.get()->editUrl(SessionService::siteBase()) : QString();
}
