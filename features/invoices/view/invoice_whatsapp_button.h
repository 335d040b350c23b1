// "Send on WhatsApp" under the invoice: a filled pill in WhatsApp's own green with white text on
// one line; without an action it is drawn faded and takes no tap.
#pragma once

#include "ui/kit/buttons/pressable.h"

#include <functional>

class InvoiceWhatsAppButton : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kIcon = 20;

    explicit InvoiceWhatsAppButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    // No action: faded, inert.
    void setEnabledAction(bool enabled);
    bool isInteractive() const { return enabled_; }
    // The label as drawn at the current width.
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> onPressed_;
    bool enabled_ = true;
};
