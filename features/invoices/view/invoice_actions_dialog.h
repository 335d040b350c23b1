// What voiding or deleting an invoice offers: the void choice (only for an invoice not yet voided)
// and the delete choice. A choice closes the dialog with "void" or "delete".
#pragma once

#include <QString>
#include <QWidget>

class ChoiceRow;

class InvoiceActionsDialog : public QWidget {
    Q_OBJECT
public:
    // `kind` "repair" or "sale" words the choices.
    InvoiceActionsDialog(const QString& kind, bool voided, QWidget* parent = nullptr);

    ChoiceRow* voidChoice() const { return void_; }
    ChoiceRow* deleteChoice() const { return delete_; }

private:
    ChoiceRow* void_ = nullptr;
    ChoiceRow* delete_ = nullptr;
};
