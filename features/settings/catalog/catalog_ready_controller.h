// The requests behind the ready-made catalogue page: loading a shop type's tree, saving the shop
// types, and importing what was picked. Loads are numbered: only the newest applies its answer,
// its failure and the end of loading, so the tree of a chip tapped earlier that answers later
// never replaces the one of the chip tapped last.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/settings/catalog/ready_catalog.h"

#include <optional>

#include <qcoro/qcorotask.h>

class CatalogReadyController : public Controller {
    Q_OBJECT
public:
    explicit CatalogReadyController(QObject* parent = nullptr);
    ~CatalogReadyController() override;

    // The page's state; `changed` follows each change of it made here or through `edit`.
    const ReadyState& state() const { return state_; }
    // Runs `change` on the state, then tells the page.
    void edit(const std::function<void(ReadyState&)>& change);

    Obs<bool> loading{true};
    Obs<bool> savingTypes{false};
    Obs<bool> importing{false};
    Obs<std::optional<ApiException>> error;
    // An import has added to the catalogue since the page opened.
    bool hasImported() const { return imported_; }

    // The tree of `type`; with an empty key, the one the service picks.
    QCoro::Task<> load(QString type = {});
    QCoro::Task<> saveTypes();
    QCoro::Task<> importPicks();

Q_SIGNALS:
    void changed();
    // An answer replaced the tree.
    void loaded();
    // An import added to the shop's catalogue.
    void importedSome();

protected:
    void onInit() override;

private:
    ReadyState state_;
    int generation_ = 0;
    bool imported_ = false;
};
