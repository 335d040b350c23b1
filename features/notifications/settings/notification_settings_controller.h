// The state behind the notification settings, one for the signed-in account: the types the
// service offers, the user's muted ones, and for those allowed the shop-wide rule of each type.
// Edits stay here until saved; a failed save keeps them for another try.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/notifications/model/notification_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class NotificationSettingsController : public Controller {
    Q_OBJECT
public:
    explicit NotificationSettingsController(QObject* parent = nullptr);
    ~NotificationSettingsController() override;

    Obs<bool> loading{true};
    Obs<bool> saving{false};
    Obs<bool> testing{false};
    Obs<std::optional<ApiException>> error;
    Obs<bool> dirty{false};
    Obs<QString> deviceLabel;
    Obs<QList<NotificationType>> types;
    Obs<QList<NamedKey>> roles;
    Obs<QList<NamedKey>> groups;
    Obs<bool> canEditStore{false};
    // Type key -> rule object ({on, roles, tech}), edited in place.
    Obs<Json> store{Json::object()};
    // The muted type keys, in the order they entered.
    Obs<QStringList> mute;

    QCoro::Task<> load();
    void toggleMine(const QString& type, bool on);
    void setStore(const QString& type, const std::string& key, const Json& value);
    void toggleRole(const QString& type, const QString& role);
    QCoro::Task<> save();
    QCoro::Task<> test();

    // What a save sends now.
    Json saveValues() const;
    // The rule of `type`, an empty object when it has none.
    Json rule(const QString& type) const;

protected:
    void onInit() override;

private:
    void apply_(const Json& answer);
};
