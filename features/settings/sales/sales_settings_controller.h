// Selling for the shop and its sale receipt: whether selling is on, the receipt's paper, its
// bottom line and whether the point of sale prints it after each sale. The save sends them and
// refreshes the profile, so that the menu and the point of sale follow.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <exception>

#include <qcoro/qcorotask.h>

// The receipt part of the record, as the point of sale reads it too.
struct ReceiptSettings {
    QString paper = QStringLiteral("roll_80");
    QString footer;
    // Only the JSON value false stops printing after a sale.
    bool autoPrint = true;

    static ReceiptSettings from(const Json& receipt);
    bool operator==(const ReceiptSettings&) const = default;
};

class SalesSettingsController : public Controller {
    Q_OBJECT
public:
    explicit SalesSettingsController(QObject* parent = nullptr);
    ~SalesSettingsController() override;

    Obs<bool> loaded{false};
    Obs<std::exception_ptr> error;
    Obs<bool> enabled{true};
    Obs<QString> paper{QStringLiteral("roll_80")};
    Obs<bool> autoPrint{true};
    Obs<QString> footer;
    Obs<bool> saving{false};

    // What a save sends.
    Json body() const;

    QCoro::Task<> load();
    QCoro::Task<> save();

protected:
    void onInit() override;

private:
    int generation_ = 0;
};
