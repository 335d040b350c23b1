/*
 * Keeps the JSON answers of selected read requests in a key-value container, so they can be served
 * again when the network is gone. A caller asks cacheable() first, builds the key with key(),
 * stores with write() or writeText() and fetches with read(). Answers are held as JSON text under
 * their key, beside an index entry that lists the keys from oldest to newest write and bounds how
 * many are kept. A failed store is swallowed, and an unusable copy reads as none.
 */
#include "core/api/api_cache.h"

#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

KvContainer& store()
{
    return KvContainer::open(QString::fromLatin1(ApiCache::kContainer));
}

// Digests the part of the token before its first ':', or the whole token when it has none. Without
// a token the account is empty and still gets a digest of its own.
QString accountTag()
{
    const QString token = AppStorage::token().value_or(QString());
    const QString account = token.section(QLatin1Char(':'), 0, 0);
    // Hashed once per account, not once per request.
    static QString lastAccount;
    static QString lastTag;
    // The emptiness test serves the first call: with no token the account already equals the
    // initial lastAccount, and the comparison alone would leave the tag empty.
    if (lastTag.isEmpty() || account != lastAccount) {
        lastAccount = account;
        lastTag = QString::fromLatin1(QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256).toHex());
    }
    return lastTag;
}

} // namespace

const QStringList& ApiCache::endpoints()
{
    static const QStringList kList = {
        QStringLiteral("dashboard"),        QStringLiteral("repairs_list"),       QStringLiteral("repairs_detail"),
        QStringLiteral("customers_list"),   QStringLiteral("customers_detail"),   QStringLiteral("inventory_list"),
        QStringLiteral("inventory_detail"), QStringLiteral("parts_list"),         QStringLiteral("expenses_list"),
        QStringLiteral("reports_summary"),  QStringLiteral("lookup_repair_form"), QStringLiteral("lookup_brands"),
        QStringLiteral("lookup_models"),    QStringLiteral("settings_get"),       QStringLiteral("users_list"),
        QStringLiteral("store_lists"),      QStringLiteral("templates"),          QStringLiteral("categories_list"),
        QStringLiteral("referral"),
    };
    return kList;
}

void ApiCache::init()
{
    store();
}

bool ApiCache::cacheable(const QString& endpoint, const Json& query)
{
    if (!endpoints().contains(endpoint))
        return false;
    // A query without a page counts as the first page; page "2" is turned away.
    if (!query.is_object() || !query.contains("page"))
        return true;
    return JsonRead::str(query, "page") == QLatin1String("1");
}

// Sorting makes the key independent of the order in which the query was built: page "1" and sort
// "date" give "<tag>|repairs_list|page=1&sort=date" either way round.
QString ApiCache::key(const QString& endpoint, const Json& query)
{
    QStringList entries;
    if (query.is_object()) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : query.items())
            keys.push_back(k);
        std::sort(keys.begin(), keys.end()); // UTF-8 byte order is character-code order
        for (const std::string& k : keys)
            entries << QString::fromStdString(k) + QLatin1Char('=') + JsonRead::str(query, k);
    }
    return accountTag() + QLatin1Char('|') + endpoint + QLatin1Char('|') + entries.join(QLatin1Char('&'));
}

std::optional<Json> ApiCache::read(const QString& key)
{
    const std::shared_ptr<const Json> stored = store().find(key);
    // Answers are stored as strings and the index as an array, so asking for the index key yields
    // none.
    if (!stored || !stored->is_string())
        return std::nullopt;
    std::optional<Json> j = JsonLimits::parse(stored->get_ref<const std::string&>());
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

void ApiCache::write(const QString& key, const Json& answer)
{
    try {
        // dump() throws on text that is not valid UTF-8, so it has to stay inside the try.
        writeText(key, answer.dump());
    } catch (const std::exception&) {
        // An answer that cannot be stored only means no offline copy.
    }
}

void ApiCache::writeText(const QString& key, std::string text)
{
    try {
        KvContainer& s = store();
        const QString indexKey = QString::fromLatin1(kIndexKey);
        QStringList index;
        if (const std::shared_ptr<const Json> stored = s.find(indexKey); stored && stored->is_array()) {
            for (const Json& k : *stored) {
                if (k.is_string())
                    index << QString::fromStdString(k.get<std::string>());
            }
        }
        // A key written again moves to the end instead of appearing twice; reading does not move
        // it.
        index.removeAll(key);
        index << key;
        // One write for the answer, the index and what falls out of it, made off the GUI thread.
        s.edit(
            [&](KvContainer::Edit& e) {
                e.set(key, std::move(text));
                // With 120 keys kept, a 121st pushes out the one at the front. The key just
                // written is last, so it cannot evict itself.
                while (index.size() > kMaxKeys)
                    e.remove(index.takeFirst());
                Json list = Json::array();
                for (const QString& k : index)
                    list.push_back(k.toStdString());
                e.set(indexKey, std::move(list));
            },
            KvContainer::Write::Later);
    } catch (const std::exception&) {
        // An answer that cannot be stored only means no offline copy.
    }
}

void ApiCache::clear()
{
    store().clear();
}
