// The saved links and the suggested links as the page shows them, each read once from the
// answer; the seven categories in their fixed order; which service a host belongs to; and where a
// host's favicon comes from.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct LinkItem {
    int id = 0;
    QString url;
    QString title;
    QString host;
    QString note;
    QString cat;
    bool pin = false;
    bool canEdit = false;

    static LinkItem from(const Json& json);
    // One of the seven categories: a `cat` outside them is listed under "other".
    QString section() const;
    // Whether `query` (trimmed and lower-cased already) is found in the title, host and note.
    bool matches(const QString& query) const;

    bool operator==(const LinkItem&) const = default;
};

struct LinkPreset {
    int index = 0;
    QString title;
    QString host;
    QString cat;
    bool have = false;

    static LinkPreset from(const Json& json);

    bool operator==(const LinkPreset&) const = default;
};

class LinkCats {
public:
    LinkCats() = delete;

    static constexpr const char* kOther = "other";

    // "official", "firmware", "schematics", "tools", "groups", "suppliers", "other".
    static const QStringList& all();
    static bool known(const QString& cat) { return all().contains(cat); }
    // "links.cat_" and the category: also for a category outside the seven, as the suggestions name it.
    static QString labelKey(const QString& cat);
};

// The services whose own icon a host shows in place of its favicon.
enum class HostService {
    None,
    WhatsApp,
    Telegram,
    Facebook,
    YouTube,
    Instagram,
};

// By the lower-cased host's plain ending (a host that only ends in the same letters counts too).
HostService hostService(const QString& host);

class Favicons {
public:
    Favicons() = delete;

    // TOLVAREN_FAVICON_BASE from the environment when it is set (also when empty), else the
    // build's setting; without a trailing slash. Empty: no favicon is asked for.
    static QString base();
    // The favicon of `host`, 64 px; empty for an empty host, a host of a known service, or
    // while no favicon service is set.
    static QUrl url(const QString& host);
};

// The picks of the suggestions sheet: every suggestion not held yet at first, then in the order
// the user ticked them; a held one can be neither ticked nor unticked.
class PresetPicks {
public:
    explicit PresetPicks(const QList<LinkPreset>& presets);

    bool picked(int index) const { return picked_.contains(index); }
    bool locked(int index) const;
    void toggle(int index);
    const QList<int>& list() const { return picked_; }

private:
    QList<LinkPreset> presets_;
    QList<int> picked_;
};
