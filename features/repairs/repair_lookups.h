// The account's cache of what the repair form offers for choice (devices, fault types,
// accessories, technicians, field settings, the default due time, calling code and currency):
// the "lookup_repair_form" answer, asked once and shared by every caller while it runs.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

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

private:
    QCoro::Task<> fetch_(std::shared_ptr<LookupRequest> request);
    const Json& current_() const;

    std::shared_ptr<LookupRequest> inFlight_;
};
