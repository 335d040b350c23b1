// The account's cache of what the repair form offers for choice (devices, fault types,
// accessories, technicians, field settings, the default due time, calling code and currency):
// the "lookup_repair_form" answer, asked once and shared by every caller while it runs; the
// brands of each device and the models of each brand, asked once per id; and the form's quick
// adds, which reuse an item of the same name before they create one.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// One "lookup_repair_form" request that several callers wait for.
class LookupRequest : public QObject {
    Q_OBJECT
public:
    bool done = false;
    Json answer;
    std::optional<ApiException> error;

Q_SIGNALS:
    void finished();
};

class RepairLookups : public Controller {
    Q_OBJECT
public:
    explicit RepairLookups(QObject* parent = nullptr);
    ~RepairLookups() override;

    // The account's instance, made on first use.
    static RepairLookups* I();

    // The last good answer; none until the first one.
    Obs<std::optional<Json>> form;

    // The cached answer, else the request in flight (joined, also by a forced call), else a new
    // one; `force` skips the cached answer. A failure throws and caches nothing.
    QCoro::Task<Json> ensure(bool force = false);
    bool isLoading() const { return bool(inFlight_); }

    QList<Json> devices() const;
    QList<Json> faultTypes() const;
    QList<Json> accessories() const;
    QList<Json> technicians() const;
    Json fieldShow() const;
    bool presetsEnabled() const;
    QString defaultDueAt() const;
    QString callingCode() const;
    QString currency() const;
    // A form field shows unless "field_show" holds exactly false for it.
    bool show(const QString& key) const;

    // The brands of a device and the models of a brand: cached per id once asked, for as long as
    // this instance lives. A failure throws and caches nothing.
    QCoro::Task<QList<Json>> brands(int deviceId);
    QCoro::Task<QList<Json>> models(int brandId);
    bool hasBrands(int deviceId) const { return brandsByDevice_.contains(deviceId); }
    bool hasModels(int brandId) const { return modelsByBrand_.contains(brandId); }

    QCoro::Task<QList<Json>> customers(QString query);
    QCoro::Task<QList<Json>> presets(QString query);

    // Quick adds: an item whose name matches after trimming, in any case, is given back as stored
    // and nothing is sent; otherwise it is created and appended to its list.
    QCoro::Task<Json> addDevice(QString name);
    QCoro::Task<Json> addBrand(int deviceId, QString name);
    QCoro::Task<Json> addModel(int deviceId, int brandId, QString name);
    // `list` "fault" adds a fault type, any other an accessory; gives the name as stored.
    QCoro::Task<QString> addListItem(QString list, QString name);

    // Who may quick-add fault types and accessories, and devices, brands and models.
    static bool canLists();
    static bool canCatalog();
    // The first map of `items` whose `key` matches `name` after trimming, in any case.
    static std::optional<Json> same(const QList<Json>& items, const char* key, const QString& name);

private:
    QCoro::Task<> fetch_(std::shared_ptr<LookupRequest> request);
    const Json& current_() const;

    void setFormList_(const char* key, const QList<Json>& list);

    std::shared_ptr<LookupRequest> inFlight_;
    QHash<int, QList<Json>> brandsByDevice_;
    QHash<int, QList<Json>> modelsByBrand_;
};
