// The state behind the suggestions panel of the repair form: the faults the service suggests for
// the picked device kind, brand and model. It asks once per combination (the key
// "<device>-<brand or 0>-<model or 0>"), never while hidden or without a device kind, and drops an
// answer for a combination that is no longer the last one asked. Hidden or shown is the user's
// lasting choice (the stored "guide_off").
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/guide/guide_records.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class GuideSuggestController : public Controller {
    Q_OBJECT
public:
    static QString keyOf(int device, std::optional<int> brand, std::optional<int> model);

    GuideSuggestController(int device, std::optional<int> brand, std::optional<int> model, QObject* parent = nullptr);
    ~GuideSuggestController() override;

    Obs<QList<GuideSuggestion>> items;
    Obs<bool> hidden{false};
    int device() const { return device_; }
    // The last combination asked for; empty before the first request and after hide or show.
    const QString& lastKey() const { return lastKey_; }

    // The form's picks, on every rebuild; asks when the combination is new.
    void setPicks(int device, std::optional<int> brand, std::optional<int> model);
    // Stores the choice; showing asks again even for the same combination.
    void toggle(bool hide);

    QCoro::Task<> load();

protected:
    void onInit() override;

private:
    int device_;
    std::optional<int> brand_;
    std::optional<int> model_;
    QString lastKey_;
};
