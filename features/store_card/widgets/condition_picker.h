// Whether a product is new or used: two chips under "Condition". A tap always sets the tapped
// condition; there is no clearing it here.
#pragma once

#include "core/state/obs.h"

#include <QWidget>

class ChoiceChip;

class ConditionPicker : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNew = QStringLiteral("new");
    static inline const QString kUsed = QStringLiteral("used");

    explicit ConditionPicker(Obs<QString>& value, QWidget* parent = nullptr);

    ChoiceChip* newChip() const { return new_; }
    ChoiceChip* usedChip() const { return used_; }

private:
    void show_(const QString& value);

    Obs<QString>& value_;
    ChoiceChip* new_;
    ChoiceChip* used_;
    Subscription sub_;
};
