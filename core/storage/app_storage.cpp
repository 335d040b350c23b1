/*
 * Keeps settings, the session and drafts as JSON values in one key-value container; a second one,
 * for cached data, is only reloaded and cleared here. Getters check the stored type and treat a
 * mismatch as absent, so a damaged value gives the default or none. A failed write reaches a
 * shared watcher that shows a notice, unless setSession() has silenced it to report the result
 * itself. Tokens are sealed on the way in, then unsealed and checked again on the way out. Drafts
 * carry a time from a replaceable clock and expire.
 */
#include "core/storage/app_storage.h"

#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>

#include <QtNumeric>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// These names are the stored format: renaming one leaves the value saved under the old name
// unread.
const QString kToken = QStringLiteral("token");
const QString kOwnerToken = QStringLiteral("owner_token");
const QString kProfile = QStringLiteral("profile");
const QString kLocale = QStringLiteral("locale");
const QString kThemeMode = QStringLiteral("theme_mode");
const QString kMotion = QStringLiteral("motion");
const QString kUpdateSkipped = QStringLiteral("update_skipped");
const QString kWaMode = QStringLiteral("wa_mode");
const QString kWaAfterStatus = QStringLiteral("wa_after_status");
const QString kPrintProfile = QStringLiteral("print_profile");
const QString kGuideOff = QStringLiteral("guide_off");
const QString kBuyMode = QStringLiteral("buy_mode");
const QString kLastEmail = QStringLiteral("last_email");
const QString kAnnHidden = QStringLiteral("ann_hidden");
const QString kDraftPrefix = QStringLiteral("draft_");

// A function-local static, so the clock is constructed before its first use. It stays empty until
// setClock() gives one.
std::function<qint64()>& clockFn()
{
    static std::function<qint64()> clock;
    return clock;
}

// A failed write is told once, and again only after a write has succeeded in between: a draft
// saved on every keystroke to a full disk must not bring a notice per key.
struct WriteNotice {
    bool shown = false;
    int quiet = 0; // writes whose caller reports their failure itself
};

WriteNotice& writeNotice()
{
    static WriteNotice notice;
    return notice;
}

// Success clears `shown` before `quiet` is looked at, so even a silenced write re-arms the notice.
// Fail, fail, succeed, fail gives two notices: for the first failure and the last.
void watchWrite(bool written)
{
    WriteNotice& notice = writeNotice();
    if (written) {
        notice.shown = false;
        return;
    }
    if (notice.quiet > 0 || notice.shown)
        return;
    notice.shown = true;
    Notices::error(tx(QString::fromLatin1(AppStorage::kWriteFailedKey)));
}

// The first call also installs the write watch; the static's initialiser runs once, so later calls
// only open the container.
KvContainer& store()
{
    KvContainer& box = KvContainer::open(QString::fromLatin1(AppStorage::kContainer));
    // Every writer of the container is watched, those beside this facade included.
    [[maybe_unused]] static const bool watched = (box.setWriteWatch(&watchWrite), true);
    return box;
}

std::optional<QString> text(const QString& key)
{
    const auto value = store().get(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

bool flag(const QString& key, bool absent)
{
    const auto value = store().get(key);
    if (!value || !value->is_boolean())
        return absent;
    return value->get<bool>();
}

bool setText(const QString& key, const QString& value)
{
    return store().set(key, value.toStdString());
}

// No value removes the key, while an empty text is stored and reads back as present.
bool setOptionalText(const QString& key, const std::optional<QString>& value)
{
    if (value)
        return setText(key, *value);
    return store().remove(key);
}

// A stored token that could not go into a header as it is reads as none.
std::optional<QString> secret(const QString& key)
{
    const auto stored = text(key);
    if (!stored)
        return std::nullopt;
    std::optional<QString> plain = Protector::unprotectText(*stored);
    if (plain && !AppStorage::isUsableToken(*plain))
        return std::nullopt;
    return plain;
}

std::optional<QString> sealed(const QString& plain)
{
    if (!AppStorage::isUsableToken(plain))
        return std::nullopt;
    return Protector::protectText(plain);
}

// False means either that the text could not be sealed, in which case the old value is dropped, or
// that the write itself failed.
bool setSecret(const QString& key, const QString& plain)
{
    const auto protectedText = sealed(plain);
    if (!protectedText) {
        // Never fall back to the clear text; an unreadable old value must not linger either.
        qWarning("store: could not protect %s, not stored", qPrintable(key));
        store().remove(key);
        return false;
    }
    return setText(key, *protectedText);
}

// Whole milliseconds of a stored number; anything else counts as 0.
qint64 wholeNumber(const Json& value)
{
    // Unsigned is tested first because is_number_integer() also accepts it. A value above the
    // qint64 maximum gives 0 here, unlike RouteArgs::integer(), which clamps it.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(u) : 0;
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        // Cuts towards zero: 1999.7 gives 1999. NaN fails the comparison below and gives 0. The
        // limit 9.2e18 lies just under 2^63 (about 9.223e18), so the conversion cannot overflow.
        const double d = std::trunc(value.get<double>());
        // Out of range (or not finite) cannot be a time or an id.
        return std::fabs(d) < 9.2e18 ? qint64(d) : 0;
    }
    return 0;
}

QString withoutDeprecatedCode(const QString& language)
{
    // Withdrawn ISO 639 codes some systems still report.
    static const QHash<QString, QString> replaced{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    return replaced.value(language, language);
}

} // namespace

void AppStorage::init()
{
    // Opening the container is enough: it also puts the write watch in place before the first
    // write made here.
    store();
}

void AppStorage::reload()
{
    KvContainer::open(QString::fromLatin1(kContainer)).reload();
    KvContainer::open(QString::fromLatin1(kCacheContainer)).reload();
}

KvContainer& AppStorage::container()
{
    return store();
}

std::optional<QString> AppStorage::token()
{
    return secret(kToken);
}

bool AppStorage::setToken(const QString& token)
{
    return setSecret(kToken, token);
}

std::optional<QString> AppStorage::ownerToken()
{
    return secret(kOwnerToken);
}

bool AppStorage::setOwnerToken(const std::optional<QString>& token)
{
    // An absent token and an empty one differ: absent removes the key and reports that write,
    // while empty cannot be sealed, so the key is removed but the result is false.
    if (token)
        return setSecret(kOwnerToken, *token);
    return store().remove(kOwnerToken);
}

// Applied both before sealing and after unsealing, so tightening this rule also makes tokens
// already stored read as none.
bool AppStorage::isUsableToken(const QString& token)
{
    if (token.isEmpty() || token.size() > kMaxTokenLength)
        return false;
    for (const QChar c : token) {
        // A blank, a control character (CR LF would end the header) or anything beyond ASCII.
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

AppStorage::SessionWrite AppStorage::setSession(const QString& token, const Json& profile,
                                                const std::optional<QString>& ownerToken)
{
    // Both tokens are sealed before the store is touched, so NotSealed leaves the earlier session
    // as it was.
    const std::optional<QString> sealedToken = sealed(token);
    const std::optional<QString> sealedOwner = ownerToken ? sealed(*ownerToken) : std::nullopt;
    // An owner token that was given but cannot be sealed fails the whole call; one that was not
    // given is valid and clears the stored one below.
    if (!sealedToken || (ownerToken && !sealedOwner))
        return SessionWrite::NotSealed;
    KvContainer& box = store();
    const QString keys[] = {kToken, kProfile, kOwnerToken};
    std::shared_ptr<const Json> before[std::size(keys)];
    // Kept for the rollback; a null entry marks a key that was absent and has to be removed again.
    for (std::size_t i = 0; i < std::size(keys); ++i)
        before[i] = box.find(keys[i]);
    // The caller learns of a failure from the result, so the notice is held back. The guard lasts
    // until the function returns, which covers the rollback edit too, and lowers the count on an
    // exception as well.
    ++writeNotice().quiet;
    const auto loud = qScopeGuard([] { --writeNotice().quiet; });
    // One edit for the three keys, so the new token is not written apart from its profile and
    // owner token.
    const bool written = box.edit([&](KvContainer::Edit& e) {
        e.set(kToken, sealedToken->toStdString());
        e.set(kProfile, profile);
        if (sealedOwner)
            e.set(kOwnerToken, sealedOwner->toStdString());
        else
            e.remove(kOwnerToken);
    });
    if (written)
        return SessionWrite::Done;
    // The disk still holds the earlier session: memory goes back to it too.
    box.edit([&](KvContainer::Edit& e) {
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            if (before[i])
                e.set(keys[i], *before[i]);
            else
                e.remove(keys[i]);
        }
    });
    return SessionWrite::NotWritten;
}

std::optional<Json> AppStorage::profile()
{
    auto value = store().get(kProfile);
    // setProfile() stores whatever JSON it is given; anything but an object reads as none here.
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

bool AppStorage::setProfile(const Json& profile)
{
    return store().set(kProfile, profile);
}

const QList<QString>& AppStorage::supportedLocales()
{
    static const QList<QString> codes{QStringLiteral("ar"), QStringLiteral("tr"), QStringLiteral("en"),
                                      QStringLiteral("fr"), QStringLiteral("de")};
    return codes;
}

QString AppStorage::resolveLocale(const std::optional<QString>& stored, const QString& systemName)
{
    // The match is exact: a stored "EN" is not accepted and the system language decides.
    if (stored && supportedLocales().contains(*stored))
        return *stored;
    // Keeps what precedes the first "_" or "-": "tr_TR" and "tr-TR" both give "tr".
    QString language = systemName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    // For "iw_IL" the code "iw" becomes "he", which is not supported, so the result is "ar".
    language = withoutDeprecatedCode(language);
    if (supportedLocales().contains(language))
        return language;
    return QStringLiteral("ar");
}

QString AppStorage::locale()
{
    // The resolved code is not written back, so until a supported one is stored the result follows
    // the system language.
    return resolveLocale(text(kLocale), QLocale::system().name());
}

bool AppStorage::setLocale(const QString& code)
{
    return setText(kLocale, code);
}

QString AppStorage::themeMode()
{
    return text(kThemeMode).value_or(QStringLiteral("auto"));
}

bool AppStorage::setThemeMode(const QString& mode)
{
    return setText(kThemeMode, mode);
}

bool AppStorage::motion()
{
    // On unless a stored boolean says otherwise; a value of another type also counts as on.
    return flag(kMotion, true);
}

bool AppStorage::setMotion(bool on)
{
    return store().set(kMotion, on);
}

std::optional<QString> AppStorage::updateSkipped()
{
    return text(kUpdateSkipped);
}

bool AppStorage::setUpdateSkipped(const std::optional<QString>& version)
{
    return setOptionalText(kUpdateSkipped, version);
}

std::optional<QString> AppStorage::waMode()
{
    return text(kWaMode);
}

bool AppStorage::setWaMode(const QString& mode)
{
    return setText(kWaMode, mode);
}

bool AppStorage::waAfterStatus()
{
    return flag(kWaAfterStatus, true);
}

bool AppStorage::setWaAfterStatus(bool on)
{
    return store().set(kWaAfterStatus, on);
}

QString AppStorage::printProfile()
{
    return text(kPrintProfile).value_or(QStringLiteral("regular"));
}

bool AppStorage::setPrintProfile(const QString& layout)
{
    return setText(kPrintProfile, layout);
}

bool AppStorage::guideOff()
{
    return flag(kGuideOff, false);
}

bool AppStorage::setGuideOff(bool off)
{
    return store().set(kGuideOff, off);
}

QString AppStorage::buyMode()
{
    return text(kBuyMode).value_or(QStringLiteral("none"));
}

bool AppStorage::setBuyMode(const QString& mode)
{
    return setText(kBuyMode, mode);
}

QString AppStorage::lastEmail()
{
    return text(kLastEmail).value_or(QString());
}

bool AppStorage::setLastEmail(const QString& email)
{
    return setText(kLastEmail, email);
}

QList<qint64> AppStorage::annHidden()
{
    QList<qint64> ids;
    const auto value = store().get(kAnnHidden);
    if (!value || !value->is_array())
        return ids;
    for (const Json& item : *value) {
        // Entries that are not numbers are skipped, but a number out of range stays in the list as
        // 0.
        if (item.is_number())
            ids.append(wholeNumber(item));
    }
    return ids;
}

bool AppStorage::hideAnn(qint64 id)
{
    QList<qint64> ids = annHidden();
    // Hiding an id again moves it to the end instead of duplicating it. The list thus runs from
    // the earliest hidden to the latest, and trimming from the front drops the oldest.
    ids.removeAll(id);
    if (ids.size() > kAnnKeep)
        ids.remove(0, ids.size() - kAnnKeep);
    ids.append(id);
    Json list = Json::array();
    for (qint64 each : ids)
        list.push_back(each);
    return store().set(kAnnHidden, std::move(list));
}

std::optional<Json> AppStorage::draft(const QString& name)
{
    const QString key = kDraftPrefix + name;
    const auto record = store().get(key);
    if (!record || !record->is_object())
        return std::nullopt;
    const auto t = record->find("t");
    // A record without a time counts as saved at 0, so its age is the whole of now().
    const qint64 savedAt = t == record->end() ? 0 : wholeNumber(*t);
    // A damaged time reads as expired: one that overflows the age, or lies more than a lifetime ahead.
    qint64 age = 0;
    // With now() at 1000, a time of 400 gives age 600. A time of 1200 gives -200, which is still
    // accepted within one lifetime, so a clock set back a little does not lose the draft.
    if (qSubOverflow(now(), savedAt, &age) || age > kDraftLifeMs || age < -kDraftLifeMs) {
        store().remove(key);
        return std::nullopt;
    }
    const auto values = record->find("v");
    // Only the time check deletes a record; one whose values are missing or not an object reads as
    // none and stays stored.
    if (values == record->end() || !values->is_object())
        return std::nullopt;
    return *values;
}

bool AppStorage::setDraft(const QString& name, const Json& values)
{
    Json record = Json::object();
    // Each save restarts the lifetime. draft() looks up "t" and "v" by these names, so both
    // functions have to change together.
    record["t"] = now();
    record["v"] = values;
    return store().set(kDraftPrefix + name, std::move(record));
}

bool AppStorage::removeDraft(const QString& name)
{
    return store().remove(kDraftPrefix + name);
}

bool AppStorage::clearSession()
{
    // Removing the three keys in one edit keeps a profile or owner token from being left behind by
    // a separate write.
    const bool written = store().edit([](KvContainer::Edit& e) {
        e.remove(kToken);
        e.remove(kProfile);
        e.remove(kOwnerToken);
    });
    // The cache is emptied even when the edit above failed, and its own outcome is not part of the
    // result.
    KvContainer::open(QString::fromLatin1(kCacheContainer)).clear();
    return written;
}

void AppStorage::setClock(std::function<qint64()> clock)
{
    clockFn() = std::move(clock);
}

qint64 AppStorage::now()
{
    const auto& clock = clockFn();
    // An empty function, as before setClock() or after it is given one, falls back to the system
    // time. A replacement clock has to count in milliseconds too, since stored draft times are
    // compared with it.
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}
