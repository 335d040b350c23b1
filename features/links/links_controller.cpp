/*
 * Holds the saved links and the presets on offer, and derives the visible lists from them on each
 * call, by category and search text. Nothing derived is stored, so a filter change only has to
 * emit changed() for the views to ask again. Pinning, deleting and adding presets go through
 * post_, which reloads everything after a success instead of patching the lists here.
 */
#include "features/links/links_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/platform/launch.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>
#include <QUrl>

namespace {

const QString kLinks = QStringLiteral("links");

// The opening is only counted: whether the service took it changes nothing here.
QCoro::Task<> reportClick(int id)
{
    try {
        Json values{{"action", "click"}, {"id", id}};
        auto post = ApiClient::I().post(kLinks, std::move(values));
        co_await post;
    } catch (...) {
    }
}

// Accepts http and https with a host, in any letter case. A bare host name without a scheme parses
// as a path, so its host is empty and it is refused.
bool isWebAddress(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

LinksController::LinksController(QObject* parent) : Controller(parent)
{
    // The derived lists follow the filter at once: the search has no pause.
    connect(category.notifier(), &ObsNotifier::changed, this, [this] { Q_EMIT changed(); });
    connect(search.notifier(), &ObsNotifier::changed, this, [this] { Q_EMIT changed(); });
}

LinksController::~LinksController() = default;

void LinksController::onInit()
{
    detached(load());
}

QString LinksController::query_() const
{
    return search.get().trimmed().toLower();
}

// Filled only while nothing is filtered: a category or a search text empties it. Pinned links are
// not taken out of sections(), so they appear there as well.
QList<LinkItem> LinksController::pinned() const
{
    QList<LinkItem> out;
    if (!category.get().isEmpty() || !query_().isEmpty())
        return out;
    for (const LinkItem& l : links.get()) {
        if (l.pin)
            out.append(l);
    }
    return out;
}

// Follows the order of LinkCats::all(), not that of the answer, and leaves out sections without a
// match. Category and search narrow the result together.
QList<LinksController::Section> LinksController::sections() const
{
    const QString query = query_();
    QList<Section> out;
    for (const QString& cat : LinkCats::all()) {
        if (!category.get().isEmpty() && category.get() != cat)
            continue;
        Section s{cat, {}};
        for (const LinkItem& l : links.get()) {
            if (l.section() == cat && l.matches(query))
                s.links.append(l);
        }
        if (!s.links.isEmpty())
            out.append(s);
    }
    return out;
}

int LinksController::count(const QString& cat) const
{
    int n = 0;
    for (const LinkItem& l : links.get())
        n += l.cat == cat ? 1 : 0;
    return n;
}

// Counts over all the links, not the search result, so the chips do not come and go while the user
// types.
QStringList LinksController::chipCategories() const
{
    QStringList out;
    for (const QString& cat : LinkCats::all()) {
        if (count(cat) > 0)
            out.append(cat);
    }
    return out;
}

void LinksController::chooseCategory(const QString& cat)
{
    // Choosing the active category again clears it: "tools" twice ends with no category filter.
    category.set(category.get() == cat ? QString() : cat);
}

QCoro::Task<> LinksController::load()
{
    // Numbers the loads so that the latest one wins. If load 1 answers after load 2 has started, 1
    // no longer equals 2 and its answer is dropped, with the loading flag left to load 2.
    const int generation = ++generation_;
    QPointer<LinksController> self(this);
    error.set(nullptr);
    try {
        auto request = ApiClient::I().get(kLinks);
        const Json answer = co_await request;
        if (!self || generation != generation_)
            co_return;
        // Both lists are read in full before either is set, so an answer that throws while being
        // read leaves the former links and presets in place.
        QList<LinkItem> held;
        for (const Json& item : JsonRead::listv(answer, "data"))
            held.append(LinkItem::from(item));
        QList<LinkPreset> offered;
        for (const Json& item : JsonRead::listv(answer, "presets"))
            offered.append(LinkPreset::from(item));
        links.set(std::move(held));
        presets.set(std::move(offered));
    } catch (...) {
        // The same test as for an answer: a late failure must not put an error over a newer load.
        if (!self || generation != generation_)
            co_return;
        error.set(std::current_exception());
    }
    loading.set(false);
    Q_EMIT changed();
}

void LinksController::open(const LinkItem& link)
{
    if (!isWebAddress(link.url)) {
        Notices::error(tx(QStringLiteral("err.bad_url")));
        return;
    }
    // The count and the launch run side by side, so a slow or failed report does not hold up the
    // opening.
    detached(reportClick(link.id));
    detached(Launch::url(link.url));
}

// GCC 12 mis-builds an initializer list written inside a co_await: the bodies are built first.
QCoro::Task<bool> LinksController::pin(int id)
{
    Json values{{"action", "pin"}, {"id", id}};
    co_return co_await post_(std::move(values));
}

QCoro::Task<bool> LinksController::remove(int id)
{
    Json values{{"action", "delete"}, {"id", id}};
    co_return co_await post_(std::move(values));
}

QCoro::Task<bool> LinksController::addPresets(QList<int> picked)
{
    // An empty choice sends no request and returns false without a notice.
    if (picked.isEmpty())
        co_return false;
    Json pre = Json::array();
    for (const int i : picked)
        pre.push_back(i);
    Json values{{"action", "presets"}, {"pre", std::move(pre)}};
    // post_ returns after its reload, so the notice comes once the new links have been asked for.
    const bool ok = co_await post_(std::move(values));
    if (ok)
        Notices::success(tx(QStringLiteral("links.saved")));
    co_return ok;
}

// Returns whether the service took the change. A reload that fails afterwards shows in `error`,
// and the result is still true.
QCoro::Task<bool> LinksController::post_(Json values)
{
    QPointer<LinksController> self(this);
    try {
        auto post = ApiClient::I().post(kLinks, std::move(values));
        co_await post;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        co_return false;
    }
    // The post may outlive the controller; then there is nothing left to reload.
    if (self)
        co_await self->load();
    co_return true;
}
