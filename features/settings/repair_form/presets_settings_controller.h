// The shop's fixed-price faults: common faults with a standard cost that the repair form applies
// in one step. The list, the name and cost being typed, adding one and deleting one at once.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

struct FaultPreset {
    // `preset_id` as the answer gave it: a delete sends it back unchanged.
    Json id;
    QString title;
    // A number, or a text read as one; 0 otherwise.
    double cost = 0;
    // The item's currency code; empty when it has none (the store's applies).
    QString currency;

    static FaultPreset from(const Json& item);
    bool operator==(const FaultPreset&) const = default;
};

class PresetsSettingsController : public Controller {
    Q_OBJECT
public:
    explicit PresetsSettingsController(QObject* parent = nullptr);
    ~PresetsSettingsController() override;

    // None until the first load that went through; a later failed load leaves it as it was.
    Obs<std::optional<QList<FaultPreset>>> presets;
    Obs<std::exception_ptr> error;
    // The fault's name and its cost, as typed.
    Obs<QString> title;
    Obs<QString> cost;
    // An add is being sent.
    Obs<bool> busy{false};

    QCoro::Task<> load();
    // Adds the typed name, trimmed, at `amount` (the page reads it from the typed cost); a blank
    // name sends nothing. Once the service took it both texts are cleared, `added` is told and
    // the list read again; a refusal is told and keeps the texts.
    QCoro::Task<> add(double amount);
    // Deletes at once and reads the list again.
    QCoro::Task<> remove(FaultPreset preset);

    // The currency an item's cost is shown in: its own, else the store's.
    static QString currencyOf(const FaultPreset& preset);

Q_SIGNALS:
    void added();

protected:
    void onInit() override;

private:
    int generation_ = 0;
};
