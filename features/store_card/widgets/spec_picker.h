// A product's category of technical details and one field per detail: "No specs" and a chip per category
// of the store, then the chosen category's fields. Nothing shows while the store has no categories.
// A change of category keeps what was typed for the fields of the one before.
#pragma once

#include "core/state/obs.h"
#include "features/store_card/model/specs_value.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ChoiceChip;
class FlowLayout;
class QVBoxLayout;
class SpecField;

class SpecPicker : public QWidget {
    Q_OBJECT
public:
    explicit SpecPicker(Obs<SpecsValue>& value, std::function<void()> onChanged = {}, QWidget* parent = nullptr);

    // "No specs" first, then the categories in the store's order.
    const QList<ChoiceChip*>& categoryChips() const { return chips_; }
    const QList<SpecField*>& fields() const { return fields_; }

private:
    void build_();
    void showChosen_();
    void buildFields_(const Json* category);

    Obs<SpecsValue>& value_;
    std::function<void()> onChanged_;
    FlowLayout* chipFlow_ = nullptr;
    QVBoxLayout* fieldColumn_ = nullptr;
    QList<ChoiceChip*> chips_;
    // The category of each chip; kNone for "No specs".
    static constexpr qint64 kNone = -1;
    static constexpr qint64 kUnbuilt = -2;
    QList<qint64> chipIds_;
    QList<SpecField*> fields_;
    // The category whose fields are shown.
    qint64 shown_ = kUnbuilt;
    Subscription valueSub_;
};
