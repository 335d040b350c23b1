// The state behind the part form: a new part (optionally with a scanned barcode) or the part being
// edited, every field's text and choice, the store card, the photo, and for a new part's opening
// stock how it was bought. Saving checks the name, sends the part in the service's order and gives
// back the saved part; a barcode another product uses is told under the barcode field.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/store_card/store_card.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class PartFormController : public Controller {
    Q_OBJECT
public:
    static inline const QString kKinds[] = {QStringLiteral("both"), QStringLiteral("product"), QStringLiteral("part")};
    static constexpr int kDefaultThreshold = 5;
    static constexpr int kPhotoSide = 1000;
    static constexpr int kPhotoQuality = 80;

    // The amounts of the form, read from what was typed by the sheet (it owns the money rules).
    struct Amounts {
        double price = 0;
        double cost = 0;
        // None for a blank field: sent as the empty text.
        std::optional<double> originalPrice;
    };

    PartFormController(std::optional<Json> initial, std::optional<QString> barcode, QObject* parent = nullptr);

    bool edit() const { return initial_.has_value(); }
    const std::optional<Json>& initial() const { return initial_; }

    Obs<QString> barcode;
    Obs<QString> name;
    // The opening stock of a new part.
    Obs<QString> quantity{QStringLiteral("0")};
    Obs<QString> category;
    Obs<QString> sku;
    Obs<QString> threshold{QString::number(kDefaultThreshold)};
    Obs<QString> kind{QStringLiteral("both")};
    Obs<QString> condition{QStringLiteral("new")};
    Obs<bool> showPublic{false};
    Obs<std::optional<qint64>> section;
    Obs<SpecsValue> specs;
    // The stored photo's path (sent) and its address (shown).
    Obs<QString> imagePath;
    Obs<QString> imageUrl;
    Obs<bool> uploading{false};
    Obs<bool> saving{false};
    // Text keys of the error lines.
    Obs<std::optional<QString>> nameError;
    Obs<std::optional<QString>> barcodeError;
    Obs<QString> buyMode;
    std::optional<qint64> buySupplier;

    // The opening stock as a whole number, 0 when it does not read as one.
    int quantityValue() const;
    // Whether a new part's opening stock is booked as a purchase.
    bool buying() const;

    // The store metadata, then the edited part's spec values from it.
    QCoro::Task<> start();
    // Saves; the saved part, or none when nothing was saved (the reason is shown).
    QCoro::Task<std::optional<Json>> save(Amounts amounts);
    // Uploads the picked photo at `path`; true once the part holds it.
    QCoro::Task<bool> uploadPhoto(QString path);
    // A code read on the scan page into the barcode field.
    QCoro::Task<> scanBarcode();

    // The part's values in the order the service takes them.
    Json values(const Amounts& amounts) const;

private:
    std::optional<Json> initial_;
};
