// The state behind one open repair detail page: the repairs_detail answer of the last good load,
// the failure of the last load, and a delete in progress. It belongs to its page alone (two pages
// on one repair keep two of these) and follows the change tick. Every good load copies the row
// keys into the account's repairs list when that is registered, so the list shows the new status
// and money without a reload of its own.
#pragma once

#include "core/api/api_exception.h"
#include "core/api/data_sync.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class RepairDetailController : public Controller {
    Q_OBJECT
public:
    // The keys of `repair` a good load copies into the list row, in this order.
    static const QList<const char*>& rowKeys();

    explicit RepairDetailController(qint64 id, QObject* parent = nullptr);
    ~RepairDetailController() override;

    qint64 id() const { return id_; }

    // The whole answer of the last good load; null until one succeeded.
    Obs<Json> data{Json(nullptr)};
    // A load runs while no data is held.
    Obs<bool> loading{true};
    Obs<std::optional<ApiException>> error;
    // A delete runs.
    Obs<bool> busy{false};

    bool hasData() const { return !data.get().is_null(); }
    // The language the last load asked in: the service words the status names in it.
    const QString& askedIn() const { return askedIn_; }
    // `data.repair`, empty when absent.
    Json repair() const;
    // False only when `repair.can_edit` is exactly false.
    bool canEdit() const;
    QList<Json> parts() const;
    QList<Json> log() const;
    double partsCost() const;
    Json whatsapp() const;

    // One repairs_detail; only the newest of overlapping loads applies its answer or its error.
    QCoro::Task<> load();
    // What the status change flow gave back: null when nothing changed; anything else reloads.
    QCoro::Task<> changeStatus(Json reply);
    // repairs_delete; true when the repair is gone. Told through the notices either way.
    QCoro::Task<bool> remove();

    // The tracking number and link, as the menu and the cards hand them on. The link goes as it
    // is, even empty: the tracking page is the service's to give.
    void copyTrack();
    void copyLink();
    // "Follow your repair here:", a line break and the link, through the share plugin; where the
    // system has no share sheet the text is copied, and the user is told so.
    void shareLink();
    QString shareText() const;
    QCoro::Task<> openTracking();

protected:
    void onInit() override;
    void onClose() override;

private:
    void syncList_();
    void copy_(const QString& text);

    qint64 id_ = 0;
    int loadSeq_ = 0;
    QString askedIn_;
    Subscription sync_;
};
