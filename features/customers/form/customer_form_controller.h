// The state behind the customer sheet: the three texts, the messages of the last save attempt by
// field, and the save itself (customers_add, or customers_edit for a record given). Each opening
// of the sheet makes a new one.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QMap>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class CustomerFormController : public Controller {
    Q_OBJECT
public:
    // A phone needs this many characters once trimmed; the service takes numbers of any country.
    static constexpr int kMinPhone = 5;

    // `initial` the customer record being edited, or none to add one.
    explicit CustomerFormController(std::optional<Json> initial = std::nullopt, QObject* parent = nullptr);
    ~CustomerFormController() override;

    bool editing() const { return initial_.has_value(); }

    Obs<QString> name;
    Obs<QString> phone;
    Obs<QString> address;
    // The text keys of the last attempt's messages under "name" and "phone".
    Obs<QMap<QString, QString>> errors;
    Obs<bool> busy{false};

    QMap<QString, QString> check() const;
    // {"name", "phone", "address"}, trimmed; an edit leads with the record's own "id".
    Json body() const;
    // Checks, sends and tells the user; the customer's id once saved, none otherwise. A call while
    // a save runs does nothing.
    QCoro::Task<std::optional<qint64>> save();

private:
    std::optional<Json> initial_;
};
