// The signed-in account: its profile and permission tests, and the account switches
// (acting as a staff account and back, branch switch, sign-out, the 401 answer).
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <cstddef>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class SessionService : public Controller {
    Q_OBJECT
public:
    // Account-scoped controllers are deleted this long after a switch has navigated away.
    static constexpr int kScopedClearDelayMs = 600;
    // A profile is a few kilobytes; one larger than this is refused rather than stored twice.
    static constexpr std::size_t kMaxProfileBytes = 1 << 20;

    explicit SessionService(QObject* parent = nullptr);
    ~SessionService() override;

    // The registered service, or nullptr.
    static SessionService* I();

    // The last auth answer without "token" and "success".
    Obs<Json> profile{Json::object()};

    // Stores the answer's token when it gives one and replaces the profile. Throws ApiException,
    // changing nothing, when the profile is oversized or the token not usable ("invalid_response"),
    // the token cannot be stored protected ("generic") or the disk does not take it ("not_saved").
    void save(const Json& answer);
    // The same for an answer that starts a session (a sign-in or registration): one without a
    // usable token is refused as "invalid_response".
    void saveSignIn(const Json& answer);
    QCoro::Task<> refreshMe();
    QCoro::Task<> logout(bool callServer = true);
    QCoro::Task<> enterStaff(int userId);
    QCoro::Task<> backToOwner();
    QCoro::Task<> switchBranch(int sCode);

    bool can(const QString& permission) const;
    bool canOr(const QString& permission, bool fallback) const;
    bool showField(const QString& field) const;
    QString pageUrl(const QString& page) const;

    bool loggedIn() const;
    bool isActing() const;
    Json actingOwner() const;
    Json user() const;
    Json store() const;
    Json permissions() const;
    Json appMode() const;
    Json fieldShow() const;
    QList<Json> branches() const;
    QString role() const;
    bool isTechnician() const;
    bool isAdmin() const;
    // Parts, stock and customers are edited by every role but the technician; read at each call,
    // so a staff switch takes effect at once.
    bool canEditParts() const;
    QString currency() const;
    QString storeName() const;
    std::optional<QString> logoUrl() const;
    QString photoUrl() const;
    bool warrantyOn() const;
    bool approvalOn() const;
    int warrantyDays() const;
    QString supportEmail() const;
    QString supportTelegram() const;
    QString supportWhatsApp() const;

    // Where every account switch lands: "/splash" with every route removed.
    void setRestartHook(std::function<void()> hook) { restartHook_ = std::move(hook); }
    // Where a sign-out lands: "/login" with every route below it removed (unless already there).
    void setSignedOutHook(std::function<void()> hook) { signedOutHook_ = std::move(hook); }

    // Build settings: the support contacts offered when the profile names none.
    static QString builtInSupportEmail();
    static QString builtInSupportWhatsApp();

    // The web site's base: the origin of the API base.
    static QString siteBase();

protected:
    void onInit() override;
    void onClose() override;

private:
    // A fresh copy of a nested object, or an empty map.
    static Json map_(const Json& source, const char* key);
    Json profileMap_(const char* key) const { return map_(profile.get(), key); }
    QString profileText_(const char* object, const char* key) const;

    void onUnauthorized_();
    void restart_();
    void signedOut_();
    void scheduleScopedClear_();
    void setProfile_(Json value);
    // What becomes of the parked owner token when a session-starting answer is saved.
    struct Owner {
        bool keep = true;
        std::optional<QString> token; // parked when not kept; none removes it
    };
    void save_(const Json& answer, bool tokenRequired, const Owner& owner);

    bool restoring_ = false;
    std::function<void()> restartHook_;
    std::function<void()> signedOutHook_;
};
