// How a product shows in the shop's public store: the switch, and while it is on the store
// section (when the store has sections) and the price before discount (when the form keeps one).
// Switching off hides them and keeps what they hold.
#pragma once

#include "core/state/obs.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class AppTextField;
class ChoiceChip;
class FlowLayout;
class IconLabel;
class ToggleSwitch;

class StoreCardFields : public QWidget {
    Q_OBJECT
public:
    // `oldPrice`, the text of the price before discount, may be null: the field is then left out.
    StoreCardFields(Obs<bool>& showPublic, Obs<std::optional<qint64>>& section, Obs<QString>* oldPrice,
                    QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return toggle_; }
    QWidget* sectionsBlock() const { return sections_; }
    // "No section" first, then the store's sections.
    const QList<ChoiceChip*>& sectionChips() const { return chips_; }
    AppTextField* priceField() const { return price_; }

private:
    QWidget* switchRow_();
    QWidget* priceField_(Obs<QString>& oldPrice);
    void fillSections_();
    void showSection_();
    void showExtras_();

    Obs<bool>& showPublic_;
    Obs<std::optional<qint64>>& section_;
    IconLabel* icon_ = nullptr;
    ToggleSwitch* toggle_ = nullptr;
    QWidget* sections_ = nullptr;
    FlowLayout* sectionFlow_ = nullptr;
    QList<ChoiceChip*> chips_;
    AppTextField* price_ = nullptr;
    std::vector<Subscription> subs_;
};
