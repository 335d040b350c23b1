/*
 * Turns a list of rows and a query into one page of an answer. The endpoint builds the object with
 * chained calls, each storing one setting and returning the same object, and ends with answer(),
 * which filters by search, counts and picks by tab, sorts and then cuts the page. That order
 * matters: the tab counts must see every row the search found, while the total covers the chosen
 * tab only. Rows are handled as pointers, so they must stay in place until answer() returns.
 */
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_shop.h"

#include <algorithm>
#include <string>
#include <vector>

DemoPagedList::DemoPagedList(int defaultLimit, int maxLimit) : defaultLimit_(defaultLimit), maxLimit_(maxLimit) {}

DemoPagedList::Texts DemoPagedList::fields(std::initializer_list<const char*> keys)
{
    // The keys are copied because the array behind an initializer_list does not outlive the call.
    // Only the pointers are copied, so the key texts must live on by themselves, as literals do.
    return [keys = std::vector<const char*>(keys)](const Json& row) {
        QStringList texts;
        for (const char* key : keys)
            texts << DemoShop::textOf(row, key);
        return texts;
    };
}

DemoPagedList& DemoPagedList::searchIn(Texts texts)
{
    texts_ = std::move(texts);
    return *this;
}

DemoPagedList& DemoPagedList::searchPhonesIn(Texts phones)
{
    phones_ = std::move(phones);
    return *this;
}

DemoPagedList& DemoPagedList::sortBy(const QString& name, Before before)
{
    sorts_.append({name, std::move(before)});
    return *this;
}

DemoPagedList& DemoPagedList::tabs(Json counts, Texts keysOf, Keeps shows)
{
    tabs_ = Tabs{std::move(counts), std::move(keysOf), std::move(shows)};
    return *this;
}

DemoPagedList& DemoPagedList::show(Shown shown)
{
    shown_ = std::move(shown);
    return *this;
}

bool DemoPagedList::finds(const Json& row, const QString& search) const
{
    if (texts_) {
        const QStringList texts = texts_(row);
        if (std::any_of(texts.cbegin(), texts.cend(),
                        [&search](const QString& t) { return t.contains(search, Qt::CaseInsensitive); }))
            return true;
    }
    if (!phones_)
        return false;
    const QString digits = DemoShop::digitsOf(search);
    // One letter rules the phones out, and so do fewer than three digits, which would match far
    // too many numbers. "(500) 11" becomes 50011 and is found in "0 500 110 22".
    const bool numberOnly = std::none_of(search.cbegin(), search.cend(), [](QChar ch) { return ch.isLetter(); });
    if (!numberOnly || digits.size() < 3)
        return false;
    const QStringList phones = phones_(row);
    return std::any_of(phones.cbegin(), phones.cend(),
                       [&digits](const QString& p) { return DemoShop::digitsOf(p).contains(digits); });
}

HttpResponse DemoPagedList::answer(const Json& query, const QList<const Json*>& rows, const Json& extra) const
{
    const int page = std::max(1, DemoShop::intOf(query, "page", 1));
    int limit = DemoShop::intOf(query, "limit", defaultLimit_);
    if (limit <= 0)
        limit = defaultLimit_;
    limit = std::min(limit, maxLimit_);
    // A list that names nothing to search has no search.
    const QString search = texts_ || phones_ ? DemoShop::textOf(query, "search").trimmed() : QString();

    Json counts = tabs_ ? tabs_->counts : Json::object();
    QList<const Json*> picked;
    for (const Json* row : rows) {
        if (!search.isEmpty() && !finds(*row, search))
            continue;
        if (tabs_) {
            for (const QString& key : tabs_->keysOf(*row)) {
                const std::string k = key.toStdString();
                // A key without a tab is passed over, so it adds no new entry to the counts.
                if (counts.contains(k))
                    counts[k] = counts[k].get<int>() + 1;
            }
            if (!tabs_->shows(*row))
                continue;
        }
        picked.append(row);
    }

    if (!sorts_.isEmpty()) {
        const QString name = DemoShop::textOf(query, "sort");
        const auto named =
            std::find_if(sorts_.cbegin(), sorts_.cend(), [&name](const Sort& s) { return s.name == name; });
        // Both outcomes are elements of sorts_, so the reference stays good for the whole sort.
        const Before& before = (named == sorts_.cend() ? sorts_.front() : *named).before;
        std::stable_sort(picked.begin(), picked.end(),
                         [&before](const Json* a, const Json* b) { return before(*a, *b); });
    }

    const int total = int(picked.size());
    // Rounds up: 51 rows at 25 a page give 75 / 25 = 3 pages, and no rows still give 1.
    const int pages = std::max(1, (total + limit - 1) / limit);
    Json data = Json::array();
    // Worked out in qsizetype because a large page number would overflow int. Page 3 at 25 a page
    // starts at row 50; a page past the end gives no rows.
    for (qsizetype i = qsizetype(page - 1) * limit; i < std::min<qsizetype>(total, qsizetype(page) * limit); ++i)
        data.push_back(shown_ ? shown_(*picked[i]) : *picked[i]);

    Json out = {{"data", data}, {"pagination", {{"page", page}, {"pages", pages}, {"total", total}}}};
    if (tabs_)
        out["counts"] = counts;
    // Added last, so an extra key that is already in the answer replaces its value.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out[it.key()] = it.value();
    return Envelope::ok(out);
}
