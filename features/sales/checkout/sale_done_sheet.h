// What a completed sale shows: its reference and customer, the total, what is left to pay, the
// items sold without enough stock, and the receipt to print again, share or send on WhatsApp.
#pragma once

#include "core/utils/json.h"

#include <QStringList>
#include <QWidget>

class AppButton;
class TextLine;

class SaleDoneSheet : public QWidget {
    Q_OBJECT
public:
    SaleDoneSheet(Json sale, QStringList warnings, Json receipt, QWidget* parent = nullptr);

    const Json& sale() const { return sale_; }
    QString refText() const;
    QString remainingText() const;
    QString warningsText() const;
    AppButton* printButton() const { return print_; }
    AppButton* shareButton() const { return share_; }
    AppButton* whatsappButton() const { return wa_; }
    QWidget* newSaleButton() const { return newSale_; }

private:
    void act_(bool printing);

    Json sale_;
    QStringList warnings_;
    Json receipt_;
    TextLine* ref_ = nullptr;
    TextLine* remaining_ = nullptr;
    TextLine* warningsLine_ = nullptr;
    AppButton* print_ = nullptr;
    AppButton* share_ = nullptr;
    AppButton* wa_ = nullptr;
    QWidget* newSale_ = nullptr;
};
