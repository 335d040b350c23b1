/*
 * Turns the answer's JSON into plain records and holds the rules that need no widget: where a link
 * is listed, whether a search finds it, which service a host belongs to and which suggestions are
 * ticked. Favicons::url() relies on hostService(), as a host of a known service gets no favicon
 * address. PresetPicks keeps its own copy of the suggestions and works with their indexes, not
 * their places in the list.
 */
#include "features/links/model/link_records.h"

#include "core/utils/json_read.h"

#include <algorithm>

LinkItem LinkItem::from(const Json& json)
{
    LinkItem l;
    l.id = int(JsonRead::intv(json, "id"));
    l.url = JsonRead::str(json, "url");
    l.title = JsonRead::str(json, "title");
    l.host = JsonRead::str(json, "host");
    l.note = JsonRead::str(json, "note");
    l.cat = JsonRead::str(json, "cat");
    l.pin = JsonRead::boolv(json, "pin");
    l.canEdit = JsonRead::boolv(json, "can_edit");
    return l;
}

QString LinkItem::section() const
{
    // "tools" stays "tools", while an empty or unknown `cat` gives "other"; the field itself is
    // not changed.
    return LinkCats::known(cat) ? cat : QString::fromLatin1(LinkCats::kOther);
}

bool LinkItem::matches(const QString& query) const
{
    if (query.isEmpty())
        return true;
    // The spaces stop a match from running across two fields: title "ab" and host "cd" are not
    // found by "bc". Only this side is lower-cased, so a capital in `query` would find nothing.
    return (title + QLatin1Char(' ') + host + QLatin1Char(' ') + note).toLower().contains(query);
}

LinkPreset LinkPreset::from(const Json& json)
{
    LinkPreset p;
    p.index = int(JsonRead::intv(json, "i"));
    p.title = JsonRead::str(json, "title");
    p.host = JsonRead::str(json, "host");
    p.cat = JsonRead::str(json, "cat");
    p.have = JsonRead::boolv(json, "have");
    return p;
}

const QStringList& LinkCats::all()
{
    static const QStringList kAll = {
        QStringLiteral("official"), QStringLiteral("firmware"),  QStringLiteral("schematics"), QStringLiteral("tools"),
        QStringLiteral("groups"),   QStringLiteral("suppliers"), QStringLiteral("other"),
    };
    return kAll;
}

QString LinkCats::labelKey(const QString& cat)
{
    return QStringLiteral("links.cat_") + cat;
}

HostService hostService(const QString& host)
{
    const QString h = host.toLower();
    const auto endsWithAny = [&h](std::initializer_list<const char*> endings) {
        return std::any_of(endings.begin(), endings.end(),
                           [&h](const char* e) { return h.endsWith(QLatin1String(e)); });
    };
    if (endsWithAny({"wa.me", "whatsapp.com"}))
        return HostService::WhatsApp;
    // Found anywhere in the host, unlike the endings, and tested before the services below, so it
    // wins over their endings.
    if (endsWithAny({"t.me"}) || h.contains(QLatin1String("telegram")))
        return HostService::Telegram;
    if (endsWithAny({"facebook.com", "fb.com"}))
        return HostService::Facebook;
    if (endsWithAny({"youtube.com", "youtu.be"}))
        return HostService::YouTube;
    if (endsWithAny({"instagram.com"}))
        return HostService::Instagram;
    return HostService::None;
}

QString Favicons::base()
{
    QString b = qEnvironmentVariableIsSet("TOLVAREN_FAVICON_BASE") ? qEnvironmentVariable("TOLVAREN_FAVICON_BASE")
                                                                   : QStringLiteral(TOLVAREN_DEFAULT_FAVICON_BASE);
    // Trimmed first, as a blank after the last slash would hide it from the loop. A setting of
    // only slashes ends up empty and so turns favicons off.
    b = b.trimmed();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return b;
}

QUrl Favicons::url(const QString& host)
{
    const QString b = base();
    if (host.isEmpty() || b.isEmpty() || hostService(host) != HostService::None)
        return {};
    // Encoding keeps the host inside its parameter: "a&b" becomes "a%26b". In strict mode a
    // malformed base gives an invalid address instead of a corrected one.
    return QUrl(b + QStringLiteral("/s2/favicons?sz=64&domain=") + QString::fromLatin1(QUrl::toPercentEncoding(host)),
                QUrl::StrictMode);
}

PresetPicks::PresetPicks(const QList<LinkPreset>& presets) : presets_(presets)
{
    // Of the indexes 0, 1 and 2 with 1 held already, 0 and 2 start picked; a repeated index is
    // taken once.
    for (const LinkPreset& p : presets_) {
        if (!p.have && !picked_.contains(p.index))
            picked_.append(p.index);
    }
}

bool PresetPicks::locked(int index) const
{
    return std::any_of(presets_.begin(), presets_.end(),
                       [index](const LinkPreset& p) { return p.index == index && p.have; });
}

// Ticking again moves a pick to the end: from 0, 2, unticking and ticking 0 gives 2, 0. An index
// of no suggestion would be added too, so callers pass only real ones.
void PresetPicks::toggle(int index)
{
    if (locked(index))
        return;
    if (picked_.contains(index))
        picked_.removeAll(index);
    else
        picked_.append(index);
}
