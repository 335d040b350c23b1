// The records of the fault guide's one endpoint, "guide": what its "list", "fault" and "suggest"
// answers hold, read once when they arrive. The service is loose about types (ids and counts as
// text, truth values as 1), so every field is read through JsonRead.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A device kind of the list answer's "devices".
struct GuideDevice {
    int id = 0;
    QString name;
    int count = 0;

    static GuideDevice from(const Json& item);
    bool operator==(const GuideDevice&) const = default;
};

// One fault of the list answer's "items".
struct GuideFaultSummary {
    int id = 0;
    QString category; // the text form of "category"; empty when absent
    QString categoryName;
    QString icon;
    QString title;
    QString summary;
    bool hasNote = false;

    static GuideFaultSummary from(const Json& item);
    bool operator==(const GuideFaultSummary&) const = default;
};

// The faults of one category, headed by the icon and name of its first fault.
struct GuideGroup {
    QString category;
    QString icon;
    QString name;
    QList<GuideFaultSummary> faults;

    bool operator==(const GuideGroup&) const = default;
};

// Groups in the order in which each category first occurs; within a group the list's order.
QList<GuideGroup> groupFaults(const QList<GuideFaultSummary>& items);

// The shop's own note on a fault.
struct GuideNote {
    std::optional<double> price;
    std::optional<qint64> minutes;
    QString note;

    // None for anything that is not an object.
    static std::optional<GuideNote> from(const Json& my);
    // What the note form is filled with.
    QString priceText() const;
    QString minutesText() const;
    bool operator==(const GuideNote&) const = default;
};

// The headings of the fault sheet, in the user's language, as the service sends them.
struct GuideLabels {
    QString difficulty;
    QString time;
    QString minutes;
    QString symptoms;
    QString causes;
    QString warning;
    QString steps;
    QString parts;
    QString tips;

    static GuideLabels from(const Json& labels);
    bool operator==(const GuideLabels&) const = default;
};

// The fault answer's "fault", whole.
struct GuideFault {
    QString icon;
    QString device;
    QString categoryName;
    QString title;
    QString difficultyName;
    qint64 minutes = 0;
    QString summary;
    QStringList symptoms;
    QStringList causes;
    QStringList steps;
    QStringList parts;
    QString warning;
    QString tips;
    QString url;
    GuideLabels labels;
    std::optional<GuideNote> my;

    static GuideFault from(const Json& fault);
    bool operator==(const GuideFault&) const = default;
};

// One fault the suggest answer offers for the picked device.
struct GuideSuggestion {
    int id = 0;
    QString icon;
    QString title;
    // It fits closer than the device kind alone ("fit" above 1).
    bool close = false;

    static GuideSuggestion from(const Json& item);
    bool operator==(const GuideSuggestion&) const = default;
};
