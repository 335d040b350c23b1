/*
 * Turns the guide service's loosely typed JSON into plain records and back into form text. The
 * helpers at the top decide what counts as a number or a list, and the from functions build whole
 * records from them, with the fault record pulling in its labels and its note. Wrong or absent
 * values become defaults or none instead of errors, so callers get a usable record from any item.
 * groupFaults works later, on summaries that are already read.
 */
#include "features/guide/guide_records.h"

#include "core/utils/json_read.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace {

int intOf(const Json& map, std::string_view key)
{
    const qint64 value = JsonRead::intv(map, key);
    // Clamped before narrowing: 3000000000 becomes 2147483647 instead of wrapping round to a
    // negative id.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Each item by its text form; an absent list is empty.
QStringList texts(const Json& map, const char* key)
{
    QStringList out;
    // The key is looked up with contains first because subscripting a const Json with a missing
    // key is undefined. A value that is not an array also gives the empty list.
    if (!map.is_object() || !map.contains(key) || !map[key].is_array())
        return out;
    for (const Json& item : map[key])
        out << JsonRead::text(item);
    return out;
}

// A number, or a text that reads as one; none otherwise.
std::optional<double> number(const Json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed))
            return parsed;
    }
    return std::nullopt;
}

// Fractions are cut toward zero, so the number 12.7 gives 12 and -12.7 gives -12. A text has to be
// whole already: " 45 " gives 45, but "12.5" gives none.
std::optional<qint64> wholeNumber(const Json& value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float() && std::isfinite(value.get<double>()))
        return qint64(std::trunc(value.get<double>()));
    if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

} // namespace

GuideDevice GuideDevice::from(const Json& item)
{
    return GuideDevice{intOf(item, "id"), JsonRead::str(item, "name"), intOf(item, "count")};
}

GuideFaultSummary GuideFaultSummary::from(const Json& item)
{
    return GuideFaultSummary{intOf(item, "id"),
                             JsonRead::str(item, "category"),
                             JsonRead::str(item, "category_name"),
                             JsonRead::str(item, "icon"),
                             JsonRead::str(item, "title"),
                             JsonRead::str(item, "summary"),
                             JsonRead::boolv(item, "has_note")};
}

QList<GuideGroup> groupFaults(const QList<GuideFaultSummary>& items)
{
    QList<GuideGroup> groups;
    // Category to index in groups. An index stays right when append moves the list's storage,
    // which a pointer to a group would not survive.
    QHash<QString, qsizetype> at;
    for (const GuideFaultSummary& item : items) {
        auto found = at.constFind(item.category);
        if (found == at.constEnd()) {
            // The size is read before the append below, so it is the index the new group is about
            // to get.
            found = at.insert(item.category, groups.size());
            groups.append(GuideGroup{item.category, item.icon, item.categoryName, {}});
        }
        // For categories A, B, A the hash holds A at 0 and B at 1, and the third fault joins group
        // 0. Faults without a category share the group keyed by the empty text.
        groups[*found].faults.append(item);
    }
    return groups;
}

std::optional<GuideNote> GuideNote::from(const Json& my)
{
    if (!my.is_object())
        return std::nullopt;
    // An empty object still gives a note, with no price, no minutes and empty text; only a
    // non-object gives none.
    GuideNote note;
    if (my.contains("price"))
        note.price = number(my["price"]);
    if (my.contains("minutes"))
        note.minutes = wholeNumber(my["minutes"]);
    note.note = JsonRead::str(my, "note");
    return note;
}

QString GuideNote::priceText() const
{
    // A whole price goes through qint64 because a double of 850 would be dumped as "850.0". The
    // 1e15 limit keeps that cast well within range; larger values are dumped as doubles.
    if (!price)
        return {};
    // As JSON writes it: 850, 12.5.
    return QString::fromStdString(
        Json(*price == std::floor(*price) && std::fabs(*price) < 1e15 ? Json(qint64(*price)) : Json(*price)).dump());
}

QString GuideNote::minutesText() const
{
    return minutes ? QString::number(*minutes) : QString();
}

GuideLabels GuideLabels::from(const Json& labels)
{
    return GuideLabels{
        JsonRead::str(labels, "difficulty"), JsonRead::str(labels, "time"),   JsonRead::str(labels, "minutes"),
        JsonRead::str(labels, "symptoms"),   JsonRead::str(labels, "causes"), JsonRead::str(labels, "warning"),
        JsonRead::str(labels, "steps"),      JsonRead::str(labels, "parts"),  JsonRead::str(labels, "tips")};
}

GuideFault GuideFault::from(const Json& fault)
{
    GuideFault f;
    f.icon = JsonRead::str(fault, "icon");
    f.device = JsonRead::str(fault, "device");
    f.categoryName = JsonRead::str(fault, "category_name");
    f.title = JsonRead::str(fault, "title");
    f.difficultyName = JsonRead::str(fault, "difficulty_name");
    f.minutes = JsonRead::intv(fault, "minutes");
    f.summary = JsonRead::str(fault, "summary");
    f.symptoms = texts(fault, "symptoms");
    f.causes = texts(fault, "causes");
    f.steps = texts(fault, "steps");
    f.parts = texts(fault, "parts");
    f.warning = JsonRead::str(fault, "warning");
    f.tips = JsonRead::str(fault, "tips");
    f.url = JsonRead::str(fault, "url");
    f.labels = GuideLabels::from(JsonRead::mapv(fault, "labels"));
    // A null Json stands in for a missing "my", and GuideNote::from answers none for it.
    f.my = GuideNote::from(fault.is_object() && fault.contains("my") ? fault["my"] : Json());
    return f;
}

GuideSuggestion GuideSuggestion::from(const Json& item)
{
    return GuideSuggestion{intOf(item, "id"), JsonRead::str(item, "icon"), JsonRead::str(item, "title"),
                           JsonRead::dbl(item, "fit") > 1};
}
