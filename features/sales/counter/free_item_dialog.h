// The dialog for an item that is not in the catalogue: a description and a price. Enter in a
// field does not close it.
#pragma once

#include "core/state/obs.h"

#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AppTextField;

struct FreeItem {
    QString name;
    double price = 0.0;
};

class FreeItemDialog : public QWidget {
    Q_OBJECT
public:
    explicit FreeItemDialog(QWidget* parent = nullptr);

    AppTextField* nameField() const { return nameField_; }
    AppTextField* priceField() const { return priceField_; }
    QWidget* addButton() const { return add_; }
    // What the dialog closes with on "Add to cart".
    FreeItem item() const;

private:
    Obs<QString> name_;
    Obs<QString> price_;
    AppTextField* nameField_;
    AppTextField* priceField_;
    QWidget* add_;
};

// None when cancelled or dismissed.
QCoro::Task<std::optional<FreeItem>> askFreeItem();
