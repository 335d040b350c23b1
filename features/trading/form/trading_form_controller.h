// The state behind the device form: a new device (no record) or the device being edited, every
// field's text and choice, the photo, and when adding the spec categories and the typed spec
// values. Saving checks the name and the purchase price, then adds the device (giving its new id)
// or edits it (giving true).
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

class TradingFormController : public Controller {
    Q_OBJECT
public:
    static constexpr int kPhotoSide = 1400;
    static constexpr int kPhotoQuality = 82;

    // The amounts of the form, read from what was typed by the page (it owns the money rules).
    struct Amounts {
        double buy = 0;
        double prep = 0;
        // None for a blank field: sent as the empty text.
        std::optional<double> sell;
        std::optional<double> original;
    };
    // What a save gave: the new device's id, or true for an edit.
    using Saved = std::variant<qint64, bool>;

    explicit TradingFormController(std::optional<Json> initial, QObject* parent = nullptr);

    bool edit() const { return initial_.has_value(); }
    const std::optional<Json>& initial() const { return initial_; }

    Obs<QString> name;
    Obs<QString> category;
    Obs<QString> serial;
    // The money texts start from the record through the page, which knows how amounts are typed.
    Obs<QString> buy;
    Obs<QString> prep;
    Obs<QString> sell;
    Obs<QString> original;
    Obs<QString> seller;
    Obs<QString> sellerPhone;
    // Empty, "new" or "used".
    Obs<QString> condition;
    // Kept while another condition is chosen; sent only with "used".
    Obs<std::optional<QString>> grade;
    Obs<bool> featured{false};
    Obs<bool> showPublic{true};
    // The store page's section the device is listed under; none for "No section".
    Obs<std::optional<qint64>> storeSection;
    // The path of a photo uploaded in this form (sent), and the address shown.
    Obs<QString> imagePath;
    Obs<QString> imageUrl;
    Obs<bool> uploading{false};
    Obs<bool> saving{false};
    Obs<QList<Json>> specCategories;
    Obs<std::optional<Json>> specCategory;
    Obs<QMap<qint64, QString>> specValues;
    // By field key ("name", "buy"): the text key of its error.
    Obs<QMap<QString, QString>> errors;

    // When adding, the spec categories (a failure leaves none).
    QCoro::Task<> start();
    void setSpecValue(qint64 fieldId, const QString& text);
    // Tapping the selected grade clears it.
    void tapGrade(const QString& value);

    // The checks of a save press; `buyShown` is whether the purchase price can be seen. A blank
    // hidden purchase price is told as a toast, since no field could show it.
    bool validate(bool buyShown);
    // The body of inventory_add or inventory_edit, in the service's order.
    Json body(const Amounts& amounts) const;
    // Validates and sends; none when nothing was saved (the reason is shown).
    QCoro::Task<std::optional<Saved>> save(Amounts amounts, bool buyShown);
    // Uploads the picked photo at `path`; true once the form holds it.
    QCoro::Task<bool> uploadPhoto(QString path);

private:
    std::optional<Json> initial_;
};
