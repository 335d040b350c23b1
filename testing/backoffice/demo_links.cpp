// The shop's saved web links: GET "links" gives the store's links (each with whether this account
// may change it) and the suggested links with whether the store holds each already; POST "links"
// takes one `action`: "click" counts an opening, "pin" flips the pinned state, "delete", "save"
// (with `id` an edit, else a new link; the host is filled from the address) and "presets" (`pre`,
// the indexes of suggested links to add). An admin may change every link, anyone else only the
// links they added. Beside the endpoints, "/s2/favicons" answers as a favicon service does.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QUrl>

#include <algorithm>

namespace {

// save() keeps a category only if it is in this list; anything else is stored as "other".
const QStringList kCategories = {
    QStringLiteral("official"), QStringLiteral("firmware"),  QStringLiteral("schematics"), QStringLiteral("tools"),
    QStringLiteral("groups"),   QStringLiteral("suppliers"), QStringLiteral("other"),
};

// A 16 × 16 picture in the brand's two greens.
constexpr char kFavicon[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08\x06\x00"
    "\x00\x00\x1f\xf3\xff\x61\x00\x00\x00\x22\x49\x44\x41\x54\x78\xda\x63\x30\x9f\xd6\xfc\x9f\x12\xcc\x30\xb8\x0c"
    "\x10\xf2\xf3\x22\x0a\x8f\x1a\x30\x6a\x00\x6d\x0d\x18\x9a\x99\x09\x00\xc8\xb9\x0e\x47\x5e\x9c\x32\xc4\x00\x00"
    "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Puts the shape in place on each access, so callers can loop over "items" or append to it whether
// or not the seed holds links. An existing "links" object keeps its other keys, such as "presets".
Json& book(DemoShop& shop)
{
    Json& links = shop.data()["links"];
    if (!links.is_object())
        links = Json::object();
    if (!links["items"].is_array())
        links["items"] = Json::array();
    return links;
}

// The host as the service stores it: lower case, without "www."; an address typed without a
// scheme is read as a web address.
QString hostOf(const QString& url)
{
    // QUrl reads text without a scheme as a path and leaves the host empty, which is what sends it
    // to the second try. The stored address is not changed by this; only the host is worked out
    // from it.
    QUrl parsed(url, QUrl::TolerantMode);
    if (parsed.host().isEmpty())
        parsed = QUrl(QStringLiteral("http://") + url, QUrl::TolerantMode);
    QString host = parsed.host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

// Addresses compare without their case and trailing slashes.
QString sameAddress(const QString& url)
{
    QString out = url.trimmed().toLower();
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

// One request's view of the links, built in the handler for a single call of list() or act(). The
// links of all branches share one "items" array, so list(), find() and holds() go through mine()
// before they show or use a link. It keeps references to the shop and the session, which must
// outlive it.
class LinkBook {
public:
    // The store and the admin right are read once here and hold for the whole request. An account
    // without a role is not an admin.
    LinkBook(DemoShop& shop, const DemoSession& session)
        : shop_(shop),
          session_(session),
          store_(shop.storeOf(session)),
          admin_(shop.user(session.userId).value("role", std::string()) == "admin")
    {}

    Json& items() { return book(shop_)["items"]; }
    const Json& presets() { return DemoShop::listOf(book(shop_), "presets"); }

    bool mine(const Json& link) const { return DemoShop::intOf(link, "s_code") == store_; }
    // Judges only the account, not the branch, so it must be given links that mine() has accepted,
    // as list() and find() see to.
    bool canEdit(const Json& link) const { return admin_ || DemoShop::intOf(link, "by") == session_.userId; }

    // The pointer leads into the "items" array, so it must not be used after a link is added or
    // erased. Null stands for an unknown id and for another branch's link alike, and callers
    // answer not_found to both.
    Json* find(int id)
    {
        for (Json& link : items()) {
            if (mine(link) && DemoShop::intOf(link, "id") == id)
                return &link;
        }
        return nullptr;
    }

    // Looks at this branch's links only, so two branches can each hold the same address.
    bool holds(const QString& url)
    {
        return std::any_of(items().begin(), items().end(), [&](const Json& link) {
            return mine(link) && sameAddress(DemoShop::textOf(link, "url")) == sameAddress(url);
        });
    }

    // Runs over the links of every branch, not just this one's, so that a new id is unique in the
    // whole array. With ids 3 and 7 the next is 8, and an empty array starts at 1. Deleting the
    // link with the highest id frees that id for the next one.
    int nextId()
    {
        int top = 0;
        for (const Json& link : items())
            top = std::max(top, DemoShop::intOf(link, "id"));
        return top + 1;
    }

    // The link is stamped with the session's branch and user, which is what later makes it visible
    // to mine() and editable by its author. "pin" is stored as 0 or 1, while list() sends it as
    // true or false.
    void add(const QString& url, const QString& title, const QString& note, const QString& cat, bool pin)
    {
        items().push_back({{"id", nextId()},
                           {"s_code", store_},
                           {"by", session_.userId},
                           {"url", url.toStdString()},
                           {"title", title.toStdString()},
                           {"host", hostOf(url).toStdString()},
                           {"note", note.toStdString()},
                           {"cat", cat.toStdString()},
                           {"pin", pin ? 1 : 0},
                           {"clicks", 0}});
    }

    HttpResponse list()
    {
        Json data = Json::array();
        for (const Json& link : items()) {
            if (!mine(link))
                continue;
            data.push_back({{"id", DemoShop::intOf(link, "id")},
                            {"url", link.value("url", "")},
                            {"title", link.value("title", "")},
                            {"host", link.value("host", "")},
                            {"note", link.value("note", "")},
                            {"cat", link.value("cat", "other")},
                            {"pin", DemoShop::intOf(link, "pin") != 0},
                            {"can_edit", canEdit(link)}});
        }
        Json offered = Json::array();
        int index = 0;
        for (const Json& preset : presets()) {
            // "i" is the preset's place in the list, the number that addPresets() expects back in
            // "pre", so it has to move on for held presets too.
            offered.push_back({{"i", index++},
                               {"title", preset.value("title", "")},
                               {"host", hostOf(DemoShop::textOf(preset, "url")).toStdString()},
                               {"cat", preset.value("cat", "other")},
                               {"have", holds(DemoShop::textOf(preset, "url"))}});
        }
        return Envelope::ok({{"data", data}, {"presets", offered}});
    }

    HttpResponse act(const Json& body)
    {
        const QString action = DemoShop::textOf(body, "action");
        // These two come before the lookup because they need no existing link: save may create
        // one, and presets carries its own list of indexes.
        if (action == QLatin1String("save"))
            return save(body);
        if (action == QLatin1String("presets"))
            return addPresets(body);
        Json* link = find(DemoShop::intOf(body, "id"));
        // The lookup has run by now, but its result is tested after the action name, so an unknown
        // action answers invalid_action whatever the id.
        if (action != QLatin1String("click") && action != QLatin1String("pin") && action != QLatin1String("delete"))
            return Envelope::fail(400, QStringLiteral("invalid_action"));
        if (!link)
            return Envelope::fail(404, QStringLiteral("not_found"));
        // Counted before the canEdit() test, because opening a link is open to accounts that may
        // not change it.
        if (action == QLatin1String("click")) {
            (*link)["clicks"] = DemoShop::intOf(*link, "clicks") + 1;
            return Envelope::ok();
        }
        if (!canEdit(*link))
            return Envelope::fail(403, QStringLiteral("forbidden"));
        if (action == QLatin1String("pin")) {
            (*link)["pin"] = DemoShop::intOf(*link, "pin") != 0 ? 0 : 1;
            return Envelope::ok();
        }
        // The id is copied out first because remove_if() moves elements about while link still
        // points into the array.
        const int id = DemoShop::intOf(*link, "id");
        Json& all = items();
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const Json& l) { return mine(l) && DemoShop::intOf(l, "id") == id; }),
                  all.end());
        return Envelope::ok();
    }

private:
    HttpResponse save(const Json& body)
    {
        const QString url = DemoShop::textOf(body, "url").trimmed();
        if (url.isEmpty())
            return Envelope::fail(422, QStringLiteral("required"));
        QString cat = DemoShop::textOf(body, "cat");
        if (!kCategories.contains(cat))
            cat = QStringLiteral("other");
        const QString title = DemoShop::textOf(body, "title").trimmed();
        const QString note = DemoShop::textOf(body, "note").trimmed();
        const bool pin = DemoShop::intOf(body, "pin") != 0;
        // The presence of the key decides, not its value, so an id that matches nothing answers
        // not_found instead of adding a link.
        if (!body.contains("id")) {
            add(url, title.isEmpty() ? hostOf(url) : title, note, cat, pin);
            return Envelope::ok();
        }
        // There is no partial edit: address, host, title, note, category and pin are all written
        // from the body. The clicks, the author and the branch stay as they were.
        Json* link = find(DemoShop::intOf(body, "id"));
        if (!link)
            return Envelope::fail(404, QStringLiteral("not_found"));
        if (!canEdit(*link))
            return Envelope::fail(403, QStringLiteral("forbidden"));
        (*link)["url"] = url.toStdString();
        (*link)["host"] = hostOf(url).toStdString();
        (*link)["title"] = (title.isEmpty() ? hostOf(url) : title).toStdString();
        (*link)["note"] = note.toStdString();
        (*link)["cat"] = cat.toStdString();
        (*link)["pin"] = pin ? 1 : 0;
        return Envelope::ok();
    }

    HttpResponse addPresets(const Json& body)
    {
        const Json& picked = DemoShop::listOf(body, "pre");
        const Json& offered = presets();
        int added = 0;
        for (const Json& index : picked) {
            if (!index.is_number_integer())
                return Envelope::fail(400, QStringLiteral("invalid_input"));
            const int i = index.get<int>();
            // Indexes count from 0, so with 5 presets 0 to 4 are accepted.
            if (i < 0 || i >= int(offered.size()))
                return Envelope::fail(400, QStringLiteral("invalid_input"));
            const Json& preset = offered[size_t(i)];
            const QString url = DemoShop::textOf(preset, "url");
            // A link added in one round is seen by holds() in the next, so an index sent twice
            // adds one link and counts once. A preset already held is passed over without an
            // error.
            if (holds(url))
                continue;
            add(url, DemoShop::textOf(preset, "title"), QString(), DemoShop::textOf(preset, "cat"), false);
            ++added;
        }
        // An empty selection is a bad request, while a selection whose presets are all held
        // already answers ok with "added" at 0.
        if (picked.empty())
            return Envelope::fail(400, QStringLiteral("invalid_input"));
        return Envelope::ok({{"added", added}});
    }

    DemoShop& shop_;
    const DemoSession& session_;
    int store_;
    bool admin_;
};

} // namespace

void installLinks(DemoShop& shop)
{
    shop.get(QStringLiteral("links"), {},
             [&shop](const HttpRequest&, const DemoSession& s) { return LinkBook(shop, s).list(); });
    shop.post(QStringLiteral("links"), {},
              [&shop](const HttpRequest& r, const DemoSession& s) { return LinkBook(shop, s).act(r.body); });

    shop.publicPath(QStringLiteral("/s2/favicons"), [](const HttpRequest& r) {
        if (DemoShop::textOf(r.query, "domain").isEmpty())
            return HttpResponse::text(400, "domain missing");
        // The length is given because the picture contains zero bytes, which would cut it short if
        // it were read as a C string. The 1 taken off is the zero that ends the literal.
        return HttpResponse::text(200, QByteArray(kFavicon, sizeof(kFavicon) - 1), "image/png");
    });
}
