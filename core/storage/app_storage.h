// The application's small persistent values: session, preferences, remembered choices, drafts.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KvContainer;

// Static facade over the "tolvaren" container. Reads come from memory; every writer changes
// memory at once and has written the container to disk when it returns, and gives whether the
// disk took it. A write that fails is kept in memory and shows one error notice, the next only
// after a write has succeeded again; the session writes made by setSession report to their caller
// instead.
class AppStorage {
public:
    AppStorage() = delete;

    static constexpr const char* kContainer = "tolvaren";
    static constexpr const char* kCacheContainer = "tolvaren_cache";
    // A draft is given back while it is at most this old.
    static constexpr qint64 kDraftLifeMs = 259'200'000;
    static constexpr int kAnnKeep = 30;
    // The longest bearer token taken; real ones are a few hundred characters.
    static constexpr qsizetype kMaxTokenLength = 4096;
    // The text of the notice a failed write shows.
    static constexpr const char* kWriteFailedKey = "common.write_failed";

    // Opens the container; run once at start-up before anything reads the store.
    static void init();
    // Drops the in-memory copies of both containers and reads them again from disk, as a
    // restart of the process would.
    static void reload();
    static KvContainer& container();

    // A token goes into request headers as it is: only visible ASCII without blanks, 1 to
    // kMaxTokenLength characters, is one. A stored token that is not reads as none.
    static bool isUsableToken(const QString& token);

    // The setters give false, storing nothing, when the token is not usable or could not be
    // sealed (any earlier value under the key is then removed), and false when the disk write
    // failed.
    static std::optional<QString> token();
    static bool setToken(const QString& token);
    static std::optional<QString> ownerToken();
    static bool setOwnerToken(const std::optional<QString>& token);

    enum class SessionWrite {
        Done,
        NotSealed,  // a token is not usable or cannot be kept protected
        NotWritten, // the disk did not take the write
    };
    // A new session in one write: the token, the profile and the parked owner token (none removes
    // it). Unless Done, nothing of it is kept, in memory or on disk, and no notice is shown: the
    // caller reports it.
    static SessionWrite setSession(const QString& token, const Json& profile, const std::optional<QString>& ownerToken);

    // A copy of the stored object, or none when absent or not an object.
    static std::optional<Json> profile();
    static bool setProfile(const Json& profile);

    static QString locale();
    static bool setLocale(const QString& code);
    // The language rule: a stored supported code, else the system's language (given as a
    // locale name such as "fr_FR" or a bare code) when supported, else "ar".
    static QString resolveLocale(const std::optional<QString>& stored, const QString& systemName);
    static const QList<QString>& supportedLocales();

    static QString themeMode();
    static bool setThemeMode(const QString& mode);
    static bool motion();
    static bool setMotion(bool on);

    static std::optional<QString> updateSkipped();
    static bool setUpdateSkipped(const std::optional<QString>& version);
    static std::optional<QString> waMode();
    static bool setWaMode(const QString& mode);
    static bool waAfterStatus();
    static bool setWaAfterStatus(bool on);
    static QString printProfile();
    static bool setPrintProfile(const QString& layout);
    static bool guideOff();
    static bool setGuideOff(bool off);
    static QString buyMode();
    static bool setBuyMode(const QString& mode);
    static QString lastEmail();
    static bool setLastEmail(const QString& email);

    static QList<qint64> annHidden();
    static bool hideAnn(qint64 id);

    // Drafts are filed under "draft_" + name; see DraftSlot for a name fixed at form creation.
    static std::optional<Json> draft(const QString& name);
    static bool setDraft(const QString& name, const Json& values);
    static bool removeDraft(const QString& name);

    // Removes the token, the profile and the parked owner token, and empties the response cache.
    static bool clearSession();

    // Milliseconds since 1970-01-01 UTC; replaceable so that draft ages can be tested exactly.
    // An empty function restores the system clock.
    static void setClock(std::function<qint64()> clock);
    static qint64 now();
};
