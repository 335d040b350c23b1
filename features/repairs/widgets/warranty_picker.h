// Warranty lengths, in whole days counted from delivery (0 = no warranty), and the intake
// form's two warranty views: the length picker and the box of the customer's repairs still under
// warranty.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/json.h"
#include "ui/kit/layout/tinted_box.h"

#include <QList>
#include <QWidget>

#include <optional>

class ChoiceChip;
class FlowLayout;
class OneFieldDialog;

// The text of a length: a year and half a year by name, any other length in days.
TextKey warrantyLabel(int days);

// The longest warranty the length dialog takes, in days.
inline constexpr int kWarrantyMaxDays = 3650;

// The preset lengths as chips, then one chip for any other length, which asks for it. Keeps no
// length of its own: the owner sets it and hears every choice.
class WarrantyPicker : public QWidget {
    Q_OBJECT
public:
    static const QList<int>& presets();

    explicit WarrantyPicker(int days, QWidget* parent = nullptr);

    int days() const { return days_; }
    void setDays(int days);
    // The preset chips in order, then the other-length chip.
    const QList<ChoiceChip*>& chips() const { return chips_; }
    ChoiceChip* otherChip() const { return chips_.last(); }

Q_SIGNALS:
    void changed(int days);

private:
    void askOther_();
    void refresh_();

    int days_;
    QList<ChoiceChip*> chips_;
};

// The content of the length dialog; it closes with the typed length clamped to 0..3650 (blank
// reads as 0). `current` fills the field when it is not a preset.
OneFieldDialog* makeWarrantyLengthDialog(int current);

// One earlier repair of the customer that is still under warranty.
struct WarrantyHit {
    int id = 0;
    QString track;
    QString device;
    QString problem;
    QString endText;

    static WarrantyHit from(const Json& item);
};

// The customer's repairs under warranty, one radio row each and a last row for "not a warranty
// repair"; a tap reports the row's repair id, or none for the last row.
class WarrantyHits : public TintedBox {
    Q_OBJECT
public:
    WarrantyHits(QList<WarrantyHit> hits, std::optional<int> picked, QWidget* parent = nullptr);

    const QList<WarrantyHit>& hits() const { return hits_; }
    std::optional<int> picked() const { return picked_; }
    void setPicked(std::optional<int> picked);
    // The rows in order, the "none" row last.
    QList<QWidget*> rows() const;

Q_SIGNALS:
    void pickedChanged(std::optional<int> id);

private:
    QList<WarrantyHit> hits_;
    std::optional<int> picked_;
    QList<QWidget*> rows_;
};
