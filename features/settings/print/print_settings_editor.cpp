/*
 * Loads one JSON record of print settings with its paper and field catalogues, lets views read and
 * change it key by key, and posts the whole record back. Getters read the stored record afresh and
 * fill gaps with defaults; setters go through write_, which marks the record dirty and raises
 * revision so that views redraw. The title and footer texts wait in their own observables until
 * carryTexts_ moves them into the shown profile, which must happen before the tab changes or the
 * record is posted. Two counters settle overlaps: generation_ drops answers to older loads, and
 * edits_ shows whether anything changed during a save.
 */
#include "features/settings/print/print_settings_editor.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

const QString kEndpoint = QStringLiteral("settings_print");
const QString kScan = QStringLiteral("scan");

// What the repair printing uses while a key is unset or not above 0.
constexpr double kPrintedFontScale = 100;
constexpr double kPrintedQrMm = 24;
constexpr double kPrintedBarcodeMm = 10;

bool isWhole(double value)
{
    // The tolerance absorbs floating-point noise, so a computed 2.0000000001 still counts as
    // whole.
    return std::abs(value - std::round(value)) < 1e-9;
}

// A number as the record keeps it: a whole number without a fraction.
Json numberJson(double value)
{
    // 12.0 is stored as the integer 12, while 12.5 stays a fraction.
    if (isWhole(value))
        return Json(qint64(std::llround(value)));
    return Json(value);
}

} // namespace

bool PrintSlider::percent() const
{
    // Wrapping both sides compares the characters; comparing the bare pointers would depend on
    // where the literals are stored.
    return QLatin1String(key) == QLatin1String("font_scale");
}

const QStringList& PrintSettingsEditor::profiles()
{
    static const QStringList list{QStringLiteral("regular"), QStringLiteral("thermal"), QStringLiteral("label")};
    return list;
}

const QStringList& PrintSettingsEditor::tabs()
{
    static const QStringList list = profiles() + QStringList{kScan};
    return list;
}

const QList<PrintSlider>& PrintSettingsEditor::sliders()
{
    // Each row gives key, min, max, steps and the optional unset value. The step follows from
    // them: font_scale moves by (160 - 60) / 20 = 5, margin_mm by 0.5, qr_size_mm by 2.
    static const QList<PrintSlider> list{
        {"margin_mm", 0, 10, 20},
        {"font_scale", 60, 160, 20, kPrintedFontScale},
        {"qr_size_mm", 10, 60, 25, kPrintedQrMm},
        {"barcode_height_mm", 5, 30, 25, kPrintedBarcodeMm},
        {"offset_x_mm", -10, 10, 20},
        {"offset_y_mm", -10, 10, 20},
    };
    return list;
}

QString PrintSettingsEditor::shortNumber(double value)
{
    return isWhole(value) ? QString::number(qint64(std::llround(value))) : QString::number(value, 'f', 1);
}

QString PrintSettingsEditor::paperText(const Json& paper)
{
    const double w = JsonRead::dbl(paper, "w");
    const double h = JsonRead::dbl(paper, "h");
    // A height of 0 or none marks a roll, which has only a width to show.
    if (h > 0)
        return shortNumber(w) + QChar(0x00D7) + shortNumber(h);
    return shortNumber(w) + QStringLiteral(" mm");
}

PrintSettingsEditor::PrintSettingsEditor(QObject* parent) : Controller(parent) {}

PrintSettingsEditor::~PrintSettingsEditor() = default;

void PrintSettingsEditor::onInit()
{
    detached(load());
}

QList<PaperGroup> PrintSettingsEditor::paperGroups() const
{
    QList<PaperGroup> groups;
    // The fixed list sets the group order, and the catalogue is scanned once per name. A paper
    // whose group is not in this list appears nowhere.
    for (const char* name : {"roll", "label", "sheet", "custom"}) {
        PaperGroup group{QString::fromLatin1(name), {}};
        for (auto it = papers_.begin(); it != papers_.end(); ++it) {
            if (JsonRead::str(it.value(), "group") == group.group)
                group.papers << QString::fromStdString(it.key());
        }
        if (!group.papers.isEmpty())
            groups << group;
    }
    return groups;
}

QList<FieldGroup> PrintSettingsEditor::fieldGroups() const
{
    QList<FieldGroup> groups;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        const QString group = JsonRead::str(it.value(), "group");
        auto found = std::find_if(groups.begin(), groups.end(), [&](const FieldGroup& g) { return g.group == group; });
        if (found == groups.end()) {
            groups << FieldGroup{group, {}};
            // Appending may move the list's storage and invalidate found, so it is taken again
            // from the new end.
            found = groups.end() - 1;
        }
        found->fields << QString::fromStdString(it.key());
    }
    return groups;
}

QString PrintSettingsEditor::fieldLabel(const QString& key) const
{
    const QString label = JsonRead::str(JsonRead::mapv(fields_, key.toStdString()), "label");
    return label.isEmpty() ? key : label;
}

bool PrintSettingsEditor::onProfile() const
{
    return profiles().contains(tab.get());
}

Json PrintSettingsEditor::section_(const QString& name) const
{
    // Returns a copy: changing it does not touch the record, so changes have to go back through
    // write_.
    return JsonRead::mapv(settings_, name.toStdString());
}

Json PrintSettingsEditor::profile() const
{
    return onProfile() ? section_(tab.get()) : Json::object();
}

// The common path of the setters. It stores the value first and notifies afterwards, so listeners
// of dirty and revision already read the new value.
void PrintSettingsEditor::write_(const QString& section, const char* key, Json value)
{
    const std::string name = section.toStdString();
    // A section that is absent or not an object is replaced by an empty one, because indexing a
    // string or number by key would throw.
    if (!settings_.contains(name) || !settings_[name].is_object())
        settings_[name] = Json::object();
    settings_[name][key] = std::move(value);
    ++edits_;
    dirty.set(true);
    revision.set(revision.get() + 1);
}

QString PrintSettingsEditor::paper() const
{
    return JsonRead::str(profile(), "paper");
}

void PrintSettingsEditor::choosePaper(const QString& key)
{
    if (!onProfile())
        return;
    // A catalogue paper takes three writes, so listeners run between them and can briefly see the
    // new paper with the old size.
    write_(tab.get(), "paper", key.toStdString());
    // A custom size keeps the width and height the profile has.
    if (key == QLatin1String("custom"))
        return;
    const Json paper = JsonRead::mapv(papers_, key.toStdString());
    // The catalogue's numbers as it writes them; 0 when absent.
    const auto size = [&paper](const char* key) {
        return paper.contains(key) && paper[key].is_number() ? paper[key] : numberJson(JsonRead::dbl(paper, key));
    };
    write_(tab.get(), "width_mm", size("w"));
    write_(tab.get(), "height_mm", size("h"));
}

double PrintSettingsEditor::number(const char* key) const
{
    return JsonRead::dbl(profile(), key);
}

void PrintSettingsEditor::setNumber(const char* key, double value)
{
    if (onProfile())
        write_(tab.get(), key, numberJson(value));
}

QString PrintSettingsEditor::orientation() const
{
    const QString value = JsonRead::str(profile(), "orientation");
    return value.isEmpty() ? QStringLiteral("portrait") : value;
}

void PrintSettingsEditor::setOrientation(const QString& orientation)
{
    if (onProfile())
        write_(tab.get(), "orientation", orientation.toStdString());
}

// An unset font_scale reads as 0 and shows 100. The offsets have no unset value, so their 0 stays
// 0, and a stored -12 is shown as -10.
double PrintSettingsEditor::sliderValue(const PrintSlider& slider) const
{
    double value = number(slider.key);
    // Unset, the value shown is the one the printing uses, not the range's end.
    if (slider.unset > 0 && value <= 0)
        value = slider.unset;
    return std::clamp(value, slider.min, slider.max);
}

int PrintSettingsEditor::sliderIndex(const PrintSlider& slider) const
{
    // A stored value between two steps goes to the nearest one: font_scale 103 gives (103 - 60) /
    // 5 = 8.6, so index 9. The record itself keeps 103.
    return int(std::lround((sliderValue(slider) - slider.min) / slider.step()));
}

void PrintSettingsEditor::moveSlider(const PrintSlider& slider, int index)
{
    const int at = std::clamp(index, 0, slider.steps);
    // Rounding to tenths removes the noise of the multiplication; margin_mm at index 3 gives 0 + 3
    // * 0.5 = 1.5.
    const double value = std::round((slider.min + at * slider.step()) * 10) / 10;
    setNumber(slider.key, value);
}

int PrintSettingsEditor::copies() const
{
    return int(std::clamp<qint64>(JsonRead::intv(profile(), "copies"), 1, kMaxCopies));
}

void PrintSettingsEditor::stepCopies(int by)
{
    const qint64 stored = JsonRead::intv(profile(), "copies");
    // The limits test the stored count, not the clamped one that copies() returns: at 1 a step
    // down and at 10 a step up write nothing.
    if ((by < 0 && stored < 2) || (by > 0 && stored > kMaxCopies - 1))
        return;
    if (onProfile())
        write_(tab.get(), "copies", stored + by);
}

bool PrintSettingsEditor::fieldOn(const QString& key) const
{
    const Json fields = JsonRead::mapv(profile(), "fields");
    const auto it = fields.find(key.toStdString());
    // Only a real JSON true counts as on; a missing key, a number or a string reads as off.
    return it != fields.end() && it->is_boolean() && it->get<bool>();
}

void PrintSettingsEditor::setField(const QString& key, bool on)
{
    if (!onProfile())
        return;
    // The map is copied, changed and written back whole, so the other fields keep their values.
    Json fields = JsonRead::mapv(profile(), "fields");
    fields[key.toStdString()] = on;
    write_(tab.get(), "fields", fields);
}

QString PrintSettingsEditor::scanAction() const
{
    const Json scan = section_(kScan);
    return scan.contains("action") ? JsonRead::str(scan, "action") : QStringLiteral("edit");
}

void PrintSettingsEditor::setScanAction(const QString& action)
{
    // Needs no onProfile() check, since it names the scan section itself instead of the shown tab.
    write_(kScan, "action", action.toStdString());
}

bool PrintSettingsEditor::scanFlag(const char* key) const
{
    return JsonRead::boolv(section_(kScan), key);
}

void PrintSettingsEditor::setScanFlag(const char* key, bool on)
{
    write_(kScan, key, on);
}

// Writes past write_ on purpose of order: typed() has already counted the edit and set dirty, so
// moving the text raises neither edits_ nor revision.
void PrintSettingsEditor::carryTexts_()
{
    if (!onProfile())
        return;
    const Json shown = profile();
    // Only a text that differs goes in, so that a profile the record lacks stays out until changed.
    for (const auto& [key, text] :
         {std::pair{"title_text", titleText.get()}, std::pair{"footer_text", footerText.get()}}) {
        if (JsonRead::str(shown, key) == text)
            continue;
        const std::string name = tab.get().toStdString();
        if (!settings_.contains(name) || !settings_[name].is_object())
            settings_[name] = Json::object();
        settings_[name][key] = text.toStdString();
    }
}

// Replaces whatever the inputs hold, so texts still to be kept must go through carryTexts_ first.
// On the scan tab both become empty.
void PrintSettingsEditor::fillTexts_()
{
    const Json shown = profile();
    titleText.set(JsonRead::str(shown, "title_text"));
    footerText.set(JsonRead::str(shown, "footer_text"));
}

void PrintSettingsEditor::typed()
{
    ++edits_;
    dirty.set(true);
}

void PrintSettingsEditor::switchTab(const QString& next)
{
    if (!tabs().contains(next) || next == tab.get())
        return;
    // Must run before tab changes, because carryTexts_ writes into the profile that tab names;
    // afterwards the old texts would land in the new profile.
    carryTexts_();
    tab.set(next);
    if (loaded.get() && onProfile())
        fillTexts_();
    revision.set(revision.get() + 1);
}

QCoro::Task<> PrintSettingsEditor::load()
{
    // Each call takes a new number, so when two loads overlap only the latest may store its answer
    // or its error.
    const int asked = ++generation_;
    QPointer<PrintSettingsEditor> self(this);
    try {
        auto request = ApiClient::I().get(kEndpoint);
        const Json answer = co_await request;
        // The editor may be gone after the wait, so self is tested before the member generation_
        // is read.
        if (!self || asked != generation_)
            co_return;
        settings_ = JsonRead::mapv(answer, "settings");
        papers_ = JsonRead::mapv(answer, "papers");
        fields_ = JsonRead::mapv(answer, "fields");
        // The fresh record replaces any unsaved edits, so nothing is left to save.
        dirty.set(false);
        fillTexts_();
        error.set(nullptr);
        // Set after the record, catalogues and texts are in place, since listeners may build their
        // views from them at once.
        loaded.set(true);
        revision.set(revision.get() + 1);
    } catch (...) {
        if (!self || asked != generation_)
            co_return;
        error.set(std::current_exception());
    }
}

QCoro::Task<> PrintSettingsEditor::save()
{
    if (saving.get() || !loaded.get() || !dirty.get())
        co_return;
    QPointer<PrintSettingsEditor> self(this);
    saving.set(true);
    // Brings the typed texts into the record before it is copied into the request below.
    carryTexts_();
    // Remembers the edit count that this request covers. If it is 5 here and 6 when the answer
    // comes, dirty stays true and the later edit can be saved next.
    const int edits = edits_;
    try {
        auto request = ApiClient::I().post(kEndpoint, Json{{"settings", settings_}});
        co_await request;
        Notices::success(tx(QStringLiteral("common.saved")));
        // An edit made while the save ran is still to be saved.
        if (self && edits == edits_)
            dirty.set(false);
    } catch (const std::exception& e) {
        // A failed save leaves dirty set, so the same record can be sent again.
        Notices::error(ApiException::messageOf(e));
    } catch (...) {
        Notices::error(tx(QStringLiteral("err.generic")));
    }
    // Reached after success and failure alike; otherwise the guard at the top would refuse every
    // later save.
    if (self)
        saving.set(false);
}
