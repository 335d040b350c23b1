// The state behind the notification inbox, one for the signed-in account: the rows of the chosen
// tab, 30 a page, and the bell's unread count kept in step with every answer of the service.
// Reading, deleting and marking change the rows at once and tell the service afterwards; a
// failed request is told but the change stays, the next answer brings the real count.
#pragma once

#include "core/data/paged_controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

class NotificationsController : public PagedController {
    Q_OBJECT
public:
    static constexpr int kLimit = 30;
    static constexpr int kTickDebounceMs = 400;

    explicit NotificationsController(QObject* parent = nullptr);
    ~NotificationsController() override;

    // The tabs' values in their order; each is sent as it is, the service does the filtering.
    static const QStringList& filters();

    Obs<QString> filter{QStringLiteral("all")};

    void setFilter(const QString& value);
    // A tap on a row: an unread one turns read (and is told), then its payload is opened.
    void open(const Json& row);
    // A completed swipe.
    void remove(const Json& row);
    QCoro::Task<> markAll();
    // After the user confirmed it.
    QCoro::Task<> clearAll();

protected:
    QString endpoint() const override { return QStringLiteral("notifications_list"); }
    QString idKey() const override { return QStringLiteral("id"); }
    int limit() const override { return kLimit; }
    Json query() const override;
    void onPayload(const Json& answer, bool replaced) override;
    void onInit() override;
    void onClose() override;

private:
    QCoro::Task<> post_(Json values);
    static void lowerUnread_();

    Subscription tickWorker_;
    QTimer tickTimer_;
};
