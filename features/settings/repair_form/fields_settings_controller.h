// Which optional inputs the repair form shows and which optional statuses are offered: the
// service's switch map with its labels and sections, the switches moved since the load, and the
// save that sends the whole map back, refreshes the profile and has the form's lookups reloaded.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

// One section of the page: a group of the answer, or the one unnamed section of every switch
// when the answer has no groups.
struct FieldSection {
    QString key;
    // The group's label; empty when it has none.
    QString label;
    // Its rows in the group's order: only keys of the switch map.
    QStringList keys;

    bool operator==(const FieldSection&) const = default;
};

struct FieldSettings {
    // The switch map in the answer's order; only the JSON value true is on.
    QList<std::pair<QString, bool>> fields;
    QHash<QString, QString> labels;
    QList<FieldSection> sections;

    static FieldSettings from(const Json& answer);

    bool has(const QString& key) const;
    bool isOn(const QString& key) const;
    // The row's title: its label, else the key itself.
    QString title(const QString& key) const;
    // Sets the switch of a key of the map; false for any other key.
    bool set(const QString& key, bool on);
    // What a save sends: every key of the map, shown or not, as a JSON boolean.
    Json body() const;

    bool operator==(const FieldSettings&) const = default;
};

class FieldsSettingsController : public Controller {
    Q_OBJECT
public:
    explicit FieldsSettingsController(QObject* parent = nullptr);
    ~FieldsSettingsController() override;

    // None until the first load that went through.
    Obs<std::optional<FieldSettings>> settings;
    // The failure of the last load.
    Obs<std::exception_ptr> error;
    Obs<bool> saving{false};
    // A switch moved since the load or the last save that went through.
    Obs<bool> dirty{false};

    QCoro::Task<> load();
    void setField(const QString& key, bool on);
    QCoro::Task<> save();

protected:
    void onInit() override;

private:
    int generation_ = 0;
    int edits_ = 0;
};
