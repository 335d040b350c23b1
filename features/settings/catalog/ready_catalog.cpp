/*
 * Turns a "catalog_ready" answer into plain values and keeps the page's choices over them. Parsing
 * goes from the answer down through devices, brands and models; ReadyState::apply then swaps in
 * the loaded data and resets the ticks, picks and opened cards. The toggles change only lists of
 * keys and ids, while the counts are worked out afresh at every call, so the "All" box and a tap
 * on it rest on the same figures. A search compares text folded by low() on both sides.
 */
#include "features/settings/catalog/ready_catalog.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"

#include <algorithm>

namespace {

// The list keeps the order of picking: from 4, 7, toggling 4 twice gives 7, 4, because a returning
// value goes to the end.
template <class T>
void toggleIn(QList<T>& list, const T& value)
{
    if (!list.removeOne(value))
        list.append(value);
}

ReadyBrand brandFrom(const Json& json)
{
    ReadyBrand b;
    b.id = int(JsonRead::intv(json, "tb_id"));
    b.name = JsonRead::str(json, "name");
    // The folded name is kept beside the shown one, so a search does not fold every name again.
    b.low = ReadyState::low(b.name);
    b.have = JsonRead::boolv(json, "have_brand");
    for (const Json& m : JsonRead::listv(json, "models")) {
        ReadyModel model;
        model.id = int(JsonRead::intv(m, "tm_id"));
        model.name = JsonRead::str(m, "name");
        model.low = ReadyState::low(model.name);
        model.have = JsonRead::boolv(m, "have");
        b.models.append(model);
    }
    return b;
}

} // namespace

ReadyType ReadyType::from(const Json& type)
{
    return ReadyType{JsonRead::str(type, "key"), JsonRead::str(type, "label"), JsonRead::str(type, "icon")};
}

QList<int> ReadyBrand::newModels() const
{
    QList<int> out;
    for (const ReadyModel& m : models) {
        if (!m.have)
            out.append(m.id);
    }
    return out;
}

QString ReadyBrand::letter() const
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

ReadyAnswer ReadyAnswer::from(const Json& answer)
{
    ReadyAnswer a;
    for (const Json& t : JsonRead::listv(answer, "types"))
        a.types.append(ReadyType::from(t));
    // The key is tested before it is read, as operator[] on a const object expects it to exist; a
    // missing or non-array "mine" leaves no saved types.
    if (answer.is_object() && answer.contains("mine") && answer["mine"].is_array()) {
        for (const Json& key : answer["mine"])
            a.mine.append(JsonRead::text(key));
    }
    a.type = JsonRead::str(answer, "type");
    for (const Json& d : JsonRead::listv(answer, "tree")) {
        ReadyDevice device;
        device.name = JsonRead::str(d, "name");
        device.have = JsonRead::boolv(d, "have_device");
        for (const Json& b : JsonRead::listv(d, "brands"))
            device.brands.append(brandFrom(b));
        a.tree.append(device);
    }
    return a;
}

void ReadyState::apply(const ReadyAnswer& answer)
{
    types = answer.types;
    current = answer.type;
    tree = answer.tree;
    mine = answer.mine;
    selected.clear();
    // A key the service lists twice is ticked once; toggleType() takes out a single occurrence, so
    // a second one would leave the type ticked.
    for (const QString& key : mine) {
        if (!selected.contains(key))
            selected.append(key);
    }
    pickedModels.clear();
    pickedBrands.clear();
    openBrands.clear();
}

QString ReadyState::low(const QString& text)
{
    return Fmt::latin(text).toLower();
}

void ReadyState::setQuery(const QString& text)
{
    // A text of spaces alone becomes empty and so counts as no search.
    query = text.trimmed();
}

void ReadyState::toggleType(const QString& key)
{
    toggleIn(selected, key);
}

bool ReadyState::canSaveTypes() const
{
    // Order and repeats do not count: saved a, b against ticks b, a gives false, and ticking c as
    // well gives true.
    const QSet<QString> saved(mine.begin(), mine.end());
    const QSet<QString> ticked(selected.begin(), selected.end());
    return saved != ticked;
}

QList<ReadyType> ReadyState::chipOrder() const
{
    QList<ReadyType> out;
    // Both passes walk the types, so a saved key that has no type in the answer gives no chip.
    for (const ReadyType& t : types) {
        if (mine.contains(t.key))
            out.append(t);
    }
    for (const ReadyType& t : types) {
        if (!mine.contains(t.key))
            out.append(t);
    }
    return out;
}

bool ReadyState::passes(const ReadyBrand& brand) const
{
    if (query.isEmpty())
        return true;
    const QString q = low(query);
    return brand.low.contains(q) || std::any_of(brand.models.begin(), brand.models.end(), [&](const ReadyModel& m) {
               return m.low.contains(q);
           });
}

bool ReadyState::matches(const ReadyBrand& brand, const ReadyModel& model) const
{
    if (query.isEmpty())
        return true;
    const QString q = low(query);
    // A hit on the brand's name shows all its models; otherwise a model needs the text in its own
    // name.
    return brand.low.contains(q) || model.low.contains(q);
}

bool ReadyState::isOpen(const ReadyBrand& brand) const
{
    // A search opens the cards without touching openBrands, so clearing it brings back the cards
    // opened by hand.
    return !query.isEmpty() || openBrands.contains(brand.id);
}

ReadyState::Counts ReadyState::counts(const ReadyBrand& brand) const
{
    Counts c;
    // Of 5 models with 2 in the shop and 1 of the others picked, n = 5, k = 3 and p = 1, which
    // allBox() shows as mixed.
    c.n = int(brand.models.size());
    for (const ReadyModel& m : brand.models) {
        if (m.have)
            continue;
        ++c.k;
        if (pickedModels.contains(m.id))
            ++c.p;
    }
    return c;
}

ReadyState::AllBox ReadyState::allBox(const ReadyBrand& brand) const
{
    const Counts c = counts(brand);
    // Tested before p, which is also 0 when k is 0 and would give an empty box with nothing to
    // pick.
    if (c.n == 0 || c.k == 0)
        return AllBox::none;
    if (c.p == 0)
        return AllBox::empty;
    return c.p == c.k ? AllBox::ticked : AllBox::mixed;
}

void ReadyState::toggleOpen(const ReadyBrand& brand)
{
    if (brand.models.isEmpty())
        return;
    if (!openBrands.remove(brand.id))
        openBrands.insert(brand.id);
}

void ReadyState::tapAll(const ReadyBrand& brand)
{
    const Counts c = counts(brand);
    const QList<int> fresh = brand.newModels();
    // With k = 3 and p = 1 a tap adds the two missing models, and the next tap finds p = 3 and
    // removes all three.
    if (c.k > 0 && c.p == c.k) {
        for (int id : fresh)
            pickedModels.removeAll(id);
        return;
    }
    for (int id : fresh) {
        // A model picked earlier keeps its place and is not added twice, which would raise
        // pickedCount().
        if (!pickedModels.contains(id))
            pickedModels.append(id);
    }
    openBrands.insert(brand.id);
}

void ReadyState::toggleModel(const ReadyModel& model)
{
    if (!model.have)
        toggleIn(pickedModels, model.id);
}

void ReadyState::toggleBrand(const ReadyBrand& brand)
{
    if (brand.models.isEmpty() && !brand.have)
        toggleIn(pickedBrands, brand.id);
}
