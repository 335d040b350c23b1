// The state behind "/settings/permissions": the permission keys the service offers in its order,
// the matrix of every role it sent (only the JSON value true is on), the technicians' repairs scope
// when the service sent one as a text, and the save of the whole matrix. Edits stay until they are
// saved or the page goes; a failed save keeps them, ready to be saved again.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

class PermissionsController : public Controller {
    Q_OBJECT
public:
    // The roles with a column of switches.
    static const QStringList& columns();
    // The repairs scope choices, in their order.
    static const QStringList& scopes();

    explicit PermissionsController(QObject* parent = nullptr);
    ~PermissionsController() override;

    Obs<QStringList> keys;
    // Role -> (key -> boolean), in the answer's order.
    Obs<Json> matrix{Json::object()};
    Obs<std::optional<QString>> scope;
    Obs<std::exception_ptr> error;
    Obs<bool> loaded{false};
    Obs<bool> busy{false};
    Obs<bool> dirty{false};

    // Off for a role or a key the matrix lacks.
    bool value(const QString& role, const QString& key) const;
    void setValue(const QString& role, const QString& key, bool on);
    void setScope(const QString& value);

    QCoro::Task<> load();
    // The request: the whole held matrix, and the scope while one is held.
    Json body() const;
    QCoro::Task<> save();

protected:
    void onInit() override;

private:
    int generation_ = 0;
};
