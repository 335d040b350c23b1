/*
 * Keeps the signed-in session: the token in the store, and the profile in both the store and an
 * observable that the accessors read. Sign-in, refresh, staff entry and branch switch all pass
 * through one save routine that validates the answer before storing it and publishes the profile
 * last. Sign-out works the other way round, clearing the store first and then emptying the
 * profile, because listeners check the stored token when the profile changes. An owner acting as
 * staff has a parked token, which logout or a rejected request brings back. Hooks tell the
 * application to restart or show the signed-out state.
 */
#include "core/session/session_service.h"

#include "core/api/api_cache.h"
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/session/device_identity.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#ifndef TOLVAREN_SUPPORT_EMAIL
// A build may define its own value, which must be a string literal because QStringLiteral is
// applied to it.
#define TOLVAREN_SUPPORT_EMAIL "support@tolvaren.app"
#endif
#ifndef TOLVAREN_SUPPORT_WHATSAPP
#define TOLVAREN_SUPPORT_WHATSAPP ""
#endif

namespace {

bool nonEmptyText(const std::optional<QString>& s)
{
    return s && !s->isEmpty();
}

} // namespace

SessionService::SessionService(QObject* parent) : Controller(parent) {}

SessionService::~SessionService() = default;

SessionService* SessionService::I()
{
    return Locator::find<SessionService>();
}

void SessionService::onInit()
{
    if (const std::optional<Json> stored = AppStorage::profile())
        setProfile_(*stored);
    // The client is shared and may call the handler after this object has gone, so the handler
    // holds a weak pointer; onClose also removes it.
    QPointer<SessionService> self(this);
    ApiClient::I().onUnauthorized = [self] {
        if (self)
            self->onUnauthorized_();
    };
}

void SessionService::onClose()
{
    ApiClient::I().onUnauthorized = nullptr;
}

void SessionService::setProfile_(Json value)
{
    // Every replacement is one change, even when the content is the same.
    profile.update([&](Json& p) { p = std::move(value); });
}

void SessionService::save(const Json& answer)
{
    save_(answer, false, Owner{});
}

void SessionService::saveSignIn(const Json& answer)
{
    save_(answer, true, Owner{});
}

// Three outcomes: an unusable token, or a missing one where it is required, throws; no token where
// none is required replaces the profile only; a usable token writes token, profile and owner token
// together.
void SessionService::save_(const Json& answer, bool tokenRequired, const Owner& owner)
{
    Json copy = answer.is_object() ? answer : Json::object();
    std::optional<QString> token;
    const auto it = copy.find("token");
    if (it != copy.end() && it->is_string())
        token = QString::fromStdString(it->get<std::string>());
    // A session on a token no request can carry would open the shell with every request failing,
    // and a text beyond the header's rules would add headers of its own.
    if (token ? !AppStorage::isUsableToken(*token) : tokenRequired)
        throw ApiException(ApiException::kInvalidResponse, std::nullopt, std::nullopt,
                           token ? QStringLiteral("the answer's token cannot be used")
                                 : QStringLiteral("the answer gave no token"));
    // The token was copied out above and is removed here so that it does not end up in the stored
    // or published profile.
    copy.erase("token");
    copy.erase("success");
    // Checked before anything changes, so a refused answer leaves the session as it was.
    const std::size_t size = copy.dump(-1, ' ', false, Json::error_handler_t::replace).size();
    if (size > kMaxProfileBytes)
        throw ApiException(ApiException::kInvalidResponse, std::nullopt, std::nullopt,
                           QStringLiteral("profile of %1 bytes refused").arg(size));
    if (!token) {
        // A failed write of a refreshed profile is shown by the store; the session goes on from memory.
        AppStorage::setProfile(copy);
        setProfile_(std::move(copy));
        return;
    }
    // A session must not start on a token the store cannot keep: the shell would open and every
    // request after the next start fail. The store never falls back to the clear text.
    const std::optional<QString> ownerToken = owner.keep ? AppStorage::ownerToken() : owner.token;
    switch (AppStorage::setSession(*token, copy, ownerToken)) {
    case AppStorage::SessionWrite::Done:
        break;
    case AppStorage::SessionWrite::NotSealed:
        throw ApiException(ApiException::kGeneric, std::nullopt, std::nullopt,
                           QStringLiteral("the token cannot be stored protected"));
    case AppStorage::SessionWrite::NotWritten:
        throw ApiException(ApiException::kNotSaved, std::nullopt, std::nullopt,
                           QStringLiteral("the session could not be written to the store"));
    }
    // Published only after the store accepted the session, so a failed write leaves the old
    // profile in place and listeners see the new token already stored.
    setProfile_(std::move(copy));
}

QCoro::Task<> SessionService::refreshMe()
{
    QPointer<SessionService> self(this);
    const Json answer = co_await ApiClient::I().get(QStringLiteral("auth_me"));
    // A refresh left running (the splash waits only so long) may end after the service is gone.
    if (self)
        save(answer);
}

// While acting as staff, a logout that calls the server only returns to the owner. With callServer
// false the whole session ends at once, acting or not.
QCoro::Task<> SessionService::logout(bool callServer)
{
    if (callServer && isActing()) {
        co_await backToOwner();
        co_return;
    }
    QPointer<SessionService> self(this);
    if (callServer) {
        Json body = Json::object();
        body["installation_id"] = DeviceIdentity::installationId().toStdString();
        try {
            co_await ApiClient::I().post(QStringLiteral("auth_logout"), body);
        } catch (const ApiException&) {
            // The local sign-out happens whatever the service said.
        }
    }
    // Done before the check on self, so the stored session is cleared even when the service went
    // away during the request.
    AppStorage::clearSession();
    if (!self)
        co_return;
    // Must follow clearSession(): the push service listens to the profile and signs out only if
    // the token is already gone.
    setProfile_(Json::object());
    signedOut_();
    scheduleScopedClear_();
}

void SessionService::onUnauthorized_()
{
    // Without a token there is no session to end, as when several requests are rejected together
    // and the first already signed out. While restoring_ is set, backToOwner is ending the staff
    // session itself.
    if (!nonEmptyText(AppStorage::token()) || restoring_)
        return;
    if (isActing()) {
        // Not awaited; a QCoro task starts running when called and goes on by itself.
        backToOwner(); // the owner's session comes back instead of a sign-out
        return;
    }
    AppStorage::clearSession();
    setProfile_(Json::object());
    signedOut_();
    scheduleScopedClear_();
}

QCoro::Task<> SessionService::enterStaff(int userId)
{
    const std::optional<QString> ownerToken = AppStorage::token();
    // Entering staff while already acting is refused, since it would park the staff token over the
    // owner's.
    if (!nonEmptyText(ownerToken) || isActing())
        co_return;
    Json body = Json::object();
    body["user_id"] = userId;
    QPointer<SessionService> self(this);
    const Json answer = co_await ApiClient::I().post(QStringLiteral("staff_login_as"), body);
    if (!self)
        co_return;
    // Without a token of its own the staff session would run on the owner's token while the
    // owner's was parked: refuse, and the owner stays signed in. The staff session and the parked
    // owner token are stored in one write, so that the owner is never left with neither.
    save_(answer, true, Owner{false, ownerToken});
    // Cached answers were fetched as the owner, so they are dropped before the restart lets
    // screens load as staff.
    ApiCache::clear();
    restart_();
}

QCoro::Task<> SessionService::backToOwner()
{
    if (restoring_)
        co_return;
    // Set before the request, because a rejection of that very request would reach onUnauthorized_
    // and start a second return. It also turns concurrent calls into no-ops, and must be reset on
    // every path where the object survives.
    restoring_ = true;
    QPointer<SessionService> self(this);
    // Read before the wait, so the token to restore is the one parked when the return began.
    const std::optional<QString> ownerToken = AppStorage::ownerToken();
    try {
        co_await ApiClient::I().post(QStringLiteral("staff_login_back"));
    } catch (...) {
        // The staff session ends locally whatever the service said.
    }
    if (!self)
        co_return;
    try {
        if (nonEmptyText(ownerToken)) {
            // The owner's token becomes current before the parked copy is removed, so the store
            // holds it at each step.
            AppStorage::setToken(*ownerToken);
            AppStorage::setOwnerToken(std::nullopt);
            ApiCache::clear();
            // The rest of the profile is still the staff's here; removing this key makes
            // isActing() false until the owner's own profile is loaded.
            profile.update([](Json& p) { p.erase("acting_owner"); });
            restart_();
        } else {
            // With no parked token there is nobody to return to, so this becomes an ordinary
            // sign-out.
            AppStorage::clearSession();
            setProfile_(Json::object());
            signedOut_();
            scheduleScopedClear_();
        }
    } catch (...) {
        // Without this reset a failed restore would leave onUnauthorized_ and later returns
        // blocked.
        restoring_ = false;
        throw;
    }
    restoring_ = false;
}

QCoro::Task<> SessionService::switchBranch(int sCode)
{
    Json body = Json::object();
    body["action"] = "switch";
    body["s_code"] = sCode;
    QPointer<SessionService> self(this);
    const Json answer = co_await ApiClient::I().post(QStringLiteral("branches"), body);
    if (!self)
        co_return;
    // A branch switch while acting ends the acting state.
    save_(answer, true, Owner{false, std::nullopt});
    ApiCache::clear();
    restart_();
}

void SessionService::restart_()
{
    if (restartHook_)
        restartHook_();
    scheduleScopedClear_();
}

void SessionService::signedOut_()
{
    if (signedOutHook_)
        signedOutHook_();
}

void SessionService::scheduleScopedClear_()
{
    // The delay starts after the hook has returned, and the clearing is cancelled if this service
    // is destroyed first.
    QTimer::singleShot(kScopedClearDelayMs, this, [] { Scoped::clear(); });
}

Json SessionService::map_(const Json& source, const char* key)
{
    return JsonRead::mapv(source, key);
}

QString SessionService::profileText_(const char* object, const char* key) const
{
    return JsonRead::str(profileMap_(object), key);
}

bool SessionService::can(const QString& permission) const
{
    const Json perms = permissions();
    const auto it = perms.find(permission.toStdString());
    // Only a boolean true grants the permission; a missing key, 1 or "true" does not.
    return it != perms.end() && it->is_boolean() && it->get<bool>();
}

bool SessionService::canOr(const QString& permission, bool fallback) const
{
    const Json perms = permissions();
    // The fallback applies only to a missing key. A key that is present with null gives false even
    // when the fallback is true.
    if (!perms.contains(permission.toStdString()))
        return fallback;
    return can(permission);
}

bool SessionService::showField(const QString& field) const
{
    const Json fields = fieldShow();
    const auto it = fields.find(field.toStdString());
    // The opposite default of can(): a field is shown unless it is explicitly false.
    return !(it != fields.end() && it->is_boolean() && !it->get<bool>());
}

QString SessionService::siteBase()
{
    const QUrl api(ApiClient::I().apiBase());
    return api.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash)
        .toString();
}

// A link named in the profile wins. Otherwise the address is built from the site base, so
// "deletion" in English ends in "/delete-account?setlang=en".
QString SessionService::pageUrl(const QString& page) const
{
    const Json links = map_(appMode(), "links");
    const auto it = links.find(page.toStdString());
    if (it != links.end() && it->is_string())
        return QString::fromStdString(it->get<std::string>());
    QString lang = Translation::instance().language();
    if (lang.isEmpty())
        lang = QStringLiteral("en");
    const QString path = page == QLatin1String("deletion") ? QStringLiteral("delete-account") : page;
    return siteBase() + QLatin1Char('/') + path + QStringLiteral("?setlang=") + lang;
}

bool SessionService::loggedIn() const
{
    return nonEmptyText(AppStorage::token());
}

bool SessionService::isActing() const
{
    // Both halves are required: the profile must name the owner and the store must hold the token
    // to go back with. After either is gone, logout signs out normally.
    return !actingOwner().empty() && nonEmptyText(AppStorage::ownerToken());
}

Json SessionService::actingOwner() const
{
    return profileMap_("acting_owner");
}
Json SessionService::user() const
{
    return profileMap_("user");
}
Json SessionService::store() const
{
    return profileMap_("store");
}
Json SessionService::permissions() const
{
    return profileMap_("permissions");
}
Json SessionService::appMode() const
{
    return profileMap_("app_mode");
}
Json SessionService::fieldShow() const
{
    return profileMap_("field_show");
}

QList<Json> SessionService::branches() const
{
    return JsonRead::listv(profile.get(), "branches");
}

QString SessionService::role() const
{
    return profileText_("user", "role");
}
bool SessionService::isTechnician() const
{
    return role() == QLatin1String("technician");
}
bool SessionService::isAdmin() const
{
    return role() == QLatin1String("admin");
}
bool SessionService::canEditParts() const
{
    return !isTechnician();
}
QString SessionService::currency() const
{
    return profileText_("store", "currency");
}
QString SessionService::storeName() const
{
    return profileText_("store", "name");
}
QString SessionService::photoUrl() const
{
    return profileText_("user", "photo_url");
}

std::optional<QString> SessionService::logoUrl() const
{
    const Json s = store();
    const auto it = s.find("logo_url");
    // Missing and null both mean no logo.
    if (it == s.end() || it->is_null())
        return std::nullopt;
    return JsonRead::str(s, "logo_url");
}

bool SessionService::warrantyOn() const
{
    const Json w = profileMap_("warranty");
    const auto it = w.find("on");
    // Only a boolean true counts, so a missing warranty section reads as off.
    return it != w.end() && it->is_boolean() && it->get<bool>();
}

bool SessionService::approvalOn() const
{
    const Json w = profileMap_("warranty");
    const auto it = w.find("approval");
    return it != w.end() && it->is_boolean() && it->get<bool>();
}

int SessionService::warrantyDays() const
{
    bool ok = false;
    const int days = profileText_("warranty", "days").toInt(&ok);
    // Text that is not a whole number within int range gives 0, so a caller cannot tell it from a
    // stored zero.
    return ok ? days : 0;
}

QString SessionService::builtInSupportEmail()
{
    return QStringLiteral(TOLVAREN_SUPPORT_EMAIL);
}

QString SessionService::builtInSupportWhatsApp()
{
    return QStringLiteral(TOLVAREN_SUPPORT_WHATSAPP);
}

QString SessionService::supportEmail() const
{
    const Json s = profileMap_("support");
    // The key's presence decides, so an email sent as empty text is kept and not replaced by the
    // built-in one.
    if (!s.contains("email"))
        return builtInSupportEmail();
    return JsonRead::str(s, "email");
}

QString SessionService::supportTelegram() const
{
    return profileText_("support", "telegram");
}

QString SessionService::supportWhatsApp() const
{
    const Json s = profileMap_("support");
    // Unlike the email, the built-in number is used only when the whole support section is empty;
    // a section with other entries suppresses it.
    if (s.empty())
        return builtInSupportWhatsApp();
    return JsonRead::str(s, "whatsapp");
}
