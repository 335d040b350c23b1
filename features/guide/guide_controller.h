// The state behind "/guide": the device kinds and faults of the last list answer, the chosen
// device kind, the search text with its 350 ms pause, and the failure of the last load. Loads
// are numbered and only the newest one applies its answer, its failure and the end of the first
// load, so a slow search answer never replaces the list of a device kind chosen after it.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/guide/guide_records.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <exception>

#include <qcoro/qcorotask.h>

class GuideController : public Controller {
    Q_OBJECT
public:
    static constexpr int kSearchPauseMs = 350;

    explicit GuideController(QObject* parent = nullptr);
    ~GuideController() override;

    Obs<QList<GuideDevice>> devices;
    Obs<QList<GuideFaultSummary>> items;
    // The device kind the list is for; the service's choice while nothing is searched.
    Obs<int> device{0};
    // On until the first load has ended; never raised again, so a reload keeps what is shown.
    Obs<bool> firstLoad{true};
    Obs<std::exception_ptr> error;
    // The search field's text.
    Obs<QString> search;

    // The faults by category, in the order the categories first occur.
    QList<GuideGroup> groups() const { return groupFaults(items.get()); }
    // Whether the chip of `id` shows as chosen: only while nothing is searched.
    bool isChosen(int id) const;
    bool searching() const;
    bool searchPending() const { return searchTimer_.isActive(); }

    // An edit of the search field: loads once the typing has paused.
    void onSearchChanged(const QString& text);
    // A device chip: clears the search and loads that kind at once.
    void chooseDevice(int id);

    QCoro::Task<> load();

Q_SIGNALS:
    // A load started or ended: what the page shows may differ.
    void changed();

protected:
    void onInit() override;
    void onClose() override;

private:
    QTimer searchTimer_;
    int generation_ = 0;
};
