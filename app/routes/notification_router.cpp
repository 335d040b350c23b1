/*
 * Maps a notification's payload to a navigation. The payload first waits for the shell and is
 * dropped without a sign-in; then its target name picks a branch. Section changes go through a
 * replaceable pair of functions, while detail pages are pushed straight onto a navigator. An
 * unknown target ends at the notifications page, but a repair or trading target without a positive
 * id opens nothing.
 */
#include "app/routes/notification_router.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/shell/shell.h"
#include "ui/nav/app_nav.h"

namespace {

std::optional<NotificationRouter::Shell>& injected()
{
    static std::optional<NotificationRouter::Shell> s;
    return s;
}

NotificationRouter::Shell shell()
{
    if (injected())
        return *injected();
    return NotificationRouter::Shell{
        [](const QString& section) {
            // The controller is looked up when the function runs, so with no shell the call does
            // nothing.
            if (ShellController* shell = Scoped::find<ShellController>())
                shell->section.set(section);
        },
        [](const QString& route, const Json& argument) {
            // A JSON null becomes no argument at all: "/expenses" goes without one, "/products"
            // carries "parts".
            if (ShellController* shell = Scoped::find<ShellController>())
                shell->go(route, argument.is_null() ? std::nullopt : std::optional<Json>(argument));
        },
    };
}

// The text form of the value under `key`, or none when it is absent or null.
std::optional<QString> textAt(const Json& payload, const char* key)
{
    if (!payload.is_object())
        return std::nullopt;
    const auto it = payload.find(key);
    if (it == payload.end() || it->is_null())
        return std::nullopt;
    return JsonRead::text(*it);
}

} // namespace

void NotificationRouter::setShell(std::optional<Shell> s)
{
    injected() = std::move(s);
}

bool NotificationRouter::signedIn_()
{
    // Both are needed, since start-up creates the session service whether or not anyone has signed
    // in.
    const std::optional<QString> token = AppStorage::token();
    return SessionService::I() != nullptr && token && !token->isEmpty();
}

void NotificationRouter::to_(const QString& route, const Json& argument)
{
    Navigator* nav = AppNav::shell();
    if (!nav)
        nav = Navigator::root();
    // Detached, so `open` doesn't wait for the pushed page to close.
    if (nav)
        detached(nav->push(route, argument));
}

QCoro::Task<> NotificationRouter::open(NotificationPayload payload)
{
    co_await AppNav::waitForShell();
    if (!signedIn_())
        co_return;

    // "go" wins over "route": with "part" in the first and "reports" in the second, the products
    // section opens.
    const QString target = textAt(payload, "go").value_or(textAt(payload, "route").value_or(QString()));
    bool ok = false;
    // Parsed from text, so 12 and "12" give the same id. A missing id, "12a" or a number beyond 64
    // bits becomes 0, which counts as no record.
    qint64 id = textAt(payload, "id").value_or(QString()).toLongLong(&ok, 10);
    if (!ok)
        id = 0;

    if (target == QLatin1String("repair")) {
        if (id > 0) {
            shell().setSection(QStringLiteral("/repairs"));
            to_(QStringLiteral("/repairs/detail"), id);
        }
    } else if (target == QLatin1String("trading")) {
        if (id > 0)
            to_(QStringLiteral("/trading/detail"), id);
    } else if (target == QLatin1String("part")) {
        shell().go(QStringLiteral("/products"), "parts");
    } else if (target == QLatin1String("expenses")) {
        shell().go(QStringLiteral("/expenses"), nullptr);
    } else if (target == QLatin1String("reports")) {
        shell().go(QStringLiteral("/reports"), nullptr);
    } else if (target == QLatin1String("profile")) {
        to_(QStringLiteral("/settings/profile"));
    } else if (target == QLatin1String("url")) {
        const QString link = textAt(payload, "url").value_or(QString());
        // Any other link opens nothing, whereas the update branch falls back to the notifications
        // page.
        if (link.startsWith(QLatin1String("http")))
            co_await Launch::url(link);
    } else if (target == QLatin1String("update")) {
        co_await openStore_();
    } else {
        to_(QStringLiteral("/notifications"));
    }
}

QCoro::Task<> NotificationRouter::openStore_()
{
    QString link;
    try {
        const Json ping = co_await ApiClient::I().get(QStringLiteral("ping"));
        link = JsonRead::str(JsonRead::mapv(ping, "store_urls"), "android");
    } catch (const std::exception&) {
        link.clear();
    }
    // A failed request and a reply without a usable link end alike, on the notifications page.
    if (link.startsWith(QLatin1String("http")))
        co_await Launch::url(link);
    else
        to_(QStringLiteral("/notifications"));
}
