// The shop's own record on the service (name, logo, phone, e-mail, country, city, address,
// currency) beside the country list, the form that edits it, and the save that sends it (as a
// multipart upload when a new logo was picked) and then refreshes the profile, so that every
// screen shows the new name, logo and currency.
#pragma once

#include "core/state/controller.h"
#include "core/state/form_key.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

struct StoreCountry {
    int id = 0;
    QString name;
    QString callingCode;
    QString flag;
    QString code;

    static StoreCountry from(const Json& country);
    bool operator==(const StoreCountry&) const = default;
};

struct StoreRecord {
    QString name;
    QString phone;
    QString email;
    QString city;
    QString address;
    // 0: none chosen.
    int country = 0;
    QString currency;
    QString logoUrl;
    QString slug;
    QStringList currencies;

    static StoreRecord from(const Json& answer);
    bool operator==(const StoreRecord&) const = default;
};

// The codes the currency picker offers: the offered ones, with a current code they lack first.
QStringList currencyChoices(const QStringList& offered, const QString& current);

class StoreSettingsController : public Controller {
    Q_OBJECT
public:
    // How far a picked logo is reduced.
    static constexpr int kLogoSide = 800;
    static constexpr int kLogoQuality = 88;

    explicit StoreSettingsController(QObject* parent = nullptr);
    ~StoreSettingsController() override;

    // None until the first load that went through.
    Obs<std::optional<StoreRecord>> data;
    Obs<QList<StoreCountry>> countries;
    Obs<std::exception_ptr> error;
    // The form.
    Obs<QString> name;
    Obs<QString> phone;
    Obs<QString> email;
    Obs<QString> city;
    Obs<QString> address;
    Obs<int> country{0};
    Obs<QString> currency;
    // The picked logo file, not yet saved.
    Obs<std::optional<QString>> logo;
    Obs<std::optional<QString>> nameError;
    Obs<bool> saving{false};
    FormKey formKey;

    // The chosen country, none when none is chosen or it is not in the list.
    std::optional<StoreCountry> chosenCountry() const;
    QStringList currencyCodes() const;
    // The values a save sends, in the service's order.
    Json body() const;

    QCoro::Task<> load();
    // Asks for a logo picture; a cancel changes nothing.
    QCoro::Task<> pickLogo();
    QCoro::Task<> save();

Q_SIGNALS:
    void saved();

protected:
    void onInit() override;

private:
    int generation_ = 0;
};
