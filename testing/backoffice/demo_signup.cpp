// What a visitor uses before having an account: the sign-up options, the country list, store registration
// and the password reset request.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kMinPassword = 6;
// Counts digits, not characters: "+1 (23) 45-67" has seven and passes.
constexpr int kMinPhoneDigits = 7;

bool isArray(const Json& v, const char* key)
{
    return v.is_object() && v.contains(key) && v[key].is_array();
}

// Returns a copy, unlike DemoShop::listOf(), so the list may be kept while the data changes.
Json listOf(const Json& v, const char* key)
{
    return isArray(v, key) ? v[key] : Json::array();
}

bool wellFormedEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]{2,}$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(email).hasMatch();
}

qsizetype digitCount(const QString& text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A store type as the caller's language names it: its label and devices from "label_in" and
// "devices_in" where they have the language, else the seed's own.
Json storeTypeIn(Json type, const std::string& language)
{
    // For "de", a label_in of {"de": "Handys"} replaces the label "Phones"; for "fr" that label
    // stays. The wording maps are erased either way, so the caller gets one text per key. `type`
    // is a copy, so the seed keeps them.
    for (const auto& [worded, key] : {std::pair{"label_in", "label"}, std::pair{"devices_in", "devices"}}) {
        if (type.contains(worded) && type[worded].is_object() && type[worded].contains(language))
            type[key] = type[worded][language];
        type.erase(worded);
    }
    return type;
}

// Where the back office serves a store type's picture, when it has one.
QString storeTypeIconPath(const std::string& key)
{
    return QStringLiteral("/uploads/store-types/") + QString::fromStdString(key) + QStringLiteral(".png");
}

// The file name must match the one in storeTypeIconPath(): signupOptions() looks for this resource
// before it gives out that address, and installSignup() serves each file under its own name.
QString storeTypeIconResource(const std::string& key)
{
    return QStringLiteral(":/backoffice/store_types/") + QString::fromStdString(key) + QStringLiteral(".png");
}

// The sign-up options: store types and currencies under "signup", countries at the top (settings use them too).
// `origin` ("http://host:port") makes each type's picture address whole.
Json signupOptions(const Json& data, const std::string& language = "en", const QString& origin = {})
{
    const Json signup = data.contains("signup") && data["signup"].is_object() ? data["signup"] : Json::object();
    Json currencies =
        signup.contains("currencies") && signup["currencies"].is_object() ? signup["currencies"] : Json::object();
    Json types = Json::array();
    for (const Json& type : listOf(signup, "store_types")) {
        Json shown = storeTypeIn(type, language);
        const std::string key = shown.value("key", std::string());
        // Without an origin, as in registerStore(), or without a picture file, no icon_url is set
        // here.
        if (!origin.isEmpty() && QFile::exists(storeTypeIconResource(key)))
            shown["icon_url"] = (origin + storeTypeIconPath(key)).toStdString();
        types.push_back(std::move(shown));
    }
    return {{"store_types", types}, {"countries", listOf(data, "countries")}, {"currencies", currencies}};
}

// Ids are compared as text, so a stored 49 matches "49" from a form. An empty id finds nothing,
// even when a country record has no id.
Json countryById(const Json& countries, const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    for (const Json& c : countries) {
        if (DemoShop::textOf(c, "id") == id)
            return c;
    }
    return nullptr;
}

bool hasStoreType(const Json& types, const QString& key)
{
    return !key.isEmpty() && std::any_of(types.begin(), types.end(), [&key](const Json& t) {
        return DemoShop::textOf(t, "key") == key;
    });
}

// Every field problem at once, field key to error code, so that the form can show them all.
Json registrationErrors(const Json& body, const Json& options)
{
    // Stays an empty object when all is well. A field gets one code at most, as its format is
    // checked only once there is a value.
    Json errors = Json::object();
    if (DemoShop::textOf(body, "u_name").trimmed().isEmpty())
        errors["u_name"] = "required";

    const QString email = DemoShop::textOf(body, "u_email").trimmed();
    if (email.isEmpty())
        errors["u_email"] = "required";
    else if (!wellFormedEmail(email))
        errors["u_email"] = "invalid_email";

    // Not trimmed, unlike the name and phone: spaces are part of the password and count towards
    // its length.
    const QString password = DemoShop::textOf(body, "u_password");
    if (password.isEmpty())
        errors["u_password"] = "required";
    else if (password.size() < kMinPassword)
        errors["u_password"] = "password_too_short";

    const QString phone = DemoShop::textOf(body, "u_phone").trimmed();
    if (phone.isEmpty())
        errors["u_phone"] = "required";
    else if (digitCount(phone) < kMinPhoneDigits)
        errors["u_phone"] = "invalid_phone";

    if (DemoShop::textOf(body, "s_name").trimmed().isEmpty())
        errors["s_name"] = "required";
    // `options` must come from signupOptions(), which sets the three keys read from here on;
    // reading an absent key of a const Json is undefined.
    if (countryById(options["countries"], DemoShop::textOf(body, "s_country")).is_null())
        errors["s_country"] = "invalid_country";
    const QString currency = DemoShop::textOf(body, "s_currency");
    if (currency.isEmpty() || !options["currencies"].contains(currency.toStdString()))
        errors["s_currency"] = "invalid_currency";
    if (!hasStoreType(options["store_types"], DemoShop::textOf(body, "store_type")))
        errors["store_type"] = "invalid_store_type";
    return errors;
}

// One number range covers the shop, its branches and the registered stores: store 1, branches 1
// and 2 and a registered 3 give 4. A code shared with a branch would make DemoShop::storeOf() take
// the new store for part of the demo shop.
int nextStoreCode(const Json& data)
{
    int top = DemoShop::intOf(data.value("store", Json::object()), "s_code");
    for (const char* list : {"branches", "stores"}) {
        for (const Json& s : listOf(data, list))
            top = std::max(top, DemoShop::intOf(s, "s_code"));
    }
    return top + 1;
}

// Validates, adds the store and its admin to the data, then signs the admin in. Both refusals come
// before the first change, so a refused registration leaves nothing behind.
HttpResponse registerStore(DemoShop& shop, const HttpRequest& r)
{
    Json& data = shop.data();
    // The default language and no origin will do, because only ids, keys and currency codes are
    // compared.
    const Json options = signupOptions(data);
    const Json errors = registrationErrors(r.body, options);
    if (!errors.empty())
        return Envelope::fail(422, QStringLiteral("validation_failed"), {{"errors", errors}});

    const QString email = DemoShop::textOf(r.body, "u_email").trimmed();
    // userByEmail() ignores letter case, so another spelling of a known address is refused too.
    // The error sits under u_email like the validation ones, so a form can show it at the field.
    if (!shop.userByEmail(email).is_null())
        return Envelope::fail(409, QStringLiteral("email_exists"), {{"errors", {{"u_email", "email_exists"}}}});

    const Json country = countryById(options["countries"], DemoShop::textOf(r.body, "s_country"));
    // Both numbers are taken before the records are added, as each is one above the highest in
    // use.
    const int userId = shop.nextUserId();
    const int sCode = nextStoreCode(data);
    const std::string phone = DemoShop::textOf(r.body, "u_phone").trimmed().toStdString();
    const std::string storeName = DemoShop::textOf(r.body, "s_name").trimmed().toStdString();
    const std::string city = DemoShop::textOf(r.body, "s_city").trimmed().toStdString();

    // s_city fills both the address and the city. The country is kept as its "code", though the
    // form sends its id.
    Json store = {{"s_code", sCode},
                  {"name", storeName},
                  {"currency", DemoShop::textOf(r.body, "s_currency").toStdString()},
                  {"logo_url", ""},
                  {"calling_code", DemoShop::textOf(country, "calling_code").toStdString()},
                  {"public_page", ""},
                  {"phone", phone},
                  {"address", city},
                  {"city", city},
                  {"country", DemoShop::textOf(country, "code").toStdString()},
                  {"store_type", DemoShop::textOf(r.body, "store_type").toStdString()}};
    // "s_code" ties the account to its store: without it DemoShop::storeOf() would count the owner
    // as belonging to the demo store.
    Json user = {{"id", userId},
                 {"name", DemoShop::textOf(r.body, "u_name").trimmed().toStdString()},
                 {"email", email.toStdString()},
                 {"password", DemoShop::textOf(r.body, "u_password").toStdString()},
                 {"role", "admin"},
                 {"photo_url", ""},
                 {"phone", phone},
                 {"s_code", sCode}};
    if (const QString ref = DemoShop::textOf(r.body, "ref_code").trimmed(); !ref.isEmpty())
        user["ref_code"] = ref.toStdString();
    // Kept apart from "branches", so the demo shop's profile does not list a visitor's store.
    if (!isArray(data, "stores"))
        data["stores"] = Json::array();
    data["stores"].push_back(store);
    if (!isArray(data, "users"))
        data["users"] = Json::array();
    data["users"].push_back(user);

    // The profile describes the new store alone, not the demo shop the session helpers know about.
    const QString token = shop.issueToken(userId, sCode);
    // The token has just been issued, so session() has it and its result may be dereferenced.
    Json answer = shop.authAnswer(*shop.session(token), token);
    Json profileStore = Json::object();
    for (const char* key :
         {"name", "currency", "logo_url", "calling_code", "s_code", "public_page", "phone", "address"})
        profileStore[key] = store[key];
    answer["store"] = profileStore;
    answer["branches"] = Json::array({{{"s_code", sCode}, {"name", storeName}, {"current", true}}});
    return Envelope::ok(answer);
}

// The same answer whether or not the address has an account, so that the request tells nobody which addresses do.
HttpResponse requestPasswordReset(DemoShop& shop, const HttpRequest& r)
{
    const QString email = DemoShop::textOf(r.body, "email").trimmed();
    if (email.isEmpty())
        return Envelope::fail(422, QStringLiteral("required"));
    if (!wellFormedEmail(email))
        return Envelope::fail(422, QStringLiteral("invalid_email"));
    const Json user = shop.userByEmail(email);
    // An unknown address adds no entry and falls through to the same answer. A known one is noted
    // with the account's stored spelling, not the one typed.
    if (!user.is_null()) {
        Json& data = shop.data();
        if (!isArray(data, "password_resets"))
            data["password_resets"] = Json::array();
        data["password_resets"].push_back(
            {{"user_id", user.value("id", 0)},
             {"email", user.value("email", std::string())},
             {"at", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()}});
    }
    return Envelope::ok();
}

} // namespace

// The routes are public because a visitor has no token yet. Maintenance still closes the
// endpoints, but not the pictures, which publicPath() serves outside those checks.
void installSignup(DemoShop& shop)
{
    shop.publicGet(QStringLiteral("lookup_signup"), [&shop](const HttpRequest& r) {
        // "de-AT" becomes "de"; without the header the language is "en".
        const QString language = QString::fromLatin1(r.header("X-Lang").value_or("en")).left(2).toLower();
        // Uses the host and port the client itself asked for, so the picture addresses lead back
        // to the same server.
        const QString origin = QStringLiteral("http://") + QString::fromLatin1(r.header("Host").value_or("127.0.0.1"));
        return Envelope::ok(signupOptions(shop.data(), language.toStdString(), origin));
    });
    // The store types' pictures, one per file the back office carries.
    const QStringList pictures = QDir(QStringLiteral(":/backoffice/store_types")).entryList(QDir::Files);
    // Runs once, at installation. `resource` is captured by value, as the loop's names are gone
    // when a request comes.
    for (const QString& name : pictures) {
        const QString resource = QStringLiteral(":/backoffice/store_types/") + name;
        shop.publicPath(QStringLiteral("/uploads/store-types/") + name, [resource](const HttpRequest&) {
            QFile file(resource);
            file.open(QIODevice::ReadOnly);
            return HttpResponse::text(200, file.readAll(), "image/png");
        });
    }
    shop.publicGet(QStringLiteral("lookup_countries"), [&shop](const HttpRequest&) {
        return Envelope::ok({{"data", listOf(shop.data(), "countries")}});
    });
    shop.publicPost(QStringLiteral("auth_register"), [&shop](const HttpRequest& r) { return registerStore(shop, r); });
    shop.publicPost(QStringLiteral("auth_forgot_password"),
                    [&shop](const HttpRequest& r) { return requestPasswordReset(shop, r); });
}
