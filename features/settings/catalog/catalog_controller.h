// The state behind "/settings/catalog": the last catalogue answer, the failure of the last load,
// the rows the user opened, the search, and the writes (add, rename, hide or show, delete). Loads
// are numbered and only the newest applies its answer or its failure, since menu actions may
// overlap and each ends with its own reload. Every write that went through drops the repair
// form's cached lookups, so that the next form offers what the catalogue holds now.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/settings/catalog/catalog_records.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class CatalogController : public Controller {
    Q_OBJECT
public:
    using Type = CatalogItem::Type;

    // What the page asks the user for the controller.
    struct Asks {
        // The name dialog of an item of `type`, prefilled with `current` (empty for a new item);
        // none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>(Type type, QString current)> name;
        // The question before a delete, naming the item; true to go on.
        std::function<QCoro::Task<bool>(QString name)> confirmDelete;
    };
    Asks ask;

    explicit CatalogController(QObject* parent = nullptr);
    ~CatalogController() override;

    // The last answer that arrived; none until the first.
    Obs<std::optional<CatalogAnswer>> answer;
    // The failure of the last load; cleared by the next answer.
    Obs<std::optional<ApiException>> error;
    // The search, trimmed.
    Obs<QString> query;

    void setQuery(const QString& text);
    const QSet<int>& openDevices() const { return openDevices_; }
    const QSet<int>& openBrands() const { return openBrands_; }
    bool isDeviceOpen(int key) const;
    bool isBrandOpen(int key) const;
    // A tap on a device or brand row: its id in or out of the rows opened by hand.
    void toggleDevice(int key);
    void toggleBrand(int key);

    QCoro::Task<> load();
    // After a change: the repair form's lookups dropped, then a reload.
    QCoro::Task<> changed();

    // Adds an item (no `item`) or renames `item`: asks for the name, then saves it. `device` and
    // `brand` are the ids of the parents of a new brand or model; `icon` the chosen picture of a
    // new device. True when it was saved.
    QCoro::Task<bool> save(Type type, std::optional<CatalogItem> item = std::nullopt, std::optional<int> device = {},
                           std::optional<int> brand = {}, std::optional<QString> icon = {});
    // Hides a public item from the repair form, or shows a hidden one.
    QCoro::Task<bool> toggle(Type type, CatalogItem item);
    // Asks first; deletes on yes.
    QCoro::Task<bool> remove(Type type, CatalogItem item);

Q_SIGNALS:
    // The rows opened by hand changed.
    void openChanged();

protected:
    void onInit() override;

private:
    // The write, its success text (none for none), then the change.
    QCoro::Task<bool> write_(QString endpoint, Json body, std::optional<QString> success);

    QSet<int> openDevices_;
    QSet<int> openBrands_;
    int generation_ = 0;
};
