// "/register": the three registration steps (account, store, review), the sign-up options,
// the checks of each step, the request and the sign-in of the new owner.
#pragma once

#include "core/state/controller.h"
#include "core/state/form_key.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Subscription;

class RegisterController : public Controller {
public:
    static constexpr int kAccountStep = 0;
    static constexpr int kStoreStep = 1;
    static constexpr int kReviewStep = 2;

    explicit RegisterController(std::optional<QString> refCode = std::nullopt);
    // The route's "ref" parameter, when it carries one.
    static std::optional<QString> refFromRoute(const Json& arguments);
    ~RegisterController() override;

    Obs<int> step{0};
    Obs<bool> forward{true};
    FormKey accountKey;
    FormKey storeKey;
    Obs<QString> name{QString()};
    Obs<QString> email{QString()};
    Obs<QString> password{QString()};
    Obs<QString> storeName{QString()};
    Obs<QString> city{QString()};
    Obs<QString> phone{QString()};
    Obs<int> strength{0};
    Obs<bool> optionsLoading{true};
    Obs<std::exception_ptr> optionsError{nullptr};
    Obs<QList<Json>> storeTypes{{}};
    Obs<QList<Json>> countries{{}};
    // Code and display name, in the service's order.
    Obs<QList<QPair<QString, QString>>> currencies{{}};
    Obs<std::optional<QString>> storeType{std::nullopt};
    Obs<std::optional<Json>> country{std::nullopt};
    Obs<std::optional<QString>> currency{std::nullopt};
    // Message per request key; "_" for one that belongs to no field.
    Obs<QMap<QString, QString>> errors{{}};
    Obs<bool> submitting{false};
    Obs<bool> done{false};
    const std::optional<QString> refCode;

    QCoro::Task<> loadOptions();
    void pickType(const QString& key);
    void pickCountry(const Json& picked);
    void pickCurrency(const QString& code);
    void next();
    bool back();
    void goTo(int target);
    QCoro::Task<> submit();

    QString callingCode() const;
    QString fullPhone() const;
    bool hasCurrency(const QString& code) const;
    // The display label of the chosen store type, empty when none matches.
    QString storeTypeLabel() const;
    void dropError(const QString& key);

protected:
    void onInit() override;
    void onClose() override;

private:
    bool validateStep_(int index);
    void defaultCountry_();
    void setError_(const QString& key, const QString& text);

    Subscription passwordSub_;
};
