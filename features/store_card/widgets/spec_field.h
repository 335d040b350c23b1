// One spec field of a product: a set of choice chips when the field offers choices, else a one-line
// optional text field. It tells every change; its owner keeps the value.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class AppTextField;
class ChoiceChip;

class SpecField : public QWidget {
    Q_OBJECT
public:
    SpecField(const Json& field, const QString& value, std::function<void(const QString&)> onChanged,
              QWidget* parent = nullptr);

    // The owner's value now: the chip equal to it is selected. A text field keeps what was typed.
    void setValue(const QString& value);

    const QStringList& options() const { return options_; }
    const QList<ChoiceChip*>& chips() const { return chips_; }
    // The free-text field; null for a field with choices.
    AppTextField* textField() const { return text_; }

private:
    QWidget* choices_(const Json& field);
    QWidget* freeText_(const Json& field);

    QStringList options_;
    QString value_;
    std::function<void(const QString&)> onChanged_;
    // What is typed in the free-text field, starting from the value it was made with.
    Obs<QString> ctl_;
    QList<ChoiceChip*> chips_;
    AppTextField* text_ = nullptr;
    Subscription typed_;
};
