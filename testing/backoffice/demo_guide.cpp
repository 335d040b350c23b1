// The fault guide: one endpoint, "guide", whose "action" picks the operation. GET "list" gives the
// device kinds with their counts and the faults of one kind (or, with a search, of every kind),
// GET "fault" one fault whole with the shop's own note, GET "suggest" the faults that fit a device,
// brand and model, POST "note" keeps or removes the shop's note (admins and cashiers only).
//
// The seed's "guide" holds the device kinds, categories and faults with their texts by language
// ("en" is the fallback); the headings ("labels") and difficulty names are the service's own, in
// the language of X-Lang. Notes are kept per branch.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Counted after trimming, in UTF-16 units as QString::size() gives them: 2000 is still accepted,
// 2001 is refused with 422.
constexpr int kMaxNote = 2000;
constexpr int kMaxSuggestions = 6;

// A request value the way PHP reads a number: empty or unreadable text is none.
std::optional<double> numberOf(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The text is copied because replace() works in place. A comma counts as the decimal point, so
    // "12,5" reads as 12.5, while "1,234.5" turns into "1.234.5" and is no number.
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

Json numberJson(std::optional<double> value)
{
    if (!value)
        return nullptr;
    // The bound keeps the cast within long long and within the range where a double holds whole
    // numbers exactly.
    if (*value == std::floor(*value) && std::fabs(*value) < 1e15)
        return static_cast<long long>(*value);
    return *value;
}

// Reads the guide for one request, with the caller's language and branch fixed at construction. It
// holds a reference into the shop's data and hands out pointers into it, so it must not outlive
// the request or be kept across a change to the guide.
class GuideView {
public:
    GuideView(const DemoShop& shop, const HttpRequest& request, const DemoSession& session)
        : guide_(DemoShop::objectOf(shop.data(), "guide")), sCode_(session.sCode)
    {
        // The first two letters decide, in lower case: "de-DE" and "DE" both read as "de". A
        // request without the header is answered in English.
        language_ = QString::fromLatin1(request.header("X-Lang").value_or("en")).left(2).toLower().toStdString();
    }

    // A text of the seed: the same in every language, or one per language with English as fallback.
    Json text(const Json& value) const
    {
        // An object is taken as texts by language; anything else, a list of steps for example, is
        // the same for everyone. The presence of the language key decides, so an empty text in the
        // caller's language is returned empty and does not fall back to English.
        if (value.is_object()) {
            if (value.contains(language_))
                return value[language_];
            return value.value("en", Json(""));
        }
        return value.is_null() ? Json("") : value;
    }

    Json textOf(const Json& object, const char* key) const
    {
        return object.is_object() && object.contains(key) ? text(object[key]) : Json("");
    }

    // Returned by reference on purpose: list takes begin() and end() from two separate calls, and
    // these must belong to the same list.
    const Json& faults() const { return DemoShop::listOf(guide_, "faults"); }

    // Returns the first fault with the id, or nullptr. The pointer leads into the shop's data and
    // stays good only while the fault list is unchanged.
    const Json* fault(int id) const
    {
        for (const Json& f : faults()) {
            if (DemoShop::intOf(f, "id") == id)
                return &f;
        }
        return nullptr;
    }

    // The argument is the whole guide object, not the array of notes inside it. Branch and fault
    // must both match, so one branch never sees the note of another.
    const Json* note(const Json& notes, int faultId) const
    {
        for (const Json& n : DemoShop::listOf(notes, "notes")) {
            if (DemoShop::intOf(n, "s_code") == sCode_ && DemoShop::intOf(n, "fault") == faultId)
                return &n;
        }
        return nullptr;
    }

    int defaultDevice() const { return DemoShop::intOf(guide_, "default_device", 0); }

    Json deviceName(int id) const
    {
        for (const Json& d : DemoShop::listOf(guide_, "devices")) {
            if (DemoShop::intOf(d, "id") == id)
                return textOf(d, "name");
        }
        return "";
    }

    // The fault stores a key, which is looked up among the translated category names. An unknown
    // key gives an empty text, not an error.
    Json categoryName(const Json& fault) const
    {
        const std::string key = DemoShop::textOf(fault, "category").toStdString();
        return textOf(DemoShop::objectOf(guide_, "categories"), key.c_str());
    }

    Json difficultyName(const Json& fault) const
    {
        const std::string key = DemoShop::textOf(fault, "difficulty").toStdString();
        return textOf(DemoShop::objectOf(guide_, "difficulties"), key.c_str());
    }

    // Falls back as a whole set: one label in the caller's language is enough for that set to be
    // used, and labels lacking in it are not filled in from English.
    Json labels() const
    {
        const Json& all = DemoShop::objectOf(guide_, "labels");
        const Json& own = DemoShop::objectOf(all, language_.c_str());
        return own.empty() ? DemoShop::objectOf(all, "en") : own;
    }

    // Matches the search in the caller's language and in English, ignoring case.
    bool matches(const Json& fault, const QString& q) const
    {
        // Handles both forms a text can take: a string is searched directly, a list such as the
        // symptoms matches when one of its strings does. Other values never match.
        const auto has = [&q](const Json& value) {
            if (value.is_string())
                return QString::fromStdString(value.get<std::string>()).contains(q, Qt::CaseInsensitive);
            if (value.is_array())
                return std::any_of(value.begin(), value.end(), [&q](const Json& item) {
                    return item.is_string()
                           && QString::fromStdString(item.get<std::string>()).contains(q, Qt::CaseInsensitive);
                });
            return false;
        };
        for (const char* key : {"title", "summary", "symptoms"}) {
            const Json& value = fault.contains(key) ? fault[key] : Json();
            // The second test reaches the English text even when the caller's language has its
            // own. A user reading "Display" can therefore still find the fault by typing "screen".
            if (has(text(value)) || (value.is_object() && has(value.value("en", Json()))))
                return true;
        }
        return false;
    }

private:
    const Json& guide_;
    int sCode_;
    std::string language_;
};

Json faultSummary(const GuideView& view, const Json& fault, bool hasNote)
{
    return {{"id", DemoShop::intOf(fault, "id")},
            {"category", DemoShop::textOf(fault, "category").toStdString()},
            {"category_name", view.categoryName(fault)},
            {"icon", DemoShop::textOf(fault, "icon").toStdString()},
            {"title", view.textOf(fault, "title")},
            {"summary", view.textOf(fault, "summary")},
            {"has_note", hasNote}};
}

HttpResponse list(const DemoShop& shop, const GuideView& view, const HttpRequest& request)
{
    // The device in use is sent back in the answer, so a caller who gave none, or a number below
    // 1, learns which kind the default picked.
    int device = DemoShop::intOf(request.query, "device");
    if (device <= 0)
        device = view.defaultDevice();
    // Trimming makes a search of blanks count as no search, which keeps the list limited to the
    // chosen kind.
    const QString q = DemoShop::textOf(request.query, "q").trimmed();

    Json devices = Json::array();
    for (const Json& d : DemoShop::listOf(DemoShop::objectOf(shop.data(), "guide"), "devices")) {
        const int id = DemoShop::intOf(d, "id");
        // Counts cover all faults of the kind and ignore the search, so they stay the same while
        // the user types.
        const auto count = std::count_if(view.faults().begin(), view.faults().end(),
                                         [id](const Json& f) { return DemoShop::intOf(f, "device") == id; });
        devices.push_back({{"id", id}, {"name", view.textOf(d, "name")}, {"count", count}});
    }
    // A search looks through every device kind; without one the list is the chosen kind's.
    Json items = Json::array();
    for (const Json& f : view.faults()) {
        // The condition is the reason to skip: without a search, a fault of another kind; with
        // one, a fault that does not match, whatever its kind.
        if (q.isEmpty() ? DemoShop::intOf(f, "device") != device : !view.matches(f, q))
            continue;
        // A const operator[] needs the key to exist. It does here, because the fault being walked
        // came out of "guide" itself.
        items.push_back(faultSummary(view, f, view.note(shop.data()["guide"], DemoShop::intOf(f, "id")) != nullptr));
    }
    return Envelope::ok({{"devices", devices}, {"items", items}, {"device", device}});
}

// Null tells the client that the branch has no note. Within a note, price and minutes may each be
// null, which differs from a stored 0.
Json noteJson(const Json* note)
{
    if (!note)
        return nullptr;
    return {{"price", note->contains("price") ? (*note)["price"] : Json()},
            {"minutes", note->contains("minutes") ? (*note)["minutes"] : Json()},
            {"note", DemoShop::textOf(*note, "note").toStdString()}};
}

HttpResponse fault(const DemoShop& shop, const GuideView& view, const HttpRequest& request)
{
    const Json* f = view.fault(DemoShop::intOf(request.query, "id"));
    if (!f)
        return Envelope::fail(404, QStringLiteral("not_found"));
    Json out = Json::object();
    out["id"] = DemoShop::intOf(*f, "id");
    out["icon"] = DemoShop::textOf(*f, "icon").toStdString();
    out["device"] = view.deviceName(DemoShop::intOf(*f, "device"));
    out["category_name"] = view.categoryName(*f);
    out["title"] = view.textOf(*f, "title");
    out["difficulty_name"] = view.difficultyName(*f);
    out["minutes"] = DemoShop::intOf(*f, "minutes");
    out["summary"] = view.textOf(*f, "summary");
    // A missing field reads as an empty text, so the check for an array turns it into an empty
    // list and the client can walk all four without testing them.
    for (const char* key : {"symptoms", "causes", "steps", "parts"})
        out[key] = view.textOf(*f, key).is_array() ? view.textOf(*f, key) : Json::array();
    out["warning"] = view.textOf(*f, "warning");
    out["tips"] = view.textOf(*f, "tips");
    out["url"] = DemoShop::textOf(*f, "url").toStdString();
    out["labels"] = view.labels();
    out["my"] = noteJson(view.note(shop.data()["guide"], out["id"].get<int>()));
    return Envelope::ok({{"fault", out}});
}

HttpResponse suggest(const GuideView& view, const HttpRequest& request)
{
    const int device = DemoShop::intOf(request.query, "device");
    const int brand = DemoShop::intOf(request.query, "brand");
    const int model = DemoShop::intOf(request.query, "model");
    // Only the device kind is required. A brand or model of 0 or less means not known and adds
    // nothing to the fit.
    if (device <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_input"));
    const auto listed = [](const Json& fault, const char* key, int id) {
        const Json& ids = DemoShop::listOf(fault, key);
        // The comparison is between JSON values: the number 7 in the list matches the id 7, the
        // text "7" does not.
        return id > 0 && std::any_of(ids.begin(), ids.end(), [id](const Json& v) { return v == id; });
    };
    // How closely a fault fits: 1 for the device kind, one more for the brand, one more for the model.
    QList<std::pair<int, const Json*>> fits;
    for (const Json& f : view.faults()) {
        if (DemoShop::intOf(f, "device") != device)
            continue;
        // For a fault that lists the brand when no model was given, the fit is 1 + 1 + 0 = 2; the
        // highest possible is 3. The pointer leads into the seed's list, which is not changed
        // here.
        fits.append({1 + int(listed(f, "brands", brand)) + int(listed(f, "models", model)), &f});
    }
    // The stable sort keeps the seed's order among equal fits: fits of 1, 3, 2, 3 come out as the
    // second, fourth, third and first fault.
    std::stable_sort(fits.begin(), fits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Json items = Json::array();
    for (const auto& [fit, f] : fits.mid(0, kMaxSuggestions))
        items.push_back({{"id", DemoShop::intOf(*f, "id")},
                         {"icon", DemoShop::textOf(*f, "icon").toStdString()},
                         {"title", view.textOf(*f, "title")},
                         {"fit", fit}});
    return Envelope::ok({{"items", items}});
}

// Every refusal comes before the first change, so a refused request leaves the old note in place.
// After that the old note is dropped and, unless all three texts are empty, a new one is added.
HttpResponse saveNote(DemoShop& shop, const HttpRequest& request, const DemoSession& session)
{
    // Only the shop's admins and cashiers keep notes; the owner acting as a technician is one.
    if (shop.user(session.userId).value("role", std::string()) == "technician")
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const GuideView view(shop, request, session);
    const int id = DemoShop::intOf(request.body, "id");
    if (!view.fault(id))
        return Envelope::fail(404, QStringLiteral("not_found"));
    const QString price = DemoShop::textOf(request.body, "price").trimmed();
    const QString minutes = DemoShop::textOf(request.body, "minutes").trimmed();
    const QString text = DemoShop::textOf(request.body, "note").trimmed();
    if (text.size() > kMaxNote)
        return Envelope::fail(422, QStringLiteral("invalid_input"));

    Json& guide = shop.data()["guide"];
    if (!guide.contains("notes") || !guide["notes"].is_array())
        guide["notes"] = Json::array();
    Json& notes = guide["notes"];
    for (auto it = notes.begin(); it != notes.end(); ++it) {
        if (DemoShop::intOf(*it, "s_code") == session.sCode && DemoShop::intOf(*it, "fault") == id) {
            notes.erase(it);
            // Erasing makes the iterator unusable, so the loop must end here. One match is enough,
            // since each save drops the earlier note of the same branch and fault before adding
            // its own.
            break;
        }
    }
    // Three empty texts remove the note.
    if (price.isEmpty() && minutes.isEmpty() && text.isEmpty())
        return Envelope::ok();
    // Minutes must be digits only: "15" is kept as a number, while "15.5" or "-5" is stored as
    // null. A price that cannot be read becomes null too, and the rest of the note is still saved.
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    notes.push_back({{"s_code", session.sCode},
                     {"fault", id},
                     {"price", numberJson(numberOf(price))},
                     {"minutes", whole.match(minutes).hasMatch() ? Json(minutes.toLongLong()) : Json()},
                     {"note", text.toStdString()}});
    return Envelope::ok();
}

} // namespace

// The handlers keep a reference to the shop, so it must outlive them. A new view is built for each
// GET because language and branch belong to the request.
void installGuide(DemoShop& shop)
{
    shop.get(QStringLiteral("guide"), {}, [&shop](const HttpRequest& request, const DemoSession& session) {
        const GuideView view(shop, request, session);
        const QString action = DemoShop::textOf(request.query, "action");
        if (action == QLatin1String("list"))
            return list(shop, view, request);
        if (action == QLatin1String("fault"))
            return fault(shop, view, request);
        if (action == QLatin1String("suggest"))
            return suggest(view, request);
        return Envelope::fail(400, QStringLiteral("invalid_action"));
    });
    shop.post(QStringLiteral("guide"), {}, [&shop](const HttpRequest& request, const DemoSession& session) {
        if (DemoShop::textOf(request.body, "action") != QLatin1String("note"))
            return Envelope::fail(400, QStringLiteral("invalid_action"));
        return saveNote(shop, request, session);
    });
}
