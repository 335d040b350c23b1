/*
 * Holds the fixed table of label papers and converts label options to and from the shop's settings
 * map. Reading starts from the defaults and overwrites just what the map holds and the table
 * knows, so a partial or empty map still gives usable options. Reading, writing and the on/off
 * accessors go through the same list of lines and the same keys, so a saved map reads back to the
 * same choices.
 */
#include "features/parts/labels/label_options.h"

#include "core/utils/json_read.h"

#include <algorithm>

namespace {

// Maps a line to the member that stores its switch, so that shows and setShows share one mapping
// and cannot disagree. The sku case leaves the switch and shares the final return, which also
// gives the function a result on every path.
bool LabelOptions::*flag(LabelOptions::Line line)
{
    switch (line) {
    case LabelOptions::Line::store:
        return &LabelOptions::showStore;
    case LabelOptions::Line::price:
        return &LabelOptions::showPrice;
    case LabelOptions::Line::sku:
        break;
    }
    return &LabelOptions::showSku;
}

} // namespace

const QList<LabelPaper>& LabelPaper::all()
{
    // Built on the first call and kept for the life of the program, which is why `of` can hand out
    // references into it.
    static const QList<LabelPaper> papers{
        {QStringLiteral("label_40x30"), 40, 30, false}, {QStringLiteral("label_50x25"), 50, 25, false},
        {QStringLiteral("label_50x30"), 50, 30, false}, {QStringLiteral("label_58x40"), 58, 40, false},
        {QStringLiteral("label_60x40"), 60, 40, false}, {QStringLiteral("roll_58"), 58, 30, false},
        {QStringLiteral("roll_80"), 80, 40, false},     {QStringLiteral("a4"), 70, 37, true},
    };
    return papers;
}

bool LabelPaper::known(const QString& key)
{
    const QList<LabelPaper>& papers = all();
    return std::any_of(papers.begin(), papers.end(), [&](const LabelPaper& p) { return p.key == key; });
}

const LabelPaper& LabelPaper::of(const QString& key)
{
    const QList<LabelPaper>& papers = all();
    const auto it = std::find_if(papers.begin(), papers.end(), [&](const LabelPaper& p) { return p.key == key; });
    if (it != papers.end())
        return *it;
    // The second call looks up the default key, which must stay in the table: without that entry
    // this would call itself without end.
    return of(QString::fromLatin1(kDefault));
}

TextKey LabelPaper::name() const
{
    if (key == QLatin1String("roll_58"))
        return TextKey("labels.paper_roll_58");
    if (key == QLatin1String("roll_80"))
        return TextKey("labels.paper_roll_80");
    if (a4)
        return TextKey("labels.paper_a4");
    // Built from the size, so a plain label added to the table needs no case here: 50 × 30 gives w
    // "50" and h "30".
    return TextKey("labels.paper_label", {{QStringLiteral("w"), QString::number(widthMm, 'f', 0)},
                                          {QStringLiteral("h"), QString::number(heightMm, 'f', 0)}});
}

const QList<LabelOptions::Line>& LabelOptions::lines()
{
    static const QList<Line> all{Line::store, Line::price, Line::sku};
    return all;
}

QString LabelOptions::key(Line line)
{
    switch (line) {
    case Line::store:
        return QStringLiteral("show_store");
    case Line::price:
        return QStringLiteral("show_price");
    case Line::sku:
        break;
    }
    return QStringLiteral("show_sku");
}

bool LabelOptions::shows(Line line) const
{
    return this->*flag(line);
}

void LabelOptions::setShows(Line line, bool shown)
{
    this->*flag(line) = shown;
}

LabelOptions LabelOptions::from(const Json& settings)
{
    LabelOptions o;
    const QString paper = JsonRead::str(settings, "paper");
    if (LabelPaper::known(paper))
        o.paper = paper;
    for (const Line line : lines()) {
        const std::string k = key(line).toStdString();
        if (settings.is_object() && settings.contains(k))
            o.setShows(line, JsonRead::boolv(settings, k));
    }
    return o;
}

Json LabelOptions::toJson() const
{
    Json body = Json::object();
    body["paper"] = paper.toStdString();
    for (const Line line : lines())
        body[key(line).toStdString()] = shows(line) ? 1 : 0;
    return body;
}
