// The application's small persistent values: session, preferences, remembered choices, drafts.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KvContainer;

// Static facade over the "tolvaren" container. Reads come from memory; every writer changes
// memory at once and has written the container to disk when it returns.
class AppStorage {
public:
    AppStorage() = delete;

    static constexpr const char* kContainer = "tolvaren";
    static constexpr const char* kCacheContainer = "tolvaren_cache";
    // A draft is given back while it is at most this old.
    static constexpr qint64 kDraftLifeMs = 259'200'000;
    static constexpr int kAnnKeep = 30;

    // Opens the container; run once at start-up before anything reads the store.
    static void init();
    // Drops the in-memory copies of both containers and reads them again from disk, as a
    // restart of the process would.
    static void reload();
    static KvContainer& container();

    // The setters give false when the token could not be sealed: it is then not stored, and any
    // earlier value under the key is removed.
    static std::optional<QString> token();
    static bool setToken(const QString& token);
    static std::optional<QString> ownerToken();
    static bool setOwnerToken(const std::optional<QString>& token);

    // A copy of the stored object, or none when absent or not an object.
    static std::optional<Json> profile();
    static void setProfile(const Json& profile);

    static QString locale();
    static void setLocale(const QString& code);
    // The language rule: a stored supported code, else the system's language (given as a
    // locale name such as "fr_FR" or a bare code) when supported, else "ar".
    static QString resolveLocale(const std::optional<QString>& stored, const QString& systemName);
    static const QList<QString>& supportedLocales();

    static QString themeMode();
    static void setThemeMode(const QString& mode);
    static bool motion();
    static void setMotion(bool on);

    static std::optional<QString> updateSkipped();
    static void setUpdateSkipped(const std::optional<QString>& version);
    static std::optional<QString> waMode();
    static void setWaMode(const QString& mode);
    static bool waAfterStatus();
    static void setWaAfterStatus(bool on);
    static QString printProfile();
    static void setPrintProfile(const QString& layout);
    static bool guideOff();
    static void setGuideOff(bool off);
    static QString buyMode();
    static void setBuyMode(const QString& mode);
    static QString lastEmail();
    static void setLastEmail(const QString& email);

    static QList<qint64> annHidden();
    static void hideAnn(qint64 id);

    // Drafts are filed under "draft_" + name; see DraftSlot for a name fixed at form creation.
    static std::optional<Json> draft(const QString& name);
    static void setDraft(const QString& name, const Json& values);
    static void removeDraft(const QString& name);

    // Removes the token, the profile and the parked owner token, and empties the response cache.
    static void clearSession();

    // Milliseconds since 1970-01-01 UTC; replaceable so that draft ages can be tested exactly.
    // An empty function restores the system clock.
    static void setClock(std::function<qint64()> clock);
    static qint64 now();
};
